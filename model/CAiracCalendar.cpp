#include "model/CAiracCalendar.h"

#include <QDateTime>

QDate CAiracCalendar::st_dateFixedToday;

namespace {
// An effective date of the schedule (cycle 9802); every other one lies a multiple of 28 days away.
const QDate kScheduleAnchor(1998, 1, 29);
// The years two-digit identifiers stand for: "98" and "99" the last century's, the rest this one's.
const int kFirstYear = 1998;
const int kLastYear = 2097;

// Division rounding towards minus infinity, for days before the anchor.
qint64 floorDiv(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int yearOfIdentifier(int twoDigits)
{
    const int year = 2000 + twoDigits;
    return year > kLastYear ? year - 100 : year;
}

// The two numbers of a YYCC identifier: exactly four ASCII digits.
bool splitIdentifier(const QString& cycle, int* year, int* number)
{
    if (cycle.size() != 4)
        return false;
    for (const QChar c : cycle) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    *year = yearOfIdentifier(cycle.left(2).toInt());
    *number = cycle.mid(2).toInt();
    return true;
}
} // namespace

QDate CAiracCalendar::FirstEffectiveDate(int year)
{
    const qint64 daysToNewYear = kScheduleAnchor.daysTo(QDate(year, 1, 1));
    // The first schedule day on or after 1 January.
    const qint64 cycles = -floorDiv(-daysToNewYear, st_nCycleDays);
    return kScheduleAnchor.addDays(cycles * st_nCycleDays);
}

QDate CAiracCalendar::EffectiveDate(const QString& cycle)
{
    int year = 0;
    int number = 0;
    if (!splitIdentifier(cycle, &year, &number) || number < 1)
        return QDate();
    const QDate date = FirstEffectiveDate(year).addDays(qint64(number - 1) * st_nCycleDays);
    return date.year() == year ? date : QDate();
}

QDate CAiracCalendar::ExpiryDate(const QString& cycle)
{
    const QDate effective = EffectiveDate(cycle);
    return effective.isValid() ? effective.addDays(st_nCycleDays) : QDate();
}

QString CAiracCalendar::NextCycle(const QString& cycle)
{
    return CycleOn(ExpiryDate(cycle));
}

QString CAiracCalendar::CycleOn(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const qint64 cycles = floorDiv(kScheduleAnchor.daysTo(date), st_nCycleDays);
    const QDate effective = kScheduleAnchor.addDays(cycles * st_nCycleDays);
    const int year = effective.year();
    if (year < kFirstYear || year > kLastYear)
        return QString();
    const qint64 number = FirstEffectiveDate(year).daysTo(effective) / st_nCycleDays + 1;
    return QStringLiteral("%1%2")
        .arg(year % 100, 2, 10, QLatin1Char('0'))
        .arg(number, 2, 10, QLatin1Char('0'));
}

QDate CAiracCalendar::Today()
{
    if (st_dateFixedToday.isValid())
        return st_dateFixedToday;
    return QDateTime::currentDateTimeUtc().date();
}

void CAiracCalendar::SetToday(const QDate& date)
{
    st_dateFixedToday = date;
}
