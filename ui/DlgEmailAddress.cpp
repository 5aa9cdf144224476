/*
 * Asks for one e-mail address and offers Ok only while the typed text looks like one. Each edit
 * runs AddressEditedSlot, which enables Ok and sets the hint from IsPlausibleAddress; ApplyOk
 * repeats the test and stores the trimmed address in m_strAddress. The test covers form alone and
 * says nothing about whether the mailbox exists.
 */
#include "ui/DlgEmailAddress.h"

#include <QGridLayout>
#include <QRegularExpression>

#include "ui/widgets/KvDefaultEdit.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
const char* const kPrompt = "Email address for the new-version notification:";
const char* const kInvalidHint = "Please enter a valid e-mail address (name@example.com).";
constexpr int kMaxAddressLength = 254;
constexpr int kMaxLocalLength = 64;
constexpr int kMaxLabelLength = 63;

// Dots may only separate: "a.b" passes, while ".a", "a." and "a..b" fail. Letters and digits of
// any script are allowed, as \w works on Unicode properties here.
bool IsPlausibleLocalPart(const QString& local)
{
    static const QRegularExpression allowed(QStringLiteral("^[\\w!#$%&'*+/=?^`{|}~.-]+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return !local.isEmpty() && local.size() <= kMaxLocalLength && allowed.match(local).hasMatch() &&
           !local.startsWith('.') && !local.endsWith('.') && !local.contains(QLatin1String(".."));
}

// Needs at least two labels, each starting and ending with a letter or digit. "example" fails for
// want of a dot, "example..com" for its empty middle label, "-a.com" for the leading hyphen, and
// "example.12" because the last label is digits only.
bool IsPlausibleDomain(const QString& domain)
{
    static const QRegularExpression label(QStringLiteral("^[\\p{L}\\p{N}]([\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+$"));
    const QStringList labels = domain.split('.');
    if (labels.size() < 2)
        return false;
    for (const QString& part : labels) {
        if (part.size() > kMaxLabelLength || !label.match(part).hasMatch())
            return false;
    }
    const QString& top = labels.last();
    return top.size() >= 2 && !digitsOnly.match(top).hasMatch();
}
} // namespace

DlgEmailAddress::DlgEmailAddress(QWidget* parent) : DlgBase(parent) {}

DlgEmailAddress::~DlgEmailAddress() = default;

void DlgEmailAddress::Init(CDataModel* model, const QString& title, const QString& address)
{
    m_sizeDlg = QSize(420, 200);
    resize(m_sizeDlg);
    DlgBase::Init(model, title);

    auto* content = new QGridLayout(m_pContentLabel);
    content->setSpacing(6);
    content->setContentsMargins(15, 5, 15, 5);
    m_pPromptLabel = new KvDefaultLabel(m_pContentLabel);
    m_pPromptLabel->setWordWrap(true);
    m_pAddressEdit = new KvDefaultEdit(m_pContentLabel);
    m_pAddressEdit->setObjectName("emailAddressEdit");
    // The field takes more than the permitted length, so an address that is too long brings up the
    // hint instead of being cut silently to one that passes.
    m_pAddressEdit->setMaxLength(kMaxAddressLength + 10);
    m_pHintLabel = new KvMessageLabel(m_pContentLabel);
    m_pHintLabel->setWordWrap(true);
    m_pHintLabel->SetError(true);
    content->addWidget(m_pPromptLabel, 0, 0);
    content->addWidget(m_pAddressEdit, 1, 0);
    content->addWidget(m_pHintLabel, 2, 0, Qt::AlignLeft | Qt::AlignTop);
    content->setRowStretch(3, 1);

    // Enter in the field means Ok (when it is offered), never Cancel.
    m_pCancelButton->setAutoDefault(false);
    // Pressing the default button does nothing while it is disabled, so Enter cannot submit an
    // implausible address.
    m_pOkButton->setDefault(true);

    connect(m_pAddressEdit, &QLineEdit::textChanged, this, &DlgEmailAddress::AddressEditedSlot);
    m_pAddressEdit->setText(address);
    AddressEditedSlot(address);
    // The pass made by DlgBase::Init stopped at the null check, so the prompt gets its text here.
    retranslate();
    m_pAddressEdit->setFocus();
}

void DlgEmailAddress::retranslate()
{
    DlgBase::retranslate();
    if (!m_pPromptLabel)
        return;
    m_pPromptLabel->setText(translate(kPrompt));
    AddressEditedSlot(m_pAddressEdit->text());
}

void DlgEmailAddress::AddressEditedSlot(const QString& text)
{
    const bool plausible = IsPlausibleAddress(text);
    m_pOkButton->setEnabled(plausible);
    // An empty field is not an error yet; the hint appears once something implausible is typed.
    m_pHintLabel->setText(plausible || text.trimmed().isEmpty() ? QString() : translate(kInvalidHint));
}

// accept() hides the dialog with the result Accepted, and the close() that okClicked calls next
// then leaves that result alone. On the early return close() meets a visible dialog and ends it as
// Rejected, with m_strAddress unchanged.
void DlgEmailAddress::ApplyOk()
{
    const QString address = m_pAddressEdit->text().trimmed();
    if (!IsPlausibleAddress(address))
        return;
    m_strAddress = address;
    accept();
}

// Surrounding blanks are ignored, so callers may pass raw field text, but whoever stores the
// address must trim it.
bool DlgEmailAddress::IsPlausibleAddress(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || text.size() > kMaxAddressLength)
        return false;
    for (const QChar c : text) {
        // Refuses blanks inside the address and also invisible characters such as a pasted
        // zero-width space, which the user could not see.
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    }
    if (text.count('@') != 1)
        return false;
    const int at = text.indexOf('@');
    return IsPlausibleLocalPart(text.left(at)) && IsPlausibleDomain(text.mid(at + 1));
}
