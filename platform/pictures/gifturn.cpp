// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/gifturn.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads a GIF from memory with giflib, copies every frame into a new output file with its own
// colour maps, raster and extension blocks, turns each copy, and writes the result into a
// QByteArray. readInput and writeOutput are the callbacks giflib calls, with UserData pointing at
// the Input or the output bytes. The logical screen is first widened to cover every frame, so
// turned rectangles land inside it. Owned records what the write leaves allocated, and freeOwned
// releases it after the write or after a failed frame.
struct Input
{
    const QByteArray *bytes;
    qsizetype at = 0;
};

int readInput(GifFileType *gif, GifByteType *buffer, int wanted)
{
    auto *input = static_cast<Input *>(gif->UserData);
    // The lesser of the bytes asked for and the bytes left, so a read at the end copies nothing
    // and returns 0 rather than running past the buffer.
    const qsizetype n = std::min<qsizetype>(wanted, input->bytes->size() - input->at);
    std::memcpy(buffer, input->bytes->constData() + input->at, size_t(n));
    input->at += n;
    return int(n);
}

int writeOutput(GifFileType *gif, const GifByteType *buffer, int length)
{
    // Appending is how giflib's output reaches turned.bytes; the whole length is always reported
    // as written.
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(buffer), length);
    return length;
}

TurnedGif failed(int error)
{
    // With no text for the code, the reason falls back to "GIF".
    const char *text = GifErrorString(error);
    return {{}, QString::fromUtf8(text ? text : "GIF")};
}

// One frame's indices turned; `desc` moves on a screen of `width` x `height`.
void turnFrame(SavedImage *frame, int width, int height, Turn turn)
{
    GifImageDesc &d = frame->ImageDesc;
    const int w = d.Width, h = d.Height;
    const GifByteType *in = frame->RasterBits;
    std::vector<GifByteType> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const GifByteType index = in[size_t(y) * size_t(w) + size_t(x)];
            switch (turn) {
            // Right: (x, y) goes to row x, column h-1-y of an h-wide raster; in a 3 x 2 frame,
            // pixel (0, 0) lands at index 1.
            case Turn::Right: out[size_t(x) * size_t(h) + size_t(h - 1 - y)] = index; break;
            case Turn::Left: out[size_t(w - 1 - x) * size_t(h) + size_t(y)] = index; break;
            case Turn::Mirror: out[size_t(y) * size_t(w) + size_t(w - 1 - x)] = index; break;
            }
        }
    std::copy(out.begin(), out.end(), frame->RasterBits);
    const GifImageDesc old = d;
    switch (turn) {
    case Turn::Right:
        // The new left is the gap below the old frame: a screen 100 high, Top 10 and h 20 give
        // Left 70.
        d.Left = height - (old.Top + h);
        d.Top = old.Left;
        std::swap(d.Width, d.Height);
        break;
    case Turn::Left:
        d.Left = old.Top;
        // The new top is the gap to the right of the old frame, measured on the widened screen
        // width.
        d.Top = width - (old.Left + w);
        std::swap(d.Width, d.Height);
        break;
    case Turn::Mirror: d.Left = width - (old.Left + w); break;
    }
    d.Interlace = false; // the rows are written in order
}

// What the output's tables hold that closing the file leaves to us.
struct Owned
{
    ColorMapObject *screenColours;
    SavedImage *frames;
    int frameCount;
    ExtensionBlock *extensions;
    int extensionCount;
};

// Frees each frame's map, raster and extensions, then the frame array, the screen extensions and
// the screen map; callers pass null for any part the output file still owns.
void freeOwned(Owned owned)
{
    GifFreeMapObject(owned.screenColours);
    for (int i = 0; i < owned.frameCount; ++i) {
        SavedImage &frame = owned.frames[i];
        GifFreeMapObject(frame.ImageDesc.ColorMap);
        free(frame.RasterBits);
        GifFreeExtensions(&frame.ExtensionBlockCount, &frame.ExtensionBlocks);
    }
    free(owned.frames);
    GifFreeExtensions(&owned.extensionCount, &owned.extensions);
}

} // namespace

