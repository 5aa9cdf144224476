#pragma once

#include <QString>
#include <QStringList>

#include "model/CCycleValidity.h"
#include "model/ETVLProductInstallState.h"

class CProduct;

// What a product is and holds, read fresh from its files, as the command line lists it and the
// diagnostics report tells it: its folders resolved, the installed and backed-up cycle, its state as
// a stable word, whether its data is current today and its tick.
class CProductFacts
{
public:
    // Resolves the product's install folders, reads its cycle files and takes the rest as it is.
    static CProductFacts Read(CProduct& product);

    // The word for an install state, the same in every language: none, installing, resetting,
    // removing-backup, not-checked, ok, error, warning, update.
    static QString StateWord(ETVLProductInstallState eState);
    // "1801 R. 1" for a cycle and its revision; empty without a cycle.
    static QString CycleText(const QString& cycle, const QString& revision);

    QString m_strName;
    QString m_strCategory;
    QString m_strDataset;
    bool m_bTicked = false;
    // The resolved folders; empty where a folder did not resolve.
    QString m_strProductFolder;
    QStringList m_InstallFolders;
    QString m_strCycleInfoFolder;
    // The installed cycle and revision, and those of the backup; empty when there is no such file.
    QString m_strCycle;
    QString m_strRevision;
    QString m_strBackCycle;
    QString m_strBackRevision;
    // Whether the installed cycle is current today.
    CCycleValidity m_Validity;
    ETVLProductInstallState m_eState = ProdStateNotInstalled;
};
