/*
 * Pins down the 28-day cycle arithmetic and the validity texts built on it. Table rows feed cycle
 * identifiers and dates to the calendar in both directions, from cycle to date and from date to
 * cycle, with most rows placed at the edges: year changes, years with 14 cycles, and the first and
 * last readable cycle. The text tests pass the day in as an argument, so their results do not
 * depend on the clock. The fixed date and the language are shared by all tests in the process, so
 * cleanup() puts both back after each one.
 */
#include <QtTest>

#include "core/Application.h"
#include "core/TrevolanResources.h"
#include "model/CAiracCalendar.h"
#include "model/CCycleValidity.h"

// The AIRAC calendar against published effective dates, and the validity texts it gives a product's
// installed cycle on a fixed day, in English and German.
class TestAiracCalendar : public QObject
{
    Q_OBJECT

private slots:
    // The resources have to be registered before the translations are loaded, because the folder
    // :/lang lies inside them.
    void initTestCase()
    {
        RegisterTrevolanResources();
        Application::loadTranslations(QDir(":/lang"), "en_US");
    }

    // Runs after every row, also after a failed one. A null date hands today back to the clock,
    // and the language returns to English, so a German row cannot affect the test that follows.
    void cleanup()
    {
        CAiracCalendar::SetToday(QDate());
        Application::setLanguage("en_US");
    }

    // An identifier is a two-digit year and the number of the cycle within that year. A null date
    // marks an identifier that must be refused, and an empty next cycle goes with it; 9713 is the
    // one valid row that has no next cycle.
    void effectiveDates_data()
    {
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<QDate>("effective");
        QTest::addColumn<QString>("next");
        QTest::newRow("1501") << "1501" << QDate(2015, 1, 8) << "1502";
        QTest::newRow("1901") << "1901" << QDate(2019, 1, 3) << "1902";
        // The 13th cycle starts 12 x 28 = 336 days after the first: 3 January 2019 plus 336 days
        // is 5 December. Another 28 days lead to 2 January 2020, so the next cycle is 2001.
        QTest::newRow("1913, last of 2019") << "1913" << QDate(2019, 12, 5) << "2001";
        QTest::newRow("2001") << "2001" << QDate(2020, 1, 2) << "2002";
        QTest::newRow("2003") << "2003" << QDate(2020, 2, 27) << "2004";
        // A 14th cycle starts 13 x 28 = 364 days after the first. From 2 January 2020 that is 31
        // December, the last day on which it can still belong to a leap year.
        QTest::newRow("2014, the 14th of 2020") << "2014" << QDate(2020, 12, 31) << "2101";
        QTest::newRow("2101") << "2101" << QDate(2021, 1, 28) << "2102";
        QTest::newRow("2401") << "2401" << QDate(2024, 1, 25) << "2402";
        QTest::newRow("2402") << "2402" << QDate(2024, 2, 22) << "2403";
        QTest::newRow("2501") << "2501" << QDate(2025, 1, 23) << "2502";
        QTest::newRow("2601") << "2601" << QDate(2026, 1, 22) << "2602";
        QTest::newRow("2612") << "2612" << QDate(2026, 11, 26) << "2613";
        QTest::newRow("2613, last of 2026") << "2613" << QDate(2026, 12, 24) << "2701";
        QTest::newRow("2701") << "2701" << QDate(2027, 1, 21) << "2702";
        // 2043 is not a leap year, so a 14th cycle fits only if the first one starts on 1 January:
        // day 1 + 364 is day 365.
        QTest::newRow("4314, the 14th of 2043") << "4314" << QDate(2043, 12, 31) << "4401";
        // The two-digit years cover 1998 to 2097, so 98 is read as 1998 and 97 as 2097.
        QTest::newRow("9801, the first readable year") << "9801" << QDate(1998, 1, 1) << "9802";
        // Its successor would start on 16 January 2098, outside the readable years, so there is no
        // next cycle. The cycle itself still has an expiry date and covers its full 28 days.
        QTest::newRow("9713, the last readable cycle") << "9713" << QDate(2097, 12, 19) << "";
        // 22 January 2026 plus 364 days is 21 January 2027, which is already the start of 2701.
        QTest::newRow("2614: 2026 has 13") << "2614" << QDate() << "";
        // The 15th would start 392 days after 2 January 2020, on 28 January 2021, and that is
        // 2101.
        QTest::newRow("2015: 2020 has 14, not 15") << "2015" << QDate() << "";
        QTest::newRow("cycle 00") << "2600" << QDate() << "";
        QTest::newRow("9999") << "9999" << QDate() << "";
        QTest::newRow("unknown") << "unknown" << QDate() << "";
        QTest::newRow("empty") << "" << QDate() << "";
        QTest::newRow("three digits") << "261" << QDate() << "";
        QTest::newRow("five digits") << "26121" << QDate() << "";
        // This row and the next are four characters long, so checking the length alone would let
        // them through. A sign would also pass a plain conversion to a number.
        QTest::newRow("blank inside") << "26 1" << QDate() << "";
        QTest::newRow("sign") << "+261" << QDate() << "";
        // Unicode counts these characters as digits, and so does QChar::isDigit(); the calendar
        // must accept only 0 to 9.
        QTest::newRow("other digits") << QString::fromUtf8("٢٦١٢") << QDate() << "";
    }

