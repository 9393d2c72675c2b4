// The "E-Mail" page of the program options dialog: the SMTP account of the
// e-mail notifications, the addresses of error and status notifications, and
// "Verify E-Mail Account ...", which logs on to the SMTP server at once with
// the typed values (on the GUI thread, under a wait notice). The password is
// masked and never logged. GUI thread only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_ToolButton;

class TRV_HbkOptionsTabN : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabN(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

    int Validate() override;
    int FillTab() override;
    int UpdateConfig() override;

    QCheckBox* GetEnableCheck() const { return m_Enable; }
    TRV_ToolButton* GetVerifyButton() const { return m_Verify; }
    QLineEdit* GetAddressEdit() const { return m_Address; }
    QLineEdit* GetServerEdit() const { return m_Server; }
    QLineEdit* GetPortEdit() const { return m_Port; }
    QCheckBox* GetLoginCheck() const { return m_Login; }
    QLineEdit* GetAccountEdit() const { return m_Account; }
    QLineEdit* GetPasswordEdit() const { return m_Password; }
    QCheckBox* GetSecureCheck() const { return m_Secure; }
    QComboBox* GetModeBox() const { return m_Mode; }
    QCheckBox* GetErrorCheck() const { return m_SendErrors; }
    QLineEdit* GetErrorAddressEdit() const { return m_ErrorAddress; }
    QCheckBox* GetStatusCheck() const { return m_SendStatus; }
    QLineEdit* GetStatusAddressEdit() const { return m_StatusAddress; }

public slots:
    void EnableClicked();
    void LoginAsClicked();
    void SecureConnectClicked();
    void ConnectModeChanged(int index);
    void CheckAccount();
    void SendErrorNotificationsClicked();
    void SendStatusNotificationsClicked();

private:
    TRV_HbkConfig* m_Config;
    TRV_ConfigObj* m_Params;
    int m_Filled = 0;
    QCheckBox* m_Enable;
    TRV_ToolButton* m_Verify;
    QLineEdit* m_Address;
    QLineEdit* m_Server;
    QLineEdit* m_Port;
    QCheckBox* m_Login;
    QLineEdit* m_Account;
    QLineEdit* m_Password;
    QCheckBox* m_Secure;
    QComboBox* m_Mode;
    QCheckBox* m_SendErrors;
    QLineEdit* m_ErrorAddress;
    QCheckBox* m_SendStatus;
    QLineEdit* m_StatusAddress;
};
