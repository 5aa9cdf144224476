#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class CInstallGroup;
class CProduct;
class CProductList;

// The install groups of the current update list, in the order of their first member. Owns them.
class CInstallGroupList : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CInstallGroupList)

public:
    // An empty list.
    explicit CInstallGroupList(QObject* parent = nullptr);
    ~CInstallGroupList() override;

    // Puts the product into the first group that accepts it, or a new group appended at the end; links
    // the product to it and returns the group's index.
    int AssignProduct(CProduct* product);
    // Rebuilds all groups from scratch: every product of the list, in list order, resolves its install
    // folders (logging the ones it cannot resolve when bLog) and is assigned to a group.
    void Rebuild(CProductList& products, bool bLog);
    // The group report of the model log, one entry per line: a "#### Group <i>: <data set>" line after an
    // empty line, the group's install folders, then each member's name and resolved install folders.
    QStringList GroupReport() const;
    // Every group with a selected member gets all its members selected.
    void SpreadSelection();
    // Destroys every group and empties the list. The products keep their pointers: whoever clears
    // while products live unlinks them first (the update-list rebuild does).
    void Clear();
    // The group at that position, or none outside the list.
    CInstallGroup* GetByIndex(int index) const;
    // The number of groups.
    int GetSize() const;

    QList<CInstallGroup*> m_Groups;

private:
    // Group index by data set and install folder key, so assigning stays linear in the product count.
    QHash<QString, int> m_GroupByKey;
};
