/*
 * Shows a delete report as a status line, six totals and a list of facts, and exports it. The
 * constructor builds the widgets and already reads the report for its name, status and error
 * count; the figures appear when FillDialog runs. Exports go through ExportFormat, which finds the
 * format's row in kDelSaveRows, and ExportReport, which lends a reporter to the base class's
 * saving. The report is held by pointer and read again by each export and by the error log, so it
 * has to stay alive as long as the window.
 */
#include "delete/TRV_DelReportDlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QVBoxLayout>

#include <cstdarg>
#include <cstdio>

#include "charts/TRV_DataLabelEx.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "delete/TRV_DelReport.h"
#include "delete/export/TRV_DelReporter.h"
#include "delete/TRV_DelStatusView.h"
#include "dialogs/TRV_ProcessLogDlg.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileWiper.h"
#include "results/TRV_ResultDlgFrame.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The export menu, in its order.
const TRV_ReportSaveRow<TRV_DelReportDlg> kDelSaveRows[] = {
    {TRV_REPORT_FORMAT_PDF, &TRV_DelReportDlg::ExportPdfReport, "Save PDF Report"},
    {TRV_REPORT_FORMAT_HTML, &TRV_DelReportDlg::ExportHtmlReport, "Save Html Report"},
    {TRV_REPORT_FORMAT_XLSX, &TRV_DelReportDlg::ExportExcelReport, "Save Excel Report"},
    {TRV_REPORT_FORMAT_TEXT, &TRV_DelReportDlg::ExportTextReport, "Save Text Report"},
    {TRV_REPORT_FORMAT_JSON, &TRV_DelReportDlg::ExportJsonReport, "Save JSON Report"},
    {TRV_REPORT_FORMAT_CSV, &TRV_DelReportDlg::ExportCsvReport, "Save CSV Report"},
    {TRV_REPORT_FORMAT_XML, &TRV_DelReportDlg::ExportXmlReport, "Save XML Report"},
};

// The returned string lives until the end of the calling statement, so its c_str() can go straight
// into a printf-style call.
std::string Size(uint64_t bytes)
{
    char text[260] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

std::string AbsTime(uint64_t time)
{
    char text[260] = {};
    TRV_FormatAbsTime(time, text, sizeof(text));
    return text;
}

}  // namespace

// The report must not be null, as it is read here. A window without a parent, as in the detached
// viewer, also gets a minimise button. The base class receives the same pointers; the copies kept
// here serve the reporter and the fact list.
TRV_DelReportDlg::TRV_DelReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* params, TRV_DelReport* report)
    : TRV_ReportWindow(parent, parent ? Qt::WindowMaximizeButtonHint : Qt::WindowMinMaxButtonsHint, config,
                       userConfig, params, report),
      m_Config(config),
      m_UserConfig(userConfig), m_Params(params), m_Report(report)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("File Delete Report");
    m_Layout = new QVBoxLayout(this);

    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    // Both arguments go in with one arg() call, so a "%2" inside the command name is not taken for
    // a placeholder.
    m_StatusText = QString("%1 - %2").arg(QString::fromUtf8(report->GetCommandName()),
                                          QString::fromUtf8(report->GetStatusString()));
    m_StatusLabel->SetStatusString(StatusKind(report->GetProcessStatus()), m_StatusText.toUtf8().constData());
    m_Layout->addWidget(m_StatusLabel);

    m_Grid = new QGridLayout();
    m_Layout->addLayout(m_Grid, 1);
    static const char* const kTotals[6] = {"Total Dirs",   "Total Files",   "Total Space",
                                           "Deleted Dirs", "Deleted Files", "Deleted Space"};
    // Three totals to a row: index 4, "Deleted Files", lands in row 1, column 1. FillDialog writes
    // its values by the same indexes, so the order of the captions is binding.
    for (int i = 0; i < 6; ++i) {
        m_Totals[i] = new TRV_DataLabelEx(this, kTotals[i], 0, 1, 64);
        m_Grid->addWidget(m_Totals[i], i / 3, i % 3);
    }
    m_Grid->setRowStretch(0, 1);
    m_Grid->setRowStretch(1, 1);
    // Needs m_Grid, where it takes the row below the two rows of totals.
    CreateStatusView();

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(10);
    m_Layout->addWidget(line);

    auto* buttons = new QHBoxLayout();
    m_SaveButton = NewSaveButton(this, kDelSaveRows);
    buttons->addWidget(m_SaveButton);
    m_ErrorsButton = new TRV_ToolButton(this, "Errors", 70);
    m_ErrorsButton->SetSmallIcon(":/images/errors_16px.png");
    connect(m_ErrorsButton, &QToolButton::clicked, this, &TRV_DelReportDlg::ViewErrors);
    // Decided once, at construction; an error count that changed later would not enable the
    // button.
    m_ErrorsButton->setEnabled(report->GetErrorCount() != 0);
    buttons->addWidget(m_ErrorsButton);
    buttons->addStretch(1);
    m_CloseButton = new TRV_ToolButton(this, "Close", 60);
    connect(m_CloseButton, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_CloseButton);
    m_Layout->addLayout(buttons);
    m_CloseButton->setFocus();

    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
}

