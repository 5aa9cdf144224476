#pragma once

#include <QLabel>

class CMyLog;

// A status message: blue, or red while it reports an error. With a log set, every new text it shows
// is written there too, so that the log tells what the user saw.
class KvMessageLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvMessageLabel)

public:
    explicit KvMessageLabel(QWidget* parent = nullptr);

    // true shows the text in red, false back in blue.
    void SetError(bool bError);
    // The log that receives every new text (none: nothing is written).
    void SetLog(CMyLog* pLog);
    // Shows `text`; a text other than the one shown goes to the log, marked as an error while the
    // label shows errors. Hides QLabel::setText for callers that hold a KvMessageLabel.
    void setText(const QString& text);

private:
    CMyLog* m_pLog = nullptr;
    bool m_bError = false;
};
