// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/naming.h"
#include "platform/files/folderfilelist.h"
#include "platform/files/posixio.h"
#include "platform/files/settingsfile.h"
#include "platform/pictures/pictureoptions.h"
#include "tests/testfiles.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

using namespace Qt::StringLiterals;
using Status = SettingsReadResult::Status;
Q_DECLARE_METATYPE(SettingsReadResult::Status)

namespace {

// Creates each named file under `dir` with the one byte "x". It stops at the first failed write
// and returns false, so a caller wrapped in QVERIFY fails at once. An empty list returns true.
bool makeFiles(const QString &dir, const QStringList &names)
{
    for (const QString &name : names) {
        if (!writeBytes(dir + u'/' + name, "x"))
            return false;
    }
    return true;
}

// Turns a Status into its name so that a failed QCOMPARE prints a readable word instead of an enum
// number. The "?" fallback is reached only by a value outside the four listed cases.
QString statusName(Status status)
{
    switch (status) {
    case Status::Missing: return QStringLiteral("Missing");
    case Status::Ok: return QStringLiteral("Ok");
    case Status::Incorrect: return QStringLiteral("Incorrect");
    case Status::ReadError: return QStringLiteral("ReadError");
    }
    return QStringLiteral("?");
}

// Binds a Unix socket at `path`; returns the descriptor, or -1.
int bindSocket(const QString &path)
{
    // QFile::encodeName gives the path's bytes in the local 8-bit file-name encoding, which is
    // what bind() takes.
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr{};
    // `addr` was zero-initialised, so a path strictly shorter than sun_path still ends with a NUL
    // after the memcpy. A path that fills the field or is longer is refused rather than cut short.
    if (size_t(native.size()) >= sizeof(addr.sun_path))
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // On a failed bind the socket is closed before returning, so no descriptor leaks; the caller
    // only sees -1.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    // The caller owns the returned descriptor and must close it. The socket file itself stays on
    // disk until its folder is removed.
    return fd;
}

// Incremented from the SIGUSR1 handler and read by the test thread. Being atomic, the handler's
// increment and the test's load need no lock.
std::atomic<int> signalsCaught {0};

// Installed for SIGUSR1 in readAllGoesOnToTheEnd. Counting the calls lets that test check that one
// interruption came before each piece written.
void countSignal(int)
{
    ++signalsCaught;
}

} // namespace

// QtTest runs the private slots in their declared order. Each `_data` slot fills a table, and the
// slot of the same name without the suffix runs once per row, fetching the columns with QFETCH.
class FilesTest : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void mask_data();
    void mask();
    void nonRegularEntriesExcluded();
    void namesNotUtf8AndLinksWithinAreLeftOut();
    void sortOrder_data();
    void sortOrder();
    void sortOrderFollowsTheLocale_data();
    void sortOrderFollowsTheLocale();
    void sortOrderIsQtsCollation_data();
    void sortOrderIsQtsCollation();
    void commitPrefixesKeepTheSheetOrder_data();
    void commitPrefixesKeepTheSheetOrder();
    void indexOf_data();
    void indexOf();
    void updateRereads();
    void forgetIsTheListingWithoutTheFilesGone();
    void companionsKeptAside_data();
    void companionsKeptAside();
    void aLargeFolderIsListedAsASmallOne();
    void firstNamesComeBeforeTheOrder_data();
    void firstNamesComeBeforeTheOrder();
    void unusableFolder_data();
    void unusableFolder();

    void settingsWrite_data();
    void settingsWrite();
    void settingsRead_data();
    void settingsRead();
    void settingsExtraLinesNotWrittenBack();
    void settingsMissing();
    void settingsNotARegularFile_data();
    void settingsNotARegularFile();
    void settingsReadError();
    void settingsWriteMakesItsFolder();
    void settingsPathFollowsTheConfigurationHome();
    void settingsWriteFailure_data();
    void settingsWriteFailure();
    void readAllGoesOnToTheEnd_data();
    void readAllGoesOnToTheEnd();
    void preadAllReadsFromItsOffset_data();
    void preadAllReadsFromItsOffset();
    void readFailureSetsErrno();
};

void FilesTest::defaults()
{
    // The five of old with the extra formats off; with them on, each that this machine reads,
    // camera RAW files and videos among them.
    setPictureOptions(PictureOptions {true, true, true, false});
    QCOMPARE(FolderFileList::defaultMask(), QStringLiteral("*.jpg;*.jpeg;*.bmp;*.gif;*.png"));
    setPictureOptions(PictureOptions {});
    QCOMPARE(FolderFileList::defaultMask(),
             QStringLiteral("*.jpg;*.jpeg;*.bmp;*.gif;*.png;*.3fr;*.3gp;*.arw;*.avi;*.avif;*.cr2;*.cr3;"
                            "*.crw;*.dng;*.heic;*.heif;*.iiq;*.m4v;*.mkv;*.mov;*.mp4;*.nef;*.nrw;*.orf;"
                            "*.pef;*.raf;*.rw2;*.rwl;*.sr2;*.srf;*.srw;*.tif;*.tiff;*.webm;*.webp;*.x3f"));
    // A fresh list starts with the default mask, an empty folder and no names, before any
    // setDirectory.
    FolderFileList list;
    QCOMPARE(list.mask(), FolderFileList::defaultMask());
    QVERIFY(list.directory().isEmpty());
    QCOMPARE(list.count(), 0);
    // SettingsFileName is a byte string, decoded as UTF-8 only to compare it.
    QCOMPARE(QString::fromUtf8(SettingsFileName), QStringLiteral("Orvalis.ini"));
}

