// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/pictureregistry.h"

#include "platform/pictures/decodebudget.h"
#include "platform/pictures/formatreaders.h"
#include "platform/pictures/heifdecoder.h"
#include "platform/pictures/rawdecoder.h"
#include "platform/pictures/videodecoder.h"

#include <QCoreApplication>
#include <QImageReader>

namespace {

// One extension's row: the kind that picks the decoder in read, and the QImageReader format name
// handed to Qt.
struct Family
{
    const char *extension;
    PictureKind kind;
    const char *qtFormat; // empty for our own JPEG decoder
};

// Several extensions share one Qt format: "pnm" is read as "ppm", "vst", "vda", "win" and "icb" as
// "tga", "dib" and "rle" as "bmp".
constexpr Family Families[] = {
    {"bmp", PictureKind::Bitmap, "bmp"},   {"dib", PictureKind::Bitmap, "bmp"},
    {"rle", PictureKind::Bitmap, "bmp"},   {"jpg", PictureKind::Jpeg, ""},
    {"jpeg", PictureKind::Jpeg, ""},       {"jpe", PictureKind::Jpeg, ""},
    {"jfif", PictureKind::Jpeg, ""},       {"png", PictureKind::Generic, "png"},
    {"gif", PictureKind::Generic, "gif"},  {"ico", PictureKind::Generic, "ico"},
    {"cur", PictureKind::Generic, "cur"},  {"tga", PictureKind::Generic, "tga"},
    {"vst", PictureKind::Generic, "tga"},  {"vda", PictureKind::Generic, "tga"},
    {"win", PictureKind::Generic, "tga"},  {"icb", PictureKind::Generic, "tga"},
    {"tif", PictureKind::Generic, "tiff"}, {"tiff", PictureKind::Generic, "tiff"},
    {"webp", PictureKind::Generic, "webp"}, {"ppm", PictureKind::Generic, "ppm"},
    {"pgm", PictureKind::Generic, "pgm"},  {"pbm", PictureKind::Generic, "pbm"},
    {"pnm", PictureKind::Generic, "ppm"},  {"xpm", PictureKind::Generic, "xpm"},
    {"xbm", PictureKind::Generic, "xbm"},  {"icns", PictureKind::Generic, "icns"},
    {"wbmp", PictureKind::Generic, "wbmp"}, {"mng", PictureKind::Generic, "mng"},
};

// Through libheif, each where it has the decoder: HEVC for HEIC and HEIF, AV1 for AVIF.
struct HeifFamily
{
    const char *extension;
    bool av1;
};
// `av1` chooses which libheif probe, AV1 or HEVC, must succeed for the extension to be registered.
constexpr HeifFamily HeifFamilies[] = {{"heic", false}, {"heif", false}, {"avif", true}};

// Cameras' RAW files, shown from the preview they carry.
constexpr const char *RawExtensions[] = {"cr2", "cr3", "crw", "nef", "nrw", "arw", "srf", "sr2", "dng",
                                         "raf", "orf", "rw2", "pef", "srw", "x3f", "3fr", "iiq", "rwl"};

// The formats of phones, cameras and the web that the folder shows only when asked to
// (RAW files below too): a folder of RAW and JPEG pairs would otherwise show each shot twice
// to a user who never asked for them.
constexpr const char *ExtraExtensions[] = {"heic", "heif", "avif", "webp", "tif", "tiff"};

} // namespace

// A function-local static: built by the first caller, initialised once even when several threads
// call first, and only read afterwards.
const PictureRegistry &PictureRegistry::instance()
{
    static const PictureRegistry registry;
    return registry;
}

PictureRegistry::PictureRegistry()
{
    // Process-wide in Qt; set once here, before any worker reads. A second guard behind
    // our own estimate, for readers that announce no size.
    QImageReader::setAllocationLimit(int(MaxDecodeBytes / (1024 * 1024)));

    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const Family &family : Families) {
        const QByteArray qtFormat(family.qtFormat);
        // A format with no Qt plugin on this machine is left out, so its extension stays Unknown;
        // JPEG goes through the program's own decoder and is kept regardless.
        if (family.kind != PictureKind::Jpeg && !readable.contains(qtFormat))
            continue;
        m_entries.insert(QString::fromLatin1(family.extension), Entry {family.kind, qtFormat});
    }
    const bool hevc = heifDecodesHevc();
    const bool av1 = heifDecodesAv1();
    for (const HeifFamily &family : HeifFamilies) {
        // HEIC and HEIF need the HEVC decoder, AVIF the AV1 one; without it the extension stays
        // unregistered.
        if (family.av1 ? av1 : hevc)
            m_entries.insert(QString::fromLatin1(family.extension), Entry {PictureKind::Heif, {}});
    }
    // Video and RAW entries are marked extra as they are inserted.
    for (const VideoFamily &family : VideoFamilies)
        m_entries.insert(QString::fromLatin1(family.extension),
                         Entry {PictureKind::Video, QByteArray(family.demuxer), true});
    for (const char *extension : RawExtensions)
        m_entries.insert(QString::fromLatin1(extension), Entry {PictureKind::Raw, {}, true});
    // Only marks extensions already registered: a "webp" that Qt cannot read, or a "heic" without
    // HEVC, is not added by this loop.
    for (const char *extension : ExtraExtensions) {
        const auto entry = m_entries.find(QString::fromLatin1(extension));
        if (entry != m_entries.end())
            entry->extra = true;
    }
}

