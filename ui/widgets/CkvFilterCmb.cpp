/*
 * Fills a combo box with "All" and the data sets in use, then turns each change of the selection
 * into a ChangeDataset signal. Row 0 is the only translated row, so the code tells it by its index
 * and not by its text.
 */
#include "ui/widgets/CkvFilterCmb.h"

#include <QEvent>

#include "model/CDataModel.h"
#include "model/CDataset.h"
#include "model/CProduct.h"

namespace {
// Whether a row of the product list shows a product of `dataset`: filtering by any other data set
// would leave the list empty.
bool HasShownProduct(const CDataModel& model, const QString& dataset)
{
    for (int i = 0; i < model.GetProductListSize(); ++i) {
        const CProduct* product = model.GetProductByIndex(i);
        if (product && !product->m_strName.isEmpty() && product->m_strDataset == dataset)
            return true;
    }
    return false;
}
} // namespace

const char* const CkvFilterCmb::st_strAll = "All";

CkvFilterCmb::CkvFilterCmb(QWidget* parent, CDataModel* model) : KvComboBox(parent), m_pDataModel(model)
{
    addItem(translate(st_strAll));
    if (m_pDataModel) {
        const CDatasetList& datasets = m_pDataModel->m_DatasetList;
        for (int i = 0; i < datasets.GetSize(); ++i) {
            const CDataset* dataset = datasets.GetByIndex(i);
            if (dataset && HasShownProduct(*m_pDataModel, dataset->m_strName))
                addItem(dataset->m_strName);
        }
    }
    setCurrentIndex(0);
    // Connected last: the first addItem already moves the index from -1 to 0, which would announce
    // a filter while the list is being built.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CkvFilterCmb::currentIndexChangedSlot);
}

void CkvFilterCmb::currentIndexChangedSlot(int index)
{
    // The index is -1 when nothing is selected, for instance after the box is cleared.
    if (index < 0)
        return;
    emit ChangeDataset(index == 0 ? QString(st_strAll) : itemText(index));
}

void CkvFilterCmb::retranslate()
{
    setItemText(0, translate(st_strAll));
}

void CkvFilterCmb::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    KvComboBox::changeEvent(event);
}
