/*
 * Checks how a CProduct finds, parses and writes the small text files that name the navigation
 * data cycle of a simulator folder and of its backup. Before every test run the fixture builds a
 * temporary simulator folder and a CCategory pointing at it. A test then writes cycle files there,
 * takes a new product from product() and compares what the read calls return with the fields they
 * fill. Later tests cover writing a backup's cycle file and the install state that follows from
 * comparing installed data with the newest cycle. The path of the category has to lead to a valid
 * simulator folder, or the reads come back empty.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "model/CCategory.h"
#include "model/CCycleInfoReader.h"
#include "model/CProduct.h"

namespace {
bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first, so a test can write into the backup folder without making
    // it beforehand. The result is not looked at here because open() fails anyway when the folder
    // is missing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Opening truncates an existing file, so a test can replace its content by calling this again.
    // Empty input counts as success: 0 bytes written equals a size of 0.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing file and an empty file both give an empty array, so callers that must tell them
    // apart have to check for existence themselves.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes without line feed, colon or NUL, the way a binary file would look to the reader.
QByteArray binaryNoise(int size)
{
    QByteArray bytes(size, '\0');
    quint32 seed = 12345;
    for (int i = 0; i < size; ++i) {
        // The fixed start value and the wrap-around of unsigned 32-bit arithmetic give the same
        // bytes on each run, so a failing row can be repeated.
        seed = seed * 1103515245u + 12345u;
        // Setting the top bit keeps each byte in 0x80 to 0xFF, which rules out line feed (0x0A),
        // colon (0x3A) and NUL.
        bytes[i] = static_cast<char>(0x80 | ((seed >> 16) & 0x7f));
    }
    return bytes;
}

// The date range fits the cycle: 22 February 2024 plus 28 days is 21 March, the first day of the
// following cycle. Changing one value without the others would make the "Valid line matching" row
// log a mismatch.
const QByteArray kRealFile = "AIRAC cycle    : 2402\r\n"
                             "Revision       : 1\r\n"
                             "Valid (from/to): 22/FEB/2024 - 21/MAR/2024\r\n";
} // namespace

class TestCycleInfo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CCategory> m_category;
    // Root of the simulator folder. It is also the category's path, which is what $SimPath in a
    // product's cycle info path stands for.
    QString m_strSim;

    // A product of a valid X-Plane 11 folder whose cycle info folder is the simulator's Custom Data.
    std::unique_ptr<CProduct> product()
    {
        auto p = std::make_unique<CProduct>("X-Plane 11 Default Data");
        p->m_strDataset = "XP11_Native";
        p->m_strCategory = "X-Plane 11";
        p->m_strCycleInfoPath = "$SimPath/Custom Data";
        // The fixture keeps ownership of the category. The products are locals of the test
        // functions, so they are gone before cleanup() destroys it.
        p->m_pCategory = m_category.get();
        return p;
    }
    QString customData() const { return m_strSim + "/Custom Data"; }
    // The folder name holds the product's dataset between "TVL_" and "_back", so it has to change
    // along with m_strDataset in product().
    QString backupFolder() const { return customData() + "/TVL_XP11_Native_back"; }

private slots:
    // Qt Test calls this before each test function and each data row, so no cycle file or log
    // entry carries over from one row to the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
        // The application path decides where the log goes; providerVariants() reads it from
        // log/log_datamodel.txt below this folder.
        Application::st_strAppPath = m_dir->path();
        m_strSim = m_dir->path() + "/X-Plane 11";
        // This entry makes the folder count as an X-Plane installation. When the "sim without
        // program" row removes it, the reads return empty strings.
        QVERIFY(QDir().mkpath(m_strSim + "/X-Plane.app"));
        QVERIFY(QDir().mkpath(customData()));
        m_category = std::make_unique<CCategory>("X-Plane 11");
        m_category->m_strPath = m_strSim;
    }

    void cleanup()
    {
        m_category.reset();
        m_dir.reset();
    }

    void readsCycleFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<QString>("revision");
        QTest::newRow("real file with CR LF") << kRealFile << "2402"
                                              << "1";
        QTest::newRow("LF only") << QByteArray("AIRAC cycle    : 1803\nRevision       : 2\n") << "1803"
                                 << "2";
        QTest::newRow("no final line end") << QByteArray("AIRAC cycle:1803\nRevision:2") << "1803"
                                           << "2";
        // The line is split at its colons and the second part, trimmed, is the value: "AIRAC cycle
        // ", " 1803 ", " extra" gives 1803.
        QTest::newRow("third part ignored") << QByteArray("AIRAC cycle : 1803 : extra\n") << "1803"
                                            << "";
        // Keys are matched with their case, so neither line is recognised and both values stay
        // empty.
        QTest::newRow("key in other case") << QByteArray("airac cycle: 1803\nREVISION: 2\n") << ""
                                           << "";
        // "Cycle" is no substitute for "AIRAC cycle", but "Version" is accepted in place of
        // "Revision".
        QTest::newRow("other keys, Version for the revision") << QByteArray("Cycle: 1803\nVersion: 2\n") << ""
                                                              << "2";
        QTest::newRow("later line wins") << QByteArray("AIRAC cycle: 1802\nAIRAC cycle: 1803\n") << "1803"
                                         << "";
        QTest::newRow("empty value") << QByteArray("AIRAC cycle:\nRevision:   \n") << ""
                                     << "";
        QTest::newRow("empty file") << QByteArray() << ""
                                    << "";
        // The NUL is added as a single char because a string literal turned into a QByteArray
        // would end at it. Reading stops there too, so even the intact line "Revision: 3" after it
        // has no effect.
        QTest::newRow("NUL ends the text")
            << QByteArray("AIRAC cycle: 1803\nRevi") + '\0' + "sion: 2\nRevision: 3\n"
            << "1803"
            << "";
        QTest::newRow("NUL first") << QByteArray(1, '\0') + "AIRAC cycle: 1803\n"
                                   << ""
                                   << "";
        // The literal is split because a hex escape takes in all hex digits that follow, and
        // "\xe903" would be one escape. Byte 0xE9 has to arrive as é, which decoding the file as
        // UTF-8 would not give.
        QTest::newRow("latin-1") << QByteArray("AIRAC cycle: 18\xe9"
                                               "03\n")
                                 << QString::fromUtf8("18é03") << "";
        QTest::newRow("binary") << binaryNoise(4096) << ""
                                << "";
        // The line feed ends the noise as one line without a key, and reading goes on to the next
        // line.
        QTest::newRow("binary then keys") << binaryNoise(300) + "\nAIRAC cycle: 1901\n"
                                          << "1901"
                                          << "";
        QTest::newRow("blanks and tabs")
            << QByteArray("  AIRAC cycle\t:\t 2001 \t\r\n\tRevision : 4\r\n") << "2001"
            << "4";
    }
    void readsCycleFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, cycle);
        QFETCH(QString, revision);
        QVERIFY(writeFile(customData() + "/cycle_info.txt", content));
        // The same bytes go into the backup folder, so one row proves that installed and backup
        // files follow the same parsing rules.
        QVERIFY(writeFile(backupFolder() + "/cycle_info.txt", content));
        auto p = product();
        QCOMPARE(p->GetCycleVersion(), cycle);
        QCOMPARE(p->m_strCycle, cycle);
        QCOMPARE(p->m_strRevision, revision);
        QCOMPARE(p->GetBackCycleVersion(), cycle);
        QCOMPARE(p->m_strBackCycle, cycle);
        QCOMPARE(p->m_strBackRevision, revision);
    }

    void providerVariants_data()
    {
        QTest::addColumn<QByteArray>("text"); // cycle_info.txt; empty: none
        QTest::addColumn<QByteArray>("json"); // cycle.json; empty: none
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<QString>("revision");
        QTest::addColumn<bool>("fromJson");
        QTest::addColumn<bool>("logged"); // the Valid line disagrees with the calendar
        QTest::newRow("Version only")
            << QByteArray("AIRAC cycle    : 2402\r\nVersion        : 3\r\n") << QByteArray() << "2402"
            << "3" << false << false;
        // Revision holds wherever it stands; here it comes after Version, in the next row before
        // it.
        QTest::newRow("Revision and Version: Revision holds")
            << QByteArray("AIRAC cycle: 2402\nVersion: 3\nRevision: 1\n") << QByteArray() << "2402"
            << "1" << false << false;
        // The presence of the Revision key decides, not its value: the revision stays empty
        // instead of falling back to 3.
        QTest::newRow("an empty Revision line still holds")
            << QByteArray("AIRAC cycle: 2402\nRevision:\nVersion: 3\n") << QByteArray() << "2402"
            << "" << false << false;
        QTest::newRow("Valid line matching") << kRealFile << QByteArray() << "2402"
                                             << "1" << false << false;
        // The end date may also be the cycle's last day. 27 February 2020 plus 28 days is 26
        // March, so 25 March is the day before the next cycle. Month names match in either case.
        QTest::newRow("Valid line to the day before, lower case")
            << QByteArray("AIRAC cycle: 2003\nRevision: 1\nValid (from/to): 27/feb/2020 - 25/Mar/2020\n")
            << QByteArray() << "2003"
            << "1" << false << false;
        // These dates belong to the cycle before 2402. The cycle read from the file still stands;
        // the disagreement shows only in the log.
        QTest::newRow("Valid line of another cycle")
            << QByteArray("AIRAC cycle: 2402\nRevision: 1\nValid (from/to): 25/JAN/2024 - 22/FEB/2024\n")
            << QByteArray() << "2402"
            << "1" << false << true;
        QTest::newRow("Valid line unreadable")
            << QByteArray("AIRAC cycle: 2402\nRevision: 1\nValid (from/to): soon\n") << QByteArray() << "2402"
            << "1" << false << true;
        // With no cycle number there are no calendar dates to compare with, so nothing is logged.
        QTest::newRow("Valid line beside an unknown cycle")
            << QByteArray("AIRAC cycle: unknown\nValid (from/to): 25/JAN/2024 - 22/FEB/2024\n")
            << QByteArray() << "unknown"
            << "" << false << false;
        QTest::newRow("cycle.json only")
            << QByteArray() << QByteArray("{\"cycle\": \"2402\", \"revision\": \"2\", \"name\": \"X\"}")
            << "2402"
            << "2" << true << false;
        QTest::newRow("cycle.json with numbers")
            << QByteArray() << QByteArray("{\"cycle\": 2402, \"revision\": 2}") << "2402"
            << "2" << true << false;
        // Without a cycle the whole file is disregarded: its revision 2 is not taken over and the
        // source flag stays false.
        QTest::newRow("cycle.json without a cycle") << QByteArray() << QByteArray("{\"revision\": 2}") << ""
                                                    << "" << false << false;
        QTest::newRow("cycle.json not an object") << QByteArray() << QByteArray("[\"2402\"]") << ""
                                                  << "" << false << false;
        // The closing brace is missing, so the text does not parse and the complete looking cycle
        // in it is not used.
        QTest::newRow("cycle.json broken") << QByteArray() << QByteArray("{\"cycle\": \"2402\"") << ""
                                           << "" << false << false;
        // The text file wins although cycle.json names a later cycle, and none of the JSON values
        // are mixed in.
        QTest::newRow("both files: cycle_info.txt holds")
            << QByteArray("AIRAC cycle: 2401\nRevision: 4\n")
            << QByteArray("{\"cycle\": \"2402\", \"revision\": 1}") << "2401"
            << "4" << false << false;
    }

    // Cycle files as data providers write them; the backup file is read by the same rules.
    void providerVariants()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, json);
        QFETCH(QString, cycle);
        QFETCH(QString, revision);
        QFETCH(bool, fromJson);
        QFETCH(bool, logged);
        if (!text.isEmpty())
            QVERIFY(writeFile(customData() + "/cycle_info.txt", text));
        if (!json.isEmpty())
            QVERIFY(writeFile(customData() + "/cycle.json", json));
        auto p = product();
        QCOMPARE(p->GetCycleVersion(), cycle);
        QCOMPARE(p->m_strRevision, revision);
        QCOMPARE(p->m_bCycleFromJson, fromJson);
        // The log says it once, however often the row reads the file.
        p->GetCycleVersion();
        const QByteArray log = readFile(m_dir->path() + "/log/log_datamodel.txt");
        QCOMPARE(log.count("does not match AIRAC cycle"), logged ? 1 : 0);
        if (logged)
            QVERIFY2(log.contains("the calendar's dates are used"), log.constData());

        // cycle.json speaks for the installed data only; a backup names its cycle in cycle_info.txt.
        if (!json.isEmpty())
            QVERIFY(writeFile(backupFolder() + "/cycle.json", json));
        if (!text.isEmpty())
            QVERIFY(writeFile(backupFolder() + "/cycle_info.txt", text));
        // In the rows with only cycle.json the backup reads as empty, even though a copy of that
        // file lies in the backup folder.
        QCOMPARE(p->GetBackCycleVersion(), text.isEmpty() ? QString() : cycle);
        QCOMPARE(p->m_strBackRevision, text.isEmpty() ? QString() : revision);
    }

    // The cycle file written into a backup names the cycle of the cycle.json it stands for, each value
    // kept on its own line.
    void writesNamedBackupCycleFile()
    {
        auto p = product();
        // Resolves $SimPath into m_strRealCycleInfoPath, which writing a backup file depends on;
        // with that path empty, nothing can be written.
        p->InitRealCycleInfoPath();
        QVERIFY(QDir().mkpath(backupFolder()));
        // Carriage return and line feed each become a blank, hence the two blanks in the expected
        // file. Left as a line break, the text would form a second "AIRAC cycle" line, and as the
        // later line wins, the backup would read as 9999.
        QVERIFY(p->WriteBackupCycleInfoFile("2402", "2\r\nAIRAC cycle: 9999"));
        QCOMPARE(readFile(backupFolder() + "/cycle_info.txt"),
                 QByteArray("AIRAC cycle    : 2402\r\nRevision       : 2  AIRAC cycle: 9999\r\n"));
        QCOMPARE(p->GetBackCycleVersion(), QString("2402"));
        // An existing cycle file is not replaced: the call reports false and the backup keeps
        // naming 2402.
        QVERIFY(!p->WriteBackupCycleInfoFile("2403", "1"));
        QCOMPARE(p->GetBackCycleVersion(), QString("2402"));
    }

    void hugeFileReadsOnlyItsHead()
    {
        // Keys at the top of a file far larger than the head that is read.
        QByteArray content = kRealFile;
        content += QByteArray(8 * 1024 * 1024, 'x');
        // If the whole file were read, this later line would win and the revision would be 9
        // instead of 1.
        content += "\nRevision: 9\n";
        QVERIFY(writeFile(customData() + "/cycle_info.txt", content));
        auto p = product();
        QCOMPARE(p->GetCycleVersion(), QString("2402"));
        QCOMPARE(p->m_strRevision, QString("1"));

        // A line cut by the bound is not read as a value.
        QByteArray cut(int(CCycleInfoReader::st_nReadLimit) - 10, '\n');
        // Ten bytes are left below the limit, so only "AIRAC cycl" lies within the head and the
        // key is incomplete. The cycle 2402 from the first read must be gone as well.
        cut += "AIRAC cycle: 2402 and a very long tail";
        QVERIFY(writeFile(customData() + "/cycle_info.txt", cut));
        QCOMPARE(p->GetCycleVersion(), QString());
    }

    void missingPlacesReadEmpty_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("no file") << "nofile";
        QTest::newRow("folder missing") << "nofolder";
        QTest::newRow("sim without program") << "noprogram";
        QTest::newRow("cycle file is a folder") << "folder";
        QTest::newRow("no cycle info path") << "nopath";
    }
    void missingPlacesReadEmpty()
    {
        QFETCH(QString, situation);
        auto p = product();
        // Stale values show that a read that finds nothing clears the fields instead of leaving
        // the previous result in place.
        p->m_strCycle = "old";
        p->m_strRevision = "old";
        p->m_strBackCycle = "old";
        if (situation == "nofolder")
            p->m_strCycleInfoPath = "$SimPath/Not There";
        if (situation == "noprogram")
            QVERIFY(QDir(m_strSim + "/X-Plane.app").removeRecursively());
        // A folder bearing the file's name exists but cannot be read as a file, and has to count
        // as no file.
        if (situation == "folder")
            QVERIFY(QDir().mkpath(customData() + "/cycle_info.txt"));
        if (situation == "nopath")
            p->m_strCycleInfoPath.clear();
        QCOMPARE(p->GetCycleVersion(), QString());
        QCOMPARE(p->m_strRevision, QString());
        QCOMPARE(p->GetBackCycleVersion(), QString());
        QCOMPARE(p->m_strBackRevision, QString());
    }

    void filePlaces()
    {
        auto p = product();
        p->InitRealCycleInfoPath();
        QCOMPARE(p->GetCycleInfoFile(), customData() + "/cycle_info.txt");
        QCOMPARE(p->GetBackCycleInfoFile(), backupFolder() + "/cycle_info.txt");
    }

    void writesUnknownBackupOnce()
    {
        auto p = product();
        p->InitRealCycleInfoPath();
        QVERIFY(!p->WriteUnknownBackupCycleInfoFile()); // backup folder missing: nothing created
        QVERIFY(!QFileInfo::exists(backupFolder()));

        QVERIFY(QDir().mkpath(backupFolder()));
        QVERIFY(p->WriteUnknownBackupCycleInfoFile());
        const QByteArray expected = "AIRAC cycle    : unknown\r\nRevision       : \r\n";
        QCOMPARE(readFile(backupFolder() + "/cycle_info.txt"), expected);
        // "unknown" is read back as ordinary text, which keeps a backup of unknown cycle apart
        // from a backup without a cycle file.
        QCOMPARE(p->GetBackCycleVersion(), QString("unknown"));
        QCOMPARE(p->m_strBackRevision, QString());

        // Once a file names the cycle, a further call must return false and leave its bytes alone,
        // or the backup would lose its real cycle.
        QVERIFY(writeFile(backupFolder() + "/cycle_info.txt", kRealFile));
        QVERIFY(!p->WriteUnknownBackupCycleInfoFile());
        QCOMPARE(readFile(backupFolder() + "/cycle_info.txt"), kRealFile);
    }

    void writeUnknownNeedsAFolder()
    {
        auto p = product();
        p->m_strRealCycleInfoPath.clear();
        QVERIFY(!p->WriteUnknownBackupCycleInfoFile());
        // A path that is set but does not exist fails in the same way as an empty one.
        p->m_strRealCycleInfoPath = m_dir->path() + "/missing";
        QVERIFY(!p->WriteUnknownBackupCycleInfoFile());
    }

    void checkCycleVersion_data()
    {
        QTest::addColumn<QString>("newCycle");
        QTest::addColumn<QString>("newRevision");
        QTest::addColumn<QByteArray>("installed"); // empty: no cycle file
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("equal");
        const QByteArray c18032 = "AIRAC cycle    : 1803\r\nRevision       : 2\r\n";
        QTest::newRow("newest installed") << "1803"
                                          << "2" << c18032 << int(ProdStateInstallOk) << true;
        QTest::newRow("older cycle") << "1803"
                                     << "2" << QByteArray("AIRAC cycle: 1802\nRevision: 2\n")
                                     << int(ProdStateWarning) << false;
        QTest::newRow("older revision") << "1803"
                                        << "3" << c18032 << int(ProdStateWarning) << false;
        QTest::newRow("no cycle file") << "1803"
                                       << "2" << QByteArray() << int(ProdStateWarning) << false;
        // Without a newest cycle there is nothing to compare with, so the state is
        // ProdStateNotInstalled although a readable cycle file is present.
        QTest::newRow("no newest cycle") << ""
                                         << "2" << c18032 << int(ProdStateNotInstalled) << false;
        // Cycle and revision are joined before they are compared: "18031" + "2" and "1803" + "12"
        // both give "180312", so this pair counts as equal.
        QTest::newRow("plain concatenation")
            << "18031"
            << "2" << QByteArray("AIRAC cycle: 1803\nRevision: 12\n") << int(ProdStateInstallOk) << true;
        QTest::newRow("binary file") << "1803"
                                     << "2" << binaryNoise(2000) << int(ProdStateWarning) << false;
    }
    void checkCycleVersion()
    {
        QFETCH(QString, newCycle);
        QFETCH(QString, newRevision);
        QFETCH(QByteArray, installed);
        QFETCH(int, state);
        QFETCH(bool, equal);
        if (!installed.isEmpty())
            QVERIFY(writeFile(customData() + "/cycle_info.txt", installed));
        auto p = product();
        // The spy has to exist before the check, as it records only signals emitted after its
        // creation.
        QSignalSpy spy(p.get(), &CProduct::SignalChangeInstallState);
        QCOMPARE(p->CheckCycleVersion(newCycle, newRevision), equal);
        QCOMPARE(int(p->m_eInstallState), state);
        QCOMPARE(p->m_strNewCycle, newCycle);
        QCOMPARE(p->m_strNewRevision, newRevision);
        // One check emits the signal exactly once, and the state it carries is the one stored in
        // the product.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(int(spy.at(0).at(0).value<ETVLProductInstallState>()), state);
    }

    void updateCheckRereadsTheFolder()
    {
        auto p = product();
        QVERIFY(!p->CheckCycleVersion("2402", "1"));
        QCOMPARE(p->m_eInstallState, ProdStateWarning);
        QVERIFY(writeFile(customData() + "/cycle_info.txt", kRealFile));
        // Takes no arguments: it compares with the 2402 and 1 remembered from CheckCycleVersion()
        // and reads the file again, so data installed in between is noticed.
        QVERIFY(p->UpdateCheckCycleVersion());
        QCOMPARE(p->m_eInstallState, ProdStateInstallOk);
        // The product reaches the folder through its category, so a changed category path takes
        // effect at the next check. Nothing exists there, which clears m_strCycle and brings the
        // warning back.
        m_category->m_strPath = m_dir->path() + "/elsewhere";
        QVERIFY(!p->UpdateCheckCycleVersion());
        QCOMPARE(p->m_eInstallState, ProdStateWarning);
        QCOMPARE(p->m_strCycle, QString());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCycleInfo)
#include "tst_cycleinfo.moc"
