#pragma once

#include <QObject>
#include <QString>

class CFoldOutSection;
class CProduct;
class CProductList;
class DlgBase;
class KvProductTitleLabel;
class QGridLayout;

// The top of the dialogs that work on the selected products: the name of the single target product
// of a row's button or, without one, a fold-out list of the products selected for update; a rule
// below both.
class CProductHeader : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CProductHeader)

public:
    // Builds the widgets as children of `parent` for a dialog `nWidth` wide; the header is a child of
    // `dialog`, which grows while the list is folded out.
    CProductHeader(DlgBase* dialog, QWidget* parent, int nWidth);

    // The header's layout, for the first row of the dialog's content grid (which takes it over).
    QGridLayout* Layout() const { return m_pLayout; }
    // Shows `single`'s name, or, when it is null, the button that folds out the list.
    void ShowTarget(const CProduct* single);
    // Lists the products of `products` selected for update and folds the list out; with
    // bMarkExpired each whose installed data has expired is marked so.
    void FoldOutList(const CProductList& products, bool bMarkExpired = false);
    // "  (expired)" for a product whose installed data has expired; empty otherwise.
    static QString ExpiredMark(CProduct& product);
    // Empties the list and folds it in.
    void FoldInList();
    // Sets the list buttons' texts again in the current language.
    void retranslate();

    KvProductTitleLabel* const m_pTitle;
    CFoldOutSection* const m_pList;

private:
    QGridLayout* BuildLayout(QWidget* parent, int nWidth);

    QGridLayout* const m_pLayout;
};
