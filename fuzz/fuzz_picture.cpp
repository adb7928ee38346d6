// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Every format of the registry through the entry the sheet uses: the input, past its two
// leading bytes, is written to a file named with the extension the first byte picks and
// read for the box the second byte picks.

#include "fuzz/formats.h"
#include "fuzz/fuzzsupport.h"
#include "platform/pictures/pictureregistry.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using fuzzsupport::broken;

QTemporaryDir *folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt's image plugins need an application object; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    folder = fuzzsupport::scratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const auto &extensions = fuzzformats::Extensions;
    const auto &boxes = fuzzformats::Boxes;
    const QString path = folder->filePath(QStringLiteral("picture.")
                                          + QLatin1String(extensions[data[0] % extensions.size()]));
    const QSize box = boxes[data[1] % boxes.size()];
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data + 2), qint64(size - 2)) != qint64(size - 2))
            broken("cannot write the picture file");
    }

    const DecodedPicture picture = PictureRegistry::instance().read({path, box});
    using Status = DecodedPicture::Status;
    if (picture.status == Status::NotFound || picture.status == Status::CannotOpen
        || picture.status == Status::Cancelled)
        broken("a readable file reported as not read");
    if (picture.status != Status::Ok) {
        if (!picture.image.isNull())
            broken("an image with a failure");
        return 0;
    }
    const QImage &image = picture.image;
    if (image.isNull()
        || (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied))
        broken("Ok without an RGB32 or premultiplied ARGB32 image");
    if (picture.fullWidth <= 0 || picture.fullHeight <= 0)
        broken("Ok without a full size");
    if (image.sizeInBytes() > PictureRegistry::MaxDecodeBytes)
        broken("output above the decoding budget");
    return 0;
}
