// The archive layer on its own: archives made by `zip -P`, by `7zz` with AES-256 and by libzip open
// with the one password; hostile archives written byte by byte are refused by the gate before
// anything reaches the disk; damaged and lying archives fail; a stop lands inside a large entry.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <atomic>

#include "archive/CArchiveGate.h"
#include "archive/CUnpackThread.h"
#include "archive/CZipReader.h"
#include "tests/engine/FileWorkerFixture.h"
#include "tests/support/ZipFixtures.h"

using fixture::readFile;
using fixture::writeFile;
using zipfixture::RawEntry;

// Lets the entries travel through the QVector column of hostileNames_data. The macro has to stand
// outside every namespace, hence the full name.
Q_DECLARE_METATYPE(zipfixture::RawEntry)

namespace {
const QByteArray kPassword = "qvxkbjw";

// Runs a program in `workDir`; true when it exited with 0.
bool run(const QString& program, const QStringList& arguments, const QString& workDir)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    // The tool's normal output is dropped, while its error output goes to that of the test, so a
    // failed packing can be understood from the log.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // waitForFinished is false when the program could not be started or needs more than two
    // minutes. The exit status is asked before the code because the code means nothing after a
    // crash.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Lays a small data set with a folder, an executable script and a file of some size.
void laySource(const QString& source)
{
    // Lays four files; opensArchives counts on that number, so a file added here changes its
    // expected count too.
    writeFile(source + "/earth_fix.dat", "fix 1802");
    writeFile(source + "/CIFP/KJFK.dat", "kjfk 1802");
    // Line i starts with i * 7919, which gives varied text that still compresses. The sixth line
    // (i = 5) reads "39595 earth_awy line", and failures() searches for it to place its flipped
    // byte. The largest number, 39999 * 7919 = 316752081, still fits an int.
    QByteArray big;
    for (int i = 0; i < 40000; ++i)
        big += QByteArray::number(i * 7919) + " earth_awy line\n";
    writeFile(source + "/earth_awy.dat", big);
    writeFile(source + "/bin/run.sh", "#!/bin/sh\n");
    QFile::setPermissions(source + "/bin/run.sh", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther);
}

// Every file below `root` with its content, for comparing two trees.
QMap<QString, QByteArray> contents(const QString& root)
{
    // Paths ending in a slash are folders and are skipped, so an empty folder makes no difference
    // to a comparison. The map sorts by path, which makes the order of the listing irrelevant.
    QMap<QString, QByteArray> files;
    const QStringList tree = fixture::tree(root);
    for (const QString& path : tree) {
        if (!path.endsWith('/'))
            files.insert(path, readFile(root + "/" + path));
    }
    return files;
}
} // namespace

class TestUnpack : public QObject
{
    Q_OBJECT

private slots:
    void opensArchives_data();
    void opensArchives();
    void failures_data();
    void failures();
    void hostileNames_data();
    void hostileNames();
    void links_data();
    void links();
    void manyEntries_data();
    void manyEntries();
    void stopInsideLargeEntry();
    void threadCount_data();
    void threadCount();

private:
    // Runs `unpack` to its end; false when it did not end in time.
    static bool runToEnd(CUnpackThread& unpack)
    {
        // The spy is connected before the start, or a quick end could be missed. The second wait
        // lets the thread itself finish, after which its result fields can be read and the object
        // can be started again or destroyed.
        QSignalSpy finished(&unpack, &CUnpackThread::SignalFinished);
        unpack.start();
        return finished.wait(120000) && unpack.wait(30000);
    }
};

void TestUnpack::opensArchives_data()
{
    // The maker text is more than a label: opensArchives takes the tool from its beginning and,
    // for 7zz, the compression level from its end, so a new row must keep to these words.
    QTest::addColumn<QString>("maker");
    QTest::addColumn<QByteArray>("password");

    QTest::newRow("zip -P, traditional encryption") << "zip -P" << kPassword;
    QTest::newRow("7zz, AES-256") << "7zz AES-256" << kPassword;
    QTest::newRow("7zz, AES-256, stored") << "7zz AES-256 stored" << kPassword;
    QTest::newRow("libzip, AES-128") << "libzip AES-128" << kPassword;
    QTest::newRow("libzip, no encryption") << "libzip" << QByteArray();
    // Bytes after the end record: the directory is not read directly, each thread opens the whole
    // archive instead.
    QTest::newRow("libzip, bytes after the end") << "libzip trailing" << QByteArray();
    // The end record of the stored inner archive lies in the outer one's data.
    QTest::newRow("zip -0, holding a stored zip archive") << "zip -0 nested" << QByteArray();
}

