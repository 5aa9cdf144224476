#pragma once

#include <QLabel>

// A data set caption: italic, two points larger than inherited.
class KvDatasetTitleLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvDatasetTitleLabel)

public:
    explicit KvDatasetTitleLabel(QWidget* parent = nullptr);
};