PictureRegistry::Entry PictureRegistry::entryFor(const QString &fileName) const
{
    // A dot before the last '/' belongs to a folder name, as in "a.b/photo", and gives no
    // extension; "photo." looks up an empty extension, which is never registered.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.lastIndexOf(u'/') > dot)
        return {};
    // Lower-cased, so "IMG.JPG" finds "jpg"; an extension not in the table gives the default
    // Entry, Unknown and not extra.
    return m_entries.value(fileName.mid(dot + 1).toLower());
}

PictureKind PictureRegistry::kindOf(const QString &fileName) const
{
    return entryFor(fileName).kind;
}

bool PictureRegistry::isRegistered(const QString &fileName) const
{
    return kindOf(fileName) != PictureKind::Unknown;
}

QStringList PictureRegistry::extensions() const
{
    // QHash keys come in no fixed order, hence the sort.
    QStringList list = m_entries.keys();
    list.sort();
    return list;
}

bool PictureRegistry::isExtraFormat(const QString &fileName) const
{
    return entryFor(fileName).extra;
}

QString tooLargeText()
{
    // The source text is French; translate gives the installed translation for the context
    // "PictureRegistry", or that text when there is none.
    return QCoreApplication::translate("PictureRegistry", "image trop grande");
}

DecodedPicture PictureRegistry::read(const PictureRequest &request) const
{
    const Entry entry = entryFor(request.path);
    OpenedFile opened;
    openForReading(request.path, &opened);
    // An open failure is returned as it came, with no size: fullWidth and fullHeight stay 0.
    if (opened.status != DecodedPicture::Status::Ok) {
        DecodedPicture failed;
        failed.status = opened.status;
        failed.errorText = opened.errorText;
        return failed;
    }

    // JPEG and HEIF code their pixels in far fewer bytes than the pixels take: a larger
    // file cannot decode within the budget, and is not read in.
    const bool coded = entry.kind == PictureKind::Jpeg || entry.kind == PictureKind::Heif;
    // Decided on the file's size alone, before its header is read, which is why tooLarge gets 0x0:
    // a 300 MB JPEG is refused at once.
    if (coded && opened.size > MaxDecodeBytes)
        return tooLarge(QSize(0, 0));
    if (entry.kind == PictureKind::Jpeg)
        return readJpeg(opened, request);
    // LibRaw opens the file again by its path; the handle opened above is not passed to it.
    if (entry.kind == PictureKind::Raw)
        return decodeRaw(request.path, request);
    if (entry.kind == PictureKind::Video)
        return decodeVideoFile(opened.handle.get(), opened.size, entry.qtFormat.constData(), request);
    // HEIF gets the box, the thumbnail choice and cancellation, but neither upright nor turnLater.
    if (entry.kind == PictureKind::Heif)
        return decodeHeif(opened.handle.get(), opened.size, request.box,
                          request.embeddedThumbnail, MaxDecodeBytes, request.cancelled);
    // Bitmap and Generic entries end here, read by Qt with the format their extension names.
    return readWithQt(opened, entry.qtFormat, request);
}

ExifFacts PictureRegistry::readExif(const QString &path) const
{
    const Entry entry = entryFor(path);
    // Only JPEG, HEIF and Qt's TIFF and WebP have EXIF readers; for any other extension the file
    // is not even opened.
    const bool carries = entry.kind == PictureKind::Jpeg || entry.kind == PictureKind::Heif
                      || entry.qtFormat == "tiff" || entry.qtFormat == "webp";
    if (!carries)
        return {};
    OpenedFile opened;
    openForReading(path, &opened);
    if (opened.status != DecodedPicture::Status::Ok)
        return {};
    switch (entry.kind) {
    case PictureKind::Jpeg: return readJpegExif(opened);
    case PictureKind::Heif: return heifExif(opened.handle.get(), opened.size);
    case PictureKind::Generic:
        // Generic entries pick their reader by Qt format name, so "tif" and "tiff" both reach
        // readTiffExif.
        if (entry.qtFormat == "tiff")
            return readTiffExif(opened);
        if (entry.qtFormat == "webp")
            return readWebpExif(opened);
        return {};
    default: return {};
    }
}

QSize PictureRegistry::readSize(const QString &path, bool upright, ExifFacts *exif) const
{
    const Entry entry = entryFor(path);
    OpenedFile opened;
    openForReading(path, &opened);
    // An unknown extension or a failed open gives an invalid QSize, and `exif` is left untouched.
    if (opened.status != DecodedPicture::Status::Ok || entry.kind == PictureKind::Unknown)
        return {};
    // JPEG takes size and EXIF from one read of its head; every other kind fetches EXIF through
    // readExif, which opens the file a second time, before its size is read.
    if (entry.kind == PictureKind::Jpeg)
        return readJpegSize(opened, upright, exif);
    if (exif)
        *exif = readExif(path);
    if (entry.kind == PictureKind::Raw)
        return rawSize(path, upright);
    if (entry.kind == PictureKind::Video)
        return videoSize(opened.handle.get(), opened.size, entry.qtFormat.constData());
    // heifSize takes no upright flag, unlike RAW and Qt's formats.
    if (entry.kind == PictureKind::Heif)
        return heifSize(opened.handle.get(), opened.size);
    return readSizeWithQt(opened, entry.qtFormat, upright);
}