void FilesTest::mask_data()
{
    // Each row gives a mask, the files to create, and the names expected back in list order, which
    // is the sorted order and not the creation order.
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");

    // Matching ignores case, and a leading dot does not hide a file. Each pattern must match the
    // whole name, so c.jpg.txt, x.jpgx, y.jpe and .jpgrc fall out. In the sorted result
    // ".hidden.jpg" comes first and "Été.jpg" falls between e.gif and f.pNg.
    QTest::newRow("classic mask, mixed case and near-misses")
        << u"*.jpg;*.jpeg;*.bmp;*.gif;*.png"_s
        << QStringList{u"A.JPG"_s, u"b.Jpeg"_s, u"d.BMP"_s, u"e.gif"_s, u"f.pNg"_s,
                       u".hidden.jpg"_s, u"Été.jpg"_s, u"c.jpg.txt"_s, u"x.jpgx"_s,
                       u"y.jpe"_s, u"g.tif"_s, u"jpg"_s, u"png.txt"_s, u".jpgrc"_s}
        << QStringList{u".hidden.jpg"_s, u"A.JPG"_s, u"b.Jpeg"_s, u"d.BMP"_s, u"e.gif"_s,
                       u"Été.jpg"_s, u"f.pNg"_s};
    // n.jxl and o.tga fall out because the default mask has no such patterns; the upper-case HEIC
    // and TIFF names still match.
    QTest::newRow("default mask with the extra formats")
        << FolderFileList::defaultMask()
        << QStringList{u"a.jpg"_s, u"g.tif"_s, u"h.HEIC"_s, u"i.webp"_s, u"j.avif"_s, u"k.heif"_s,
                       u"l.TIFF"_s, u"m.heic.txt"_s, u"n.jxl"_s, u"o.tga"_s}
        << QStringList{u"a.jpg"_s, u"g.tif"_s, u"h.HEIC"_s, u"i.webp"_s, u"j.avif"_s, u"k.heif"_s,
                       u"l.TIFF"_s};
    QTest::newRow("single pattern")
        << u"*.png"_s
        << QStringList{u"a.png"_s, u"b.PNG"_s, u"c.jpg"_s}
        << QStringList{u"a.png"_s, u"b.PNG"_s};
    QTest::newRow("question mark")
        << u"img?.jpg"_s
        << QStringList{u"img1.jpg"_s, u"IMG2.JPG"_s, u"img12.jpg"_s, u"img.jpg"_s}
        << QStringList{u"img1.jpg"_s, u"IMG2.JPG"_s};
    // "[e]" acts as a character set, so c.JP[E]G is not a literal match. "IMG_*" is anchored at
    // the start, so xIMG_1.png fails while img_2.PNG passes case-blind. A star may also sit inside
    // a pattern, as in "*_x*.gif".
    QTest::newRow("sets, a star inside, a fixed start")
        << u"*.jp[e]g;*_x*.gif;IMG_*.png"_s
        << QStringList{u"a.jpeg"_s, u"b.jpg"_s, u"c.JP[E]G"_s, u"d_x1.GIF"_s, u"e_x.gif"_s, u"f.gif"_s,
                       u"IMG_1.png"_s, u"xIMG_1.png"_s, u"img_2.PNG"_s}
        << QStringList{u"a.jpeg"_s, u"d_x1.GIF"_s, u"e_x.gif"_s, u"IMG_1.png"_s, u"img_2.PNG"_s};
    // The blanks around " *.gif " are ignored, and the empty pieces between and after the
    // semicolons add no pattern and break nothing.
    QTest::newRow("blanks and empty parts")
        << u" *.gif ; ;*.bmp;"_s
        << QStringList{u"a.gif"_s, u"b.BMP"_s, u"c.jpg"_s}
        << QStringList{u"a.gif"_s, u"b.BMP"_s};
    // A lone star also takes names with no dot at all; the result is still sorted.
    QTest::newRow("star takes every file")
        << u"*"_s
        << QStringList{u"noext"_s, u"a.txt"_s}
        << QStringList{u"a.txt"_s, u"noext"_s};
    // An empty mask matches nothing rather than falling back to every file.
    QTest::newRow("empty mask takes nothing")
        << QString()
        << QStringList{u"a.jpg"_s}
        << QStringList();
}

void FilesTest::mask()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeFiles(dir.path(), files));

    // Here the mask is set before the folder, so the first read of the folder already filters by
    // it.
    FolderFileList list;
    list.setMask(mask);
    QCOMPARE(list.mask(), mask);
    list.setDirectory(dir.path());
    QCOMPARE(list.directory(), dir.path());
    QCOMPARE(list.names(), expected);
    QCOMPARE(list.count(), expected.size());

    // Setting the mask after the folder re-reads it too.
    FolderFileList late;
    late.setDirectory(dir.path());
    late.setMask(mask);
    QCOMPARE(late.names(), expected);

    // namesU16 must hold the same names in the same order as names(), as UTF-16 strings, compared
    // one by one.
    const std::vector<std::u16string> u16 = list.namesU16();
    QCOMPARE(qsizetype(u16.size()), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(QString::fromStdU16String(u16[size_t(i)]), expected.at(i));
}

void FilesTest::nonRegularEntriesExcluded()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = dir.path() + u'/';
    // Every entry below carries a picture extension, so only its kind decides whether it is
    // listed.
    QVERIFY(makeFiles(dir.path(), {u"real.jpg"_s}));
    QVERIFY(QDir(dir.path()).mkdir(u"dir.jpg"_s));
    QCOMPARE(::mkfifo(QFile::encodeName(base + u"pipe.jpg"_s).constData(), 0600), 0);
    const int socketFd = bindSocket(base + u"sock.png"_s);
    QVERIFY(socketFd >= 0);
    // The scope guard closes the socket on every way out, including an early return from a failed
    // QVERIFY.
    const auto closeSocket = qScopeGuard([socketFd] { ::close(socketFd); });
    // Followed to a picture elsewhere (one of this folder is left out, see below).
    QTemporaryDir other;
    QVERIFY(makeFiles(other.path(), {u"elsewhere.jpg"_s}));
    QVERIFY(QFile::link(other.filePath(u"elsewhere.jpg"_s), base + u"link.jpg"_s));
    // A link to the folder dir.jpg is dropped even though following it succeeds, since it leads to
    // a folder and not to a file.
    QVERIFY(QFile::link(base + u"dir.jpg"_s, base + u"dirlink.png"_s));
    // The target nowhere.jpg never exists, so this link dangles and must be dropped.
    QVERIFY(QFile::link(base + u"nowhere.jpg"_s, base + u"broken.gif"_s));

    FolderFileList list;
    list.setDirectory(dir.path());
    // Of the seven entries only the regular file and the link to a regular file in another folder
    // remain, sorted with link.jpg first.
    QCOMPARE(list.names(), (QStringList{u"link.jpg"_s, u"real.jpg"_s}));
}

