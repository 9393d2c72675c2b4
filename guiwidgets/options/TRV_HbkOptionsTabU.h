// The "Server" page of the program options dialog: the server's log-on
// account, its control port, its limits on parallel work, its web interface,
// operating-system authentication and the forwarding of reports to another
// server. The password is shown masked only; a connected client's copy holds
// the "unchanged" marker, which goes back as it is unless the user types a
// new password. GUI thread only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;

class TRV_HbkOptionsTabU : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabU(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab() override;
    int UpdateConfig() override;
    int Validate() override;

    QLineEdit* GetUserNameEdit() const { return m_UserName; }
    QLineEdit* GetPasswordEdit() const { return m_Password; }
    QSpinBox* GetControlPort() const { return m_ControlPort; }
    QSpinBox* GetActiveTasks() const { return m_ActiveTasks; }
    QSpinBox* GetBatchTasks() const { return m_BatchTasks; }
    QCheckBox* GetWebServerCheck() const { return m_WebServer; }
    QSpinBox* GetWebServerPort() const { return m_WebPort; }
    QCheckBox* GetOsLogonCheck() const { return m_OsLogon; }
    QComboBox* GetLogonMode() const { return m_LogonMode; }
    QCheckBox* GetSendReportsCheck() const { return m_SendReports; }
    QLineEdit* GetSendReportsServer() const { return m_ReportServer; }

public slots:
    void WebServerClicked();
    void OsLogonClicked();
    void SendReportsClicked();

private:
    TRV_HbkConfig* m_Config;
    QGridLayout* m_Layout;
    QLineEdit* m_UserName;
    QLineEdit* m_Password;
    QSpinBox* m_ControlPort;
    QSpinBox* m_ActiveTasks;
    QSpinBox* m_BatchTasks;
    QCheckBox* m_WebServer;
    QSpinBox* m_WebPort;
    QCheckBox* m_OsLogon;
    QComboBox* m_LogonMode;
    QCheckBox* m_SendReports;
    QLineEdit* m_ReportServer;
};
