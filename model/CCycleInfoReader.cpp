/*
 * Finds out which AIRAC cycle navigation data belongs to and checks the validity dates it states
 * against the calendar. Both readers take a bounded head of the file from ReadHead, which also
 * sets bFound, and turn it into a CCycleInfo of plain texts. ValidMismatch takes such a result,
 * has ParseValidRange turn its date text into dates and compares them with CAiracCalendar.
 * Unusable input ends in empty fields or a false result.
 */
#include "model/CCycleInfoReader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

#include "model/CAiracCalendar.h"

namespace {
const QString kCycleKey = QStringLiteral("AIRAC cycle");
const QString kRevisionKey = QStringLiteral("Revision");
const QString kVersionKey = QStringLiteral("Version");
const QString kValidKey = QStringLiteral("Valid (from/to)");

// Month abbreviations as providers write them, whatever the system's language.
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The index in kMonths plus one is the month: "27", "FEB", "2020" matches at index 1 and gives 27
// February 2020. An unknown month gives a null date, 30 FEB an invalid one.
QDate parseProviderDate(const QString& day, const QString& month, const QString& year)
{
    const QString upper = month.toUpper();
    for (int i = 0; i < 12; ++i) {
        if (upper == QLatin1String(kMonths[i]))
            return QDate(year.toInt(), i + 1, day.toInt());
    }
    return QDate();
}

// A JSON text, or a whole number written as one; anything else is empty.
QString jsonText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().simplified();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The range is tested before the cast, which is undefined for doubles beyond qint64. The
        // last test drops fractions: 2003 becomes "2003", 2003.5 stays empty.
        if (number >= 0 && number < 1e9 && number == qint64(number))
            return QString::number(qint64(number));
    }
    return QString();
}
} // namespace

QByteArray CCycleInfoReader::ReadHead(const QString& path, bool* cutShort, bool* found)
{
    *cutShort = false;
    *found = false;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray data = file.read(st_nReadLimit);
    *cutShort = !file.atEnd();
    *found = true;
    return data;
}

CCycleInfo CCycleInfoReader::ReadTextFile(const QString& path)
{
    CCycleInfo info;
    bool cutShort = false;
    QByteArray data = ReadHead(path, &cutShort, &info.bFound);
    // A NUL ends the text, so the line before it counts as complete. Without one, a head cut short
    // loses its unfinished last line; if it has no line break at all, lastIndexOf gives -1 and
    // nothing is left.
    const int nul = data.indexOf('\0');
    if (nul >= 0)
        data.truncate(nul);
    else if (cutShort)
        data.truncate(data.lastIndexOf('\n') + 1); // never read half a line as a value

    bool hasRevision = false;
    QString version;
    const QStringList lines = QString::fromLatin1(data).split('\n');
    for (const QString& line : lines) {
        const QStringList parts = line.split(':', Qt::KeepEmptyParts);
        if (parts.size() < 2)
            continue;
        const QString key = parts.at(0).trimmed();
        const QString value = parts.at(1).trimmed();
        if (key == kCycleKey) {
            info.strCycle = value;
        } else if (key == kRevisionKey) {
            info.strRevision = value;
            hasRevision = true;
        } else if (key == kVersionKey) {
            version = value;
        } else if (key == kValidKey) {
            info.strValid = value;
        }
    }
    // The flag decides, not an empty text: a Revision line without a value still keeps the Version
    // line out.
    if (!hasRevision)
        info.strRevision = version;
    return info;
}

CCycleInfo CCycleInfoReader::ReadJsonFile(const QString& path)
{
    CCycleInfo info;
    bool cutShort = false;
    const QByteArray data = ReadHead(path, &cutShort, &info.bFound);
    if (cutShort)
        return info;
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return info;
    const QJsonObject object = document.object();
    info.strCycle = jsonText(object.value(QStringLiteral("cycle")));
    if (!info.strCycle.isEmpty())
        info.strRevision = jsonText(object.value(QStringLiteral("revision")));
    return info;
}

// Text of another form leaves both dates untouched, but a matching text writes them even when one
// is invalid, so look at the result first.
bool CCycleInfoReader::ParseValidRange(const QString& text, QDate* from, QDate* to)
{
    static const QRegularExpression range(QStringLiteral(
        "^\\s*(\\d{1,2})/([A-Za-z]{3})/(\\d{4})\\s*-\\s*(\\d{1,2})/([A-Za-z]{3})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = range.match(text);
    if (!match.hasMatch())
        return false;
    *from = parseProviderDate(match.captured(1), match.captured(2), match.captured(3));
    *to = parseProviderDate(match.captured(4), match.captured(5), match.captured(6));
    return from->isValid() && to->isValid();
}

QString CCycleInfoReader::ValidMismatch(const CCycleInfo& info)
{
    const QDate effective = CAiracCalendar::EffectiveDate(info.strCycle);
    if (info.strValid.isEmpty() || !effective.isValid())
        return QString();
    const QDate expiry = CAiracCalendar::ExpiryDate(info.strCycle);
    QDate from, to;
    // Cycle 2003 starts on 27 February 2020 and the next one on 26 March, so an end of 26/MAR/2020
    // or 25/MAR/2020 agrees. Text that cannot be parsed counts as a mismatch.
    if (ParseValidRange(info.strValid, &from, &to) && from == effective &&
        (to == expiry || to == expiry.addDays(-1)))
        return QString();
    return "\"" + kValidKey + ": " + info.strValid + "\" does not match AIRAC cycle " + info.strCycle + " (" +
           effective.toString(Qt::ISODate) + " to " + expiry.toString(Qt::ISODate) +
           "); the calendar's dates are used";
}
