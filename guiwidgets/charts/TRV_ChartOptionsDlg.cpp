/*
 * Carries a chart's header and footer into two edits and back. The caller runs FillDialog, then
 * exec, and after acceptance UpdateChartData: Ok merely closes the dialog and changes no chart by
 * itself. The overloads differ only in the chart type and share PutTexts, TakeTexts and
 * StoreChartTexts.
 */
#include "charts/TRV_ChartOptionsDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "records/TRV_LineChart.h"
#include "reportdocs/TRV_ChartData.h"
#include "reportstore/TRV_SqlHistoryChart.h"

TRV_ChartOptionsDlg::TRV_ChartOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Chart Options");
    m_Layout = new QVBoxLayout(this);
    QGridLayout* grid = new QGridLayout();
    m_HeaderLabel = new QLabel("Chart Header:", this);
    m_HeaderLabel->setMinimumWidth(80);
    m_HeaderLabel->setFixedHeight(24);
    m_HeaderEdit = new QLineEdit(this);
    m_HeaderEdit->setFixedHeight(24);
    // Counts QString's 16-bit units and not bytes. 200 letters "é" fit the edit but take 400 bytes
    // in UTF-8, so TakeTexts still has to cut.
    m_HeaderEdit->setMaxLength(260);
    m_FooterLabel = new QLabel("Chart Footer:", this);
    m_FooterLabel->setFixedHeight(24);
    m_FooterEdit = new QLineEdit(this);
    m_FooterEdit->setFixedHeight(24);
    m_FooterEdit->setMaxLength(260);
    grid->addWidget(m_HeaderLabel, 0, 0);
    grid->addWidget(m_HeaderEdit, 0, 1);
    grid->addWidget(m_FooterLabel, 1, 0);
    grid->addWidget(m_FooterEdit, 1, 1);
    m_Layout->addLayout(grid);
    m_Layout->addStretch();
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    QHBoxLayout* row = new QHBoxLayout();
    m_Ok = new TRV_ToolButton(this, "Ok", 60);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    row->addStretch();
    row->addWidget(m_Ok);
    row->addWidget(m_Cancel);
    m_Layout->addLayout(row);
    connect(m_Ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    m_Cancel->setFocus();
    setFixedSize(340, 120);
}

// A null text empties its edit, so nothing stays from an earlier fill.
void TRV_ChartOptionsDlg::PutTexts(const char* header, const char* footer)
{
    m_HeaderEdit->setText(QString::fromUtf8(header ? header : ""));
    m_FooterEdit->setText(QString::fromUtf8(footer ? footer : ""));
}

// Both buffers must hold TRV_MAX_NAME bytes; the bare pointers carry no size that could be checked
// here.
void TRV_ChartOptionsDlg::TakeTexts(char* header, char* footer)
{
    TRV_GuiCopyUtf8(m_HeaderEdit->text(), header, TRV_MAX_NAME);
    TRV_GuiCopyUtf8(m_FooterEdit->text(), footer, TRV_MAX_NAME);
}

namespace {

// The same title and footer accessors on the three kinds of chart.
template <typename Chart>
void StoreChartTexts(Chart* chart, const char* header, const char* footer)
{
    // The null test for all three UpdateChartData overloads, which return 1 in that case too.
    if (!chart)
        return;
    chart->SetTitle(header);
    chart->SetFooter(footer);
}

}  // namespace

int TRV_ChartOptionsDlg::FillDialog(TRV_ChartData* chart)
{
    // Without a chart the edits keep what they hold, and the result is still 1.
    if (chart)
        PutTexts(chart->GetTitle(), chart->GetFooter());
    return 1;
}

int TRV_ChartOptionsDlg::FillDialog(TRV_SqlHistoryChart* chart)
{
    if (chart)
        PutTexts(chart->GetTitle(), chart->GetFooter());
    return 1;
}

int TRV_ChartOptionsDlg::FillDialog(TRV_LineChart* chart)
{
    if (chart)
        PutTexts(chart->GetTitle(), chart->GetFooter());
    return 1;
}

int TRV_ChartOptionsDlg::UpdateChartData(TRV_ChartData* chart)
{
    char header[TRV_MAX_NAME];
    char footer[TRV_MAX_NAME];
    // Both edits are read whether or not they were changed, so a cleared edit stores an empty
    // text.
    TakeTexts(header, footer);
    StoreChartTexts(chart, header, footer);
    return 1;
}

int TRV_ChartOptionsDlg::UpdateChartData(TRV_SqlHistoryChart* chart)
{
    char header[TRV_MAX_NAME];
    char footer[TRV_MAX_NAME];
    TakeTexts(header, footer);
    StoreChartTexts(chart, header, footer);
    return 1;
}

// With three pointer overloads a bare nullptr is ambiguous and does not compile; a null chart must
// be passed with its type.
int TRV_ChartOptionsDlg::UpdateChartData(TRV_LineChart* chart)
{
    char header[TRV_MAX_NAME];
    char footer[TRV_MAX_NAME];
    TakeTexts(header, footer);
    StoreChartTexts(chart, header, footer);
    return 1;
}
