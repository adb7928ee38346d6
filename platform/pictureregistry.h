#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The picture formats this machine can read, chosen by file extension, and the one entry
// point that decodes a picture file into a QImage. Every function may be called from any
// thread, several at once; nothing here touches QPixmap.

enum class PictureKind { Bitmap, Jpeg, Generic, Unknown };

struct PictureRequest
{
    QString path; // file to read
    QSize box; // the box the picture will be fitted into; invalid or empty = full size
};

struct DecodedPicture
{
    enum class Status { Ok, NotFound, CannotOpen, Unreadable, TooLarge };

    Status status = Status::NotFound;
    // Format_RGB32, or Format_ARGB32_Premultiplied when the picture has alpha. For a
    // request with a box it may be reduced, but it still covers the box's fit when the
    // picture is larger than that fit; the caller does the final scaling.
    QImage image;
    // The picture's real size from its header, also when decoded reduced or refused as
    // TooLarge; 0 when the header could not be read.
    int fullWidth = 0;
    int fullHeight = 0;
    // systemErrorText() for CannotOpen, the decoder's text for Unreadable, tooLargeText()
    // for TooLarge.
    QString errorText;
};

// The reason given with a picture refused as TooLarge.
QString tooLargeText();


class PictureRegistry
{
public:
    // Built on first use. Building it sets Qt's process-wide QImageReader allocation
    // limit to MaxPixels at 4 bytes a pixel.
    static const PictureRegistry &instance();

    // By the extension after the last '.', case ignored.
    PictureKind kindOf(const QString &fileName) const;
    bool isRegistered(const QString &fileName) const;
    // Lower case, without dot, sorted.
    QStringList extensions() const;

    DecodedPicture read(const PictureRequest &request) const;

    // Largest decoded picture, in pixels: 16384 x 16384 (256 Mpx, a 1 GiB RGB32 buffer).
    // A 100 Mpx camera photo (11648 x 8736) and long panoramas fit; a 60000 x 60000
    // header is refused before any pixel is allocated. 1 GiB is the most one worker
    // should ask for while others decode beside it.
    static constexpr qint64 MaxPixels = qint64(16384) * 16384;

private:
    PictureRegistry();

    struct Entry
    {
        PictureKind kind = PictureKind::Unknown;
        QByteArray qtFormat; // QImageReader format; empty for Jpeg
    };

    Entry entryFor(const QString &fileName) const;

    QHash<QString, Entry> m_entries;
};