    // Every effective date is a Thursday 28 days after the one before; the identifiers give them
    // and come back from them.
    void effectiveDates()
    {
        QFETCH(QString, cycle);
        QFETCH(QDate, effective);
        QFETCH(QString, next);
        QCOMPARE(CAiracCalendar::EffectiveDate(cycle), effective);
        QCOMPARE(CAiracCalendar::NextCycle(cycle), next);
        // Without an effective date there must be no expiry date either, and the date arithmetic
        // below would have nothing to start from.
        if (!effective.isValid()) {
            QVERIFY(!CAiracCalendar::ExpiryDate(cycle).isValid());
            return;
        }
        QCOMPARE(effective.dayOfWeek(), int(Qt::Thursday));
        // The expiry date is the first day on which the cycle no longer applies, the same day the
        // next one starts. The last day in force is therefore the effective date plus 27, checked
        // below.
        QCOMPARE(CAiracCalendar::ExpiryDate(cycle), effective.addDays(28));
        QCOMPARE(CAiracCalendar::CycleOn(effective), cycle);
        QCOMPARE(CAiracCalendar::CycleOn(effective.addDays(27)), cycle);
        if (!next.isEmpty())
            QCOMPARE(CAiracCalendar::EffectiveDate(next), effective.addDays(28));
    }

