/*
 * Checks CMyLog by the bytes it leaves in the log folder of a temporary program folder. The tests
 * write through one or two log objects, where a true second argument starts the file anew and a
 * call without it appends, and then compare the file read back as Latin-1. Failures to open a file
 * are reported on standard output, which a helper redirects for the length of one call. The last
 * tests turn to what the class does as a whole: moving the previous start's logs away, suspending
 * the writing and reading back the latest entries.
 */
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

#include <QDate>
#include <QSysInfo>

#include "core/CMyLog.h"
#include "core/CProgramInfo.h"
#include "tests/support/TestProgramFolder.h"

namespace {
// Runs `action` with standard output sent to a file and returns what it printed.
template <typename Action> QByteArray captureStdout(const QString& scratchFile, Action action)
{
    // Text still in the buffer belongs to the test run; without this flush it would end up in the
    // scratch file.
    fflush(stdout);
    // Keeps a second descriptor for the real output, because dup2 closes the one it replaces and
    // there would be no way back.
    const int saved = dup(fileno(stdout));
    FILE* sink = fopen(QFile::encodeName(scratchFile).constData(), "w");
    dup2(fileno(sink), fileno(stdout));
    action();
    // Has to come before the descriptor is switched back: text still in the buffer would otherwise
    // go to the real output and be missing from the result.
    fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    fclose(sink);
    QFile file(scratchFile);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The head of one entry. The line end stands before the time and not after the text, so a file
// starts with a line end, has none at its close, and holds as many entries as there are matches.
const QRegularExpression kEntry("\r\n\\d\\d:\\d\\d:\\d\\d  --  ");
} // namespace

class TestMyLog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_pFolder = std::make_unique<TestProgramFolder>();
        QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
    }

    // The folder goes before the next one is made, so that it hands the program path back first.
    void cleanup() { m_pFolder.reset(); }

    void firstEntryCreatesFolderAndFile()
    {
        CMyLog log;
        log.m_strFileName = "log_test.txt";
        log.WriteString("Init", true);

        // The first entry, then the one that names the run: date, program version, operating system.
        const QString text = QString::fromLatin1(readAll(m_pFolder->path() + "/log/log_test.txt"));
        // Anchored at both ends, and the dot does not cross a line feed, so a third entry would
        // make the match fail.
        const QRegularExpressionMatch match =
            QRegularExpression("^\r\n\\d\\d:\\d\\d:\\d\\d  --  Init\r\n\\d\\d:\\d\\d:\\d\\d  --  (.*)$")
                .match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        QCOMPARE(match.captured(1), QDate::currentDate().toString(Qt::ISODate) + "  Trevolan " +
                                        CProgramInfo::BuildVersion() + "  " + QSysInfo::prettyProductName() +
                                        ", " + QSysInfo::kernelType() + " " + QSysInfo::kernelVersion() +
                                        ", " + QSysInfo::currentCpuArchitecture());
    }

    void newFileReplacesOldRun()
    {
        CMyLog log;
        log.m_strFileName = "log_test.txt";
        log.WriteString("first run", true);
        log.WriteString("more");
        log.WriteString("Init", true);
        const QString text = QString::fromLatin1(readAll(m_pFolder->path() + "/log/log_test.txt"));
        QVERIFY(text.contains("  --  Init\r\n"));
        QVERIFY(!text.contains("first run"));
        // Two entries are the new Init and the one that names the run; both entries of the first
        // run are gone.
        QCOMPARE(text.count(kEntry), 2);
    }

    void textIsLatin1WithQuestionMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        // The literal is split because a hex escape takes in all hex digits that follow: written
        // in one piece, \xdf and the letter e would be read as the single escape \xdfe.
        QTest::newRow("umlaut") << QString::fromUtf8("Grüße")
                                << QByteArray("Gr\xfc\xdf"
                                              "e");
        // Each character without a Latin-1 code becomes one question mark, so the euro sign and
        // the Chinese character give one each.
        QTest::newRow("outside latin-1") << QString::fromUtf8("\u20ac and \u6f22") << QByteArray("? and ?");
        QTest::newRow("line break kept") << QString("a\nb") << QByteArray("a\nb");
    }

    void textIsLatin1WithQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        CMyLog log;
        log.m_strFileName = "log_test.txt";
        log.WriteString(text, true);
        log.WriteString("after");
        const QByteArray bytes = readAll(m_pFolder->path() + "/log/log_test.txt");
        // The line end after the text already belongs to the head of the next entry. The last
        // entry therefore ends with its bare text, as the next check shows.
        QVERIFY(bytes.contains("  --  " + expected + "\r\n"));
        QVERIFY(bytes.endsWith("  --  after"));
    }

    void appendToMissingFileReportsAndCreates()
    {
        CMyLog log;
        log.m_strFileName = "missing.txt";
        // Creates the folder and returns its path, so that only the file is missing when the entry
        // is appended.
        const QString path = log.CreateLogDirectory() + "/missing.txt";
        const QByteArray printed =
            captureStdout(m_pFolder->path() + "/stdout.txt", [&] { log.WriteString("only entry"); });
        QVERIFY2(printed.startsWith("Problem opening read file " + path.toLocal8Bit() + "\n"),
                 printed.constData());
        QVERIFY(QString::fromLatin1(readAll(path)).endsWith("  --  only entry"));
        // A file that comes into being through an append holds just that entry; the one that names
        // the run is written only when a file is started with true.
        QCOMPARE(QString::fromLatin1(readAll(path)).count(kEntry), 1);
    }

    void unwritableFileReportsAndGoesOn()
    {
        // A folder where the log file should be: no user, root included, can open it as a file.
        CMyLog log;
        log.m_strFileName = "blocked.txt";
        QVERIFY(QDir(log.CreateLogDirectory()).mkdir("blocked.txt"));
        const QByteArray printed =
            captureStdout(m_pFolder->path() + "/stdout.txt", [&] { log.WriteString("lost", true); });
        QVERIFY2(printed.contains("Problem opening write file "), printed.constData());
    }

    void writersSharingAFileAppendInCallOrder()
    {
        CMyLog first;
        CMyLog second;
        first.m_strFileName = second.m_strFileName = "shared.txt";
        first.WriteString("Init", true);
        // Neither object may hold its text back between calls, or the entries of the two could
        // reach the file in another order.
        second.WriteString("two");
        first.WriteString("three");
        const QStringList entries = QString::fromLatin1(readAll(m_pFolder->path() + "/log/shared.txt"))
                                        .split(kEntry, Qt::SkipEmptyParts);
        // Init, the entry that names the run, two and three. The file begins with a separator, and
        // SkipEmptyParts drops the empty piece before it.
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries.at(0), QString("Init"));
        // Skips the first two entries; the second of them differs with the day and the machine.
        QCOMPARE(entries.mid(2), QStringList({"two", "three"}));
    }

    // One generation of the previous start's logs: the older one goes, other files stay.
    void previousStartKeptInPreviousFolder()
    {
        const QString logs = m_pFolder->path() + "/log";
        QVERIFY(m_pFolder->write("log/previous/log_a.txt", "start before last"));
        // Has no successor in the last start, so it vanishes only if the previous folder is
        // cleared and not just overwritten name by name.
        QVERIFY(m_pFolder->write("log/previous/log_gone.txt", "start before last"));
        QVERIFY(m_pFolder->write("log/log_a.txt", "last start"));
        QVERIFY(m_pFolder->write("log/notes.md", "not a log"));
        CMyLog::KeepPreviousLogs();
        QCOMPARE(readAll(logs + "/previous/log_a.txt"), QByteArray("last start"));
        QVERIFY(!QFile::exists(logs + "/previous/log_gone.txt"));
        QVERIFY(!QFile::exists(logs + "/log_a.txt"));
        QVERIFY(QFile::exists(logs + "/notes.md"));

        CMyLog log;
        log.m_strFileName = "log_a.txt";
        // Starting the new log must leave the kept copy of the same name alone.
        log.WriteString("Init", true);
        QCOMPARE(readAll(logs + "/previous/log_a.txt"), QByteArray("last start"));
    }

    void suspendedLogsTouchNoFile()
    {
        CMyLog::SetSuspended(true);
        CMyLog log;
        log.m_strFileName = "log_test.txt";
        log.WriteString("Init", true);
        log.WriteString("more");
        // The switch is static and so holds for all log objects. It is turned back before the
        // check, because a failing QVERIFY leaves the function and the later tests would then
        // write nothing.
        CMyLog::SetSuspended(false);
        QVERIFY(!QDir(m_pFolder->path() + "/log").exists());
    }

    void lastEntriesKeepTimesAndLineBreaks()
    {
        // The second entry contains a bare line feed, which must not be taken for the start of a
        // new entry.
        QVERIFY(m_pFolder->write("log/log_test.txt", "\r\n10:00:00  --  one\r\n10:00:01  --  two\nlines"
                                                     "\r\n10:00:02  --  three"));
        const QString path = m_pFolder->path() + "/log/log_test.txt";
        // The last two of three entries come in file order, each without the line end in front of
        // its time.
        QCOMPARE(CMyLog::LastEntries(path, 2),
                 QStringList({"10:00:01  --  two\nlines", "10:00:02  --  three"}));
        // Asking for more entries than the file holds gives all three, and a missing file gives an
        // empty list.
        QCOMPARE(CMyLog::LastEntries(path, 200).size(), 3);
        QVERIFY(CMyLog::LastEntries(path + ".missing", 200).isEmpty());
    }

private:
    std::unique_ptr<TestProgramFolder> m_pFolder;
};

QTEST_GUILESS_MAIN(TestMyLog)
#include "tst_mylog.moc"
