#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "model/ETVLProductInstallState.h"

class CProduct;

// Products that take the same data set and resolve to the same install folders. Its members are
// selected together and share their install state while a run works on them. Does not own them.
class CInstallGroup : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CInstallGroup)

public:
    // An empty group without data set.
    explicit CInstallGroup(QObject* parent = nullptr);

    // True when the product takes the group's data set and resolves to exactly the group's install
    // folders (same count, each non-empty and equal at its position).
    bool FindInstAndDataset(const CProduct* product) const;
    // Appends the product; the first member gives the group its data set and install folders. From
    // then on the member's tick moves the group while the member's m_pInstallGroup names this group.
    void AddProduct(CProduct* product);
    // Passes the source's update selection on to every member that differs from it.
    void SetUpdate(CProduct* source);
    // Sets the install state of every member, in member order.
    void SetInstallState(ETVLProductInstallState eState);
    // Marks every member but the one just handled as handled (skipped for the rest of the run, InstallOk).
    void SetResetOrUpdateTrue(CProduct* product);
    // The members' names in member order.
    QStringList GetProdNames() const;

    // The hash key of a data set and its install folders, equal exactly when both are equal; a null
    // string when a folder is empty or has blanks at an end, since no product can match such a group.
    static QString KeyOf(const QString& dataset, const QStringList& folders);
    // The key a product looks its group up by (its trimmed resolved install folders).
    static QString ProductKey(const CProduct* product);
    // The key of this group; null when no further product can join it.
    QString GroupKey() const;

    QList<CProduct*> m_Products;
    QString m_strDataset;
    QStringList m_InstallFolders;

private slots:
    // A member's tick changed: passed on when the member (still) belongs to this group.
    void MemberUpdateSlot(CProduct* member);

private:
    bool m_bSpreading = false;
};
