/*
 * Checks how CDeployConfig reads the deployment values, each test against a temporary program
 * folder of its own. With no file there, the getters must give empty strings; the data-driven test
 * then writes a file at the path CDeployConfig itself reports and compares what the getters
 * return. The last test reads the example from the source tree through QSettings directly.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

#include "core/CDeployConfig.h"
#include "tests/support/TestProgramFolder.h"

class TestDeployConfig : public QObject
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

    void missingFileGivesEmptyValues()
    {
        QCOMPARE(CDeployConfig::DataServerBaseUrl(), QString());
        QCOMPARE(CDeployConfig::ServerCredentials(), QString());
        QCOMPARE(CDeployConfig::DatasetArchivePassword(), QString());
    }

    void valuesAreReadAsWritten_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("DataServerBaseUrl=http://127.0.0.1:8080/data/")
                               << QString("http://127.0.0.1:8080/data/");
        QTest::newRow("comma kept") << QByteArray("DataServerBaseUrl=http://h/a,b")
                                    << QString("http://h/a,b");
        // The quotes must be stripped while the blank and the semicolon between them stay part of
        // the value.
        QTest::newRow("quoted") << QByteArray("DataServerBaseUrl=\"http://h/ x;y\"")
                                << QString("http://h/ x;y");
        QTest::newRow("empty") << QByteArray("DataServerBaseUrl=") << QString();
    }

    void valuesAreReadAsWritten()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        // Opening a QFile for writing creates a missing file but not a missing folder, so bin has
        // to exist first.
        QVERIFY(QDir(m_pFolder->path()).mkpath("bin"));
        QFile file(CDeployConfig::FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second value holds an equals sign of its own, so only the first one on a line may
        // split key from value.
        file.write(line + "\nServerCredentials=user:pa=ss\n");
        file.close();
        QCOMPARE(CDeployConfig::DataServerBaseUrl(), expected);
        QCOMPARE(CDeployConfig::ServerCredentials(), QString("user:pa=ss"));
    }

    void shippedExampleHasEveryKeyEmpty()
    {
        QSettings example(TREVOLAN_SOURCE_DIR "/dist/bin/deploy.ini.example", QSettings::IniFormat);
        const QStringList keys{"DataServerBaseUrl", "ServerCredentials", "UpdateServerBaseUrl",
                               "DatasetArchivePassword", "NotifyRequestToken"};
        for (const QString& key : keys) {
            // The key is looked up separately because value() of a missing key also converts to an
            // empty string, and the comparison alone would not notice that a key was dropped.
            QVERIFY2(example.contains(key), qPrintable(key));
            QCOMPARE(example.value(key).toString(), QString());
        }
    }

private:
    std::unique_ptr<TestProgramFolder> m_pFolder;
};

QTEST_GUILESS_MAIN(TestDeployConfig)
#include "tst_deployconfig.moc"