// Packs the same source with the tool of the row, unpacks it through CUnpackThread and compares
// the two trees, the counts and, where it applies, the executable bit.
void TestUnpack::opensArchives()
{
    QFETCH(QString, maker);
    QFETCH(QByteArray, password);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString source = dir.filePath("source");
    const QString archive = dir.filePath("XP11.zip");
    laySource(source);
    // The inner archive is built beside the source and then moved into it. With -0 nothing is
    // compressed, so its end record stands byte for byte inside the outer archive, where a search
    // for the end record could meet it.
    if (maker == "zip -0 nested") {
        QVERIFY(
            run("zip", {"-q", "-0", dir.filePath("inner.zip"), "earth_fix.dat", "CIFP/KJFK.dat"}, source));
        QVERIFY(QFile::rename(dir.filePath("inner.zip"), source + "/CIFP/inner.zip"));
        QVERIFY(run("zip", {"-q", "-r", "-0", archive, "."}, source));
    } else if (maker == "zip -P") {
        QVERIFY(run("zip", {"-q", "-r", "-P", QString::fromLatin1(password), archive, "."}, source));
    } else if (maker.startsWith("7zz")) {
        // A machine without 7zz skips the row; zip has no such check, so its absence fails the
        // rows that need it.
        if (QStandardPaths::findExecutable("7zz").isEmpty())
            QSKIP("7zz is needed");
        // -mx=0 stores the data and -mx=5 compresses it, so that encryption is tried both with and
        // without compression beneath it.
        const QString level = maker.endsWith("stored") ? "-mx=0" : "-mx=5";
        QVERIFY(run("7zz",
                    {"a", "-tzip", "-mem=AES256", level, "-p" + QString::fromLatin1(password), archive, "."},
                    source));
    } else {
        QVERIFY(zipfixture::WriteLibzipArchive(archive, source, password,
                                               maker == "libzip AES-128" ? ZIP_EM_AES_128 : 0));
        // The 14 bytes are the length of "trailing bytes". The file object closes at the end of
        // this block, so they are on disk before the archive is opened for unpacking.
        if (maker == "libzip trailing") {
            QFile file(archive);
            QVERIFY(file.open(QIODevice::Append) && file.write("trailing bytes") == 14);
        }
    }
    const QString target = dir.filePath("target");
    QVERIFY(QDir().mkpath(target));

    CUnpackThread unpack;
    CUnpackThread::Options options;
    // Needed for the check of the executable bit at the end.
    options.bKeepModes = true;
    unpack.Init(archive, target, password, options);
    QVERIFY(runToEnd(unpack));
    QVERIFY2(unpack.m_eOutcome == CUnpackThread::OutcomeDone, qPrintable(unpack.m_Problem.Describe()));
    QCOMPARE(contents(target), contents(source));
    // The four files of laySource, plus inner.zip in the nested row. The folder entries that zip
    // -r writes are not counted.
    QCOMPARE(unpack.m_nFiles, maker == "zip -0 nested" ? 5 : 4);
    // Counts unpacked bytes, so the result is the same whether the archive was compressed, stored
    // or encrypted.
    QCOMPARE(unpack.m_nBytes, qint64(fixture::byteSize(source)));
    // The executable bit comes with the mode, where the packer kept one.
    if (!maker.startsWith("libzip"))
        QVERIFY(QFileInfo(target + "/bin/run.sh").permissions() & QFileDevice::ExeOwner);
}

