/*
 * Maps file extensions to decoders and decodes one picture file into a 32-bit QImage. read() looks
 * up the extension's entry, then openForReading opens the path without blocking and accepts only a
 * regular file. A JPEG-named file is read whole and goes to decodeJpeg when its bytes look like
 * JPEG, else to Qt with the content choosing the reader. Every other file, unregistered ones
 * included, hands its descriptor to a QFile and goes to readWithQt with the entry's format, which
 * is empty for an unknown extension. The registry is built once, and its constructor sets Qt's
 * allocation limit before any read.
 */
#include "pictureregistry.h"

#include "geometry.h"
#include "jpegdecoder.h"
#include "systemerror.h"

#include <QBuffer>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Status = DecodedPicture::Status;

// One row of the extension table: the extension, its kind, and the format name passed to
// QImageReader.
struct Family
{
    const char *extension;
    PictureKind kind;
    const char *qtFormat; // empty for our own JPEG decoder
};

// Several extensions share one Qt format ("vst" is read as "tga"). A non-JPEG row whose Qt format
// this machine lacks is dropped by the constructor.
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

// A JPEG file above this cannot decode within MaxPixels anyway; it is not read in.
constexpr qint64 MaxJpegFileBytes = PictureRegistry::MaxPixels * 4;

// Owns at most one POSIX descriptor and closes it on reset or destruction; release() hands it over
// unclosed and leaves -1, so the destructor then does nothing.
class FileHandle
{
public:
    FileHandle() = default;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle() { reset(-1); }

    // Closes the held descriptor before taking the new one, so reset(-1) just closes.
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// Outcome of openForReading. The handle holds the descriptor from a successful open on, even when
// a later check fails, and closes it when the OpenedFile goes.
struct OpenedFile
{
    Status status = Status::NotFound;
    QString errorText;
    FileHandle handle;
    qint64 size = 0;
};

// An empty encoded path counts as ENOENT. ENOENT and ENOTDIR give NotFound with no text; any other
// error gives CannotOpen with the system's text.
void openForReading(const QString &path, OpenedFile *opened)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO named like a picture must not hang a worker.
    const int fd = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = native.isEmpty() ? ENOENT : errno;
        // For example, "a.jpg/b" where a.jpg is a file fails with ENOTDIR and is reported
        // NotFound.
        opened->status = error == ENOENT || error == ENOTDIR ? Status::NotFound
                                                             : Status::CannotOpen;
        if (opened->status == Status::CannotOpen)
            opened->errorText = systemErrorText(error);
        return;
    }
    opened->handle.reset(fd);
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        opened->status = Status::CannotOpen;
        opened->errorText = systemErrorText(errno);
        return;
    }
    // Linux opens a directory for reading; only the read would fail.
    if (!S_ISREG(info.st_mode)) {
        opened->status = Status::CannotOpen;
        // A directory reports EISDIR's text; a FIFO, device or socket reports EINVAL's.
        opened->errorText = systemErrorText(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
        return;
    }
    opened->status = Status::Ok;
    opened->size = qint64(info.st_size);
}

// Reads up to size bytes; 0 or the errno of the failed read.
int readAll(int fd, qint64 size, QByteArray *data)
{
    *data = QByteArray(qsizetype(size), Qt::Uninitialized);
    // read may return fewer bytes than asked, so the loop continues until size bytes are in or the
    // file ends.
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data->data() + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break; // shrank since fstat
        done += n;
    }
    // data ends up holding only the bytes actually read, which may be fewer than size.
    data->truncate(qsizetype(done));
    return 0;
}

