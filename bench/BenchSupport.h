#pragma once

// What the benchmark programs share: the resident-size probe and the result line of the download
// cases, the median of timed rounds, the temporary program folder, the plain reader pass that the
// file-reading cases are measured against, and the pieces of the catalogues and properties files they
// generate.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "core/Application.h"

namespace bench {

// A "Vm...:" value of /proc/self/status in KiB; -1 when it cannot be read.
inline long StatusKiB(const char* key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Lets the kernel start the peak resident size afresh at the current size (Linux 4.0 and later).
inline bool ResetPeakRss()
{
    QFile clearRefs("/proc/self/clear_refs");
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The resident size of this process before a measured run and its peak during the run.
struct RssProbe
{
    // Reads the size now and starts the peak afresh from it.
    RssProbe() : nIdleKiB(StatusKiB("VmRSS:")), bPeakReset(ResetPeakRss()) {}
    // Reads the peak since the probe was made; call it as soon as the run has ended.
    void Stop() { nPeakKiB = StatusKiB("VmHWM:"); }

    long nIdleKiB;
    bool bPeakReset;
    long nPeakKiB = -1;
};

// The line the download cases of bench/run.sh read from standard error:
//   bytes=<n> ms=<wall time> idle_rss_kib=<before> peak_rss_kib=<peak> peak_reset=<0 or 1>
inline void PrintDownloadResult(long long bytes, long long ms, const RssProbe& rss)
{
    fprintf(stderr, "bytes=%lld ms=%lld idle_rss_kib=%ld peak_rss_kib=%ld peak_reset=%d\n", bytes, ms,
            rss.nIdleKiB, rss.nPeakKiB, rss.bPeakReset ? 1 : 0);
}

// Points the program at the folder `argument` (made absolute), as if it ran from there.
inline void UseProgramFolder(const char* argument)
{
    Application::st_strAppPath = QDir(QString::fromLocal8Bit(argument)).absolutePath();
}

// Renders on Qt's offscreen platform unless the caller named one.
inline void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Points the program at the folder "program" inside `dir`; false (after a line on standard error)
// when there is no temporary folder.
inline bool UseTemporaryProgramFolder(const QTemporaryDir& dir)
{
    if (!dir.isValid()) {
        fprintf(stderr, "no temporary folder: %s\n", qPrintable(dir.errorString()));
        return false;
    }
    Application::st_strAppPath = dir.path() + "/program";
    return true;
}

// The baseline of the file-reading cases: reading the XML file at `path` with one token pass, nothing
// kept. The number of elements, or -1 when it cannot be read.
inline qint64 PlainReaderPass(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    QXmlStreamReader reader(&file);
    qint64 elements = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    return reader.hasError() ? -1 : elements;
}

// The middle value of `values` (the upper one of the two middles for an even count); 0 for none.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Writes `bytes` to `path`, making its folders; false when that fails.
inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The App section with both automatic update checks off, so that a start stays off the network.
inline void WriteQuietApp(QXmlStreamWriter& xml)
{
    xml.writeStartElement("App");
    xml.writeTextElement("DSAutoUpdate", "0");
    xml.writeTextElement("TrevolanAutoUpdate", "0");
    xml.writeEndElement();
}

// The name of data set `index`: `prefix` and two digits ("DS_07").
inline QString DatasetName(const QString& prefix, int index)
{
    return prefix + QStringLiteral("%1").arg(index, 2, 10, QChar('0'));
}

// Starts a generated catalogue: the document, its "data" element, the quiet App section, the
// `categories` and `datasets` data sets named by DatasetName(`prefix`, ...). The caller writes the
// products and ends "data" and the document.
inline void BeginCatalogue(QXmlStreamWriter& xml, std::initializer_list<const char*> categories,
                           const QString& prefix, int datasets)
{
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("data");
    WriteQuietApp(xml);
    xml.writeStartElement("categories");
    for (const char* name : categories)
        xml.writeTextElement("name", name);
    xml.writeEndElement();
    xml.writeStartElement("datasets");
    for (int d = 0; d < datasets; ++d)
        xml.writeTextElement("name", DatasetName(prefix, d));
    xml.writeEndElement();
}

} // namespace bench
