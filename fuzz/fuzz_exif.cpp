// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Our own JPEG head parser (EXIF orientation, dates and camera, embedded thumbnail, frame
// header) and its bare TIFF walker on any bytes, then the registry's read of the same file as the sheet asks for it: upright, with
// the embedded thumbnail allowed, for the box the input's first byte picks. Checks what
// the parser promises on its own, that reading the file in growing pieces as the registry
// does ends on the same answer, and that the read agrees with the parser and with libjpeg.

#include "core/capturetime.h"
#include "core/jpeghead.h"
#include "fuzz/formats.h"
#include "fuzz/fuzzsupport.h"
#include "platform/pictures/jpegdecoder.h"
#include "platform/pictures/pictureregistry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using fuzzsupport::broken;

QTemporaryDir *folder = nullptr;

bool sameAnswer(const JpegHead &a, const JpegHead &b)
{
    return a.isJpeg == b.isJpeg && a.orientation == b.orientation
        && a.thumbnailOffset == b.thumbnailOffset && a.thumbnailLength == b.thumbnailLength
        && a.width == b.width && a.height == b.height && a.exif == b.exif;
}

// Every text kept is short and holds no NUL, and the date read from it is a real one.
void checkFacts(const ExifFacts &f)
{
    for (const std::string *text : {&f.dateTimeOriginal, &f.subSecOriginal, &f.offsetOriginal,
                                    &f.createDate, &f.subSecDigitized, &f.offsetDigitized,
                                    &f.dateTime, &f.subSec, &f.offset, &f.make, &f.model,
                                    &f.bodySerial})
        if (text->size() > ExifFacts::MaxText || text->find('\0') != std::string::npos)
            broken("an EXIF text too long or with a NUL");
    const CaptureTime t = CaptureFromExif(f);
    if (t.known()) {
        int y = 0, m = 0, d = 0;
        CivilFromDays(t.wallMicros / 86400000000 - (t.wallMicros < 0 ? 1 : 0), &y, &m, &d);
        if (y < 1 || y > 9999 || std::abs(t.offsetMinutes) > 14 * 60 || (!t.hasOffset && t.offsetMinutes != 0))
            broken("a capture time outside what EXIF can say");
    }
}

// The bare TIFF walker: asks only for bytes it lacks, and given them answers as on the whole.
void checkTiff(const uint8_t *data, size_t size)
{
    size_t wanted = 0;
    const ExifFacts whole = ParseExifTiff(data, size, &wanted);
    checkFacts(whole);
    if (wanted != 0 && wanted <= size)
        broken("the TIFF walker asks for bytes it already has");
    size_t have = std::min<size_t>(size, 64);
    for (;;) {
        const ExifFacts part = ParseExifTiff(data, have, &wanted);
        if (wanted == 0 || have == size) {
            if (wanted == 0 && part != whole)
                broken("a TIFF block read in pieces answers differently");
            break;
        }
        have = std::min(size, std::max(wanted, have + 1));
    }
}

