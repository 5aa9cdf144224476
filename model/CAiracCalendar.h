#pragma once

#include <QDate>
#include <QString>

// The AIRAC calendar: cycles of 28 days on one fixed schedule, each named YYCC (YY the year of its
// effective date, CC its number within that year, 13 or, in some years, 14 a year). Identifiers are
// read for the years 1998 to 2097. Anything that names no cycle gives a null date or an empty
// identifier, never a wrong one.
class CAiracCalendar
{
public:
    // The first day of cycle `cycle` ("2613" -> 24 Dec 2026); null when it names no cycle.
    static QDate EffectiveDate(const QString& cycle);
    // The first day of the next cycle, the day `cycle` stops being in force; null as above.
    static QDate ExpiryDate(const QString& cycle);
    // The identifier of the cycle that follows `cycle` ("2613" -> "2701"); empty as above.
    static QString NextCycle(const QString& cycle);
    // The identifier of the cycle in force on `date` (on its effective day a cycle is in force);
    // empty for a null date or one outside the years the identifiers can name.
    static QString CycleOn(const QDate& date);

    // Today's date in UTC, the time scale cycles change on; the date fixed by SetToday while set.
    static QDate Today();
    // Fixes what Today() returns (tests, the screenshots); a null date goes back to the clock.
    static void SetToday(const QDate& date);

    // The length of every cycle in days.
    static const int st_nCycleDays = 28;

private:
    // The effective date of the first cycle of `year`.
    static QDate FirstEffectiveDate(int year);

    static QDate st_dateFixedToday;
};
