/*
 * Binds products that share a data set and resolved install folders, and carries a change of one
 * member to the others. The first product added fixes the group's identity, against which
 * FindInstAndDataset and the key from KeyOf test further products. A tick travels from the
 * product's SetUpdate by signal to MemberUpdateSlot, and from there to the SetUpdate of the other
 * members.
 */
#include "model/CInstallGroup.h"

#include "model/CProduct.h"

CInstallGroup::CInstallGroup(QObject* parent) : QObject(parent) {}

bool CInstallGroup::FindInstAndDataset(const CProduct* product) const
{
    if (product->m_strDataset != m_strDataset || product->m_InstallPaths.size() != m_InstallFolders.size())
        return false;
    // With no install folders on either side the loop does not run, and the data set alone
    // decides.
    for (int i = 0; i < m_InstallFolders.size(); ++i) {
        const QString folder = product->m_InstallPaths.at(i).m_strRealPath.trimmed();
        if (folder.isEmpty() || folder != m_InstallFolders.at(i))
            return false;
    }
    return true;
}

void CInstallGroup::AddProduct(CProduct* product)
{
    if (m_strDataset.isEmpty())
        m_strDataset = product->m_strDataset;
    if (m_InstallFolders.isEmpty()) {
        for (const CInstallPath& entry : product->m_InstallPaths)
            m_InstallFolders << entry.m_strRealPath;
    }
    m_Products.append(product);
    // Adding a product again keeps a single connection, so one tick reaches the slot once.
    connect(product, &CProduct::SignalUpdateToGroup, this, &CInstallGroup::MemberUpdateSlot,
            Qt::UniqueConnection);
}

void CInstallGroup::MemberUpdateSlot(CProduct* member)
{
    // The connection does not end when a product is unlinked or moves to another group, so its
    // pointer decides whether the tick still counts here.
    if (member->m_pInstallGroup == this)
        SetUpdate(member);
}

void CInstallGroup::SetUpdate(CProduct* source)
{
    // Each member's SetUpdate calls back here; the guard keeps the spreading one flat pass.
    if (m_bSpreading)
        return;
    m_bSpreading = true;
    const bool bUpdate = source->m_bUpdate;
    for (CProduct* member : qAsConst(m_Products)) {
        if (member != source && member->m_bUpdate != bUpdate)
            member->SetUpdate(bUpdate);
    }
    m_bSpreading = false;
}

void CInstallGroup::SetInstallState(ETVLProductInstallState eState)
{
    for (CProduct* member : qAsConst(m_Products))
        member->SetInstallState(eState);
}

void CInstallGroup::SetResetOrUpdateTrue(CProduct* product)
{
    for (CProduct* member : qAsConst(m_Products)) {
        if (member == product)
            continue;
        // Set before the state, so a slot called directly by the state signal already sees the
        // flag.
        member->m_bResetOrUpdate = true;
        member->SetInstallState(ProdStateInstallOk);
    }
}

QStringList CInstallGroup::GetProdNames() const
{
    QStringList names;
    for (const CProduct* member : m_Products)
        names << member->m_strName;
    return names;
}

QString CInstallGroup::KeyOf(const QString& dataset, const QStringList& folders)
{
    // Every part is prefixed with its length, so no two different lists give the same key.
    QString key = QString::number(dataset.size()) + QLatin1Char(':') + dataset;
    // Data set "nav" with the folder "/a/b" gives "3:nav|4:/a/b"; without folders the key is just
    // "3:nav", which is not null.
    for (const QString& folder : folders) {
        if (folder.isEmpty() || folder != folder.trimmed())
            return QString();
        key += QLatin1Char('|') + QString::number(folder.size()) + QLatin1Char(':') + folder;
    }
    return key;
}

QString CInstallGroup::ProductKey(const CProduct* product)
{
    QStringList folders;
    // An unresolved target contributes an empty folder, which makes the whole key null.
    for (const CInstallPath& entry : product->m_InstallPaths)
        folders << entry.m_strRealPath.trimmed();
    return KeyOf(product->m_strDataset, folders);
}

QString CInstallGroup::GroupKey() const
{
    return KeyOf(m_strDataset, m_InstallFolders);
}
