/*
 * Joins up to three parts into one line: the amount, the speed and the time left. Format leaves
 * out a part whose numbers are unknown, while Size and Duration choose the units.
 */
#include "ui/CTransferText.h"

#include <QLocale>

#include "core/Application.h"
#include "core/KvAtom.h"

namespace {
const char* const kOf = "%1 of %2";
const char* const kLeft = "%1 left";
const QString kSeparator = QStringLiteral(" \u00b7 ");
const qint64 kKiB = 1024;
const qint64 kMiB = kKiB * 1024;
const qint64 kGiB = kMiB * 1024;

// The decimal point of the language shown (8,4 MB in German).
QString Decimal(double value)
{
    const QString language = Application::GetTwoLetterLanguage();
    const QLocale locale = language.isEmpty() ? QLocale::c() : QLocale(language);
    return locale.toString(value, 'f', 1);
}
} // namespace

QString CTransferText::Format(qint64 done, qint64 total, qint64 bytesPerSecond)
{
    // A total of 0 counts as known and gives "0 B of 0 B" at the start.
    QString text = total >= 0 ? KvAtom::translate(kOf).arg(Size(done), Size(total)) : Size(done);
    if (bytesPerSecond <= 0)
        return text;
    text += kSeparator + Size(bytesPerSecond) + "/s";
    // This skips the time left for an unknown total and also when more bytes arrived than
    // announced.
    if (total >= done) {
        // Rounds up, so the rest never shows as 0 s too early: 1000 bytes at 300 per second give
        // 1299 / 300 = 4 s.
        const qint64 seconds = (total - done + bytesPerSecond - 1) / bytesPerSecond;
        text += kSeparator + KvAtom::translate(kLeft).arg(Duration(seconds));
    }
    return text;
}

QString CTransferText::Size(qint64 bytes)
{
    if (bytes < kKiB)
        return QString::number(bytes) + " B";
    if (bytes < kMiB)
        return QString::number(bytes / kKiB) + " kB";
    // One decimal is shown only below 10 MB; from there on whole megabytes, rounded down, are
    // enough.
    if (bytes < 10 * kMiB)
        return Decimal(double(bytes) / kMiB) + " MB";
    if (bytes < kGiB)
        return QString::number(bytes / kMiB) + " MB";
    return Decimal(double(bytes) / kGiB) + " GB";
}

QString CTransferText::Duration(qint64 seconds)
{
    if (seconds < 60)
        return QString::number(seconds) + " s";
    if (seconds < 3600) {
        const qint64 rest = seconds % 60;
        return QString::number(seconds / 60) + " min" +
               (rest ? " " + QString::number(rest) + " s" : QString());
    }
    // Seconds are dropped from an hour on: 7559 s gives 359 / 60 = 5, so "2 h 5 min".
    const qint64 minutes = (seconds % 3600) / 60;
    return QString::number(seconds / 3600) + " h" +
           (minutes ? " " + QString::number(minutes) + " min" : QString());
}
