#pragma once

#include <QLabel>

// An underlined blue text that looks like a link; a clickable one announces presses.
class KvLinkLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvLinkLabel)

public:
    explicit KvLinkLabel(QWidget* parent = nullptr, bool bClickable = true);

    // As KvDefaultLabel: at least one and a half lines high, never lower than its text needs.
    QSize minimumSizeHint() const override;

signals:
    // Emitted on every mouse press while the label is clickable.
    void SignalClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_bClickable;
    int m_nLeastHeight = 0;
};