// The body of the first APP1 "Exif" segment before the frame header, from a marker walk
// of our own: [tiff, end). False when there is none.
bool firstExifSegment(const uint8_t *data, size_t size, size_t *tiff, size_t *end)
{
    size_t pos = 2;
    while (pos + 4 <= size && data[pos] == 0xFF) {
        const uint8_t marker = data[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
                && marker != 0xCC;
        if (frame || marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return false;
        const size_t length = size_t(data[pos + 2]) << 8 | data[pos + 3];
        if (length < 2)
            return false;
        if (marker == 0xE1 && length >= 8 && pos + 10 <= size
            && std::memcmp(data + pos + 4, "Exif\0\0", 6) == 0) {
            *tiff = pos + 10;
            *end = pos + 2 + length;
            return true;
        }
        pos += 2 + length;
    }
    return false;
}

void checkHead(const uint8_t *data, size_t size, const JpegHead &head)
{
    const bool soi = size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
    if (head.isJpeg != soi)
        broken("isJpeg disagrees with the first two bytes");
    if (!soi && !sameAnswer(head, JpegHead()))
        broken("an answer for a file that is no JPEG");
    if (head.orientation < 1 || head.orientation > 8)
        broken("orientation outside 1..8");
    if (head.width < 0 || head.height < 0 || head.width > 0xFFFF || head.height > 0xFFFF)
        broken("a frame size a frame header cannot hold");
    if (head.wanted != 0 && head.wanted <= size)
        broken("asks for bytes it already has");
    if (head.width > 0 && head.wanted != 0)
        broken("asks for more after the frame header");
    if (head.thumbnailLength == 0) {
        if (head.thumbnailOffset != 0)
            broken("a thumbnail offset without a length");
        return;
    }
    // The registry takes these bytes straight from the buffer it parsed.
    if (head.thumbnailOffset > size || head.thumbnailLength > size - head.thumbnailOffset)
        broken("thumbnail range outside the input");
    if (head.thumbnailLength < 4 || data[head.thumbnailOffset] != 0xFF
        || data[head.thumbnailOffset + 1] != 0xD8)
        broken("thumbnail that does not start as a JPEG");
    size_t tiff = 0, end = 0;
    if (!firstExifSegment(data, size, &tiff, &end))
        broken("thumbnail without an Exif segment");
    if (head.thumbnailOffset < tiff || head.thumbnailOffset + head.thumbnailLength > end)
        broken("thumbnail outside its Exif segment");
}

// The registry reads a file's head in pieces, each as long as the last answer wanted:
// wherever that settles, the answer is the one the whole input gives.
void checkPieces(const uint8_t *data, size_t size, const JpegHead &whole)
{
    size_t have = std::min<size_t>(size, 2);
    JpegHead part = ParseJpegHead(data, have);
    while (part.wanted != 0 && have < size) {
        if (part.wanted <= have)
            broken("asks for bytes it already has");
        have = std::min(size, part.wanted);
        part = ParseJpegHead(data, have);
    }
    if (!sameAnswer(part, whole))
        broken("a head read in pieces answers differently");
}

QSize turned(QSize size, int orientation)
{
    return OrientationSwapsAxes(orientation) ? size.transposed() : size;
}

void checkRead(const uint8_t *data, size_t size, const JpegHead &head, QSize box)
{
    const QString path = folder->filePath(QStringLiteral("picture.jpg"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            broken("cannot write the picture file");
    }
    PictureRequest request {path, box};
    request.upright = true;
    request.embeddedThumbnail = true;
    const DecodedPicture picture = PictureRegistry::instance().read(request);

    using Status = DecodedPicture::Status;
    if (picture.status == Status::NotFound || picture.status == Status::CannotOpen
        || picture.status == Status::Cancelled)
        broken("a readable file reported as not read");
    if (picture.status != Status::Ok) {
        if (!picture.image.isNull() || picture.fromEmbeddedThumbnail)
            broken("an image with a failure");
        return;
    }
    if (picture.image.isNull() || picture.image.format() != QImage::Format_RGB32)
        broken("Ok without an RGB32 image");
    // libjpeg found the same frame header as our parser, and the picture was turned by
    // the parser's orientation.
    if (head.width > 0
        && QSize(picture.fullWidth, picture.fullHeight)
                != turned(QSize(head.width, head.height), head.orientation))
        broken("full size differs from the frame header turned upright");

    // The thumbnail stands in exactly when it decodes, has the picture's aspect and covers
    // the box's fit (the box turned as the picture is stored). A tighter budget here than
    // the registry's: what decodes here decodes there.
    const QSize storedBox = turned(box, head.orientation);
    QSize thumbSize;
    bool fits = false;
    if (head.thumbnailLength > 0 && head.width > 0 && !storedBox.isEmpty()) {
        const QByteArray bytes = QByteArray::fromRawData(
                reinterpret_cast<const char *>(data + head.thumbnailOffset), qsizetype(head.thumbnailLength));
        const DecodedPicture thumb = decodeJpeg(bytes, QSize(), 1024 * 1024);
        if (thumb.status == Status::Ok) {
            thumbSize = thumb.image.size();
            fits = EmbeddedThumbnailFits(head.width, head.height, thumbSize.width(),
                                         thumbSize.height(), storedBox.width(), storedBox.height());
        }
    }
    if (picture.fromEmbeddedThumbnail) {
        if (head.thumbnailLength == 0 || storedBox.isEmpty())
            broken("an embedded thumbnail the parser did not find, or for no box");
        if (thumbSize.isValid() && (!fits || picture.image.size() != turned(thumbSize, head.orientation)))
            broken("an embedded thumbnail that does not fit, or not turned upright");
    } else if (fits) {
        broken("a fitting embedded thumbnail left unused");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    folder = fuzzsupport::scratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QSize box = fuzzformats::Boxes[data[0] % fuzzformats::Boxes.size()];
    ++data;
    --size;

    const JpegHead head = ParseJpegHead(data, size);
    checkHead(data, size, head);
    checkPieces(data, size, head);
    checkRead(data, size, head, box);
    checkFacts(head.exif);
    checkTiff(data, size);
    if (PictureRegistry::instance().readExif(folder->filePath(QStringLiteral("picture.jpg"))) != head.exif
        && head.wanted == 0)
        broken("the registry's EXIF read differs from the parser's");
    return 0;
}
