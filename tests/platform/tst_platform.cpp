/*
 * Checks how the program uses outside tools to open a bundle and to verify its signer, with small
 * shell scripts in place of the real tools. The opener is found through PATH, which init() saves
 * and cleanup() restores; the verifier is named in the deploy.ini of a temporary program folder.
 * The scripts record or print what they were given, so the tests can see the arguments passed and
 * how output and exit status are judged.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Application.h"
#include "platform/CArchiveUtility.h"
#include "platform/CCodeSignature.h"
#include "platform/CSystemOpener.h"
#include "tests/support/TestProgramFolder.h"

namespace {
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both give an empty array, so a caller can poll for a file that
// is yet to be written.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A newly written file is not executable, so the permission is added afterwards; without it the
// script could not be started.
bool writeScript(const QString& path, const QByteArray& script)
{
    return writeFile(path, script) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

// The platform stand-ins against substitute tools put first on the search path.
class tst_Platform : public QObject
{
    Q_OBJECT

private:
    QByteArray m_baPath;

private slots:
    void init() { m_baPath = qgetenv("PATH"); }
    // PATH belongs to the whole process, and cleanup() runs after a failed test as well, so a
    // changed path does not reach the next one.
    void cleanup() { qputenv("PATH", m_baPath); }

    void openerGetsThePathAsOneArgument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "tvl_au.app";
        // Passed through a shell, this name would be split and its $HOME and `x` expanded. It has
        // to arrive unchanged.
        QTest::newRow("blanks and shell characters") << "my updater; rm -rf $HOME `x` 'q'.app";
    }

    void openerGetsThePathAsOneArgument()
    {
        QFETCH(QString, name);
        QTemporaryDir tools;
        QVERIFY2(tools.isValid(), qPrintable(tools.errorString()));
        const QString record = tools.filePath("record.txt");
        // The script writes the number of its arguments and then each argument on a line of its
        // own.
        QVERIFY(writeScript(tools.filePath(CSystemOpener::ToolName()),
                            "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.toUtf8() + "'\n"));
        // The folder is put in front, so the script is found before a real tool of the same name.
        qputenv("PATH", tools.path().toLocal8Bit() + ":" + m_baPath);

        const QString target = tools.filePath(name);
        QString error;
        QVERIFY2(CSystemOpener::Open(target, &error), qPrintable(error));
        // The script is a process of its own and may finish after Open() has returned, hence the
        // polling. The leading 1 is the argument count; split at its blanks, the second name would
        // make 7.
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readFile(record)), "1\n" + target + "\n", 10000);
    }

    void openerMissingIsReported()
    {
        QTemporaryDir empty;
        QVERIFY2(empty.isValid(), qPrintable(empty.errorString()));
        // PATH is replaced here and not extended, so that an opener installed on the machine is
        // not found.
        qputenv("PATH", empty.path().toLocal8Bit());
        QVERIFY(CSystemOpener::FindTool().isEmpty());
        QString error;
        QVERIFY(!CSystemOpener::Open("/tmp/x.app", &error));
        QVERIFY(error.contains(CSystemOpener::ToolName()));
    }

    void archiveUtilityNeedsNoToolHere()
    {
#ifdef Q_OS_MACOS
        QSKIP("macOS checks the system's Archive Utility");
#endif
        // The update is unpacked inside the program: present whatever the search path holds.
        QTemporaryDir empty;
        QVERIFY2(empty.isValid(), qPrintable(empty.errorString()));
        qputenv("PATH", empty.path().toLocal8Bit());
        QVERIFY(CArchiveUtility::UnpacksInProcess());
        QVERIFY(CArchiveUtility::IsPresent());
        QVERIFY(CArchiveUtility::CandidatePaths().isEmpty());
    }

    void signatureCheck_data()
    {
        QTest::addColumn<QByteArray>("verifier"); // script body; empty: no verifier configured
        QTest::addColumn<QString>("identity");    // SigningIdentity; empty: none configured
        QTest::addColumn<bool>("valid");

        // Insists on exactly one argument, the bundle, and prints the first line of its signature
        // file. The line added after it shows that further output does not spoil the match.
        const QByteArray printsIdentity = "#!/bin/sh\n[ \"$#\" = 1 ] || exit 2\n"
                                          "IFS= read -r id < \"$1/Contents/signature\" || exit 3\n"
                                          "printf '%s\\nmore text\\n' \"$id\"\n";
        QTest::newRow("same identity") << printsIdentity << "Kestrova Test" << true;
        QTest::newRow("other identity") << printsIdentity << "Someone Else" << false;
        // With no identity to compare against, the answer is a refusal and not a pass.
        QTest::newRow("no identity of our own") << printsIdentity << QString() << false;
        QTest::newRow("no verifier") << QByteArray() << "Kestrova Test" << false;
        // The right name is printed, but the exit status of 1 must outweigh it.
        QTest::newRow("verifier refuses")
            << QByteArray("#!/bin/sh\necho Kestrova Test\nexit 1\n") << "Kestrova Test" << false;
        QTest::newRow("verifier prints nothing")
            << QByteArray("#!/bin/sh\nexit 0\n") << "Kestrova Test" << false;
        // Ends by a signal after printing the right name, so correct output from a process that
        // did not end normally must not count.
        QTest::newRow("verifier crashes")
            << QByteArray("#!/bin/sh\necho Kestrova Test\nkill -SEGV $$\n") << "Kestrova Test" << false;
        // The file is executable but its interpreter does not exist, so starting it fails.
        QTest::newRow("verifier cannot start")
            << QByteArray("#!/nonexistent/interpreter\n") << "Kestrova Test" << false;
    }

    void signatureCheck()
    {
#ifdef Q_OS_MACOS
        QSKIP("macOS checks through codesign");
#endif
        QFETCH(QByteArray, verifier);
        QFETCH(QString, identity);
        QFETCH(bool, valid);
        TestProgramFolder program;
        QVERIFY2(program.isValid(), qPrintable(program.errorString()));
        // The blank in the name matters: a path split there would reach the script as two
        // arguments, and it would exit with 2.
        const QString bundle = program.filePath("downloads/my bundle.app");
        QVERIFY(writeFile(bundle + "/Contents/signature", "Kestrova Test\n"));
        QByteArray ini;
        // An empty column leaves the key out of the settings altogether instead of writing it
        // without a value.
        if (!verifier.isEmpty()) {
            // A relative verifier path lies in the program folder.
            QVERIFY(writeScript(program.filePath("bin/verify.sh"), verifier));
            ini += "SignatureVerifier=bin/verify.sh\n";
        }
        if (!identity.isEmpty())
            ini += "SigningIdentity=" + identity.toUtf8() + "\n";
        QVERIFY(program.write("bin/deploy.ini", ini));

        QString error;
        QCOMPARE(CCodeSignature::VerifySameSigner(bundle, &error), valid);
        // The error text must be there exactly when the check refuses.
        QCOMPARE(error.isEmpty(), valid);
    }

    void signatureCheckRefusesLinksAndMissingBundles()
    {
#ifdef Q_OS_MACOS
        QSKIP("macOS checks through codesign");
#endif
        TestProgramFolder program;
        QVERIFY2(program.isValid(), qPrintable(program.errorString()));
        const QString real = program.filePath("elsewhere/real.app");
        QVERIFY(writeFile(real + "/Contents/signature", "Kestrova Test\n"));
        QVERIFY(
            writeScript(program.filePath("bin/verify.sh"),
                        "#!/bin/sh\nIFS= read -r id < \"$1/Contents/signature\" || exit 3\necho \"$id\"\n"));
        QVERIFY(program.write("bin/deploy.ini",
                              "SignatureVerifier=" + program.filePath("bin/verify.sh").toUtf8() +
                                  "\nSigningIdentity=Kestrova Test\n"));
        // The real bundle passes first, which shows that the verifier and the settings work and
        // that the refusals below have another cause.
        QVERIFY(CCodeSignature::VerifySameSigner(real));
        QVERIFY(QDir().mkpath(program.filePath("downloads")));
        QVERIFY(QFile::link(real, program.filePath("downloads/tvl_au.app")));
        // The script would read the signature through the link and print the right name, so the
        // refusal has to come from the check itself.
        QVERIFY(!CCodeSignature::VerifySameSigner(program.filePath("downloads/tvl_au.app")));
        QVERIFY(!CCodeSignature::VerifySameSigner(program.filePath("downloads/none.app")));
    }
};

QTEST_GUILESS_MAIN(tst_Platform)
#include "tst_platform.moc"
