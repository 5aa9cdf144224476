#pragma once

#include <QString>

#include "core/KvAtom.h"
#include "ui/widgets/KvComboBox.h"

class CDataModel;

// The data set filter of the main window: "All" (shown translated) and then, in the catalogue's order,
// every data set that a product of the list takes. A change of the selection announces the data set
// name, or the untranslated "All" for the first entry, whatever language is shown.
class CkvFilterCmb : public KvComboBox, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(CkvFilterCmb)

public:
    // Fills the box from the model's data set list, leaving out the data sets no product takes (nothing
    // but "All" without a model); building the list emits nothing.
    CkvFilterCmb(QWidget* parent, CDataModel* model);

    // The name that stands for "no filter"; never translated.
    static const char* const st_strAll;

signals:
    void ChangeDataset(QString strDataSet);

public slots:
    void currentIndexChangedSlot(int index);

public:
    // Sets the first entry again in the current language.
    void retranslate();

protected:
    void changeEvent(QEvent* event) override;

private:
    CDataModel* m_pDataModel;
};
