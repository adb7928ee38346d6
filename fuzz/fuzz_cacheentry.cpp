// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared thumbnail cache's entry reader on any content: what it returns fits the size
// asked for, its texts are bounded, and no input costs more than an honest entry does
// (libFuzzer's time and memory limits catch one that would).

#include "fuzz/fuzzsupport.h"
#include "platform/pictures/thumbnailentry.h"

#include <QGuiApplication>

#include <cstdint>

namespace {

using fuzzsupport::broken;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QGuiApplication app(*argc, *argv);
    return 0;
}

// Byte 0 picks the folder's side (normal or large); the rest is the entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int side = data[0] & 1 ? 256 : 128;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QImage image = readThumbnailEntry(bytes, side);
    if (image.isNull())
        return 0;
    if (image.width() > side || image.height() > side)
        broken("an entry larger than its folder allows");
    if (bytes.size() > MaxThumbnailEntryBytes)
        broken("an entry over the size limit was read");
    for (const QString &key : image.textKeys()) {
        if (key != QLatin1String("Thumb::URI") && key != QLatin1String("Thumb::MTime"))
            broken("a text the cache does not need was read");
        if (image.text(key).size() > 64 * 1024)
            broken("a text longer than the limit");
    }
    return 0;
}
