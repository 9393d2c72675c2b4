#include "network/TRV_AddServersDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"

TRV_AddServersDlg::TRV_AddServersDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Specify One or More Servers and NAS Storage Devices");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    m_Mode = new QComboBox(this);
    m_Mode->addItem(QIcon(":/images/connect_16px.png"), "Network Servers or NAS Devices", 0);
    m_Mode->addItem(QIcon(":/images/web_16px.png"), "Search Servers on the Network", 1);
    TRV_FixComboSize(m_Mode, 210, 24);
    top->addWidget(m_Mode);
    m_Hosts = new QLineEdit(this);
    m_Hosts->setFixedHeight(24);
    connect(m_Hosts, &QLineEdit::returnPressed, this, &TRV_AddServersDlg::Accept);
    top->addWidget(m_Hosts, 1);
    layout->addLayout(top);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    connect(ok, &QToolButton::clicked, this, &TRV_AddServersDlg::Accept);
    row->addWidget(ok);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch(1);
    layout->addLayout(row);
    connect(m_Mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &TRV_AddServersDlg::ModeChanged);
    TRV_GuiFocusFirstEmpty({m_Hosts}, ok);
    TRV_FixDialogSize(this, 448, 100);
}

void TRV_AddServersDlg::ModeChanged(int)
{
    switch (m_Mode->currentData().toInt()) {
    case 0:
        setWindowTitle("Specify One or More Servers and NAS Storage Devices");
        m_Hosts->setEnabled(true);
        m_Hosts->clear();
        break;
    case 1:
        setWindowTitle("Search Servers and NAS Devices on the Network");
        m_Hosts->setEnabled(false);
        m_Hosts->clear();
        break;
    default:
        break;
    }
}

void TRV_AddServersDlg::Accept()
{
    if (m_Mode->currentData().toInt() == 0 && m_Hosts->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Specify one or more servers or NAS storage devices.");
        return;
    }
    accept();
}

int TRV_AddServersDlg::GetServers(unsigned long* mode, char* buffer, unsigned long size)
{
    *mode = static_cast<unsigned long>(m_Mode->currentData().toInt());
    TRV_GuiCopyUtf8(m_Hosts->text(), buffer, static_cast<uint32_t>(size));
    return 1;
}