    // The cycle is named after the year in which it starts, not the year of the day asked for: 1
    // January 2027 is the ninth day of 2613, which began on 24 December 2026.
    void cycleOnADay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("cycle");
        QTest::newRow("today, a week before 2613") << QDate(2026, 12, 18) << "2612";
        QTest::newRow("the day before 2613") << QDate(2026, 12, 23) << "2612";
        QTest::newRow("the day 2613 starts") << QDate(2026, 12, 24) << "2613";
        QTest::newRow("new year's day 2027, still 2613") << QDate(2027, 1, 1) << "2613";
        QTest::newRow("new year's eve 2020, the 14th") << QDate(2020, 12, 31) << "2014";
        QTest::newRow("new year's day 2021, still 2014") << QDate(2021, 1, 1) << "2014";
        // 2001 starts on 2 January 2020, so this is the 28th and last day of 1913.
        QTest::newRow("new year's day 2020, still 1913") << QDate(2020, 1, 1) << "1913";
        QTest::newRow("leap day") << QDate(2024, 2, 29) << "2402";
        // The day before 9801 starts, so no readable cycle covers it.
        QTest::newRow("before the readable years") << QDate(1997, 12, 31) << "";
        // 9713 runs out on 16 January 2098, and nothing readable follows it.
        QTest::newRow("after them") << QDate(2098, 1, 20) << "";
        QTest::newRow("no date") << QDate() << "";
    }

    void cycleOnADay()
    {
        QFETCH(QDate, date);
        QFETCH(QString, cycle);
        QCOMPARE(CAiracCalendar::CycleOn(date), cycle);
    }

    // Today comes from the clock (in UTC) until a date is fixed, and again once it is cleared.
    void todayIsFixedThroughOneSeam()
    {
        const QDate clock = QDateTime::currentDateTimeUtc().date();
        // Midnight may pass between the two readings of the clock, so a difference of one day is
        // allowed.
        QVERIFY(qAbs(CAiracCalendar::Today().daysTo(clock)) <= 1);
        CAiracCalendar::SetToday(QDate(2026, 12, 18));
        QCOMPARE(CAiracCalendar::Today(), QDate(2026, 12, 18));
        CAiracCalendar::SetToday(QDate());
        QVERIFY(qAbs(CAiracCalendar::Today().daysTo(clock)) <= 1);
    }

    // The days left are the expiry date minus today. For 2612, which expires on 24 December, 16
    // December leaves 8 days and is valid, 17 December leaves 7 and is expiring, 23 December
    // leaves 1, and 24 December leaves none and is expired. The state is held as an int, so the
    // column needs no metatype for the enum.
    void validityTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        const QDate today(2026, 12, 18);
        const QString tip2612 = "AIRAC 2612: 26 Nov 2026 to 24 Dec 2026";
        QTest::newRow("in force, 6 days left: expiring")
            << "en_US"
            << "2612" << today << int(CCycleValidity::ValidityExpiring) << "expires in 6 days" << tip2612;
        QTest::newRow("8 days left: valid")
            << "en_US"
            << "2612" << QDate(2026, 12, 16) << int(CCycleValidity::ValidityValid)
            << "valid until 24 Dec 2026" << tip2612;
        QTest::newRow("7 days left: expiring")
            << "en_US"
            << "2612" << QDate(2026, 12, 17) << int(CCycleValidity::ValidityExpiring) << "expires in 7 days"
            << tip2612;
        // One day left needs the singular form; the German row for the same day checks this for
        // the translation.
        QTest::newRow("the last day: 1 day")
            << "en_US"
            << "2612" << QDate(2026, 12, 23) << int(CCycleValidity::ValidityExpiring) << "expires in 1 day"
            << tip2612;
        QTest::newRow("the next cycle's first day: expired")
            << "en_US"
            << "2612" << QDate(2026, 12, 24) << int(CCycleValidity::ValidityExpired)
            << "expired on 24 Dec 2026" << tip2612;
        QTest::newRow("long expired")
            << "en_US"
            << "2401" << today << int(CCycleValidity::ValidityExpired) << "expired on 22 Feb 2024"
            << "AIRAC 2401: 25 Jan 2024 to 22 Feb 2024";
        QTest::newRow("on its first day: valid")
            << "en_US"
            << "2613" << QDate(2026, 12, 24) << int(CCycleValidity::ValidityValid)
            << "valid until 21 Jan 2027"
            << "AIRAC 2613: 24 Dec 2026 to 21 Jan 2027";
        // Six days before the start the cycle is pending: a cycle that has not begun is told apart
        // before the days to its expiry matter.
        QTest::newRow("not yet in force")
            << "en_US"
            << "2613" << today << int(CCycleValidity::ValidityPending) << "valid from 24 Dec 2026"
            << "AIRAC 2613: 24 Dec 2026 to 21 Jan 2027";
        QTest::newRow("unknown") << "en_US"
                                 << "unknown" << today << int(CCycleValidity::ValidityNone) << ""
                                 << "";
        QTest::newRow("not found") << "en_US"
                                   << "" << today << int(CCycleValidity::ValidityNone) << ""
                                   << "";
        // German dates are written in figures with two-digit day and month, where the English
        // texts use a month abbreviation.
        QTest::newRow("German, valid") << "de_DE"
                                       << "2612" << QDate(2026, 12, 1) << int(CCycleValidity::ValidityValid)
                                       << QString::fromUtf8("gültig bis 24.12.2026")
                                       << QString::fromUtf8("AIRAC 2612: 26.11.2026 bis 24.12.2026");
        QTest::newRow("German, expiring") << "de_DE"
                                          << "2612" << today << int(CCycleValidity::ValidityExpiring)
                                          << QString::fromUtf8("läuft in 6 Tagen ab")
                                          << QString::fromUtf8("AIRAC 2612: 26.11.2026 bis 24.12.2026");
        QTest::newRow("German, 1 day")
            << "de_DE"
            << "2612" << QDate(2026, 12, 23) << int(CCycleValidity::ValidityExpiring)
            << QString::fromUtf8("läuft in 1 Tag ab")
            << QString::fromUtf8("AIRAC 2612: 26.11.2026 bis 24.12.2026");
        QTest::newRow("German, expired")
            << "de_DE"
            << "2401" << today << int(CCycleValidity::ValidityExpired) << "abgelaufen am 22.02.2024"
            << QString::fromUtf8("AIRAC 2401: 25.01.2024 bis 22.02.2024");
        QTest::newRow("German, not yet") << "de_DE"
                                         << "2613" << today << int(CCycleValidity::ValidityPending)
                                         << QString::fromUtf8("gültig ab 24.12.2026")
                                         << QString::fromUtf8("AIRAC 2613: 24.12.2026 bis 21.01.2027");
    }

    void validityTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, cycle);
        QFETCH(QDate, today);
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        // Set before the validity is made and asked for its texts, so both happen in the row's
        // language.
        Application::setLanguage(language);
        const CCycleValidity validity = CCycleValidity::Of(cycle, today);
        QCOMPARE(int(validity.m_eState), state);
        QCOMPARE(validity.Text(), text);
        QCOMPARE(validity.ToolTip(), toolTip);
    }

    // The month abbreviations are English whatever the system's locale says.
    void datesIgnoreTheSystemLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const QString text = CCycleValidity::DateText(QDate(2026, 2, 5));
        // Restored before the comparison, because a failing QCOMPARE leaves the function at once
        // and would keep the French locale for the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(text, QString("5 Feb 2026"));
    }

    void inForceText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << "en_US" << QDate(2026, 12, 18)
                                 << "AIRAC cycle in force: 2612 (26 Nov 2026 to 24 Dec 2026)   |   "
                                    "next cycle: 2613 from 24 Dec 2026";
        // The cycle in force and the next one carry different years here: 2613 began in December
        // 2026 and 2701 follows on 21 January 2027.
        QTest::newRow("German, across the year")
            << "de_DE" << QDate(2027, 1, 1)
            << QString::fromUtf8("Gültiger AIRAC-Zyklus: 2613 (24.12.2026 bis 21.01.2027)   |   "
                                 "nächster Zyklus: 2701 ab 21.01.2027");
        // This day falls in 9713, which has no next cycle to name; the whole text is then empty,
        // not just its second half.
        QTest::newRow("outside the calendar") << "en_US" << QDate(2097, 12, 20) << "";
    }

    void inForceText()
    {
        QFETCH(QString, language);
        QFETCH(QDate, today);
        QFETCH(QString, text);
        Application::setLanguage(language);
        QCOMPARE(CCycleValidity::InForceText(today), text);
    }
};

// Runs the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestAiracCalendar)
#include "tst_airaccalendar.moc"