// Tries the given format first and falls back to the content. It refuses a header past MaxPixels
// before decoding, and asks for a reduced decode when the handler supports it. The result is
// RGB32, or ARGB32_Premultiplied when it has alpha.
DecodedPicture readWithQt(QIODevice *device, const QByteArray &format, QSize box)
{
    DecodedPicture result;
    QImageReader reader(device, format);
    // The picture comes out as stored; no orientation tag is applied.
    reader.setAutoTransform(false);
    // An empty format (a JPEG-named file whose content is not JPEG) or one that cannot read
    // rewinds and lets the content pick the reader.
    if (format.isEmpty() || !reader.canRead()) {
        // Misnamed file: let the content choose the decoder.
        device->seek(0);
        reader.setDecideFormatFromContent(true);
        reader.setDevice(device);
    }

    // Invalid when the handler cannot tell the size; the full size is then taken from the decoded
    // image.
    const QSize full = reader.size();
    if (full.isValid()) {
        result.fullWidth = full.width();
        result.fullHeight = full.height();
        // Multiplied in 64 bits so large headers cannot overflow: 60000 x 60000 is 3.6e9 pixels,
        // above 268435456, and is refused before reading.
        if (qint64(full.width()) * qint64(full.height()) > PictureRegistry::MaxPixels) {
            result.status = Status::TooLarge;
            result.errorText = tooLargeText();
            return result;
        }
    }
    // The scaled size is set only when the fit is strictly smaller in both dimensions. If the fit
    // of a 4000 x 3000 picture is 400 x 300, the reader decodes at 400 x 300; a picture already
    // inside the box is read full.
    if (!box.isEmpty() && !full.isEmpty() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const Rect fit = FitRect(full.width(), full.height(), box.width(), box.height(), false);
        if (fit.width() > 0 && fit.height() > 0 && fit.width() < full.width()
            && fit.height() < full.height())
            reader.setScaledSize(QSize(fit.width(), fit.height()));
    }

    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        result.status = Status::Unreadable;
        result.errorText = reader.errorString();
        return result;
    }
    if (result.fullWidth <= 0 || result.fullHeight <= 0) {
        result.fullWidth = image.width();
        result.fullHeight = image.height();
    }
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    // A null result from the conversion is taken as an allocation that failed, hence TooLarge.
    if (image.isNull()) {
        result.status = Status::TooLarge;
        result.errorText = tooLargeText();
        return result;
    }
    result.status = Status::Ok;
    result.image = std::move(image);
    return result;
}

} // namespace

// A function-local static, built once on first call even when several threads call together.
const PictureRegistry &PictureRegistry::instance()
{
    static const PictureRegistry registry;
    return registry;
}

// The limit is in MiB: 268435456 pixels x 4 bytes is 1 GiB, so the limit is 1024.
PictureRegistry::PictureRegistry()
{
    // Process-wide in Qt; set once here, before any worker reads.
    QImageReader::setAllocationLimit(int(MaxPixels * 4 / (1024 * 1024)));

    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const Family &family : Families) {
        const QByteArray qtFormat(family.qtFormat);
        // JPEG rows are kept even without a Qt JPEG plugin, since they use their own decoder.
        if (family.kind != PictureKind::Jpeg && !readable.contains(qtFormat))
            continue;
        m_entries.insert(QString::fromLatin1(family.extension), Entry {family.kind, qtFormat});
    }
}

// Takes the text after the last dot, lower-cased, but only when that dot comes after the last '/'.
// "IMG.JPG" gives "jpg"; "photos.d/IMG" and "file." give the default entry, whose kind is Unknown.
PictureRegistry::Entry PictureRegistry::entryFor(const QString &fileName) const
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.lastIndexOf(u'/') > dot)
        return {};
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

// Sorted because QHash keys come in no fixed order.
QStringList PictureRegistry::extensions() const
{
    QStringList list = m_entries.keys();
    list.sort();
    return list;
}

// A fixed French text, not passed through translation.
QString tooLargeText()
{
    return QStringLiteral("image trop grande");
}

// An open failure is returned as-is whatever the kind, so NotFound and CannotOpen never depend on
// the extension.
DecodedPicture PictureRegistry::read(const PictureRequest &request) const
{
    const Entry entry = entryFor(request.path);
    OpenedFile opened;
    openForReading(request.path, &opened);
    if (opened.status != Status::Ok) {
        DecodedPicture failed;
        failed.status = opened.status;
        failed.errorText = opened.errorText;
        return failed;
    }

    if (entry.kind == PictureKind::Jpeg) {
        // Above MaxJpegFileBytes (1 GiB) the file is refused before any byte is read.
        if (opened.size > MaxJpegFileBytes) {
            DecodedPicture refused;
            refused.status = Status::TooLarge;
            refused.errorText = tooLargeText();
            return refused;
        }
        QByteArray data;
        if (const int error = readAll(opened.handle.get(), opened.size, &data)) {
            DecodedPicture failed;
            failed.status = Status::CannotOpen;
            failed.errorText = systemErrorText(error);
            return failed;
        }
        // A JPEG-named file with other content is decoded by Qt from the bytes already in memory.
        if (looksLikeJpeg(data))
            return decodeJpeg(data, request.box, MaxPixels);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        return readWithQt(&buffer, QByteArray(), request.box);
    }

    QFile file;
    // With AutoCloseHandle the QFile closes the descriptor. If open fails, the FileHandle still
    // owns the descriptor and closes it.
    if (!file.open(opened.handle.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        DecodedPicture failed;
        failed.status = Status::CannotOpen;
        failed.errorText = file.errorString();
        return failed;
    }
    // Released only after QFile took it, so the descriptor is not closed twice.
    opened.handle.release();
    return readWithQt(&file, entry.qtFormat, request.box);
}
