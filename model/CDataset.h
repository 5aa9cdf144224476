#pragma once

#include <QString>

// One data set name of the catalogue; a product's m_strDataset refers to it.
class CDataset
{
public:
    explicit CDataset(const QString& name);

    QString m_strName;
};
