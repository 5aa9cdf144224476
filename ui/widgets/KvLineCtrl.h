#pragma once

#include <QLabel>

// A one-pixel horizontal rule, at least as wide as its parent was when the rule was made.
class KvLineCtrl : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvLineCtrl)

public:
    explicit KvLineCtrl(QWidget* parent = nullptr);
};