void TestUnpack::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("failure");
    // The place a failure is reported for: the archive alone when it cannot be opened or the
    // password is wrong, the archive and the entry when the data of one entry is at fault.
    QTest::addColumn<QString>("where");

    QTest::newRow("wrong password, traditional")
        << "wrong password zip" << int(CZipReader::FailureWrongPassword) << "XP11.zip";
    QTest::newRow("wrong password, AES")
        << "wrong password AES" << int(CZipReader::FailureWrongPassword) << "XP11.zip";
    QTest::newRow("no password for an encrypted archive")
        << "no password" << int(CZipReader::FailureWrongPassword) << "XP11.zip";
    QTest::newRow("a flipped byte") << "flipped byte" << int(CZipReader::FailureDamaged)
                                    << "XP11.zip: earth_awy.dat";
    QTest::newRow("not a zip archive") << "garbage" << int(CZipReader::FailureNotAnArchive) << "XP11.zip";
    QTest::newRow("no archive") << "missing" << int(CZipReader::FailureMissing) << "XP11.zip";
    // libzip itself refuses to open such an archive.
    QTest::newRow("invalid bytes under the UTF-8 flag")
        << "flagged invalid name" << int(CZipReader::FailureNotAnArchive) << "XP11.zip";
    QTest::newRow("a flipped byte in an AES archive")
        << "flipped byte AES" << int(CZipReader::FailureDamaged) << "XP11.zip: earth_awy.dat";
    // 7-Zip's AES entries carry no checksum; stored ones are checked by their authentication code.
    QTest::newRow("a flipped byte in a stored AES entry")
        << "flipped byte AES stored" << int(CZipReader::FailureDamaged) << "XP11.zip: earth_awy.dat";
    QTest::newRow("an entry larger than it says")
        << "lying size" << int(CZipReader::FailureTooLarge) << "XP11.zip: earth_nav.dat";
}

void TestUnpack::failures()
{
    QFETCH(QString, fault);
    QFETCH(int, failure);
    QFETCH(QString, where);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString source = dir.filePath("source");
    const QString archive = dir.filePath("XP11.zip");
    laySource(source);
    // The password handed to the unpacking; it departs from the packing one in the password rows.
    // The fault "missing" matches no branch below, so no archive is written for it.
    QByteArray password = kPassword;
    if (fault == "wrong password AES") {
        QVERIFY(zipfixture::WriteLibzipArchive(archive, source, kPassword, ZIP_EM_AES_256));
        password = "wrongpw";
    } else if (fault == "wrong password zip" || fault == "no password") {
        // Both faults use the same encrypted archive and differ only in what is given for opening
        // it: a wrong password or an empty one.
        QVERIFY(run("zip", {"-q", "-r", "-P", QString::fromLatin1(kPassword), archive, "."}, source));
        password = fault == "no password" ? QByteArray() : QByteArray("wrongpw");
    } else if (fault.startsWith("flipped byte")) {
        if (fault == "flipped byte") {
            // Stored, so that the flipped byte is plain data and only the checksum can tell.
            QVERIFY(run("zip", {"-q", "-0", archive, "earth_awy.dat"}, source));
        } else {
            if (QStandardPaths::findExecutable("7zz").isEmpty())
                QSKIP("7zz is needed");
            const QString level = fault.endsWith("stored") ? "-mx=0" : "-mx=5";
            QVERIFY(run("7zz",
                        {"a", "-tzip", "-mem=AES256", level, "-p" + QString::fromLatin1(kPassword), archive,
                         "earth_awy.dat"},
                        source));
        }
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // In the stored archive the spot is found by its text, the sixth line of earth_awy.dat.
        // Encrypted data cannot be searched, so there the middle of the archive is taken, which
        // lies in the data of its single large entry, far from the headers at both ends.
        const int spot =
            fault == "flipped byte" ? int(bytes.indexOf("39595 earth_awy")) : int(bytes.size() / 2);
        // indexOf gives -1 when the text is not found; without this check the next line would
        // write outside the array.
        QVERIFY(spot > 0);
        // Changes one bit, in the stored case '3' (0x33) into '2' (0x32). The length stays the
        // same, so sizes and offsets in the archive remain right.
        bytes[spot] = char(bytes[spot] ^ 0x01);
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    } else if (fault == "flagged invalid name") {
        RawEntry flagged;
        // The byte 0xFF occurs in no valid UTF-8 text, while the flag set below claims the name to
        // be UTF-8.
        flagged.name = "bad\xff.dat";
        flagged.data = "data";
        flagged.bUtf8Flag = true;
        QVERIFY(zipfixture::WriteRawZip(archive, {flagged}));
    } else if (fault == "garbage") {
        // 4096 equal bytes hold none of the records by which a zip archive is recognised, although
        // the file exists and can be read.
        QVERIFY(writeFile(archive, QByteArray(4096, 'x')));
    } else if (fault == "lying size") {
        // The entry brings 5000 bytes but declares 100. The unpacking has to notice the excess
        // while writing, and the last check of this test allows at most 100 bytes on disk.
        RawEntry lying;
        lying.name = "earth_nav.dat";
        lying.data = QByteArray(5000, 'n');
        lying.nDeclaredSize = 100;
        QVERIFY(zipfixture::WriteRawZip(archive, {lying}));
    }
    const QString target = dir.filePath("target");
    QVERIFY(QDir().mkpath(target));

    CUnpackThread unpack;
    unpack.Init(archive, target, password, CUnpackThread::Options());
    QVERIFY(runToEnd(unpack));
    QCOMPARE(unpack.m_eOutcome, CUnpackThread::OutcomeFailed);
    // The column holds an int, as the enum is not registered for test data, so both sides are
    // compared as numbers.
    QCOMPARE(int(unpack.m_eFailure), failure);
    QCOMPARE(unpack.m_Problem.m_strPath, where);
    // The expected text is derived from the expected code, which ties the reason shown to the user
    // to the failure reported.
    QCOMPARE(unpack.m_Problem.m_strReason,
             QString::fromLatin1(CZipReader::FailureText(CZipReader::EFailure(failure))));
    // What was cut off holds no more than the archive declared.
    if (fault == "lying size")
        QVERIFY(QFileInfo(target + "/earth_nav.dat").size() <= 100);
}

