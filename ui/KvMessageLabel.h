#pragma once

#include <QLabel>

// A status message: blue, or red while it reports an error.
class KvMessageLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvMessageLabel)

public:
    explicit KvMessageLabel(QWidget* parent = nullptr);

    // true shows the text in red, false back in blue.
    void SetError(bool bError);
};
