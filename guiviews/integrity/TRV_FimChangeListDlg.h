// The window "Detected File System Changes": the change list of a file
// integrity verification report, one row per change in the report's order,
// and the report's "Save" menu (file formats and the report database). A
// double click opens a changed file's properties. It saves as every report
// window does (TRV_ReportWindow). The window never changes
// the report; it borrows the report and the configurations, and the rows
// point into the report's change list, so the caller keeps the report
// alive until the window is gone. Calling order: construct, FillDialog,
// exec() (or show() for a window without a parent). GUI thread only.
#pragma once

#include <cstdint>

#include "dialogs/TRV_ReportWindow.h"

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_FimChange;
class TRV_FimReport;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_FimChangeListDlg : public TRV_ReportWindow {
    Q_OBJECT

public:
    TRV_FimChangeListDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile, TRV_FimReport* report);
    ~TRV_FimChangeListDlg() override;

    // Fills the list. 1.
    int FillDialog();

    // The change a row shows.
    static const TRV_FimChange* ChangeOf(const QTreeWidgetItem* item);

    TRV_StatusLabel* GetStatus() const { return m_Status; }
    QTreeWidget* GetChangeList() const { return m_ChangeList; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }
    TRV_ToolButton* GetCloseButton() const { return m_CloseButton; }
    QMenu* GetSaveMenu() const { return m_SaveMenu; }
    // The file save of a format code as its menu entry runs it (6 PDF, 0
    // HTML, 1 text, 2 CSV, 5 XML). 1 when the file was written.
    int ExportFormat(uint32_t format);

public slots:
    // The current, selected row: a missing file is said in a message,
    // another change opens the file's properties.
    void ChangeClicked(QTreeWidgetItem* item, int column);
    void ExportHtmlReport() { ExportFormat(TRV_REPORT_FORMAT_HTML); }
    void ExportTextReport() { ExportFormat(TRV_REPORT_FORMAT_TEXT); }
    void ExportCsvReport() { ExportFormat(TRV_REPORT_FORMAT_CSV); }
    void ExportXmlReport() { ExportFormat(TRV_REPORT_FORMAT_XML); }
    void ExportPdfReport() { ExportFormat(TRV_REPORT_FORMAT_PDF); }
    void ExportSqlReport();

protected:
    int UpdateChangeList();
    int CreateChangeList();
    int ExportReport(unsigned long format, const char* caption, const char* extension);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_FimReport* m_Report;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QTreeWidget* m_ChangeList = nullptr;
    TRV_ToolButton* m_SaveButton;
    TRV_ToolButton* m_CloseButton;
    QMenu* m_SaveMenu;
};
