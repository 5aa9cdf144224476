#pragma once

#include <QLabel>
#include <QString>

// A one-line label for a text that ends in a folder: a text too long for the label's width shows its
// beginning and its end with an ellipsis in the middle, so that the folder's own name stays in sight.
// text() keeps the whole text; the tool tip is the caller's to set.
class KvElidedLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvElidedLabel)

public:
    explicit KvElidedLabel(QWidget* parent = nullptr);

    // The text as the label paints it at its present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
