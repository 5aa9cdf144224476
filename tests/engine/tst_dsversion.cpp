/*
 * Feeds version lists, reply lines and small files to CDSVersion and checks what it parses, keeps
 * and announces. The parsers are called directly with table rows, while tests that need an engine
 * create a temporary program folder first, because the engine writes its log there from
 * construction on. A server list goes in as bytes through TrevolanCheckHighVersion, and the
 * store's list is read from a file in the folder that Init sets up. CheckNewVersionRevision then
 * brings the two sides together.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include "core/Application.h"
#include "engine/CDSVersion.h"
#include "tests/support/TestProgramFolder.h"

namespace {
// Relative to the program folder. It has to match the dataset folder that Init sets plus the
// engine's list file name.
const QString kStoreList = "downloads/TrevolanCycle/versionList.txt";
} // namespace

// The dataset engine's versions, folders and result log, without the network.
class tst_DSVersion : public QObject
{
    Q_OBJECT

private slots:
    void constructionAndFolders();
    void versionListFormat_data();
    void versionListFormat();
    void serverListAnnouncesDigits_data();
    void serverListAnnouncesDigits();
    void localVersion();
    void checkNewVersionRevision_data();
    void checkNewVersionRevision();
    void cutDig_data();
    void cutDig();
    void localDatasetList();
    void directoryByteSize();
    void resultLog();
    void readCheckReturnValue_data();
    void readCheckReturnValue();
};

void tst_DSVersion::constructionAndFolders()
{
    // The folder has to exist before the engine, since the constructor alone already creates the
    // log file checked below.
    TestProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    CDSVersion engine;
    QCOMPARE(engine.m_strNotifyScript, QString("tvl_nl.php"));
    QCOMPARE(engine.m_strVersionListFile, QString("versionList.txt"));
    QVERIFY(engine.m_bManualSearch);
    QVERIFY(engine.m_bCreateBackupFiles);
    QVERIFY(engine.m_bEmailNotification);
    QVERIFY(!engine.m_bOverwriteAccept);
    QVERIFY(!engine.m_bLocalVersion);
    QVERIFY(engine.m_pProductList == nullptr);
    QVERIFY(engine.m_pSelProduct == nullptr);
    QVERIFY(QFile::exists(folder.filePath("log/log_dsupdate.txt")));

    engine.Init("1.4");
    QCOMPARE(engine.m_strVersion, QString("1.4"));
    QCOMPARE(engine.m_strDownloadDir, folder.path() + "/downloads");
    QCOMPARE(engine.m_strDatasetDir, folder.path() + "/downloads/TrevolanCycle");
    QVERIFY(QFileInfo(engine.m_strDatasetDir).isDir());
    // A second Init over existing folders changes nothing.
    engine.Init("1.4");
    QVERIFY(QFileInfo(engine.m_strDatasetDir).isDir());
}

// The rows fix these rules: the version is the last line that is not blank, trimmed, and the
// revision is the value of the first line whose key is exactly "Revision". Without such a line the
// revision is 1. So "Revision: 5", "Revision: 6", "1804" gives version 1804 and revision 5.
void tst_DSVersion::versionListFormat_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("revision");

    QTest::newRow("revision line first, empty line last") << QByteArray("Revision: 2\n1801\n") << "1801"
                                                          << "2";
    QTest::newRow("version alone") << QByteArray("1801") << "1801"
                                   << "1";
    QTest::newRow("text version keeps its text") << QByteArray("AIRAC 1801 (Rev)\n") << "AIRAC 1801 (Rev)"
                                                 << "1";
    QTest::newRow("CR LF lines") << QByteArray("Revision: 3\r\n\r\n1802\r\n\r\n") << "1802"
                                 << "3";
    QTest::newRow("blanks around") << QByteArray("  Revision :  4  \n   1803   \n  \n") << "1803"
                                   << "4";
    QTest::newRow("first revision line wins") << QByteArray("Revision: 5\nRevision: 6\n1804\n") << "1804"
                                              << "5";
    QTest::newRow("text after a further colon ignored") << QByteArray("Revision: 7:x\n1805\n") << "1805"
                                                        << "7";
    QTest::newRow("revision key is case-sensitive") << QByteArray("revision: 8\n1806\n") << "1806"
                                                    << "1";
    // A key without a value still counts as found, so the revision is empty and does not fall back
    // to 1.
    QTest::newRow("empty revision value") << QByteArray("Revision:\n1807\n") << "1807"
                                          << "";
    // The two parsers work independently, so a revision line in last place is read by both: whole
    // as the version, and its value as the revision.
    QTest::newRow("revision line last is the version") << QByteArray("1808\nRevision: 2\n") << "Revision: 2"
                                                       << "2";
    // The NUL is appended as a byte of its own because a string literal would end there. If
    // reading went on past it, 9999 would be the last line and so the version.
    QTest::newRow("read up to the first NUL")
        << QByteArray("Revision: 2\n1809\n") + QByteArray(1, '\0') + "9999\n"
        << "1809"
        << "2";
    QTest::newRow("empty list") << QByteArray() << ""
                                << "1";
    QTest::newRow("blank lines only") << QByteArray(" \n\r\n\t\n") << ""
                                      << "1";
    // The list is decoded as Latin-1, where the byte e4 is "ä". The expected text is written in
    // UTF-8 in the source, hence the explicit conversion.
    QTest::newRow("Latin-1 text") << QByteArray("Zyklus \xe4 1810\n") << QString::fromUtf8("Zyklus ä 1810")
                                  << "1";
}

void tst_DSVersion::versionListFormat()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, version);
    QFETCH(QString, revision);
    QCOMPARE(CDSVersion::ParseListVersion(list), version);
    QCOMPARE(CDSVersion::ParseListRevision(list), revision);
}

void tst_DSVersion::serverListAnnouncesDigits_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("serverVersion");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("announced");

    QTest::newRow("cycle") << QByteArray("Revision: 2\n1801\n") << "1801"
                           << "1801" << true;
    // The version keeps its words while only its digits are announced: "AIRAC 1801 (Rev)" is
    // stored and "1801" is sent.
    QTest::newRow("text with digits") << QByteArray("AIRAC 1801 (Rev)") << "AIRAC 1801 (Rev)"
                                      << "1801" << true;
    // A version line without the four digits of a cycle is refused: no version is taken from it.
    QTest::newRow("no digits") << QByteArray("current\n") << ""
                               << "" << false;
    QTest::newRow("empty") << QByteArray("\n\n") << ""
                           << "" << false;
}

void tst_DSVersion::serverListAnnouncesDigits()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, serverVersion);
    QFETCH(QString, digits);
    QFETCH(bool, announced);

    TestProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    CDSVersion engine;
    QSignalSpy changed(&engine, &CDSVersion::SignalChangeNewVersion);
    // The list is handed over as bytes, so neither Init nor a store is needed here.
    engine.TrevolanCheckHighVersion(list);
    QCOMPARE(engine.m_strServerVersion, serverVersion);
    // Both fields are empty after a refused list only because this engine is new and has no
    // earlier version to remember.
    QCOMPARE(engine.m_strNewVersion, serverVersion);
    QCOMPARE(engine.m_strDigVersion, digits);
    QCOMPARE(engine.NewDSVersionAvailable(), !serverVersion.isEmpty());
    QCOMPARE(changed.count(), announced ? 1 : 0);
    // The signal carries the digits and not the full version text.
    if (announced)
        QCOMPARE(changed.at(0).at(0).toString(), digits);
}

void tst_DSVersion::localVersion()
{
    TestProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    CDSVersion engine;
    engine.Init("v");

    // A store without a list is a normal start: both values are empty.
    QCOMPARE(engine.InitLocalVersion(), QString());
    QCOMPARE(engine.m_strLocalRevision, QString());

    QVERIFY(folder.write(kStoreList, "Revision: 3\n1802\n"));
    QCOMPARE(engine.InitLocalVersion(), QString("1802"));
    QCOMPARE(engine.m_strLocalRevision, QString("3"));

    // A missing list empties the version but keeps the revision last read.
    QVERIFY(QFile::remove(folder.filePath(kStoreList)));
    QCOMPARE(engine.InitLocalVersion(), QString());
    QCOMPARE(engine.m_strLocalVersion, QString());
    QCOMPARE(engine.m_strLocalRevision, QString("3"));

    // A folder where the list should be cannot be read either.
    QVERIFY(QDir(folder.path()).mkpath(kStoreList));
    QCOMPARE(engine.InitLocalVersion(), QString());
}

// Any difference counts, not just a higher cycle: 1713 on the server against 1801 in the store is
// reported. The versions are compared by their digits, so "AIRAC 1801" equals "1801", but the
// revisions are compared as text, so "02" differs from "2". A list without a revision line stands
// for revision 1.
void tst_DSVersion::checkNewVersionRevision_data()
{
    QTest::addColumn<QByteArray>("store"); // empty: no list in the store
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<bool>("different");

    QTest::newRow("same version and revision")
        << QByteArray("Revision: 2\n1801\n") << QByteArray("Revision: 2\n1801\n") << false;
    QTest::newRow("lower server cycle counts")
        << QByteArray("Revision: 2\n1801\n") << QByteArray("Revision: 2\n1713\n") << true;
    QTest::newRow("higher server cycle") << QByteArray("1801\n") << QByteArray("1802\n") << true;
    QTest::newRow("revision 02 against 2")
        << QByteArray("Revision: 2\n1801\n") << QByteArray("Revision: 02\n1801\n") << true;
    QTest::newRow("other revision") << QByteArray("1801\n") << QByteArray("Revision: 2\n1801\n") << true;
    QTest::newRow("same digits, other text") << QByteArray("1801\n") << QByteArray("AIRAC 1801\n") << false;
    QTest::newRow("no store list") << QByteArray() << QByteArray("1801\n") << true;
}

void tst_DSVersion::checkNewVersionRevision()
{
    QFETCH(QByteArray, store);
    QFETCH(QByteArray, server);
    QFETCH(bool, different);

    TestProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    CDSVersion engine;
    engine.Init("v");
    // The list is written before the two calls below. The test never calls InitLocalVersion, so
    // the engine has to read the store by itself while it compares.
    if (!store.isEmpty())
        QVERIFY(folder.write(kStoreList, store));
    engine.TrevolanCheckHighVersion(server);
    QCOMPARE(engine.CheckNewVersionRevision(), different);

    // Read after the comparison, because the lines checked here are written on the way to it.
    const QString log = QString::fromLatin1(folder.read("log/log_dsupdate.txt"));
    QVERIFY2(log.contains("# New   Cycle-Version: " + engine.m_strNewVersion +
                          " Revision: " + engine.m_strNewRevision),
             qPrintable(log));
    // Only the local version and the label after it are checked; the local revision's value is
    // left open.
    QVERIFY(log.contains("# Local Cycle-Version: " + engine.m_strLocalVersion + " Revision: "));
}

// Digits are kept in their order and everything between them is dropped, so "AIRAC 18-01 (Rev 2)"
// gives 18, 01 and 2, joined to "18012". A digit outside the cycle therefore becomes part of the
// result.
void tst_DSVersion::cutDig_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::newRow("digits only") << "1801"
                                 << "1801";
    QTest::newRow("mixed") << "AIRAC 18-01 (Rev 2)"
                           << "18012";
    QTest::newRow("none") << "abc"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
    // The first two characters are Arabic-Indic digits. Unicode counts them as digits, so a test
    // with QChar::isDigit would let them through.
    QTest::newRow("non-ASCII digits dropped") << QString::fromUtf8("١٨01") << "01";
}

void tst_DSVersion::cutDig()
{
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QCOMPARE(CDSVersion::cutDig(text), digits);
}

void tst_DSVersion::localDatasetList()
{
    TestProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    CDSVersion engine;
    engine.Init("v");
    QVERIFY(engine.GetLocalDatasetList().isEmpty());

    // Only b.zip and A.zip qualify. The others fail by upper-case extension, a further suffix, a
    // missing dot or a leading dot.
    for (const QString& name : QStringList{"b.zip", "A.zip", "B.ZIP", "C.zip.part", "versionList.txt", "zip",
                                           ".hidden.zip", "Czip"})
        QVERIFY(folder.write("downloads/TrevolanCycle/" + name, "x"));
    // A folder with a matching name must not be taken for an archive.
    QVERIFY(QDir(engine.m_strDatasetDir).mkdir("D.zip"));
    QCOMPARE(engine.GetLocalDatasetList(), (QStringList{"A.zip", "b.zip"}));

    // A missing store folder gives an empty list, the same as an empty one.
    QVERIFY(QDir(engine.m_strDatasetDir).removeRecursively());
    QVERIFY(engine.GetLocalDatasetList().isEmpty());
}

void tst_DSVersion::directoryByteSize()
{
    TestProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QCOMPARE(CDSVersion::GetDirectoryByteSize(folder.filePath("missing")), qint64(0));
    // An empty path has to give 0. QDir would take it as the current directory and count whatever
    // lies there.
    QCOMPARE(CDSVersion::GetDirectoryByteSize(QString()), qint64(0));

    QVERIFY(folder.write("set/a.dat", QByteArray(100, 'a')));
    QVERIFY(folder.write("set/CIFP/KJFK.dat", QByteArray(20, 'b')));
    QVERIFY(folder.write("set/CIFP/deep/er/x.dat", QByteArray(3, 'c')));
    QVERIFY(QDir(folder.path()).mkpath("set/empty"));
    // The sum runs over all levels: 100 + 20 + 3 = 123. The empty folder adds nothing.
    QCOMPARE(CDSVersion::GetDirectoryByteSize(folder.filePath("set")), qint64(123));

    // A link back up the tree is not walked, so the walk ends and counts each file once.
    QVERIFY(QFile::link(folder.filePath("set"), folder.filePath("set/CIFP/loop")));
    QCOMPARE(CDSVersion::GetDirectoryByteSize(folder.filePath("set")), qint64(123));
}

void tst_DSVersion::resultLog()
{
    TestProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    CDSVersion engine;
    QSignalSpy written(&engine, &CDSVersion::SignalWriteResult);

    // The second argument marks an error. Without it the line starts with " + "; with it the line
    // starts with the translated word for error and the error count goes up.
    engine.WriteResult("A", false);
    engine.WriteResult("B", true);
    const QString expected = " + A\r\n" + KvAtom::translate("Error") + ": B\r\n";
    QCOMPARE(engine.m_strResult, expected);
    QCOMPARE(engine.m_nResultErrors, 1);
    QCOMPARE(written.count(), 2);
    QCOMPARE(written.at(0).at(0).toString(), QString(" + A\r\n"));
    // Each signal carries the whole log so far and not just the new line, so the second one holds
    // A and B together.
    QCOMPARE(written.at(1).at(0).toString(), expected);

    engine.ResetResult();
    QVERIFY(engine.m_strResult.isEmpty());
    QCOMPARE(engine.m_nResultErrors, 0);
    // Writes an error again, so that Clear has both a text and a count to remove.
    engine.WriteResult("C", true);
    engine.Clear();
    QVERIFY(engine.m_strResult.isEmpty());
    QCOMPARE(engine.m_nResultErrors, 0);
}

// The value is the trimmed line just before the first closing tag, and the opening tag plays no
// part. In the list of four lines, "</sNews>" is at index 3, so the value is the "0" at index 2. A
// closing tag on the first line has nothing before it and is passed over.
void tst_DSVersion::readCheckReturnValue_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");

    const QStringList six{"<actRet>", "1", "</actRet>", "<sNews>", "1", "</sNews>"};
    QTest::newRow("six lines, actRet") << six << "actRet"
                                       << "1";
    QTest::newRow("six lines, sNews") << six << "sNews"
                                      << "1";
    const QStringList four{"1", "</actRet>", "0", "</sNews>"};
    QTest::newRow("no opening tags") << four << "sNews"
                                     << "0";
    QTest::newRow("closing tag on the first line ignored")
        << QStringList{"</actRet>", "1", "</actRet>"} << "actRet"
        << "1";
    QTest::newRow("only a closing tag on the first line") << QStringList{"</actRet>"} << "actRet"
                                                          << "";
    // The lines are trimmed before the comparison, otherwise "</actRet>" with a blank in front and
    // a CR behind would not be found.
    QTest::newRow("blanks and CR trimmed") << QStringList{"  1 \r", " </actRet>\r"} << "actRet"
                                           << "1";
    QTest::newRow("tag missing") << QStringList{"hello", "world"} << "actRet"
                                 << "";
    QTest::newRow("first closing tag wins") << QStringList{"a", "</x>", "b", "</x>"} << "x"
                                            << "a";
}

void tst_DSVersion::readCheckReturnValue()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QCOMPARE(CDSVersion::ReadCheckReturnValue(lines, tag), value);
}

QTEST_GUILESS_MAIN(tst_DSVersion)
#include "tst_dsversion.moc"
