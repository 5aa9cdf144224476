#pragma once

#include <QLabel>

// The name of a category button: white; larger while its button is selected.
class KvCategoryTitleLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvCategoryTitleLabel)

public:
    explicit KvCategoryTitleLabel(QWidget* parent = nullptr);

    // Sets the point size for the button's state: 3 points above inherited, 5 while selected.
    void UpdateSelect(bool bSelect);

private:
    int m_nPointSize;
};