void TestUnpack::hostileNames_data()
{
    QTest::addColumn<QVector<RawEntry>>("entries");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("entry");

    // Builds a plain entry with harmless content, so that the name is all that can be refused in
    // the rows using it.
    const auto file = [](const QByteArray& name, bool utf8 = false) {
        RawEntry entry;
        entry.name = name;
        entry.data = "data";
        entry.bUtf8Flag = utf8;
        return entry;
    };
    // Stands first in most rows: a refusal for the second entry must hold this one back as well.
    const RawEntry fine = file("earth_fix.dat");
    QTest::newRow("absolute") << QVector<RawEntry>{fine, file("/tmp/evil.dat")} << CArchiveGate::st_szAbsolute
                              << "/tmp/evil.dat";
    // Refused as absolute on every system, also where "C:" would be an ordinary folder name.
    QTest::newRow("drive letter") << QVector<RawEntry>{fine, file("C:/evil.dat")}
                                  << CArchiveGate::st_szAbsolute << "C:/evil.dat";
    // CIFP goes one level down, the first ".." returns to the top and the second leaves the
    // target. A name is judged by where its steps lead, not by how it begins.
    QTest::newRow("climbs with ..") << QVector<RawEntry>{fine, file("CIFP/../../evil.dat")}
                                    << CArchiveGate::st_szClimbs << "CIFP/../../evil.dat";
    // The same climb with backslashes, which must count as separators even on systems where they
    // are ordinary characters in a name.
    QTest::newRow("climbs with a backslash") << QVector<RawEntry>{fine, file("CIFP\\..\\..\\evil.dat")}
                                             << CArchiveGate::st_szClimbs << "CIFP\\..\\..\\evil.dat";
    // The line break is reported as \x0A, so that a hostile name cannot break up the message it
    // appears in.
    QTest::newRow("control character")
        << QVector<RawEntry>{fine, file("CIFP/a\nb.dat")} << CArchiveGate::st_szControl << "CIFP/a\\x0Ab.dat";
    QTest::newRow("invalid bytes") << QVector<RawEntry>{fine, file("CIFP/bad\xff\xfe.dat")}
                                   << CArchiveGate::st_szNameNotUtf8 << "CIFP/bad\\xFF\\xFE.dat";
    // Valid UTF-8, but unflagged: by the format it is the DOS code page, which is never guessed.
    QTest::newRow("not ASCII without the UTF-8 flag") << QVector<RawEntry>{fine, file("Z\xc3\xbcrich.dat")}
                                                      << CArchiveGate::st_szNameNotUtf8 << "Zürich.dat";
    // The doubled slash adds no folder, so both names lead to the same file. The later entry is
    // the one reported.
    QTest::newRow("one name twice") << QVector<RawEntry>{fine, file("CIFP/KJFK.dat"), file("CIFP//KJFK.dat")}
                                    << CArchiveGate::st_szDuplicate << "CIFP//KJFK.dat";
    // CIFP would have to be a file for the first entry and a folder for the second. The file entry
    // is named, although it comes first.
    QTest::newRow("a file and a folder of one name") << QVector<RawEntry>{file("CIFP"), file("CIFP/KJFK.dat")}
                                                     << CArchiveGate::st_szFileAndFolder << "CIFP";
    // The target lies inside the archive, yet the link is refused: the default options accept no
    // links at all.
    QTest::newRow("a link") << QVector<RawEntry>{fine,
                                                 zipfixture::LinkEntry("earth_nav.dat", "earth_fix.dat")}
                            << CArchiveGate::st_szLink << "earth_nav.dat";
    // Once the dot is dropped no name is left that could be created.
    QTest::newRow("only dots") << QVector<RawEntry>{fine, file("./")} << CArchiveGate::st_szEmptyName << "./";
}