void FilesTest::namesNotUtf8AndLinksWithinAreLeftOut()
{
    QTemporaryDir dir, elsewhere;
    QVERIFY(dir.isValid() && elsewhere.isValid());
    QVERIFY(makeFiles(dir.path(), {u"a.jpg"_s, u"notes.txt"_s}));
    QVERIFY(makeFiles(elsewhere.path(), {u"loin.jpg"_s}));
    // Names from an old card: Latin-1 bytes, not UTF-8.
    const QList<QByteArray> rawNames{"x\377.jpg", "\xe9t\xe9.JPG", "y\377.txt"};
    // QTemporaryDir cannot remove names it cannot decode: they go by their bytes.
    const auto removeRaw = qScopeGuard([&] {
        for (const QByteArray &name : rawNames)
            ::unlink((QFile::encodeName(dir.path()) + '/' + name).constData());
    });
    // Of the three raw names only the two ending in a picture extension are counted later (notUtf8
    // is 2). The ".txt" one shows that names the mask would not take are not counted.
    for (const QByteArray &name : rawNames) {
        const int fd = ::open((QFile::encodeName(dir.path()) + '/' + name).constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    // A relative link, an absolute link and a link to a link all lead to a.jpg in this folder.
    // These three make the linksWithin count of 3.
    QVERIFY(QFile::link(u"a.jpg"_s, dir.filePath(u"lien.jpg"_s)));
    QVERIFY(QFile::link(dir.filePath(u"a.jpg"_s), dir.filePath(u"lien absolu.jpg"_s)));
    QVERIFY(QFile::link(u"lien.jpg"_s, dir.filePath(u"lien de lien.jpg"_s)));
    // A link to a picture in another folder is listed under its own name.
    QVERIFY(QFile::link(elsewhere.filePath(u"loin.jpg"_s), dir.filePath(u"ailleurs.jpg"_s)));
    // This link points at notes.txt, which the mask leaves out, so it is kept as texte.jpg.
    QVERIFY(QFile::link(u"notes.txt"_s, dir.filePath(u"texte.jpg"_s)));

    FolderFileList list;
    list.setDirectory(dir.path());
    // A link to a file elsewhere, or to a file that is no picture of the sheet, stays.
    QCOMPARE(list.names(), (QStringList{u"a.jpg"_s, u"ailleurs.jpg"_s, u"texte.jpg"_s}));
    QCOMPARE(list.leftOut().notUtf8, 2);
    QCOMPARE(list.leftOut().linksWithin, 3);
    // leftOutText joins both counts into one French sentence, separated by " ; ", using plural
    // forms for counts above one.
    QCOMPARE(FolderFileList::leftOutText(list.leftOut()),
             u"2 images laissées de côté : leur nom n'est pas en UTF-8 ; "
             "3 liens laissés de côté : ils mènent à des images du dossier"_s);

    // Read again: counted afresh.
    QVERIFY(QFile::remove(dir.filePath(u"lien.jpg"_s))); // lien de lien.jpg now leads nowhere
    QVERIFY(QFile::remove(dir.filePath(u"lien absolu.jpg"_s)));
    QVERIFY(::unlink((QFile::encodeName(dir.path()) + "/x\377.jpg").constData()) == 0);
    // After update(), "lien de lien.jpg" dangles and is dropped as broken rather than counted as a
    // link within. With zero such links that clause disappears, and the single remaining raw name
    // takes the singular wording.
    list.update();
    QCOMPARE(list.names(), (QStringList{u"a.jpg"_s, u"ailleurs.jpg"_s, u"texte.jpg"_s}));
    QCOMPARE(FolderFileList::leftOutText(list.leftOut()), u"1 image laissée de côté : son nom n'est pas en UTF-8"_s);
    // A default-constructed left-out record gives an empty text.
    QVERIFY(FolderFileList::leftOutText({}).isEmpty());
}

void FilesTest::sortOrder_data()
{
    // The only column is the files in their expected order; the test creates them in reverse.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("case ignored")
        << QStringList{u"A.jpg"_s, u"a2.gif"_s, u"b.jpg"_s, u"c.PNG"_s};
    // Names equal but for case keep a fixed order, upper case first ("A.jpg" before "a.jpg").
    QTest::newRow("names equal but for case")
        << QStringList{u"A.jpg"_s, u"a.jpg"_s, u"B.jpg"_s, u"b.JPG"_s, u"c.jpg"_s};
    // Digit runs compare by value, so 9.jpg comes before 10.jpg.
    QTest::newRow("digits and dots")
        << QStringList{u"1.jpg"_s, u"9.jpg"_s, u"10.jpg"_s, u"x.jpg"_s, u"X.jpg.png"_s,
                       u"x1.jpg"_s};
    // As file managers and `ls -v` list it.
    QTest::newRow("numbers and accents")
        << QStringList{u"1.jpg"_s, u"2.jpg"_s, u"10.jpg"_s, u"11.jpg"_s, u"20.jpg"_s, u"eau.jpg"_s,
                       u"Été.jpg"_s, u"zèbre.jpg"_s};
    // Numbers inside names compare by value: IMG_10 comes before IMG_10a and IMG_100, and Mer02,
    // worth 2, falls between Mer1 and Mer3. Case is ignored, so img_9 sits among the IMG_ names.
    QTest::newRow("numbers inside names")
        << QStringList{u"IMG_2.jpg"_s, u"img_9.jpg"_s, u"IMG_10.jpg"_s, u"IMG_10a.jpg"_s, u"IMG_100.jpg"_s,
                       u"Mer1.jpg"_s, u"Mer02.jpg"_s, u"Mer3.jpg"_s, u"Mer10.jpg"_s};
    // The commit's prefixes: text order, so that A09 stays before A10 whatever follows.
    QTest::newRow("commit prefixes over names with digits")
        << QStringList{u"a.jpg"_s, u"A08999.jpg"_s, u"A091.jpg"_s, u"A10IMG_5.jpg"_s, u"A11.jpg"_s, u"Abc.jpg"_s};
}

// Creating the files in reverse ensures a listing that kept directory or creation order would
// fail.
void FilesTest::sortOrder()
{
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Created in reverse so that creation order cannot pass for sorting.
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    QVERIFY(makeFiles(dir.path(), reversed));

    FolderFileList list;
    list.setDirectory(dir.path());
    QCOMPARE(list.names(), expected);
}

void FilesTest::sortOrderFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected");
    // Each row names a locale and the order sortNames must give under it. The test reverses the
    // list first so that an untouched list cannot pass.
    QTest::newRow("French") << u"fr_FR"_s
                            << QStringList{u"cote.jpg"_s, u"côte.jpg"_s, u"Été.jpg"_s, u"zèbre.jpg"_s};
    // The C locale is expected to give the same accent order as French here: the unaccented "cote"
    // comes before "côte".
    QTest::newRow("C: the common collation") << u"C"_s
                                             << QStringList{u"cote.jpg"_s, u"côte.jpg"_s, u"Été.jpg"_s, u"zèbre.jpg"_s};
    // Swedish puts its ä after z.
    QTest::newRow("Swedish") << u"sv_SE"_s << QStringList{u"ara.jpg"_s, u"zon.jpg"_s, u"ärm.jpg"_s};
    QTest::newRow("German") << u"de_DE"_s << QStringList{u"ara.jpg"_s, u"ärm.jpg"_s, u"zon.jpg"_s};
}

void FilesTest::sortOrderFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    QStringList names = expected;
    std::reverse(names.begin(), names.end());
    // sortNames sorts the list in place with the locale passed; this sorts names alone, with no
    // folder read.
    FolderFileList::sortNames(names, QLocale(locale));
    QCOMPARE(names, expected);
}