TRV_DelReportDlg::~TRV_DelReportDlg() = default;

// Translates a process status into a kind of the status label, two separate numberings: status 1
// gives kind 3, 17 and 22 give 4, 0 and 24 give 5. A status not listed falls to the neutral 7.
uint32_t TRV_DelReportDlg::StatusKind(uint32_t processStatus)
{
    switch (processStatus) {
    case 1:
        return 3;
    case 17:
    case 22:
        return 4;
    case 0:   // failed: shown like an aborted run, not as neutral
    case 24:
        return 5;
    default:
        return 7;
    }
}

int TRV_DelReportDlg::CreateStatusView()
{
    m_StatusView = new TRV_DelStatusView(this, this);
    m_StatusView->setStyleSheet(TRV_ResultDlgFrame::ViewStyleSheet());
    m_StatusView->setRootIsDecorated(false);
    m_StatusView->setUniformRowHeights(true);
    TRV_RowSort::EnableOn(m_StatusView);
    m_StatusView->setItemsExpandable(false);
    m_StatusView->setAllColumnsShowFocus(true);
    m_StatusView->setColumnCount(3);
    m_StatusView->setHeaderLabels({"", "Status", "Value"});
    m_StatusView->header()->resizeSection(0, 24);
    m_StatusView->header()->resizeSection(1, 153);
    m_StatusView->header()->resizeSection(2, 100);
    m_Grid->addWidget(m_StatusView, 2, 0, 1, 3);
    // Stretch 3 against 1 for each of the two rows of totals gives the list three fifths of the
    // height shared out by stretch.
    m_Grid->setRowStretch(2, 3);
    return 1;
}

// Call it once: the totals would just be overwritten, but the fact rows are appended without
// clearing the list, so a second call would show them twice.
int TRV_DelReportDlg::FillDialog()
{
    // The casts make the arguments match %lu, since variable arguments are not converted to the
    // type that the format names.
    m_Totals[0]->SetValueString(0, "%lu", static_cast<unsigned long>(m_Report->GetTotalDirs()));
    m_Totals[1]->SetValueString(0, "%lu", static_cast<unsigned long>(m_Report->GetTotalFiles()));
    m_Totals[2]->SetValueString(0, "%s", Size(m_Report->GetTotalSpace()).c_str());
    m_Totals[3]->SetValueString(0, "%lu", static_cast<unsigned long>(m_Report->GetDeletedDirs()));
    m_Totals[4]->SetValueString(0, "%lu", static_cast<unsigned long>(m_Report->GetDeletedFiles()));
    m_Totals[5]->SetValueString(0, "%s", Size(m_Report->GetDeletedSpace()).c_str());
    UpdateStatusView();
    return 1;
}

