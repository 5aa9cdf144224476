#pragma once

#include <QString>

#include "ui/DlgBase.h"

class KvDefaultEdit;
class KvDefaultLabel;
class KvMessageLabel;

// The small dialog that asks for the login of a proxy which will not pass a transfer without one:
// the proxy's name, a user name and a password (shown as dots). Ok is offered once a user name is
// typed; Ok accepts the dialog and leaves both in m_strUser and m_strPassword. The caller keeps the
// login for the run only and never writes it anywhere.
class DlgProxyLogin : public DlgBase
{
    Q_OBJECT
    Q_DISABLE_COPY(DlgProxyLogin)

public:
    explicit DlgProxyLogin(QWidget* parent = nullptr);
    ~DlgProxyLogin() override;

    // Builds the dialog for the proxy `proxyName` ("host:port"); `bRefused` says that the proxy has
    // just refused the login given before, and `user` fills the user name field.
    void Init(const QString& proxyName, bool bRefused, const QString& user);
    // Takes the login and accepts the dialog.
    void ApplyOk() override;
    void retranslate() override;

    // Runs the dialog over the main window; true with the login when the user gave one.
    static bool Ask(const QString& proxyName, bool bRefused, QString* user, QString* password);

    KvDefaultLabel* m_pPromptLabel = nullptr;
    KvDefaultLabel* m_pUserCaption = nullptr;
    KvDefaultEdit* m_pUserEdit = nullptr;
    KvDefaultLabel* m_pPasswordCaption = nullptr;
    KvDefaultEdit* m_pPasswordEdit = nullptr;
    KvMessageLabel* m_pRefusedLabel = nullptr;
    // The accepted login; empty until Ok.
    QString m_strUser;
    QString m_strPassword;

public slots:
    // Offers Ok only while a user name is typed.
    void UserEditedSlot(const QString& text);

private:
    QString m_strProxyName;
    bool m_bRefused = false;
};
