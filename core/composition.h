// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar.h"
#include "core/geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixel arithmetic of the wallpaper composition on 24-bit pictures: three bytes a pixel,
// blue, green, red, rows `stride` bytes apart. Text and fonts are drawn elsewhere. Pure
// computation, any thread, one picture per call.

struct PixelView
{
    std::uint8_t *data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // bytes from one row to the next

    std::uint8_t *pixel(int x, int y) const { return data + y * stride + std::ptrdiff_t(x) * 3; }
};

// A 24-bit picture that owns its pixels, rows packed; all black when made.
class PixelBuffer24
{
public:
    PixelBuffer24() = default;
    PixelBuffer24(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelView view() { return {m_bytes.data(), m_width, m_height, std::ptrdiff_t(m_width) * 3}; }
    // Colour number (0x00BBGGRR) of a pixel; no range check.
    ColourRef at(int x, int y) const;
    void set(int x, int y, ColourRef colour);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bytes;
};

// Colour number of a pixel; no range check.
ColourRef PixelAt(const PixelView &picture, int x, int y);

void FillPicture(const PixelView &picture, ColourRef colour);

// Tints the pixels of `box` that lie on the picture: each channel becomes
// (pixel × percent + colour × (100 − percent)) / 100, rounded to the nearest with halves to
// even, of which the low 8 bits are kept; a percentage outside 0 to 100 wraps around.
void BlendBox(const PixelView &picture, const Rect &box, ColourRef colour, int percent);

// One rectangle outline: the pixels from left to right − 1 and top to bottom − 1 along the
// four sides, `penWidth` pixels thick inwards.
struct Outline
{
    Rect rect;
    int penWidth = 1;
    bool operator==(const Outline &) const = default;
};

// The outlines a frame style draws around `box`.
std::vector<Outline> FrameOutlines(const Rect &box, FrameStyle style);
void DrawOutline(const PixelView &picture, const Outline &outline, ColourRef colour);
void FrameBox(const PixelView &picture, const Rect &box, FrameStyle style, ColourRef colour);

// Where the background picture goes. Single: drawn once into `first` (at its own size, or
// stretched to the screen). Tiled: copies of `first` repeated `columns` × `rows` times from
// the top-left corner, the last ones cut by the edges.
struct PicturePlan
{
    enum class Mode { None, Single, Tiled };
    Mode mode = Mode::None;
    Rect first;
    int columns = 0;
    int rows = 0;
};

// `arrangement` 0 aligned by `placement`, 1 tiled, 2 stretched. A tiled picture without
// pixels draws nothing.
PicturePlan PlacePicture(int arrangement, int placement, int screenWidth, int screenHeight, int pictureWidth,
                         int pictureHeight);

// A `width` × `height` copy of `source`, each pixel the mean of 3 × 3 source pixels centred
// near the top-left corner of the block it stands for. Stops without a word where a sample
// would leave the source; pixels not reached stay black.
PixelBuffer24 ReducePicture(const PixelView &source, int width, int height);
