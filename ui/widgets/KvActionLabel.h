#pragma once

#include <QLabel>

// White text on the main window's dark header (tool button captions, the filter caption).
class KvActionLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvActionLabel)

public:
    explicit KvActionLabel(QWidget* parent = nullptr);
};
