#include "spacemonitors/TRV_SpaceMonChartDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "charts/TRV_PieChartWidget3.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "monitors/TRV_SpaceMon.h"
#include "reportdocs/TRV_ChartData.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

TRV_SpaceMonChartDlg::TRV_SpaceMonChartDlg(QWidget* parent, TRV_HbkConfig* config, const TRV_SpaceMon* monitor)
    : QDialog(parent), m_Config(config), m_Monitor(monitor), m_Chart(std::make_unique<TRV_ChartData>())
{
    setModal(true);
    setWindowTitle("Disk Space Monitor");
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(7, "Disk Space Monitor");
    layout->addWidget(m_Status, 1);
    m_Pie = new TRV_PieChartWidget3(this);
    layout->addWidget(m_Pie, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10), 1);
    auto* buttons = new QHBoxLayout;
    m_Close = new TRV_ToolButton(this, "Close", 60);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    buttons->addStretch(1);
    buttons->addWidget(m_Close);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setFixedSize(420, 360);
    m_Close->setFocus();
}

TRV_SpaceMonChartDlg::~TRV_SpaceMonChartDlg() = default;

int TRV_SpaceMonChartDlg::FillDialog()
{
    setWindowTitle(QString("%1 - Disk Space Monitor").arg(QString::fromUtf8(m_Monitor->GetPath())));
    const uint64_t total = m_Monitor->GetTotalDiskSpace();
    const uint64_t free = m_Monitor->GetFreeDiskSpace();
    // Without a current reading the used space would be made up (or wrap
    // below zero): nothing is charted.
    if (m_Monitor->GetStatus() != 1 || total == 0 || free > total)
        return 0;
    char totalText[64] = "";
    char freeText[64] = "";
    TRV_FormatSize(total, totalText, sizeof(totalText));
    TRV_FormatSize(free, freeText, sizeof(freeText));
    m_Status->SetStatusStringEx(m_Monitor->GetRepStatus(), "Total Space %s, Free Space %s", totalText, freeText);
    if (!m_Chart->AddValue("Free Space", free, 0) || !m_Chart->AddValue("Used Space", total - free, 0))
        return 0;
    if (!m_Chart->CalcChartData(0xFFFFFFFFu, 0) || !m_Chart->InitDisplayList(2))
        return 0;
    UpdateChart();
    return 1;
}

int TRV_SpaceMonChartDlg::UpdateChart()
{
    return m_Chart->GetValueList()->Count() ? m_Pie->DrawChart(m_Chart.get()) : 0;
}

void TRV_SpaceMonChartDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    UpdateChart();
}
