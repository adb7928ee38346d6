// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "platform/pictures/pictureoptions.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/rawfixture.h"
#include "tests/testfiles.h"
#include "tests/videofixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

namespace {

QByteArray digest(const QString &path)
{
    return QCryptographicHash::hash(readBytes(path), QCryptographicHash::Sha256);
}

} // namespace

// A camera or phone folder as the window shows it, with the formats switch on: videos and
// a lone RAW file take their place among the pictures, and the commands treat them alike.
class VideosTest : public QObject, WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(makeFolder());
        setPictureOptions(PictureOptions {});
    }
    void cleanup() { tearDown(); }

    // The sheet lists every file in name order, each video with its size and the broken
    // one as unreadable; a video dragged to the front is committed like a picture, and no
    // file's bytes change.
    void mixedFolderIsOrderedAndCommitted()
    {
        QVERIFY(makePicture(path(u"IMG_0001.jpg"_s), 64, 48, Qt::red));
        QVERIFY(videofixture::makeTestClip(path(u"IMG_0002.MOV"_s), 160, 120));
        QImage preview(120, 80, QImage::Format_RGB32);
        preview.fill(Qt::blue);
        QVERIFY(rawfixture::writeDng(path(u"IMG_0003.dng"_s), preview, QSize(240, 160), 1));
        QVERIFY(videofixture::makeTestClip(path(u"IMG_0010.mkv"_s), 96, 64));
        QVERIFY(writeBytes(path(u"IMG_0011.mp4"_s), "ceci n'est pas une vidéo"));
        std::map<QString, QByteArray> before;
        for (const QString &name : QDir(m_dir->path()).entryList(QDir::Files))
            before[name] = digest(path(name));

        startWindow();
        QVERIFY(showFolder());
        FormOrvalis &w = *m_w;
        QCOMPARE(sheetNames(w), QStringList({u"IMG_0001.jpg"_s, u"IMG_0002.MOV"_s, u"IMG_0003.dng"_s,
                                             u"IMG_0010.mkv"_s, u"IMG_0011.mp4"_s}));
        const ThumbSheet &sheet = w.folder().Sheet;
        const auto shownSize = [&sheet](int i) {
            return QSize(sheet.thumbInfo[std::size_t(i)].width, sheet.thumbInfo[std::size_t(i)].height);
        };
        QCOMPARE(shownSize(1), QSize(160, 120));
        QCOMPARE(shownSize(2), QSize(240, 160));
        QCOMPARE(shownSize(3), QSize(96, 64));
        QCOMPARE(shownSize(4), QSize(100, 40)); // the placeholder of an unreadable picture

        dragItem(w, 3, 0);
        QVERIFY(w.folder().PendingMoves);
        windowAction(w, u"Valider"_s)->trigger();
        QVERIFY(m_dialogs->messages.isEmpty());
        const QStringList committed = {u"A0IMG_0010.mkv"_s, u"A1IMG_0001.jpg"_s, u"A2IMG_0002.MOV"_s,
                                       u"A3IMG_0003.dng"_s, u"A4IMG_0011.mp4"_s};
        QCOMPARE(sheetNames(w), committed);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name), committed);
        for (const QString &name : committed)
            QCOMPARE(digest(path(name)), before.at(name.mid(2)));
    }
};

QTEST_MAIN(VideosTest)
#include "videos_test.moc"
