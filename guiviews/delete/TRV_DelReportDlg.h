// TRV_DelReportDlg: the file delete report window - a status line coloured
// by the run's outcome, the six totals (directories, files and space, in
// total and deleted), the run's facts (times, performance, inputs, delete
// method, exclusions, host, user, errors), the run's error log, and exports
// of the report in seven formats through the delete reporter, saved as every
// report window saves (TRV_ReportWindow: the file question, the progress
// whose Cancel stops the export, one message set).
//
// The caller builds and loads the report, constructs the window, calls
// FillDialog() once and exec() (or show() in the detached viewer), and
// destroys the window before the report, which the window only reads. GUI
// thread only; no timer, no thread of its own.
#pragma once

#include <cstdint>

#include <QString>

#include "dialogs/TRV_ReportWindow.h"
#include "reportstore/TRV_HbkReportFiles.h"

class QGridLayout;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_DataLabelEx;
class TRV_DelReport;
class TRV_DelStatusView;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_DelReportDlg : public TRV_ReportWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 480;

    TRV_DelReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                     TRV_DelReport* report);
    ~TRV_DelReportDlg() override;
    TRV_DelReportDlg(const TRV_DelReportDlg&) = delete;
    TRV_DelReportDlg& operator=(const TRV_DelReportDlg&) = delete;

    // The totals and the facts. 1.
    int FillDialog();
    // The status kind of a report's process status: completed blue,
    // canceled or with errors yellow, failed or aborted red, anything else
    // grey.
    static uint32_t StatusKind(uint32_t processStatus);

    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    const QString& GetStatusText() const { return m_StatusText; }
    TRV_DataLabelEx* GetTotal(int index) const { return index >= 0 && index < 6 ? m_Totals[index] : nullptr; }
    TRV_DelStatusView* GetStatusView() const { return m_StatusView; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }
    TRV_ToolButton* GetErrorsButton() const { return m_ErrorsButton; }
    TRV_ToolButton* GetCloseButton() const { return m_CloseButton; }
    // The export of a format code (6 PDF, 0 HTML, 16 Excel, 1 text, 21 JSON,
    // 2 CSV, 5 XML) as its menu entry runs it. 1 when it completed.
    int ExportFormat(uint32_t format);

public slots:
    void ExportHtmlReport() { ExportFormat(TRV_REPORT_FORMAT_HTML); }
    void ExportExcelReport() { ExportFormat(TRV_REPORT_FORMAT_XLSX); }
    void ExportTextReport() { ExportFormat(TRV_REPORT_FORMAT_TEXT); }
    void ExportJsonReport() { ExportFormat(TRV_REPORT_FORMAT_JSON); }
    void ExportCsvReport() { ExportFormat(TRV_REPORT_FORMAT_CSV); }
    void ExportXmlReport() { ExportFormat(TRV_REPORT_FORMAT_XML); }
    void ExportPdfReport() { ExportFormat(TRV_REPORT_FORMAT_PDF); }
    void ViewErrors();

protected:
    int CreateStatusView();
    int UpdateStatusView();
    int AddStatus(const char* icon, const char* label, const char* format, ...) __attribute__((format(printf, 4, 5)));
    int ExportReport(unsigned long format, const char* caption, const char* extension, const char* filter);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_DelReport* m_Report;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_StatusLabel;
    QGridLayout* m_Grid;
    TRV_DataLabelEx* m_Totals[6] = {};
    TRV_DelStatusView* m_StatusView = nullptr;
    TRV_ToolButton* m_SaveButton;
    TRV_ToolButton* m_ErrorsButton;
    TRV_ToolButton* m_CloseButton;
    QString m_StatusText;
};
