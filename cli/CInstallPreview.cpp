#include "cli/CInstallPreview.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "model/CInstallPath.h"
#include "model/CProduct.h"

namespace {
const QString kUnzipProgram = QStringLiteral("unzip");
const int kListingTimeoutMs = 120000;

// A name the worker leaves out: hidden, or climbing out of the folder (".." starts with "." too).
bool IsLeftOut(const QStringList& segments)
{
    for (const QString& segment : segments) {
        if (segment.startsWith('.'))
            return true;
    }
    return false;
}

// The part of the data set an install target takes, as a path prefix ("" for all of it).
QString SubPathPrefix(const QString& subPath)
{
    QString prefix = subPath;
    while (prefix.startsWith('/'))
        prefix.remove(0, 1);
    while (prefix.endsWith('/'))
        prefix.chop(1);
    return prefix.isEmpty() ? prefix : prefix + "/";
}
} // namespace

bool CInstallPreview::ParseListingLine(const QString& line, Entry* pEntry)
{
    static const QRegularExpression kLine(QStringLiteral(
        "^(\\S)\\S*\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+\\S+\\s+\\d+\\s+\\S+\\s+\\d{8}\\.\\d{6} (.+)$"));
    const QRegularExpressionMatch match = kLine.match(line);
    if (!match.hasMatch())
        return false;
    const QChar kind = match.captured(1).at(0);
    QString path = match.captured(3);
    const bool bFolder = kind == 'd' || path.endsWith('/');
    while (path.startsWith('/'))
        path.remove(0, 1);
    const QStringList segments = path.split('/', Qt::SkipEmptyParts);
    pEntry->strPath = segments.join('/');
    pEntry->nSize = match.captured(2).toLongLong();
    pEntry->bInstalled = !bFolder && kind != 'l' && !segments.isEmpty() && !IsLeftOut(segments);
    return true;
}

bool CInstallPreview::ReadEntries(const QString& archive, QList<Entry>* pEntries, QString* pError)
{
    pEntries->clear();
    QProcess unzip;
    unzip.setStandardInputFile(QProcess::nullDevice());
    // Long listing with sortable times, so that every line has the same columns.
    unzip.start(kUnzipProgram, {"-Z", "-l", "-T", archive});
    if (!unzip.waitForFinished(kListingTimeoutMs) || unzip.exitStatus() != QProcess::NormalExit ||
        unzip.exitCode() != 0) {
        *pError = unzip.error() == QProcess::FailedToStart
                      ? unzip.errorString()
                      : QString::fromLocal8Bit(unzip.readAllStandardOutput() + unzip.readAllStandardError())
                            .simplified();
        return false;
    }
    const QStringList lines = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        Entry entry;
        if (ParseListingLine(line, &entry))
            pEntries->append(entry);
    }
    return true;
}

QList<CInstallPreview::Target> CInstallPreview::Targets(const CProduct& product, const QList<Entry>& entries,
                                                        bool bBackup)
{
    QList<Target> targets;
    for (const CInstallPath& installPath : product.m_InstallPaths) {
        Target target;
        target.strFolder = installPath.m_strRealPath;
        if (!target.strFolder.isEmpty()) {
            const QString prefix = SubPathPrefix(installPath.m_strSubPath);
            for (const Entry& entry : entries) {
                if (!entry.bInstalled || !entry.strPath.startsWith(prefix))
                    continue;
                const QFileInfo destination(target.strFolder + "/" + entry.strPath.mid(prefix.size()));
                ++target.nFiles;
                target.nBytes += entry.nSize;
                if ((destination.exists() || destination.isSymLink()) && !destination.isDir())
                    ++target.nReplaced;
            }
            target.nBackedUp = bBackup ? target.nReplaced : 0;
        }
        targets.append(target);
    }
    return targets;
}
