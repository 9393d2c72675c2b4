#include "network/TRV_NetEnumSharesDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"

TRV_NetEnumSharesDlg::TRV_NetEnumSharesDlg(QWidget* parent, const char* title) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto* hostsLabel = new QLabel("Host Names or IP Addresses:", this);
    hostsLabel->setFixedSize(std::max(148, hostsLabel->sizeHint().width()), 24);
    m_Hosts = new QLineEdit(this);
    m_Hosts->setFixedHeight(24);
    m_Hosts->setMaxLength(520);
    connect(m_Hosts, &QLineEdit::returnPressed, this, &TRV_NetEnumSharesDlg::Accept);
    auto* modeLabel = new QLabel("Network Shares Scan Mode:", this);
    modeLabel->setFixedHeight(24);
    m_ShareMode = new QComboBox(this);
    m_ShareMode->setFixedHeight(24);
    m_ShareMode->addItem("Show Regular Network Shares", 0);
    m_ShareMode->addItem("Show Administrative Network Shares", 1);
    m_ShareMode->addItem("Show Administrative and Regular Shares", 2);
    grid->addWidget(hostsLabel, 0, 0);
    grid->addWidget(m_Hosts, 0, 1, 1, 2);
    grid->addWidget(modeLabel, 1, 0);
    grid->addWidget(m_ShareMode, 1, 1, 1, 2);
    layout->addLayout(grid);
    layout->addWidget(TRV_GuiNewLine(this, 14));
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    connect(ok, &QToolButton::clicked, this, &TRV_NetEnumSharesDlg::Accept);
    row->addWidget(ok);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch(1);
    layout->addLayout(row);
    TRV_GuiFocusFirstEmpty({m_Hosts}, ok);
    TRV_FixDialogSize(this, 400, 134);
}

void TRV_NetEnumSharesDlg::Accept()
{
    if (m_Hosts->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, enter one or more host names or IP addresses.");
        return;
    }
    accept();
}

int TRV_NetEnumSharesDlg::GetData(unsigned long* shareMode, char* hosts, unsigned long size)
{
    *shareMode = static_cast<unsigned long>(m_ShareMode->currentData().toInt());
    TRV_GuiCopyUtf8(m_Hosts->text(), hosts, static_cast<uint32_t>(size));
    return 1;
}