void FilesTest::sortOrderIsQtsCollation_data()
{
    QTest::addColumn<QString>("locale");
    // One row per locale, named after it. The locales include scripts and rules that differ from
    // French, such as Swedish ä, Danish å and Japanese.
    for (const char *locale : {"fr_FR", "C", "en_US", "sv_SE", "de_DE", "da_DK", "ja_JP"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void FilesTest::sortOrderIsQtsCollation()
{
    // Thousands of names mixing case, accents (composed and not), digits, punctuation and
    // other scripts, past the size that sorts on two threads: the order is QCollator's
    // numeric, case-blind collation, names equal under it in text order.
    QFETCH(QString, locale);
    // The 22 parts include an empty string, a lone dot, decomposed accents, ß beside ss, emoji and
    // non-Latin scripts, so that collation edge cases meet digits.
    const QStringList parts{u"img"_s, u"IMG"_s, u"Été"_s, u"e\u0301te\u0301"_s, u"ete"_s, u"aa"_s, u"Å"_s,
                            u"zebre"_s, u"ä"_s, u"Øre"_s, u"ch"_s, u"photo-"_s, u"photo_"_s, u"photo "_s,
                            u"Ωmega"_s, u"写真"_s, u"しゃしん"_s, u"😀"_s, u"ß"_s, u"ss"_s, u"."_s, u""_s};
    QStringList names;
    // Worked example: i = 0 gives a = b = "img", number 0 and digits "000" (i % 4 == 0), forming
    // "img000img" (i % 3 == 0). i = 1 gives a = parts[7] = "zebre", b = parts[13] = "photo ",
    // number 7919 % 2003 = 1910, forming "zebrephoto 1910.jpg".
    for (int i = 0; i < 12000; ++i) {
        const QString &a = parts[(i * 7) % parts.size()];
        const QString &b = parts[(i * 13 + i / 5) % parts.size()];
        const int number = (i * 7919) % 2003;
        const QString digits = i % 4 == 0 ? u"00%1"_s.arg(number) : QString::number(number);
        QString name = i % 3 == 0 ? a + digits + b : a + b + digits;
        // A capital A and a digit open a commit's prefix, which has an order of its own.
        if (name.size() > 1 && name[0] == u'A' && name[1].isDigit())
            name.prepend(u'_');
        names << name + (i % 2 ? u".jpg"_s : u".JPG"_s);
        // Twins but for letter case, which the collation holds equal.
        if (i % 10 == 0)
            names << name.toUpper() + u".jpg"_s << name.toLower() + u".JPG"_s;
    }
    // The "C" row is checked against an English collator; every other row uses a collator of its
    // own locale.
    QCollator collator(locale == u"C"_s ? QLocale(QLocale::English) : QLocale(locale));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList expected = names;
    // Reference order: the numeric, case-blind collator first, then plain QString comparison for
    // ties. Breaking ties this way makes the order total, so std::sort gives a single expected
    // list.
    std::sort(expected.begin(), expected.end(), [&collator](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    // The names are still in generation order here, not sorted.
    FolderFileList::sortNames(names, QLocale(locale));
    QCOMPARE(names, expected);
}

void FilesTest::commitPrefixesKeepTheSheetOrder_data()
{
    // The counts sit around powers of ten, where the number of digits PositionDigits gives for the
    // prefixes may change.
    QTest::addColumn<int>("count");
    QTest::newRow("9") << 9;
    QTest::newRow("10") << 10;
    QTest::newRow("1000") << 1000;
    QTest::newRow("10 001") << 10001;
    QTest::newRow("12 345") << 12345;
}

void FilesTest::commitPrefixesKeepTheSheetOrder()
{
    // The names a commit gives a sheet of `count` pictures whose former names start with
    // numbers of every length, in an order unrelated to them.
    QFETCH(int, count);
    const int digits = PositionDigits(count);
    QStringList sheet;
    for (int p = 0; p < count; ++p) {
        // The former names scatter numbers unrelated to position. For count 10 and p = 1, 7919 %
        // 23 = 7, and p % 3 == 1 makes the name "7000_IMG.jpg".
        const int former = (p * 7919) % (count + 13);
        const QString name = p % 3 == 0 ? u"%1.jpg"_s.arg(former)
                             : p % 3 == 1 ? u"%1_IMG.jpg"_s.arg(former * 1000)
                                          : u"photo%1.jpg"_s.arg(former);
        // OrderPrefix(p, digits) is put in front of each name. The prefixed names must sort back
        // into position order p = 0, 1, 2…
        sheet << QString::fromStdU16String(OrderPrefix(p, digits)) + name;
    }
    QStringList listed = sheet;
    std::reverse(listed.begin(), listed.end());
    // The same list is sorted under three locales in turn. After the first pass it is already in
    // order, so the later locales must leave it unchanged.
    for (const char *locale : {"fr_FR", "C", "en_US"}) {
        FolderFileList::sortNames(listed, QLocale(QString::fromLatin1(locale)));
        QCOMPARE(listed, sheet);
    }
}

void FilesTest::indexOf_data()
{
    // Each row gives a name to look up and the name IndexOf must find; a missing result must be
    // -1.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected"); // empty when absent

    // The folder holds Photo.JPG, photo.jpg and PHOTO.jpg: names equal but for case.
    QTest::newRow("exact") << u"Photo.JPG"_s << u"Photo.JPG"_s;
    QTest::newRow("exact, lower-case twin") << u"photo.jpg"_s << u"photo.jpg"_s;
    QTest::newRow("exact, last of the twins") << u"PHOTO.jpg"_s << u"PHOTO.jpg"_s;
    // With no exact spelling in the folder, a case-blind match among the three twins stands in;
    // this row expects PHOTO.jpg.
    QTest::newRow("no exact twin: first of them") << u"PHOTO.JPG"_s << u"PHOTO.jpg"_s;
    // Case folding reaches accented letters: ÉTÉ.JPG finds été.jpg.
    QTest::newRow("accents, other case") << u"ÉTÉ.JPG"_s << u"été.jpg"_s;
    QTest::newRow("first name") << u"A.PNG"_s << u"a.png"_s;
    QTest::newRow("exact, last name") << u"zz.gif"_s << u"zz.gif"_s;
    // A match must cover the whole name: no prefix, no longer name, no path part, no accent
    // dropped. A file outside the mask cannot be found, and an empty query finds nothing.
    QTest::newRow("prefix only") << u"Photo.JP"_s << QString();
    QTest::newRow("longer") << u"Photo.JPGG"_s << QString();
    QTest::newRow("accent dropped") << u"ete.jpg"_s << QString();
    QTest::newRow("with folder") << u"sub/Photo.JPG"_s << QString();
    QTest::newRow("not a picture") << u"notes.txt"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void FilesTest::indexOf()
{
    QFETCH(QString, query);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeFiles(dir.path(), {u"Photo.JPG"_s, u"photo.jpg"_s, u"PHOTO.jpg"_s, u"été.jpg"_s,
                                   u"a.png"_s, u"zz.gif"_s, u"notes.txt"_s}));

    FolderFileList list;
    list.setDirectory(dir.path());
    // notes.txt is outside the default mask, leaving six listed names.
    QCOMPARE(list.count(), 6);
    const int index = list.IndexOf(query);
    if (expected.isEmpty()) {
        QCOMPARE(index, -1);
    } else {
        QVERIFY(index >= 0);
        QCOMPARE(list.at(index), expected);
    }
}

void FilesTest::forgetIsTheListingWithoutTheFilesGone()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeFiles(dir.path(), {u"p1.jpg"_s, u"p2.jpg"_s, u"p10.jpg"_s, u"Photo.JPG"_s, u"photo.jpg"_s,
                                   u"IMG.jpg"_s, u"IMG.CR2"_s, u"z.png"_s, u"z.xmp"_s}));
    FolderFileList list;
    list.setDirectory(dir.path());
    // IMG.CR2 shares the stem of IMG.jpg, so it is kept aside as a companion rather than listed,
    // although the default mask includes *.cr2.
    QCOMPARE(list.companionsOf(u"IMG.jpg"_s), QStringList{u"IMG.CR2"_s});
    // This lookup builds the name index before forget(), so forget() must update the index and not
    // leave stale entries in it.
    QCOMPARE(list.IndexOf(u"PHOTO.JPG"_s), list.names().indexOf(u"Photo.JPG"_s)); // the index is made

    // The pictures go with their companions, as the trash and the move take them.
    const QStringList gone = {u"p2.jpg"_s, u"photo.jpg"_s, u"IMG.jpg"_s};
    // The companion IMG.CR2 is removed from disk as well, but forget() is given only the pictures.
    for (const QString &name : gone + QStringList{u"IMG.CR2"_s})
        QVERIFY(QFile::remove(dir.filePath(name)));
    list.forget(gone);
    FolderFileList reread;
    reread.setDirectory(dir.path());
    // The list after forget() must match a fresh read of the same folder.
    QCOMPARE(list.names(), reread.names());
    QCOMPARE(list.names(), (QStringList{u"p1.jpg"_s, u"p10.jpg"_s, u"Photo.JPG"_s, u"z.png"_s}));
    // Every remaining name must find its own new index.
    for (int i = 0; i < list.count(); ++i)
        QCOMPARE(list.IndexOf(list.at(i)), i);
    // With photo.jpg gone, the case-blind lookup lands on Photo.JPG at its new index 2.
    QCOMPARE(list.IndexOf(u"photo.jpg"_s), 2); // the other spelling now stands in
    QCOMPARE(list.IndexOf(u"p2.jpg"_s), -1);
    QCOMPARE(list.IndexOf(u"IMG.jpg"_s), -1);
    // Forgetting a picture drops its companions too, while other pictures keep theirs.
    QVERIFY(list.companionsOf(u"IMG.jpg"_s).isEmpty());
    QCOMPARE(list.companionsOf(u"z.png"_s), QStringList{u"z.xmp"_s});
}

void FilesTest::updateRereads()
{
    QTemporaryDir dir;
    QTemporaryDir other;
    QVERIFY(dir.isValid() && other.isValid());
    const QString base = dir.path() + u'/';
    QVERIFY(makeFiles(dir.path(), {u"a.jpg"_s, u"b.jpg"_s}));
    QVERIFY(makeFiles(other.path(), {u"z.gif"_s}));

    FolderFileList list;
    list.setDirectory(dir.path());
    QCOMPARE(list.names(), (QStringList{u"a.jpg"_s, u"b.jpg"_s}));

    QVERIFY(makeFiles(dir.path(), {u"c.PNG"_s}));
    QVERIFY(QFile::remove(base + u"a.jpg"_s));
    QVERIFY(QFile::rename(base + u"b.jpg"_s, base + u"B.JPEG"_s));
    // The list is a snapshot until asked to re-read.
    QCOMPARE(list.names(), (QStringList{u"a.jpg"_s, u"b.jpg"_s}));
    list.update();
    // The renamed B.JPEG sorts before c.PNG, and the removed a.jpg is gone.
    QCOMPARE(list.names(), (QStringList{u"B.JPEG"_s, u"c.PNG"_s}));
    QCOMPARE(list.IndexOf(u"a.jpg"_s), -1);

    QVERIFY(makeFiles(dir.path(), {u"d.png"_s}));
    // setMask re-reads the folder, so d.png, made after the last update(), appears without another
    // update().
    list.setMask(u"*.png"_s);
    QCOMPARE(list.names(), (QStringList{u"c.PNG"_s, u"d.png"_s}));

    list.setMask(FolderFileList::defaultMask());
    // Changing the folder reads the new one with the mask in force.
    list.setDirectory(other.path());
    QCOMPARE(list.names(), QStringList{u"z.gif"_s});
}

void FilesTest::firstNamesComeBeforeTheOrder_data()
{
    // Each row gives the number of pictures made, the mask, other files added, how many first
    // names are asked for early, and whether the callback must be called.
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("told");
    const QString jpeg = u"*.jpg"_s;
    // 12000 pictures with 150 names asked for: the first names are handed out before the full
    // listing ends.
    QTest::newRow("large folder") << 12000 << jpeg << QStringList() << 150 << true;
    // Sidecars only attach to pictures: the listed names stay as they are.
    QTest::newRow("with sidecars") << 12000 << jpeg << QStringList{u"p0.xmp"_s, u"p1.jpg.xmp"_s} << 150 << true;
    QTest::newRow("one name asked for") << 12000 << jpeg << QStringList() << 1 << true;
    // With 3000 pictures, under the size at which this happens, the callback is not called.
    QTest::newRow("small folder: listed at once") << 3000 << jpeg << QStringList() << 150 << false;
    // Asking for more names than will be listed, or for none, also means no call.
    QTest::newRow("more asked for than listed") << 12000 << jpeg << QStringList() << 12001 << false;
    QTest::newRow("none asked for") << 12000 << jpeg << QStringList() << 0 << false;
    // A listed video may become the companion of a picture: the order's start is not known
    // before the companions are.
    QTest::newRow("a listed video") << 12000 << u"*.jpg;*.mov"_s << QStringList{u"p10.mov"_s} << 150 << false;
}

void FilesTest::firstNamesComeBeforeTheOrder()
{
    QFETCH(int, pictures);
    QFETCH(QString, mask);
    QFETCH(QStringList, others);
    QFETCH(int, count);
    QFETCH(bool, told);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Names whose creation order is not their order: numbers, case, accents.
    QStringList created;
    for (int i = 0; i < pictures; ++i)
        created << (i % 3 == 0 ? u"P%1.jpg"_s : i % 3 == 1 ? u"p%1.JPG"_s : u"été%1.jpg"_s).arg((i * 7919) % 100003);
    QVERIFY(makeFiles(dir.path(), created + others));

    int calls = 0;
    QStringList first;
    // read() is called directly with the folder and the mask. The last argument pairs the number
    // of first names wanted with a callback that records how often it ran and what it received.
    const FolderFileList::Listing listing =
        FolderFileList::read(dir.path(), mask, {}, {count, [&](const QStringList &names) {
                                                         ++calls;
                                                         first = names;
                                                     }});
    // When told, the callback runs exactly once; otherwise it never runs.
    QCOMPARE(calls, told ? 1 : 0);
    // The early names must be exactly the head of the final sorted listing, not some provisional
    // order.
    if (told)
        QCOMPARE(first, listing.names.first(count));
    FolderFileList whole;
    whole.setMask(mask);
    whole.setDirectory(dir.path());
    // The listing read() returns must equal what a list built through setMask and setDirectory
    // holds.
    QCOMPARE(listing.names, whole.names());
}

void FilesTest::aLargeFolderIsListedAsASmallOne()
{
    // Read in two halves on two threads from 10 000 entries on: every rule holds across the
    // halves, and the order is the one sortNames gives.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList expected, created;
    // Expected order f1 … f12000 is numeric, which creation in reverse cannot produce by accident.
    for (int i = 1; i <= 12000; ++i)
        expected << u"f%1.jpg"_s.arg(i);
    created = expected;
    std::reverse(created.begin(), created.end());
    // f7.CR2 and f11999.xmp must attach to their pictures, and notes.txt must stay out. This is
    // checked below together with the one non-UTF-8 name and the one link within.
    QVERIFY(makeFiles(dir.path(), created + QStringList{u"f7.CR2"_s, u"f11999.xmp"_s, u"notes.txt"_s}));
    const int fd = ::open((QFile::encodeName(dir.path()) + "/x\377.jpg").constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    const auto removeRaw = qScopeGuard([&] { ::unlink((QFile::encodeName(dir.path()) + "/x\377.jpg").constData()); });
    // A relative link to f5.jpg is a link within the folder and is left out.
    QVERIFY(QFile::link(u"f5.jpg"_s, dir.filePath(u"lien.jpg"_s)));

    FolderFileList list;
    list.setDirectory(dir.path());
    QCOMPARE(list.count(), 12000);
    QCOMPARE(list.names(), expected);
    QCOMPARE(list.leftOut().notUtf8, 1);
    QCOMPARE(list.leftOut().linksWithin, 1);
    QCOMPARE(list.companionsOf(u"f7.jpg"_s), QStringList{u"f7.CR2"_s});
    QCOMPARE(list.companionsOf(u"f11999.jpg"_s), QStringList{u"f11999.xmp"_s});
    QStringList sorted = created;
    // sortNames with no locale argument must give the same order as the folder read.
    FolderFileList::sortNames(sorted);
    QCOMPARE(sorted, expected);
}

void FilesTest::companionsKeptAside_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    // One entry per picture with companions: "picture:companion,companion". A RAW or a
    // video without a picture of its stem is a picture of its own.
    QTest::addColumn<QStringList>("groups");

    // IMG_0412.JPG keeps the RAW and both sidecar spellings (stem.xmp and name.xmp). IMG_0414.CR2
    // has no JPEG, so it is listed itself, and notes.txt falls out.
    QTest::newRow("camera shoot")
        << FolderFileList::defaultMask()
        << QStringList{u"IMG_0412.JPG"_s, u"IMG_0412.CR2"_s, u"IMG_0412.xmp"_s, u"IMG_0412.JPG.xmp"_s,
                       u"IMG_0413.JPG"_s, u"IMG_0414.CR2"_s, u"notes.txt"_s}
        << QStringList{u"IMG_0412.JPG"_s, u"IMG_0413.JPG"_s, u"IMG_0414.CR2"_s}
        << QStringList{u"IMG_0412.JPG:IMG_0412.CR2,IMG_0412.JPG.xmp,IMG_0412.xmp"_s};
    // A MOV and an AAE sharing a HEIC's stem become its companions. The lone IMG_0002.MOV is
    // listed.
    QTest::newRow("phone live photo")
        << FolderFileList::defaultMask()
        << QStringList{u"IMG_0001.HEIC"_s, u"IMG_0001.MOV"_s, u"IMG_0001.AAE"_s, u"IMG_0002.MOV"_s}
        << QStringList{u"IMG_0001.HEIC"_s, u"IMG_0002.MOV"_s}
        << QStringList{u"IMG_0001.HEIC:IMG_0001.AAE,IMG_0001.MOV"_s};
    // Stems match case-blind beyond ASCII: été.CR2 goes with Été.jpg.
    QTest::newRow("case-blind beyond ASCII")
        << FolderFileList::defaultMask()
        << QStringList{u"Été.jpg"_s, u"été.CR2"_s}
        << QStringList{u"Été.jpg"_s}
        << QStringList{u"Été.jpg:été.CR2"_s};
    // A RAW listed as a picture still goes with its JPEG; alone it stays a picture, with
    // its sidecar.
    QTest::newRow("RAW in the mask")
        << u"*.jpg;*.nef"_s
        << QStringList{u"a.jpg"_s, u"a.nef"_s, u"b.NEF"_s, u"b.xmp"_s}
        << QStringList{u"a.jpg"_s, u"b.NEF"_s}
        << QStringList{u"a.jpg:a.nef"_s, u"b.NEF:b.xmp"_s};
}

void FilesTest::companionsKeptAside()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, groups);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeFiles(dir.path(), files));
    // A folder is no companion.
    QVERIFY(QDir(dir.path()).mkdir(QFileInfo(expected.first()).completeBaseName() + u".dop"_s));

    FolderFileList list;
    list.setMask(mask);
    list.setDirectory(dir.path());
    QCOMPARE(list.names(), expected);
    QStringList found;
    for (const QString &name : list.names())
        if (const QStringList companions = list.companionsOf(name); !companions.isEmpty())
            found << name + u':' + companions.join(u',');
    QCOMPARE(found, groups);
    // companions() holds one entry per picture that has any.
    QCOMPARE(list.companions().size(), groups.size());
}

