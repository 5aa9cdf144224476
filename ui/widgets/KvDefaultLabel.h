#pragma once

#include <QLabel>

// Body text of the dialogs: two points larger than inherited, at least one and a half lines high.
class KvDefaultLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvDefaultLabel)

public:
    explicit KvDefaultLabel(QWidget* parent = nullptr);

    // At least one and a half lines of its font's point size high, and never lower than its text
    // (with its margins) needs.
    QSize minimumSizeHint() const override;

private:
    int m_nLeastHeight;
};
