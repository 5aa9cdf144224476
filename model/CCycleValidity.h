#pragma once

#include <QDate>
#include <QString>

// Whether the navigation data of one cycle is current on a given day, with the texts that say so
// (translated; dates as "24 Dec 2026" in English and "24.12.2026" in German).
class CCycleValidity
{
public:
    enum EState
    {
        // The cycle names no cycle ("unknown", nothing installed): there is nothing to tell.
        ValidityNone,
        // Its effective date lies ahead.
        ValidityPending,
        // In force, with more than st_nExpiringDays days left.
        ValidityValid,
        // In force, st_nExpiringDays days or fewer left.
        ValidityExpiring,
        // The next cycle is in force.
        ValidityExpired,
    };

    // The validity of `cycle` on `today`.
    static CCycleValidity Of(const QString& cycle, const QDate& today);

    // "valid until 24 Dec 2026", "expires in 3 days", "expired on 24 Dec 2026", "valid from 24 Dec
    // 2026" (pending); empty for ValidityNone.
    QString Text() const;
    // "AIRAC 2612: 26 Nov 2026 to 24 Dec 2026"; empty for ValidityNone.
    QString ToolTip() const;
    // When the cycle takes effect, as an offered version is described: "effective 24 Dec 2026" ahead
    // of that day, "in force since 26 Nov 2026" while in force, else Text().
    QString EffectText() const;
    // The state as one word that stays the same in every language: valid, expiring, expired, pending;
    // empty for ValidityNone.
    QString StateWord() const;

    // A date as this program shows it in the current language, independent of the system's locale.
    static QString DateText(const QDate& date);
    // The status line: the cycle in force on `today` with its dates and the next cycle with its
    // effective date; empty when `today` lies outside the calendar.
    static QString InForceText(const QDate& today);

    // The days left at which data counts as expiring.
    static const int st_nExpiringDays = 7;

    QString m_strCycle;
    EState m_eState = ValidityNone;
    // The cycle's first day and the first day of the next one; null for ValidityNone.
    QDate m_dateFrom;
    QDate m_dateTo;
    // Days from today to m_dateTo (0 or less once expired).
    int m_nDaysLeft = 0;
};
