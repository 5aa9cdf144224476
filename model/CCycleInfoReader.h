#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// What a cycle file names; every field empty when it names nothing.
struct CCycleInfo
{
    QString strCycle;
    QString strRevision;
    // The "Valid (from/to)" text as the file writes it ("27/FEB/2020 - 26/MAR/2020").
    QString strValid;
    // The file was there and could be read (it may still name nothing).
    bool bFound = false;
};

// Reads the files in which navigation data names its cycle, as data providers write them: the
// `cycle_info.txt` text file and the `cycle.json` some add-on data packages carry. Only a bounded
// head of each file is read; nothing here writes or logs.
class CCycleInfoReader
{
public:
    // cycle_info.txt: Latin-1, cut at the first NUL; "key : value" lines with the keys "AIRAC cycle",
    // "Revision" (a file without a Revision line takes its "Version" line) and "Valid (from/to)",
    // compared exactly; the later of two lines wins. A missing or unreadable file names nothing.
    static CCycleInfo ReadTextFile(const QString& path);
    // cycle.json: an object whose "cycle" and "revision" are texts or whole numbers. Anything else
    // names nothing.
    static CCycleInfo ReadJsonFile(const QString& path);

    // Reads a Valid text "dd/MMM/yyyy - dd/MMM/yyyy" (English month abbreviations in any case).
    static bool ParseValidRange(const QString& text, QDate* from, QDate* to);
    // Empty when the file's Valid text agrees with the calendar's dates for its cycle (the "to" date
    // being the next cycle's first day, or the day before as some providers write it), or when there
    // is nothing to compare; otherwise a sentence for the log that says the calendar's dates hold.
    static QString ValidMismatch(const CCycleInfo& info);

    // The most bytes read from a cycle file; its keys are at the top.
    static const qint64 st_nReadLimit = 64 * 1024;

private:
    // The file's head, never more than st_nReadLimit bytes; `cutShort` tells that more followed,
    // `found` that the file could be read.
    static QByteArray ReadHead(const QString& path, bool* cutShort, bool* found);
};
