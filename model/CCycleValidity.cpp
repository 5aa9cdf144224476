/*
 * Works out from the AIRAC calendar how current a cycle's data is on a given day and words the
 * answer for the user. Of fixes the dates, the days left and the state once, and the text methods
 * just read them, so a result kept past midnight still describes the day it was made for.
 * InForceText takes the same path for the cycle the calendar gives for a day.
 */
#include "model/CCycleValidity.h"

#include <QLocale>

#include "core/KvAtom.h"
#include "model/CAiracCalendar.h"

CCycleValidity CCycleValidity::Of(const QString& cycle, const QDate& today)
{
    CCycleValidity validity;
    validity.m_strCycle = cycle;
    validity.m_dateFrom = CAiracCalendar::EffectiveDate(cycle);
    if (!validity.m_dateFrom.isValid() || !today.isValid())
        return validity;
    validity.m_dateTo = CAiracCalendar::ExpiryDate(cycle);
    validity.m_nDaysLeft = int(today.daysTo(validity.m_dateTo));
    // Pending is tested first, since a cycle still ahead has many days left and would pass as
    // valid. Cycle 2612 runs from 26 Nov to 24 Dec 2026: 16 Dec leaves 8 days and is valid, 17 Dec
    // leaves 7 and is expiring, 24 Dec leaves 0 and is expired.
    if (today < validity.m_dateFrom)
        validity.m_eState = ValidityPending;
    else if (validity.m_nDaysLeft <= 0)
        validity.m_eState = ValidityExpired;
    else if (validity.m_nDaysLeft <= st_nExpiringDays)
        validity.m_eState = ValidityExpiring;
    else
        validity.m_eState = ValidityValid;
    return validity;
}

QString CCycleValidity::Text() const
{
    switch (m_eState) {
    case ValidityNone:
        break;
    case ValidityPending:
        return KvAtom::translate("valid from %1").arg(DateText(m_dateFrom));
    case ValidityValid:
        return KvAtom::translate("valid until %1").arg(DateText(m_dateTo));
    case ValidityExpiring:
        if (m_nDaysLeft == 1)
            return KvAtom::translate("expires in 1 day");
        return KvAtom::translate("expires in %1 days").arg(m_nDaysLeft);
    case ValidityExpired:
        return KvAtom::translate("expired on %1").arg(DateText(m_dateTo));
    }
    return QString();
}

QString CCycleValidity::ToolTip() const
{
    if (m_eState == ValidityNone)
        return QString();
    return KvAtom::translate("AIRAC %1: %2 to %3").arg(m_strCycle, DateText(m_dateFrom), DateText(m_dateTo));
}

QString CCycleValidity::EffectText() const
{
    switch (m_eState) {
    case ValidityPending:
        return KvAtom::translate("effective %1").arg(DateText(m_dateFrom));
    case ValidityValid:
    case ValidityExpiring:
        return KvAtom::translate("in force since %1").arg(DateText(m_dateFrom));
    case ValidityNone:
    case ValidityExpired:
        break;
    }
    // An expired cycle gets its "expired on" text from here, and ValidityNone an empty one.
    return Text();
}

QString CCycleValidity::StateWord() const
{
    switch (m_eState) {
    case ValidityNone:
        break;
    case ValidityPending:
        return QStringLiteral("pending");
    case ValidityValid:
        return QStringLiteral("valid");
    case ValidityExpiring:
        return QStringLiteral("expiring");
    case ValidityExpired:
        return QStringLiteral("expired");
    }
    return QString();
}

QString CCycleValidity::DateText(const QDate& date)
{
    // The format is the catalogue's ("dd.MM.yyyy" in German); the C locale keeps the English month
    // abbreviations whatever the system's locale is.
    return QLocale::c().toString(date, KvAtom::translate("d MMM yyyy"));
}

QString CCycleValidity::InForceText(const QDate& today)
{
    const QString current = CAiracCalendar::CycleOn(today);
    const QString next = CAiracCalendar::NextCycle(current);
    // A current cycle without a next one also gives an empty text.
    if (current.isEmpty() || next.isEmpty())
        return QString();
    const CCycleValidity inForce = Of(current, today);
    // This cycle's end is the next one's first day, so m_dateTo serves as both dates.
    return KvAtom::translate("AIRAC cycle in force: %1 (%2 to %3)")
               .arg(current, DateText(inForce.m_dateFrom), DateText(inForce.m_dateTo)) +
           "   |   " + KvAtom::translate("next cycle: %1 from %2").arg(next, DateText(inForce.m_dateTo));
}