void TestUnpack::hostileNames()
{
    QFETCH(QVector<RawEntry>, entries);
    QFETCH(QString, reason);
    QFETCH(QString, entry);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString archive = dir.filePath("XP11.zip");
    QVERIFY(zipfixture::WriteRawZip(archive, entries));
    const QString target = dir.filePath("target");
    QVERIFY(QDir().mkpath(target));

    CUnpackThread unpack;
    unpack.Init(archive, target, QByteArray(), CUnpackThread::Options());
    QVERIFY(runToEnd(unpack));
    QVERIFY2(unpack.m_eOutcome == CUnpackThread::OutcomeRefused, qPrintable(unpack.m_Problem.Describe()));
    QCOMPARE(unpack.m_Problem.m_strReason, reason);
    QCOMPARE(unpack.m_Problem.m_strPath, "XP11.zip: " + entry);
    // Refused before anything touched the disk, also the entries that were fine.
    QCOMPARE(fixture::rawNames(target), QStringList());
    // Looks beside the target too: "CIFP/../../evil.dat" written below target would land here as
    // evil.dat.
    QCOMPARE(fixture::rawNames(dir.path()), QStringList({"XP11.zip", "target"}));

    // The same archive with every offending entry renamed passes: the rows test what they name.
    QVector<RawEntry> cleaned;
    // Entries become entry0.dat, entry1.dat and so on. Setting the mode to 0 also turns a link
    // into a plain file, so nothing remains to be refused.
    for (int i = 0; i < entries.size(); ++i) {
        RawEntry renamed = entries.at(i);
        renamed.name = "entry" + QByteArray::number(i) + ".dat";
        renamed.nUnixMode = 0;
        cleaned << renamed;
    }
    QVERIFY(zipfixture::WriteRawZip(archive, cleaned));
    // The thread object is used a second time after its run has ended. The target is still empty,
    // since the refused run wrote nothing.
    unpack.Init(archive, target, QByteArray(), CUnpackThread::Options());
    QVERIFY(runToEnd(unpack));
    QVERIFY2(unpack.m_eOutcome == CUnpackThread::OutcomeDone, qPrintable(unpack.m_Problem.Describe()));
}

void TestUnpack::links_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("outcome");

    // A link's target counts from the folder of the link: below QtCore.framework this is the
    // library entry itself.
    QTest::newRow("kept: inside the folder")
        << int(CArchiveGate::KeepLinksInside) << QByteArray("Versions/Current/QtCore")
        << int(CUnpackThread::OutcomeDone);
    // The link lies one folder deep, so the first ".." reaches the top of the unpacked folder and
    // the second already leaves it.
    QTest::newRow("kept policy: climbs out")
        << int(CArchiveGate::KeepLinksInside) << QByteArray("../../../etc/passwd")
        << int(CUnpackThread::OutcomeRefused);
    QTest::newRow("kept policy: absolute") << int(CArchiveGate::KeepLinksInside) << QByteArray("/etc/passwd")
                                           << int(CUnpackThread::OutcomeRefused);
    // The same target that is refused above does no harm here, because the link is never made; the
    // unpacking therefore succeeds.
    QTest::newRow("left out") << int(CArchiveGate::LeaveLinksOut) << QByteArray("/etc/passwd")
                              << int(CUnpackThread::OutcomeDone);
}

