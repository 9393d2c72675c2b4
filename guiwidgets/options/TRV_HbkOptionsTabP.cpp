/*
 * Maps three radio buttons to the stored connection mode and edits the proxy host and port that go
 * with the manual one. FillTab turns the mode into a checked button, ConnectModeChanged opens the
 * host and port fields for manual mode alone, and UpdateConfig stores the choice. An incomplete
 * manual setup does not block saving: UpdateConfig warns and falls back to automatic mode.
 */
#include "options/TRV_HbkOptionsTabP.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"

TRV_HbkOptionsTabP::TRV_HbkOptionsTabP(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* params)
    : TRV_HbkOptionsTab(parent, userConfig), m_Config(config), m_Params(params), m_Layout(new QVBoxLayout(this))
{
    m_Layout->setContentsMargins(4, 0, 0, 0);
    m_Auto = new QRadioButton("Auto-detect proxy settings", this);
    m_Direct = new QRadioButton("Direct connect to the Internet", this);
    m_Manual = new QRadioButton("Manual proxy configuration", this);
    for (QRadioButton* button : {m_Auto, m_Direct, m_Manual}) {
        button->setFixedHeight(24);
        m_Layout->addWidget(button);
        // By the time clicked arrives the buttons have already switched, so the slot only needs to
        // look at m_Manual.
        connect(button, &QRadioButton::clicked, this, &TRV_HbkOptionsTabP::ConnectModeChanged);
    }
    auto* row = new QHBoxLayout;
    auto* hostLabel = new QLabel("Proxy Server Host Name:", this);
    hostLabel->setFixedHeight(24);
    m_Host = new QLineEdit(this);
    m_Host->setMaxLength(130);
    m_Host->setFixedHeight(24);
    auto* portLabel = new QLabel("Port:", this);
    portLabel->setFixedHeight(24);
    m_Port = new QLineEdit(this);
    m_Port->setMaxLength(64);
    m_Port->setFixedSize(60, 24);
    row->addWidget(hostLabel);
    row->addWidget(m_Host, 1);
    row->addSpacing(20);
    row->addWidget(portLabel);
    row->addWidget(m_Port);
    m_Layout->addLayout(row);
    m_Layout->addStretch(1);
}

int TRV_HbkOptionsTabP::FillTab()
{
    // A stored mode outside the three leaves every button unchecked.
    for (QRadioButton* button : {m_Auto, m_Direct, m_Manual}) {
        // The checked button of an auto-exclusive group refuses setChecked(false), so exclusivity
        // is lifted for the moment of clearing and then restored.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    // The stored codes do not follow the screen order: 0 is direct, 1 automatic and 2 manual.
    // UpdateConfig uses the same mapping.
    switch (m_UserConfig->GetConnectMode()) {
    case 0:
        m_Direct->setChecked(true);
        break;
    case 1:
        m_Auto->setChecked(true);
        break;
    case 2:
        m_Manual->setChecked(true);
        break;
    default:
        break;
    }
    m_Host->setText(QString::fromUtf8(m_UserConfig->GetProxyServer()));
    m_Port->setText(QString::number(m_UserConfig->GetProxyPort()));
    ConnectModeChanged();
    return 1;
}

int TRV_HbkOptionsTabP::UpdateConfig()
{
    // With no button checked, the stored mode is left as it was.
    if (m_Direct->isChecked())
        m_UserConfig->SetConnectMode(0);
    else if (m_Auto->isChecked())
        m_UserConfig->SetConnectMode(1);
    else if (m_Manual->isChecked())
        m_UserConfig->SetConnectMode(2);
    m_UserConfig->SetProxyServer(FieldText(m_Host->text(), 260).c_str());
    // Text that is not a number converts to 0, which the test below treats as a missing port.
    const uint16_t port = static_cast<uint16_t>(m_Port->text().toULong());
    m_UserConfig->SetProxyPort(port);
    // Tests the stored mode, so it must follow the setters above. Manual mode with host "proxy"
    // and port "abc" gives port 0, and mode 1 is saved instead of 2. The host and port just stored
    // are kept, and the page still reports success.
    if (m_UserConfig->GetConnectMode() == 2 && (m_Host->text().isEmpty() || port == 0)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Error",
                               "Invalid proxy configuration.\nResetting to the automatic mode.");
        m_UserConfig->SetConnectMode(1);
    }
    return 1;
}

void TRV_HbkOptionsTabP::ConnectModeChanged()
{
    const bool manual = m_Manual->isChecked();
    m_Host->setEnabled(manual);
    m_Port->setEnabled(manual);
}
