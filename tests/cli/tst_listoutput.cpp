// What --list tells of a product's validity, in its table and its JSON, for a fixed today: the facts
// read from a real cycle file in a temporary folder, written by the command's own writers.
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "cli/CJsonWriter.h"
#include "cli/CListCommand.h"
#include "cli/CTableWriter.h"
#include "core/Application.h"
#include "model/CAiracCalendar.h"
#include "model/CProduct.h"
#include "model/CProductFacts.h"

// Takes each data row's cycle text from a file on disk to both forms of output. A row writes its
// cycle file, fixes today's date and reads the facts once; that one object then feeds the table
// checks and after them the JSON checks. Application path and today's date are static, so each row
// sets both before it reads, and the date is cleared after each row.
class TestListOutput : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each data row, failed ones included, so the fixed day can't leak into
    // the next.
    void cleanup() { CAiracCalendar::SetToday(QDate()); }

    void validity_data()
    {
        // The expected dates are a cycle's first day and the day its successor starts, 28 days on:
        // 2612 runs from 26 Nov to 24 Dec, six days after today.
        QTest::addColumn<QByteArray>("cycle"); // empty: no cycle file
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("word"); // empty: null
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("until");
        // Today is 18 Dec 2026.
        QTest::newRow("expiring") << QByteArray("2612") << "expires in 6 days"
                                  << "expiring"
                                  << "2026-11-26"
                                  << "2026-12-24";
        QTest::newRow("expired") << QByteArray("2610") << "expired on 29 Oct 2026"
                                 << "expired"
                                 << "2026-10-01"
                                 << "2026-10-29";
        QTest::newRow("ahead") << QByteArray("2613") << "valid from 24 Dec 2026"
                               << "pending"
                               << "2026-12-24"
                               << "2027-01-21";
        // Here the file exists but holds no cycle number; the result must match that of the row
        // without a file.
        QTest::newRow("unknown") << QByteArray("unknown") << "-"
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("no cycle file") << QByteArray() << "-"
                                       << ""
                                       << ""
                                       << "";
    }

    void validity()
    {
        QFETCH(QByteArray, cycle);
        QFETCH(QString, cell);
        QFETCH(QString, word);
        QFETCH(QString, from);
        QFETCH(QString, until);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        Application::st_strAppPath = dir.path();
        const QString folder = dir.filePath("nav");
        QVERIFY(QDir().mkpath(folder));
        if (!cycle.isEmpty()) {
            // The block ends the file's life before the facts are read: its destructor closes it
            // and so flushes the text to disk.
            QFile file(folder + "/cycle_info.txt");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("AIRAC cycle    : " + cycle + "\r\nRevision       : 1\r\n");
        }
        CAiracCalendar::SetToday(QDate(2026, 12, 18));
        CProduct product("Charlie A320");
        product.m_strCycleInfoPath = folder;
        const CProductFacts facts = CProductFacts::Read(product);

        QCOMPARE(CListCommand::ValidityCell(facts.m_Validity), cell);
        CTableWriter table(CListCommand::Headers());
        CListCommand::AddRow(table, facts);
        const QStringList lines = table.Text().split('\n');
        // The validity stands in its own column, right after the installed cycle.
        const int column = lines.at(0).indexOf("Validity");
        // A missing Validity heading gives -1, which can't exceed another index, so the check
        // fails before the column is used below.
        QVERIFY2(column > lines.at(0).indexOf("Installed") && column < lines.at(0).indexOf("Backup"),
                 qPrintable(lines.at(0)));
        // The trailing space makes the cell end there, so "-" can't pass as the start of a longer
        // text.
        QVERIFY2(lines.at(1).mid(column).startsWith(cell + " "), qPrintable(lines.at(1)));

        const QJsonObject object = CJsonWriter::ProductObject(facts);
        // A key left out of the object yields an undefined value, which differs from null, so
        // unknown values must be written as explicit nulls.
        const auto textOrNull = [](const QString& text) {
            return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
        };
        QCOMPARE(object.value("validity"), textOrNull(word));
        QCOMPARE(object.value("validFrom"), textOrNull(from));
        QCOMPARE(object.value("validUntil"), textOrNull(until));
    }
};

QTEST_GUILESS_MAIN(TestListOutput)
#include "tst_listoutput.moc"
