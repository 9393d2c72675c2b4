// The "Proxy" page of the program options dialog: automatic proxy
// detection, a direct connection, or a proxy server by host name and port.
// GUI thread only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;

class TRV_HbkOptionsTabP : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabP(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

    int FillTab() override;
    int UpdateConfig() override;

    QRadioButton* GetAutoButton() const { return m_Auto; }
    QRadioButton* GetDirectButton() const { return m_Direct; }
    QRadioButton* GetManualButton() const { return m_Manual; }
    QLineEdit* GetHostEdit() const { return m_Host; }
    QLineEdit* GetPortEdit() const { return m_Port; }

public slots:
    void ConnectModeChanged();

private:
    TRV_HbkConfig* m_Config;
    TRV_ConfigObj* m_Params;
    QVBoxLayout* m_Layout;
    QRadioButton* m_Auto;
    QRadioButton* m_Direct;
    QRadioButton* m_Manual;
    QLineEdit* m_Host;
    QLineEdit* m_Port;
};
