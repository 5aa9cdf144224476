/*
 * Sorts products into install groups and owns those groups. Rebuild unlinks the products, drops
 * the old groups, then resolves and assigns each product in list order. AssignProduct finds a
 * candidate by hash key and confirms it with the group's own test. The hash stores positions in
 * m_Groups, so both containers have to be emptied together and a group must keep its position.
 */
#include "model/CInstallGroupList.h"

#include "model/CInstallGroup.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

CInstallGroupList::CInstallGroupList(QObject* parent) : QObject(parent) {}

CInstallGroupList::~CInstallGroupList()
{
    Clear();
}

int CInstallGroupList::AssignProduct(CProduct* product)
{
    // The first group that accepts the product is the first one registered under its key.
    const QString key = CInstallGroup::ProductKey(product);
    // Here -1 means no candidate: the key is null, as for a product with an unresolved folder, or
    // not registered yet.
    int index = key.isNull() ? -1 : m_GroupByKey.value(key, -1);
    if (index < 0 || !m_Groups.at(index)->FindInstAndDataset(product)) {
        index = m_Groups.size();
        m_Groups.append(new CInstallGroup());
    }
    CInstallGroup* group = m_Groups.at(index);
    group->AddProduct(product);
    product->m_pInstallGroup = group;

    // Taken after AddProduct, because a new group has neither data set nor folders before its
    // first member. A key that is already registered keeps its earlier group.
    const QString groupKey = group->GroupKey();
    if (!groupKey.isNull() && !m_GroupByKey.contains(groupKey))
        m_GroupByKey.insert(groupKey, index);
    return index;
}

void CInstallGroupList::Rebuild(CProductList& products, bool bLog)
{
    const int count = products.GetSize();
    // Unlinked before Clear deletes the groups, so no product is left with a dangling pointer.
    for (int i = 0; i < count; ++i)
        products.GetByIndex(i)->m_pInstallGroup = nullptr;
    Clear();
    for (int i = 0; i < count; ++i) {
        CProduct* product = products.GetByIndex(i);
        // Has to come before AssignProduct, which compares the resolved folders.
        product->InitNewInstallPaths(bLog);
        AssignProduct(product);
    }
}

QStringList CInstallGroupList::GroupReport() const
{
    QStringList lines;
    for (int i = 0; i < m_Groups.size(); ++i) {
        const CInstallGroup* group = m_Groups.at(i);
        lines << QString("\n#### Group %1: ").arg(i) + group->m_strDataset;
        lines << group->m_InstallFolders;
        for (const CProduct* member : group->m_Products) {
            lines << member->m_strName;
            for (const CInstallPath& entry : member->m_InstallPaths)
                lines << entry.m_strRealPath;
        }
    }
    return lines;
}

void CInstallGroupList::SpreadSelection()
{
    for (CInstallGroup* group : qAsConst(m_Groups)) {
        const QList<CProduct*> members = group->m_Products;
        for (CProduct* member : members) {
            if (member->m_bUpdate) {
                // One selected member is enough, since SetUpdate carries its state to the whole
                // group. Groups without a selected member stay as they are.
                group->SetUpdate(member);
                break;
            }
        }
    }
}

void CInstallGroupList::Clear()
{
    qDeleteAll(m_Groups);
    m_Groups.clear();
    m_GroupByKey.clear();
}

CInstallGroup* CInstallGroupList::GetByIndex(int index) const
{
    return (index >= 0 && index < m_Groups.size()) ? m_Groups.at(index) : nullptr;
}

int CInstallGroupList::GetSize() const
{
    return m_Groups.size();
}
