/*
 * Colours a status text and copies it to an optional log. SetError() comes before setText(),
 * because the log mark is taken from the flag at that moment.
 */
#include "ui/widgets/KvMessageLabel.h"

#include "core/CMyLog.h"
#include "ui/widgets/KvStyle.h"

namespace {
const QColor kNormalColor(0, 60, 255);
const QColor kErrorColor(255, 10, 10);
} // namespace

KvMessageLabel::KvMessageLabel(QWidget* parent) : QLabel(parent)
{
    KvStyle::SetWindowTextColor(this, kNormalColor);
    setFont(KvStyle::AppFont(this, 2));
}

void KvMessageLabel::SetError(bool bError)
{
    m_bError = bError;
    KvStyle::SetWindowTextColor(this, bError ? kErrorColor : kNormalColor);
}

void KvMessageLabel::SetLog(CMyLog* pLog)
{
    m_pLog = pLog;
}

void KvMessageLabel::setText(const QString& text)
{
    // Compared before the base class takes the new text, so showing the same message twice logs it
    // once.
    if (m_pLog && !text.isEmpty() && text != QLabel::text())
        m_pLog->WriteString((m_bError ? "!!SHOWN " : "#SHOWN ") + text);
    QLabel::setText(text);
}