void FilesTest::unusableFolder_data()
{
    // Each row names one kind of path that cannot be listed, relative to a temporary fixture.
    QTest::addColumn<QString>("relativePath"); // under the fixture; "<empty>" for an empty path

    QTest::newRow("missing") << u"missing"_s;
    QTest::newRow("regular file") << u"pictures/a.jpg"_s;
    QTest::newRow("folder removed") << u"gone"_s;
    QTest::newRow("empty path") << u"<empty>"_s;
}

void FilesTest::unusableFolder()
{
    QFETCH(QString, relativePath);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pictures = dir.filePath(u"pictures"_s);
    QVERIFY(QDir().mkpath(pictures));
    QVERIFY(makeFiles(pictures, {u"a.jpg"_s, u"b.png"_s}));

    // An empty path must not fall back to the working folder, which holds pictures here.
    const QString savedCurrent = QDir::currentPath();
    // The working folder is pointed at the pictures so that a fallback to it would list a.jpg and
    // b.png and fail the test. The guard restores it.
    QVERIFY(QDir::setCurrent(pictures));
    const auto restore = qScopeGuard([savedCurrent] { QDir::setCurrent(savedCurrent); });

    FolderFileList list;
    QString path;
    // For "gone", the folder is listed, removed with its file, then re-read with update().
    if (relativePath == u"gone") {
        path = dir.filePath(relativePath);
        QVERIFY(QDir().mkpath(path));
        QVERIFY(makeFiles(path, {u"c.jpg"_s}));
        list.setDirectory(path);
        QCOMPARE(list.count(), 1);
        QVERIFY(QDir(path).removeRecursively());
        list.update();
    } else {
        // For the other rows a usable folder is listed first, so the test also checks that
        // switching to an unusable path clears the old names.
        list.setDirectory(pictures);
        QCOMPARE(list.count(), 2);
        path = relativePath == u"<empty>" ? QString() : dir.filePath(relativePath);
        list.setDirectory(path);
    }

    // directory() returns the path as given, even when it cannot be read.
    QCOMPARE(list.directory(), path);
    QCOMPARE(list.count(), 0);
    QVERIFY(list.names().isEmpty());
    QVERIFY(list.namesU16().empty());
    // An out-of-range at() returns an empty string rather than failing.
    QVERIFY(list.at(0).isEmpty());
    QCOMPARE(list.IndexOf(u"a.jpg"_s), -1);
}