void TestUnpack::links()
{
    QFETCH(int, policy);
    QFETCH(QByteArray, target);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString archive = dir.filePath("update.zip");
    RawEntry library;
    library.name = "QtCore.framework/Versions/Current/QtCore";
    library.data = "library";
    // Octal: 0100000 marks a regular file and 755 is rwxr-xr-x. The last digit provides the
    // execute bit for others that is checked at the end.
    library.nUnixMode = 0100755;
    QVERIFY(zipfixture::WriteRawZip(archive,
                                    {library, zipfixture::LinkEntry("QtCore.framework/QtCore", target)}));
    const QString folder = dir.filePath("unpacked");
    QVERIFY(QDir().mkpath(folder));

    CUnpackThread unpack;
    CUnpackThread::Options options;
    options.eLinks = CArchiveGate::ELinks(policy);
    options.bKeepModes = true;
    unpack.Init(archive, folder, QByteArray(), options);
    QVERIFY(runToEnd(unpack));
    QCOMPARE(int(unpack.m_eOutcome), outcome);
    const QString link = folder + "/QtCore.framework/QtCore";
    if (outcome == CUnpackThread::OutcomeRefused) {
        QCOMPARE(unpack.m_Problem.m_strReason, QString(CArchiveGate::st_szLinkOutside));
        // The report names the link together with its target, which is what decides whether it
        // leaves the folder.
        QCOMPARE(unpack.m_Problem.m_strPath, "update.zip: QtCore.framework/QtCore -> " + QString(target));
        // The library entry was fine by itself, but it must not be written either.
        QCOMPARE(fixture::rawNames(folder), QStringList());
    } else if (policy == CArchiveGate::LeaveLinksOut) {
        // isSymLink is true for a link with a missing target as well, so a dangling link would not
        // go unnoticed. The omission is not silent: m_LeftOut lists the entry.
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(unpack.m_LeftOut, QStringList({"QtCore.framework/QtCore"}));
    } else {
        // symLinkTarget returns an absolute path even for a relative link, so the expected path is
        // resolved from the folder of the link in the same way.
        QCOMPARE(QFileInfo(link).symLinkTarget(),
                 QFileInfo(folder + "/QtCore.framework/" + target).absoluteFilePath());
        // Reads through the link and so proves that it leads to the unpacked library.
        QCOMPARE(readFile(link), QByteArray("library"));
        QVERIFY(QFileInfo(folder + "/" + library.name).permissions() & QFileDevice::ExeOther);
    }
}

void TestUnpack::manyEntries_data()
{
    QTest::addColumn<int>("count");
    // Fits the 16-bit entry count of the plain end record, which reaches 65,535.
    QTest::newRow("50,000 entries") << 50000;
    // More than the plain end record can count: the directory is found through its ZIP64 record.
    QTest::newRow("66,000 entries, a ZIP64 directory") << 66000;
}

void TestUnpack::manyEntries()
{
    QFETCH(int, count);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString archive = dir.filePath("many.zip");
    {
        int error = 0;
        zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        QVERIFY(zip);
        for (int i = 0; i < count; ++i) {
            // Puts 500 files into each folder: 50,000 entries fill K0 to K99, and 66,000 fill K0
            // to K131.
            const QByteArray name = QString("CIFP/K%1/%2.dat").arg(i / 500).arg(i).toLatin1();
            // libzip does not copy the buffer and reads it only in zip_close, long after this
            // array is gone; each entry therefore gets memory of its own. It comes from malloc
            // because libzip releases it with free.
            const QByteArray data = "proc " + QByteArray::number(i);
            // libzip frees the copy when the archive is written.
            char* copy = static_cast<char*>(malloc(size_t(data.size())));
            memcpy(copy, data.constData(), size_t(data.size()));
            zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(data.size()), 1);
            QVERIFY(zip_file_add(zip, name.constData(), source, 0) >= 0);
        }
        // The archive is written here, not while adding, so an error in the data or on the disk
        // shows up in this result.
        QVERIFY(zip_close(zip) == 0);
    }
    const QString target = dir.filePath("target");
    QVERIFY(QDir().mkpath(target));
    CUnpackThread unpack;
    unpack.Init(archive, target, QByteArray(), CUnpackThread::Options());
    QVERIFY(runToEnd(unpack));
    QVERIFY2(unpack.m_eOutcome == CUnpackThread::OutcomeDone, qPrintable(unpack.m_Problem.Describe()));
    QCOMPARE(unpack.m_nFiles, count);
    QCOMPARE(readFile(target + "/CIFP/K0/0.dat"), QByteArray("proc 0"));
    // The last entry, K99/49999.dat or K131/65999.dat, would be missing if the directory were cut
    // short or its count had wrapped around.
    QCOMPARE(readFile(target + QString("/CIFP/K%1/%2.dat").arg((count - 1) / 500).arg(count - 1)),
             "proc " + QByteArray::number(count - 1));
    // Both counts are multiples of 500, so the division leaves no partly filled folder: 100 or
    // 132.
    QCOMPARE(QDir(target + "/CIFP").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), count / 500);
    // A folder from the middle, holding 21000.dat to 21499.dat.
    QCOMPARE(QDir(target + "/CIFP/K42").entryList(QDir::Files).size(), 500);
}

