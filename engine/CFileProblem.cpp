#include "engine/CFileProblem.h"

#include "core/KvAtom.h"

CFileProblem::CFileProblem(const QString& reason, const QString& path) : m_strReason(reason), m_strPath(path)
{
}

QString CFileProblem::Describe() const
{
    // A text of the system's own has no entry in the catalogue and stays as it is.
    const QByteArray reason = m_strReason.toUtf8();
    const QString text = KvAtom::translate(reason.constData());
    return m_strPath.isEmpty() ? text : text + " (" + m_strPath + ")";
}

QString CFileProblem::Summary(const QVector<CFileProblem>& problems)
{
    if (problems.isEmpty())
        return QString();
    QString summary = problems.first().Describe();
    if (problems.size() > 1)
        summary += " " + KvAtom::translate("and %1 more").arg(problems.size() - 1);
    return summary;
}