void FilesTest::settingsWrite_data()
{
    // Each row gives the two folder strings and the exact bytes written: the header, then each
    // value on its own line, each ending CR LF, in UTF-8.
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("move");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("accents")
        << u"/home/zoé/Été 2023"_s << u"/mnt/Données"_s
        << QByteArray("[Orvalis]\r\n/home/zo\xC3\xA9/\xC3\x89t\xC3\xA9 2023\r\n/mnt/Donn\xC3\xA9" "es\r\n");
    // Empty values still take their lines, so the file always has three lines.
    QTest::newRow("both empty") << QString() << QString() << QByteArray("[Orvalis]\r\n\r\n\r\n");
    QTest::newRow("move only") << QString() << u"/b"_s << QByteArray("[Orvalis]\r\n\r\n/b\r\n");
    // Blanks and semicolons are written as they are, with no quoting or trimming.
    QTest::newRow("blanks and semicolons kept")
        << u" /a b;c "_s << u"/d"_s << QByteArray("[Orvalis]\r\n /a b;c \r\n/d\r\n");
    // A character outside the basic plane is written as one four-byte UTF-8 sequence.
    QTest::newRow("outside the basic plane")
        << u"/tmp/\U0001F4F7"_s << u"/x"_s
        << QByteArray("[Orvalis]\r\n/tmp/\xF0\x9F\x93\xB7\r\n/x\r\n");
}

void FilesTest::settingsWrite()
{
    QFETCH(QString, current);
    QFETCH(QString, move);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8(SettingsFileName));
    // Replacing a longer file must not leave its tail behind.
    QVERIFY(writeBytes(path, QByteArray("[Orvalis]\r\n").repeated(20)));

    // The write replaces the earlier 20 header lines written above. Comparing every byte shows
    // that none of the old length survives.
    const SettingsWriteResult written = writeSettingsFile(path, current, move);
    QVERIFY2(written.ok, qPrintable(written.errorText));
    QCOMPARE(readBytes(path), bytes);

    // Reading back must give the same strings with status Ok and no error text.
    const SettingsReadResult read = readSettingsFile(path);
    QCOMPARE(statusName(read.status), statusName(Status::Ok));
    QCOMPARE(read.currentFolder, current);
    QCOMPARE(read.moveFolder, move);
    QVERIFY(read.errorText.isEmpty());
}