void TestUnpack::stopInsideLargeEntry()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString source = dir.filePath("source");
    // 64 MiB, which is far more than one chunk, so that a stop after the first chunk still falls
    // inside the entry.
    const qint64 size = 64 * 1024 * 1024;
    {
        QVERIFY(QDir().mkpath(source));
        QFile big(source + "/big.dat");
        // resize gives the file its length without writing content; it reads as zeros.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(size));
    }
    const QString archive = dir.filePath("big.zip");
    QVERIFY(zipfixture::WriteLibzipArchive(archive, source));
    const QString target = dir.filePath("target");
    QVERIFY(QDir().mkpath(target));

    CUnpackThread unpack;
    // Atomic because the lambda below adds to it on the thread that emits, while the test reads it
    // on its own.
    std::atomic<qint64> unpacked{0};
    // The stop comes from inside the entry, after its first chunk.
    connect(
        &unpack, &CUnpackThread::SignalBytesUnpacked, &unpack,
        [&unpack, &unpacked](qint64 bytes) {
            // The direct connection runs this within the emit, between two chunks. A queued call
            // would wait for the event loop of the test's thread, and the entry could be finished
            // by then.
            unpacked += bytes;
            unpack.Stop();
        },
        Qt::DirectConnection);
    unpack.Init(archive, target, QByteArray(), CUnpackThread::Options());
    QVERIFY(runToEnd(unpack));
    QCOMPARE(unpack.m_eOutcome, CUnpackThread::OutcomeStopped);
    // An entry that was cut off does not count as a file.
    QCOMPARE(unpack.m_nFiles, 0);
    // Above zero shows that the stop came after the unpacking had begun, below the full size that
    // it took effect before the end.
    QVERIFY2(unpacked > 0 && unpacked < size, qPrintable(QString::number(unpacked)));
    // Holds whether the partial file was left or removed, as the size of a missing file is 0.
    QVERIFY(QFileInfo(target + "/big.dat").size() < size);
}

void TestUnpack::threadCount_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    // idealThreadCount need not give a usable number when the cores cannot be detected, so at
    // least one thread is expected. Zero, negative and unreadable values must fall back to this
    // same number.
    const int ideal = qMax(1, QThread::idealThreadCount());
    QTest::newRow("not set") << QByteArray() << ideal;
    QTest::newRow("two") << QByteArray("2") << 2;
    QTest::newRow("zero") << QByteArray("0") << ideal;
    QTest::newRow("negative") << QByteArray("-3") << ideal;
    QTest::newRow("not a number") << QByteArray("many") << ideal;
}

void TestUnpack::threadCount()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // The variable may be set for the whole test run, so its value is kept and put back
    // afterwards.
    const QByteArray old = qgetenv("TREVOLAN_UNPACK_THREADS");
    if (value.isEmpty())
        qunsetenv("TREVOLAN_UNPACK_THREADS");
    else
        qputenv("TREVOLAN_UNPACK_THREADS", value);
    // The result is stored and compared only after the variable is restored: a failing QCOMPARE
    // returns at once and would leave the changed value to later tests.
    const int count = CUnpackThread::ThreadCount();
    if (old.isEmpty())
        qunsetenv("TREVOLAN_UNPACK_THREADS");
    else
        qputenv("TREVOLAN_UNPACK_THREADS", old);
    QCOMPARE(count, expected);
}

// Creates a core application without a GUI, which provides the event loop that the signal spy
// waits in and needs no display.
QTEST_GUILESS_MAIN(TestUnpack)
#include "tst_unpack.moc"
