#pragma once

#include <QLineEdit>
#include <QRect>
#include <QString>

// A line edit that shows a folder. While it is not being edited, a path too long for its width shows
// its beginning and its end with an ellipsis in the middle, so that the folder's own name stays in
// sight; text() always holds the whole path, and so does the tool tip.
class KvPathEdit : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(KvPathEdit)

public:
    explicit KvPathEdit(QWidget* parent = nullptr);

    // The text as the edit paints it at its present width: the whole path when it fits, otherwise the
    // path shortened in the middle.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The rectangle the line edit draws its text in.
    QRect TextArea() const;
    // Typing needs the real text with its cursor: an edit with the focus that accepts input.
    bool IsBeingEdited() const;
};
