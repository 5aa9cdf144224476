#pragma once

#include <QString>

#include "ui/DlgBase.h"

class KvDefaultEdit;
class KvDefaultLabel;
class KvMessageLabel;

// The small dialog that asks for the e-mail address of the new-version notification. Ok is offered
// only while the text reads as a plausible address; Ok accepts the dialog (exec() returns
// QDialog::Accepted) and leaves the address, trimmed, in m_strAddress. The caller stores it.
class DlgEmailAddress : public DlgBase
{
    Q_OBJECT
    Q_DISABLE_COPY(DlgEmailAddress)

public:
    explicit DlgEmailAddress(QWidget* parent = nullptr);
    ~DlgEmailAddress() override;

    // Builds the dialog with `address` (may be empty) already in the edit field.
    void Init(CDataModel* model, const QString& title, const QString& address);
    // Takes the address and accepts the dialog.
    void ApplyOk() override;
    void retranslate() override;

    // Whether `address` has the form name@domain.tld: one "@", no blanks or control characters, a
    // local part without leading, trailing or doubled dots, and a domain of at least two labels
    // (letters, digits, inner hyphens) ending in a label of two or more characters that is not all
    // digits. Leading and trailing blanks are ignored.
    static bool IsPlausibleAddress(const QString& address);

    KvDefaultLabel* m_pPromptLabel = nullptr;
    KvDefaultEdit* m_pAddressEdit = nullptr;
    KvMessageLabel* m_pHintLabel = nullptr;
    // The accepted address, trimmed; empty until Ok.
    QString m_strAddress;

public slots:
    // Offers Ok only for a plausible address and says why when it is not.
    void AddressEditedSlot(const QString& text);
};
