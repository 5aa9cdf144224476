/*
 * Asks for a proxy login and hands the answer back through Ask. Ask builds the dialog, Init
 * creates the controls and presets the user name, UserEditedSlot keeps Ok in step with that field,
 * and ApplyOk copies both fields into m_strUser and m_strPassword before it accepts. Ask reads
 * those two members and not the edit fields, so ApplyOk must set them before the dialog ends.
 */
#include "ui/DlgProxyLogin.h"

#include <QGridLayout>

#include "core/Application.h"
#include "ui/CDialogRunner.h"
#include "ui/widgets/KvDefaultEdit.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
// Source texts, not yet translated: they go through translate when they are set, so a language
// change can set them again.
const char* const kTitle = "Proxy login";
const char* const kPrompt = "The proxy %1 asks for a login.";
const char* const kRefused = "The proxy did not accept the login. Please try again.";
const char* const kUser = "User name:";
const char* const kPassword = "Password:";
// Longer than any real login; a pasted page is cut off.
constexpr int kMaxFieldLength = 256;
} // namespace

DlgProxyLogin::DlgProxyLogin(QWidget* parent) : DlgBase(parent) {}

DlgProxyLogin::~DlgProxyLogin() = default;

void DlgProxyLogin::Init(const QString& proxyName, bool bRefused, const QString& user)
{
    m_strProxyName = proxyName;
    m_bRefused = bRefused;
    m_sizeDlg = QSize(420, 250);
    resize(m_sizeDlg);
    DlgBase::Init(nullptr, kTitle);

    auto* content = new QGridLayout(m_pContentLabel);
    content->setHorizontalSpacing(10);
    content->setVerticalSpacing(6);
    content->setContentsMargins(15, 5, 15, 5);
    m_pPromptLabel = new KvDefaultLabel(m_pContentLabel);
    m_pPromptLabel->setWordWrap(true);
    m_pUserCaption = new KvDefaultLabel(m_pContentLabel);
    m_pUserEdit = new KvDefaultEdit(m_pContentLabel);
    m_pUserEdit->setObjectName("proxyUserEdit");
    m_pUserEdit->setMaxLength(kMaxFieldLength);
    m_pPasswordCaption = new KvDefaultLabel(m_pContentLabel);
    m_pPasswordEdit = new KvDefaultEdit(m_pContentLabel);
    m_pPasswordEdit->setObjectName("proxyPasswordEdit");
    m_pPasswordEdit->setMaxLength(kMaxFieldLength);
    m_pPasswordEdit->setEchoMode(QLineEdit::Password);
    m_pRefusedLabel = new KvMessageLabel(m_pContentLabel);
    m_pRefusedLabel->setWordWrap(true);
    m_pRefusedLabel->SetError(true);
    m_pRefusedLabel->setVisible(bRefused);
    content->addWidget(m_pPromptLabel, 0, 0, 1, 2);
    content->addWidget(m_pUserCaption, 1, 0);
    content->addWidget(m_pUserEdit, 1, 1);
    content->addWidget(m_pPasswordCaption, 2, 0);
    content->addWidget(m_pPasswordEdit, 2, 1);
    content->addWidget(m_pRefusedLabel, 3, 0, 1, 2, Qt::AlignTop);
    content->setColumnStretch(1, 1);
    // Row 4 holds nothing and takes the spare height, so the fields stay together at the top.
    content->setRowStretch(4, 1);

    // Enter in a field means Ok (when it is offered), never Cancel.
    m_pCancelButton->setAutoDefault(false);
    m_pOkButton->setDefault(true);

    connect(m_pUserEdit, &QLineEdit::textChanged, this, &DlgProxyLogin::UserEditedSlot);
    m_pUserEdit->setText(user);
    // setText emits textChanged only when the text changes. With an empty `user` the signal stays
    // silent, so this call is what disables Ok.
    UserEditedSlot(user);
    retranslate();
    // The focus goes to the first field still to be filled.
    if (user.isEmpty())
        m_pUserEdit->setFocus();
    else
        m_pPasswordEdit->setFocus();
}

void DlgProxyLogin::retranslate()
{
    DlgBase::retranslate();
    // Before Init has built the labels there is nothing more to set.
    if (!m_pPromptLabel)
        return;
    // Translated first, filled in second: the catalogue knows the text with its %1.
    m_pPromptLabel->setText(translate(kPrompt).arg(m_strProxyName));
    m_pUserCaption->setText(translate(kUser));
    m_pPasswordCaption->setText(translate(kPassword));
    m_pRefusedLabel->setText(translate(kRefused));
}

void DlgProxyLogin::UserEditedSlot(const QString& text)
{
    // Blanks alone do not count as a name, by the same test as in ApplyOk.
    m_pOkButton->setEnabled(!text.trimmed().isEmpty());
}

void DlgProxyLogin::ApplyOk()
{
    // The name is stored without outer blanks, the password exactly as typed, since a blank may
    // belong to it.
    const QString user = m_pUserEdit->text().trimmed();
    if (user.isEmpty())
        return;
    m_strUser = user;
    m_strPassword = m_pPasswordEdit->text();
    accept();
}

// `user` is read for the preset and then written, so neither pointer may be null. On false both
// strings keep their old values.
bool DlgProxyLogin::Ask(const QString& proxyName, bool bRefused, QString* user, QString* password)
{
    DlgProxyLogin dialog(Application::mainWnd);
    dialog.Init(proxyName, bRefused, *user);
    // Only ApplyOk fills m_strUser, so an accepted dialog without a name still counts as no
    // answer.
    if (CDialogRunner::Exec(&dialog) != QDialog::Accepted || dialog.m_strUser.isEmpty())
        return false;
    *user = dialog.m_strUser;
    *password = dialog.m_strPassword;
    return true;
}
