#include "network/TRV_NetEnumModeDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"

TRV_NetEnumModeDlg::TRV_NetEnumModeDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Select Network Scan Mode");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto* modeLabel = new QLabel("Network Scan Mode:", this);
    m_Mode = new QComboBox(this);
    m_Mode->setFixedHeight(24);
    m_Mode->addItem("Show Network Shares", 0);
    m_Mode->addItem("Show Network Servers and NAS Devices", 1);
    auto* shareLabel = new QLabel("Shares Search Mode:", this);
    // One width for both labels: 110, or what this system's font needs.
    const int labelWidth = std::max({110, modeLabel->sizeHint().width(), shareLabel->sizeHint().width()});
    modeLabel->setFixedSize(labelWidth, 24);
    shareLabel->setFixedSize(labelWidth, 24);
    m_ShareMode = new QComboBox(this);
    m_ShareMode->setFixedHeight(24);
    m_ShareMode->addItem("Search Regular Network Shares", 0);
    m_ShareMode->addItem("Search Administrative Network Shares", 1);
    m_ShareMode->addItem("Search Administrative and Regular Shares", 2);
    grid->addWidget(modeLabel, 0, 0);
    grid->addWidget(m_Mode, 0, 1, 1, 2);
    grid->addWidget(shareLabel, 1, 0);
    grid->addWidget(m_ShareMode, 1, 1, 1, 2);
    layout->addLayout(grid);
    layout->addWidget(TRV_GuiNewLine(this, 14));
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* start = new TRV_ToolButton(this, "Start", 60);
    start->SetSmallIcon(":/images/play_16px.png");
    connect(start, &QToolButton::clicked, this, &QDialog::accept);
    row->addWidget(start);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch(1);
    layout->addLayout(row);
    start->setFocus();
    TRV_FixDialogSize(this, 380, 132);
}

int TRV_NetEnumModeDlg::FillDialog(unsigned long mode, unsigned long shareMode)
{
    int index = m_Mode->findData(static_cast<int>(mode));
    m_Mode->setCurrentIndex(index < 0 ? 0 : index);
    index = m_ShareMode->findData(static_cast<int>(shareMode));
    m_ShareMode->setCurrentIndex(index < 0 ? 0 : index);
    return 1;
}

int TRV_NetEnumModeDlg::GetData(unsigned long* mode, unsigned long* shareMode)
{
    *mode = static_cast<unsigned long>(m_Mode->currentData().toInt());
    *shareMode = static_cast<unsigned long>(m_ShareMode->currentData().toInt());
    return 1;
}