void FilesTest::settingsRead_data()
{
    // Each row gives the file's bytes and what reading them must give.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("move");

    // CR LF, LF alone or a mix of both end lines, and a last line may lack its line end.
    QTest::newRow("CR LF") << QByteArray("[Orvalis]\r\n/a\r\n/b\r\n") << Status::Ok << u"/a"_s << u"/b"_s;
    QTest::newRow("LF only") << QByteArray("[Orvalis]\n/a\n/b\n") << Status::Ok << u"/a"_s << u"/b"_s;
    QTest::newRow("mixed line ends") << QByteArray("[Orvalis]\n/a\r\n/b\n") << Status::Ok << u"/a"_s << u"/b"_s;
    QTest::newRow("no final line end") << QByteArray("[Orvalis]\r\n/a\r\n/b") << Status::Ok << u"/a"_s << u"/b"_s;
    // A single byte-order mark before the header is skipped; a second one makes the header fail.
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Orvalis]\r\n/a\r\n/b\r\n") << Status::Ok << u"/a"_s << u"/b"_s;
    QTest::newRow("accents")
        << QByteArray("[Orvalis]\n/home/zo\xC3\xA9/\xC3\x89t\xC3\xA9\n\n") << Status::Ok
        << u"/home/zoé/Été"_s << QString();
    QTest::newRow("blanks kept") << QByteArray("[Orvalis]\n /a b \n\t\n") << Status::Ok << u" /a b "_s << u"\t"_s;
    // Lines after the third are ignored.
    QTest::newRow("five lines")
        << QByteArray("[Orvalis]\r\n/a\r\n/b\r\n/c\r\n/d\r\n") << Status::Ok << u"/a"_s << u"/b"_s;
    QTest::newRow("two lines") << QByteArray("[Orvalis]\n/a\n") << Status::Ok << u"/a"_s << QString();
    // Missing value lines, or an empty file, read as empty strings with status Ok.
    QTest::newRow("one line") << QByteArray("[Orvalis]\r\n") << Status::Ok << QString() << QString();
    QTest::newRow("one line, no line end") << QByteArray("[Orvalis]") << Status::Ok << QString() << QString();
    QTest::newRow("empty file") << QByteArray() << Status::Ok << QString() << QString();
    // The header must match exactly: same case, no trailing blank, and on the first line.
    QTest::newRow("lower-case header")
        << QByteArray("[orvalis]\r\n/a\r\n/b\r\n") << Status::Incorrect << QString() << QString();
    QTest::newRow("other header") << QByteArray("[Other]\n/a\n/b\n") << Status::Incorrect << QString() << QString();
    QTest::newRow("header with trailing blank")
        << QByteArray("[Orvalis] \r\n/a\r\n/b\r\n") << Status::Incorrect << QString() << QString();
    QTest::newRow("empty first line")
        << QByteArray("\r\n[Orvalis]\r\n/a\r\n") << Status::Incorrect << QString() << QString();
    QTest::newRow("only a line end") << QByteArray("\n") << Status::Incorrect << QString() << QString();
    QTest::newRow("byte-order mark twice")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Orvalis]\n/a\n/b\n") << Status::Incorrect << QString() << QString();

    // Lines up to 64 KiB are read; a longer one among the first three makes the file
    // incorrect, however long it is; what follows line 3 is never read.
    const QByteArray longest(64 * 1024, 'x');
    const QString longestText = QString::fromLatin1(longest);
    // Two lines of exactly 64 × 1024 = 65536 bytes each are accepted. One more byte on the second
    // line makes the file Incorrect.
    QTest::newRow("lines of 64 KiB")
        << QByteArray("\xEF\xBB\xBF[Orvalis]\r\n" + longest + "\r\n" + longest + "\r\n") << Status::Ok
        << longestText << longestText;
    QTest::newRow("second line one byte too long")
        << QByteArray("[Orvalis]\n" + longest + "x\n/b\n") << Status::Incorrect << QString() << QString();
    QTest::newRow("third line too long, no line end")
        << QByteArray("[Orvalis]\n/a\n" + longest + "xx") << Status::Incorrect << QString() << QString();
    QTest::newRow("header line of 20 MB")
        << QByteArray("[Orvalis]" + QByteArray(20'000'000, ' ') + "\n/a\n/b\n") << Status::Incorrect
        << QString() << QString();
    QTest::newRow("fourth line of 20 MB ignored")
        << QByteArray("[Orvalis]\n/a\n/b\n" + QByteArray(20'000'000, 'y') + "\n") << Status::Ok << u"/a"_s
        << u"/b"_s;
}

void FilesTest::settingsRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Status, status);
    QFETCH(QString, current);
    QFETCH(QString, move);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8(SettingsFileName));
    QVERIFY(writeBytes(path, bytes));

    const SettingsReadResult read = readSettingsFile(path);
    QCOMPARE(statusName(read.status), statusName(status));
    QCOMPARE(read.currentFolder, current);
    QCOMPARE(read.moveFolder, move);
    // The error text stays empty even for Incorrect; only a failed read fills it.
    QVERIFY(read.errorText.isEmpty());
}

void FilesTest::settingsExtraLinesNotWrittenBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8(SettingsFileName));
    // The file has four value lines, of which only the first two are read.
    QVERIFY(writeBytes(path, "[Orvalis]\n/a\n/b\n/c\n/d\n"));

    const SettingsReadResult read = readSettingsFile(path);
    QCOMPARE(statusName(read.status), statusName(Status::Ok));
    QVERIFY(writeSettingsFile(path, read.currentFolder, read.moveFolder).ok);
    // Writing back what was read keeps only the header and the two values, now with CR LF.
    QCOMPARE(readBytes(path), QByteArray("[Orvalis]\r\n/a\r\n/b\r\n"));
}

void FilesTest::settingsMissing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = dir.path() + u'/';
    // A link to nothing reads as Missing, the same as no file at all.
    QVERIFY(QFile::link(base + u"nowhere"_s, base + u"dangling.ini"_s));

    for (const QString &name : {QString::fromUtf8(SettingsFileName), u"dangling.ini"_s}) {
        const SettingsReadResult read = readSettingsFile(base + name);
        QCOMPARE(statusName(read.status), statusName(Status::Missing));
        QVERIFY(read.currentFolder.isEmpty());
        QVERIFY(read.moveFolder.isEmpty());
    }
}

void FilesTest::settingsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    // One row for each kind of entry that is not a regular file; every one must read as Incorrect.
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("fifo") << u"fifo"_s;
    QTest::newRow("socket") << u"socket"_s;
    QTest::newRow("link to a device") << u"device"_s;
}

void FilesTest::settingsNotARegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8(SettingsFileName));
    const QByteArray native = QFile::encodeName(path);
    int socketFd = -1;
    const auto closeSocket = qScopeGuard([&socketFd] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    if (kind == "folder"_L1)
        QVERIFY(QDir().mkdir(path));
    else if (kind == "fifo"_L1)
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else if (kind == "socket"_L1)
        QVERIFY((socketFd = bindSocket(path)) >= 0);
    else
        QVERIFY(QFile::link(u"/dev/zero"_s, path));

    // A FIFO without writer would block a plain open for ever: read on a thread, and free
    // it by opening the other end should it hang.
    std::atomic<bool> done {false};
    SettingsReadResult read;
    // The read runs on its own thread so that a hang can be seen. `read` and `done` are reached
    // through the lambda's references.
    std::thread reader([&] {
        read = readSettingsFile(path);
        done = true;
    });
    // qWaitFor processes events while polling `done`, for up to 10000 ms.
    const bool answered = QTest::qWaitFor([&] { return done.load(); }, 10000);
    if (!answered && kind == "fifo"_L1)
        ::close(::open(native.constData(), O_WRONLY | O_NONBLOCK));
    // The thread is joined before any check that may return, so it never outlives the `read` and
    // `done` it refers to.
    reader.join();
    QVERIFY2(answered, "the read blocked");
    QCOMPARE(statusName(read.status), statusName(Status::Incorrect));
    QVERIFY(read.currentFolder.isEmpty());
    QVERIFY(read.moveFolder.isEmpty());
}

