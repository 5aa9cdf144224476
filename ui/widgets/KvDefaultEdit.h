#pragma once

#include <QLineEdit>

// A line edit in the application font two points larger than inherited, at least one and a half
// lines of that font high.
class KvDefaultEdit : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(KvDefaultEdit)

public:
    explicit KvDefaultEdit(QWidget* parent = nullptr);

    // Gives `edit` this look: the font two points larger than inherited, one and a half lines high.
    static void ApplyLook(QLineEdit* edit);
};