// Appends one fact row. Values from the report go in as arguments to "%s", never as the format, so
// a percent sign in a path stays text. A value longer than 4095 bytes is cut.
int TRV_DelReportDlg::AddStatus(const char* icon, const char* label, const char* format, ...)
{
    char value[4096] = {};
    va_list args;
    va_start(args, format);
    vsnprintf(value, sizeof(value), format, args);
    va_end(args);
    // Created with the view as parent, which puts the row into the list and lets the view delete
    // it.
    auto* item = new TRV_SortTreeItem(m_StatusView);
    item->setIcon(0, QIcon(QString(":/images/%1").arg(QString::fromUtf8(icon))));
    item->setText(1, QString::fromUtf8(label));
    item->setText(2, QString::fromUtf8(value));
    return 1;
}

// The rows appear in this order. The report ID and the results signature are left out when empty;
// the other facts get a row even when their value is zero or empty.
int TRV_DelReportDlg::UpdateStatusView()
{
    TRV_DelReport* report = m_Report;
    if (report->GetGlobalId()[0])
        AddStatus("select_16px.png", "Report ID", "%s", report->GetGlobalId());
    AddStatus("time_16px.png", "Start Time", "%s", AbsTime(report->GetStartTime()).c_str());
    AddStatus("time_16px.png", "Stop Time", "%s", AbsTime(report->GetStopTime()).c_str());
    char elapsed[260] = {};
    TRV_FormatTime(report->GetProcessTime(), elapsed, sizeof(elapsed));
    AddStatus("time_16px.png", "Process Time", "%s", elapsed);
    // Rounded to whole files: 12.6 shows as 13 Files/Sec.
    AddStatus("ram_disk_16px.png", "Performance", "%.0f Files/Sec", report->GetFilesPerSec());
    AddStatus("folder_16px.png", "Inputs Description", "%s", report->GetInputDescription());
    AddStatus("select_16px.png", "Inputs Signature", "%s", report->GetInputSignature());
    if (report->GetResultsSignature()[0])
        AddStatus("select_16px.png", "Results Signature", "%s", report->GetResultsSignature());
    // The wipe mode counts just when wiping was on; otherwise the row says "Default", whatever
    // mode the report holds.
    AddStatus("file_delete_16px.png", "Delete Method", "%s",
              report->GetDoWipe() ? TRV_GetWipeModeDescr(report->GetWipeMode()) : "Default");
    AddStatus("exclude_16px.png", "Excluded Dirs", "%lu", static_cast<unsigned long>(report->GetExcludedDirs()));
    AddStatus("file_16px.png", "Excluded Files", "%lu", static_cast<unsigned long>(report->GetExcludedFiles()));
    AddStatus("hard_disk_16px.png", "Excluded Space", "%s", Size(report->GetExcludedSpace()).c_str());
    AddStatus("system_16px.png", "Host Name", "%s", report->GetHostName());
    AddStatus("user_16px.png", "User Name", "%s", report->GetUserName());
    AddStatus("action_16px.png", "Errors", "%lu", static_cast<unsigned long>(report->GetErrorCount()));
    return 1;
}

void TRV_DelReportDlg::ViewErrors()
{
    TRV_ProcessLogDlg dialog(this, m_Report->GetProcessLog());
    dialog.exec();
}

// The slots of the export menu end up here. A format code without a row in kDelSaveRows returns 0
// before any file is asked for.
int TRV_DelReportDlg::ExportFormat(uint32_t format)
{
    const auto* form = FindSaveRow(kDelSaveRows, format);
    return form ? ExportReport(form->Format, form->Caption, form->Extension(), form->Filter()) : 0;
}

// The reporter lives on this stack frame and the lambda refers to it, so both may be used only
// until SaveReportAs returns.
int TRV_DelReportDlg::ExportReport(unsigned long format, const char* caption, const char* extension,
                                   const char* filter)
{
    TRV_DelReporter reporter(m_Config, m_UserConfig, m_Params);
    return SaveReportAs(&reporter, "Harbrook File Delete Report", caption, extension, filter, [&](const char* path) {
        return reporter.StartExport(m_Report, static_cast<uint32_t>(format), 0, path);
    });
}
