#pragma once

#include <QLabel>

// A product or dialog title: dark blue, three points larger than inherited.
class KvProductTitleLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvProductTitleLabel)

public:
    explicit KvProductTitleLabel(QWidget* parent = nullptr);
};
