#pragma once

#include <QLabel>

// The program version beside the title: white, italic, inherited size, set off so that it sits on
// the title's base line.
class KvAppVersionLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvAppVersionLabel)

public:
    explicit KvAppVersionLabel(QWidget* parent = nullptr);
};
