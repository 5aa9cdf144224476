#pragma once

#include <QLabel>
#include <QList>
#include <QString>

#include "core/KvAtom.h"

class CCategory;
class CDataModel;
class KvProdLabel;
class QGridLayout;
class QScrollArea;

// The scrollable list of product rows in the middle of the main window: one KvProdLabel per named
// product, in product-list order, built once. Rows are shown when they match both the category
// filter ("All", "Selected" for the update list, or a category name) and the data set filter ("All"
// or a data set name).
class KvProdListLabel : public QLabel, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(KvProdListLabel)

public:
    // Builds every row; both filters start at "All".
    KvProdListLabel(QWidget* parent, CDataModel* model);

    // The rows, in product-list order (products without a name have none).
    const QList<KvProdLabel*>& GetRows() const { return m_Rows; }
    QString GetCategoryFilter() const { return m_strCategoryFilter; }
    QString GetDatasetFilter() const { return m_strDatasetFilter; }

    // Shows exactly the rows that match both filters, then sizes the content.
    void UpdateVisibleCtrls();
    // Makes the content as high as the visible rows together.
    void UpdateMainWnd();
    // Gives every row the width the list shows.
    void UpdateProdSizes();
    // Wide enough for the widest row's texts beside the scroll bar, so that the window grows to show
    // them uncut.
    QSize minimumSizeHint() const override;

public slots:
    // Filters by the category's name; a null category (no such category) hides every row.
    void ChangeCategorySlot(CCategory* category);
    // Every row resolves its folder again (a category folder changed).
    void UpdatePathSlot();
    void ChangeDatasetFilterSlot(QString strDataSet);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Init();

    CDataModel* m_pDataModel;
    QGridLayout* m_pRowsGrid = nullptr;
    QLabel* m_pContentLabel = nullptr;
    QList<KvProdLabel*> m_Rows;
    QScrollArea* m_pScrollArea = nullptr;
    QString m_strCategoryFilter = QStringLiteral("All");
    QString m_strDatasetFilter = QStringLiteral("All");
};
