// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// The desktop's shared thumbnail cache (freedesktop.org Thumbnail Managing Standard):
// $XDG_CACHE_HOME/thumbnails (else ~/.cache/thumbnails), entries named after the MD5 of
// the file's URI, valid while their Thumb::URI and Thumb::MTime match the file. File
// managers and viewers fill it and read what we write. Stateless apart from its root:
// every function may be called from any thread, several at once.
class ThumbnailCache
{
public:
    explicit ThumbnailCache(QString root = defaultRoot());

    static QString defaultRoot();
    // The file URI of an absolute path, and the entry's file name for it.
    static QByteArray uriOf(const QString &absolutePath);
    static QString entryName(const QString &absolutePath);

    QString root() const { return m_root; }
    // Whether the cache may hold an entry for this file: not for a file of the cache itself.
    bool covers(const QString &absolutePath) const;

    // The folders by the standard's sizes: normal/ 128, large/ 256, x-large/ 512,
    // xx-large/ 1024 pixels.
    struct Folder
    {
        const char16_t *name;
        int side;
    };
    static constexpr Folder Folders[] = {{u"normal", 128}, {u"large", 256}, {u"x-large", 512}, {u"xx-large", 1024}};
    // The side of the smallest folder whose entries cover `pixels` (xx-large's at most).
    static int sideFor(int pixels);

    // The entry for the file whose modification time is mtime (seconds), from the folder
    // that covers `pixels` or a larger one, smallest first, or a null image when none is
    // valid. A damaged or oversized entry, one that is not a regular file, or one in a
    // folder that is a link, is ignored.
    QImage find(const QString &absolutePath, qint64 mtime, int pixels = NormalSize) const;
    // Writes the entry of the folder that covers `pixels` (at most its side, never
    // enlarged) from `picture`, the upright picture whose full size is `full`, under a
    // temporary name then renamed. False, writing nothing, where a folder of the cache is
    // a link or another user's.
    bool store(const QString &absolutePath, qint64 mtime, qint64 fileSize, const QImage &picture,
               QSize full, int pixels = NormalSize) const;
    // Records that the file cannot be thumbnailed, under fail/orvalis-1.0/.
    bool storeFailure(const QString &absolutePath, qint64 mtime) const;

    // Removes every entry of the file, failure records included: for a file whose pixels
    // changed while its modification time stayed.
    void forget(const QString &absolutePath) const;

    static constexpr int NormalSize = 128;

private:
    using TextList = QList<std::pair<QByteArray, QByteArray>>;
    bool writeEntry(const QString &folder, const QString &absolutePath, const QImage &image,
                    const TextList &texts) const;

    QString m_root;
};
