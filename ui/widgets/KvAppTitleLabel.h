#pragma once

#include <QLabel>

// The program title in the main window's header: white, italic, 15 points larger than inherited.
class KvAppTitleLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvAppTitleLabel)

public:
    explicit KvAppTitleLabel(QWidget* parent = nullptr);
};