TurnedGif turnGif(const QByteArray &bytes, Turn turn)
{
    Input input {&bytes};
    int error = 0;
    GifFileType *in = DGifOpen(&input, readInput, &error);
    if (!in)
        return failed(error);
    const auto closeIn = [](GifFileType *gif) { DGifCloseFile(gif, nullptr); };
    std::unique_ptr<GifFileType, decltype(closeIn)> source(in, closeIn);
    // Reads every frame's raster and extensions into SavedImages before any is copied.
    if (DGifSlurp(in) != GIF_OK)
        return failed(in->Error);
    if (in->ImageCount < 1)
        return failed(D_GIF_ERR_NO_IMAG_DSCR);

    // A frame past the logical screen widens it, so that every frame keeps its place.
    int width = in->SWidth, height = in->SHeight;
    for (int i = 0; i < in->ImageCount; ++i) {
        const GifImageDesc &d = in->SavedImages[i].ImageDesc;
        // A screen 100 wide with a frame at Left 90, width 20, becomes 110 wide.
        width = std::max(width, d.Left + d.Width);
        height = std::max(height, d.Top + d.Height);
    }

    TurnedGif turned;
    GifFileType *out = EGifOpen(&turned.bytes, writeOutput, &error);
    if (!out)
        return failed(error);
    const bool quarter = turn != Turn::Mirror;
    // Quarter turns swap the screen's sides; Mirror keeps them.
    out->SWidth = quarter ? height : width;
    out->SHeight = quarter ? width : height;
    out->SColorResolution = in->SColorResolution;
    out->SBackGroundColor = in->SBackGroundColor;
    out->AspectByte = in->AspectByte;
    out->SColorMap = in->SColorMap ? GifMakeMapObject(in->SColorMap->ColorCount, in->SColorMap->Colors) : nullptr;
    for (int i = 0; i < in->ImageCount; ++i) {
        // Copied field by field: GifMakeSavedImage's copy shares the extension bytes.
        const SavedImage &from = in->SavedImages[i];
        SavedImage *frame = GifMakeSavedImage(out, nullptr);
        const size_t pixels = size_t(from.ImageDesc.Width) * size_t(from.ImageDesc.Height);
        if (frame) {
            frame->ImageDesc = from.ImageDesc;
            frame->ImageDesc.ColorMap = from.ImageDesc.ColorMap ? GifMakeMapObject(from.ImageDesc.ColorMap->ColorCount,
                                                                                   from.ImageDesc.ColorMap->Colors)
                                                                : nullptr;
            // At least one byte, so a frame with no pixels still gets a non-null raster and is not
            // taken for a failed allocation.
            frame->RasterBits = static_cast<GifByteType *>(malloc(std::max<size_t>(pixels, 1)));
        }
        if (!frame || !frame->RasterBits) {
            // Frees the frames made so far; the screen map is left to EGifCloseFile.
            freeOwned({nullptr, out->SavedImages, out->ImageCount, nullptr, 0});
            EGifCloseFile(out, nullptr); // frees the screen's colour map
            return failed(E_GIF_ERR_NOT_ENOUGH_MEM);
        }
        std::copy_n(from.RasterBits, pixels, frame->RasterBits);
        for (int e = 0; e < from.ExtensionBlockCount; ++e) {
            const ExtensionBlock &block = from.ExtensionBlocks[e];
            GifAddExtensionBlock(&frame->ExtensionBlockCount, &frame->ExtensionBlocks, block.Function,
                                 unsigned(block.ByteCount), block.Bytes);
        }
        // Turned on the widened screen, not on SWidth and SHeight, so every frame keeps its place.
        turnFrame(frame, width, height, turn);
    }
    for (int e = 0; e < in->ExtensionBlockCount; ++e) {
        const ExtensionBlock &block = in->ExtensionBlocks[e];
        GifAddExtensionBlock(&out->ExtensionBlockCount, &out->ExtensionBlocks, block.Function,
                             unsigned(block.ByteCount), block.Bytes);
    }
    // EGifSpew writes everything and closes the file, but giflib 5.2 frees neither the
    // frames nor the extensions, and replaces the screen's colour map by a copy of it.
    const Owned owned {out->SColorMap, out->SavedImages, out->ImageCount, out->ExtensionBlocks,
                       out->ExtensionBlockCount};
    // The pointers are taken before this call, since it closes out and nothing can be read from it
    // after.
    const int spewed = EGifSpew(out);
    freeOwned(owned);
    // With out already closed, its own error code cannot be read, so a write failure is reported
    // in general terms.
    if (spewed != GIF_OK)
        return {{}, QString::fromUtf8(GifErrorString(E_GIF_ERR_WRITE_FAILED))};
    return turned;
}