void FilesTest::settingsReadError()
{
    // Tests run as root, so permissions cannot make a file unreadable; this regular file
    // of the kernel's opens and then fails every read at offset 0.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8(SettingsFileName));
    // This relies on the test process running as root, as the comment above states.
    QVERIFY(QFile::link(u"/proc/self/mem"_s, path));

    const SettingsReadResult read = readSettingsFile(path);
    QCOMPARE(statusName(read.status), statusName(Status::ReadError));
    // The error text is compared word for word with the French message.
    QCOMPARE(read.errorText, u"erreur d'entrée/sortie"_s);
    QVERIFY(read.currentFolder.isEmpty());
    QVERIFY(read.moveFolder.isEmpty());
}

void FilesTest::settingsWriteMakesItsFolder()
{
    // The first close of a user's first run: no orvalis folder in the configuration yet.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"config/orvalis/Orvalis.ini"_s);
    // The missing folders config and orvalis are created before the file is written.
    QVERIFY(writeSettingsFile(path, u"/a"_s, u"/b"_s).ok);
    QCOMPARE(readBytes(path), QByteArray("[Orvalis]\r\n/a\r\n/b\r\n"));
}

void FilesTest::settingsPathFollowsTheConfigurationHome()
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/ailleurs");
    // The path is XDG_CONFIG_HOME, then "orvalis", then the settings file name.
    QCOMPARE(settingsPath(), u"/tmp/ailleurs/orvalis/Orvalis.ini"_s);
    qputenv("XDG_CONFIG_HOME", saved);
}

void FilesTest::settingsWriteFailure_data()
{
    QTest::addColumn<QString>("relativePath");

    QTest::newRow("parent is a file") << u"file/Orvalis.ini"_s;
    QTest::newRow("path is a folder") << u"folder"_s;
}

void FilesTest::settingsWriteFailure()
{
    QFETCH(QString, relativePath);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A regular file and a folder are both made. The first row needs a file as parent; the second
    // makes the target path itself a folder.
    QVERIFY(writeBytes(dir.filePath(u"file"_s), "x"));
    QVERIFY(QDir().mkdir(dir.filePath(u"folder"_s)));
    const QString path = dir.filePath(relativePath);

    const SettingsWriteResult written = writeSettingsFile(path, u"/a"_s, u"/b"_s);
    QVERIFY(!written.ok);
    QVERIFY(!written.errorText.isEmpty());
    // After a failed write the target is still not a regular file, and the unrelated file keeps
    // its byte.
    QVERIFY(!QFileInfo(path).isFile());
    QCOMPARE(readBytes(dir.filePath(u"file"_s)), QByteArray("x"));
    // Nothing half-written is left next to the target either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{u"file"_s, u"folder"_s}));
}

void FilesTest::readAllGoesOnToTheEnd_data()
{
    // Each row lists the pieces written one by one into a pipe, the size asked of readAll, and
    // what it must return.
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("pieces to the end") << QByteArrayList{"ab", "cd", "e"} << 10 << QByteArray("abcde");
    // readAll stops at 3 bytes even though the second piece holds more.
    QTest::newRow("stops at the size asked") << QByteArrayList{"ab", "cdef"} << 3 << QByteArray("abc");
    // With no pieces the writer only closes its end, and readAll returns 0 bytes.
    QTest::newRow("nothing but the end") << QByteArrayList{} << 4 << QByteArray();
}

void FilesTest::readAllGoesOnToTheEnd()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(int, asked);
    QFETCH(QByteArray, expected);

    // No SA_RESTART: a signal caught while the read waits makes it fail with EINTR.
    struct sigaction catching {}, previous {};
    catching.sa_handler = countSignal;
    sigemptyset(&catching.sa_mask);
    QCOMPARE(::sigaction(SIGUSR1, &catching, &previous), 0);
    const auto restore = qScopeGuard([&] { ::sigaction(SIGUSR1, &previous, nullptr); });
    // The counter is reset because the test runs once per row.
    signalsCaught = 0;

    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    // A pipe hands over what was written so far: each piece is a short read, and each
    // is preceded by a signal to the waiting reader.
    const pthread_t readerThread = ::pthread_self();
    std::thread writer([&] {
        for (const QByteArray &piece : pieces) {
            // The first sleep gives the reader time to block in read before the signal lands; the
            // second lets the interrupted read restart before data arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ::pthread_kill(readerThread, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            posixio::writeAll(ends[1], piece.constData(), size_t(piece.size()));
        }
        ::close(ends[1]);
    });
    QByteArray data(asked, '\0');
    const ssize_t got = posixio::readAll(ends[0], data.data(), size_t(asked));
    // errno is saved at once, since the join and close that follow may change it.
    const int error = errno;
    writer.join();
    ::close(ends[0]);

    QVERIFY2(got >= 0, std::strerror(error));
    QCOMPARE(data.left(qsizetype(got)), expected);
    // One signal is counted per piece, even in the row where readAll returns before the last
    // piece. The handler then runs on this thread while it waits in join.
    QCOMPARE(signalsCaught.load(), int(pieces.size()));
}

void FilesTest::preadAllReadsFromItsOffset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QByteArray>("expected");

    // Each row gives an offset and a size asked of preadAll on a ten-byte file, and the bytes
    // expected. The "past the end" row expects 0 bytes rather than an error.
    QTest::newRow("whole file") << 0 << 10 << QByteArray("0123456789");
    QTest::newRow("within") << 4 << 3 << QByteArray("456");
    QTest::newRow("short at the end") << 6 << 10 << QByteArray("6789");
    QTest::newRow("past the end") << 12 << 4 << QByteArray();
}

void FilesTest::preadAllReadsFromItsOffset()
{
    QFETCH(int, offset);
    QFETCH(int, asked);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"digits"_s);
    QVERIFY(writeBytes(path, "0123456789"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    // The file offset is moved to 2 first, so that the plain read afterwards shows whether
    // preadAll moved it.
    QCOMPARE(::lseek(fd, 2, SEEK_SET), off_t(2));

    QByteArray data(asked, '\0');
    const ssize_t got = posixio::preadAll(fd, data.data(), size_t(asked), off_t(offset));
    QVERIFY(got >= 0);
    QCOMPARE(data.left(qsizetype(got)), expected);
    // The file offset is the caller's: a plain read goes on where it was.
    char next = 0;
    QCOMPARE(::read(fd, &next, 1), ssize_t(1));
    QCOMPARE(next, '2');
}

void FilesTest::readFailureSetsErrno()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    const auto closeAll = qScopeGuard([&] {
        ::close(folder);
        ::close(ends[0]);
        ::close(ends[1]);
    });
    char data[4];

    // errno is cleared before each call so that a leftover value cannot pass the check.
    errno = 0;
    // Reading a directory descriptor fails with EISDIR. readAll returns -1 and leaves that errno
    // for the caller.
    QCOMPARE(posixio::readAll(folder, data, sizeof data), ssize_t(-1));
    QCOMPARE(errno, EISDIR);
    errno = 0;
    // A pipe has no offsets, so preadAll fails with ESPIPE.
    QCOMPARE(posixio::preadAll(ends[0], data, sizeof data, 0), ssize_t(-1));
    QCOMPARE(errno, ESPIPE);
}

// Builds main() without a GUI application object; qWaitFor in settingsNotARegularFile still gets
// an event loop to spin.
QTEST_GUILESS_MAIN(FilesTest)
#include "files_test.moc"
