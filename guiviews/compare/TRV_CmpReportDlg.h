// The window "File System Changes": the change list of a directory compare
// report, one row per difference in the report's order, and what the user
// can do with it - save the report in a file format or in the report
// database, copy or export the selected changes, open a changed path's
// properties, read the report's information fields. It saves as every
// report window does (TRV_ReportWindow). The window never
// changes the report; it borrows the report and the configurations, and
// the rows point into the report's change list, so the caller keeps the
// report alive until the window is gone. Calling order: construct,
// FillDialog, exec() (or show() for a window without a parent). GUI thread
// only.
#pragma once

#include <cstdint>

#include "dialogs/TRV_ReportWindow.h"

class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_CmpChangeView;
class TRV_CmpReport;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;
struct tagTRV_CMP_CHANGE;

class TRV_CmpReportDlg : public TRV_ReportWindow {
    Q_OBJECT

public:
    TRV_CmpReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                     TRV_CmpReport* report);
    ~TRV_CmpReportDlg() override;

    // Fills the list. 1.
    int FillDialog();
    // Shows the context menu of the change view at the event's position. 1.
    int ContextMenuEvent(QContextMenuEvent* event);

    // The change a row shows.
    static const tagTRV_CMP_CHANGE* ChangeOf(const QTreeWidgetItem* item);

    TRV_StatusLabel* GetStatus() const { return m_Status; }
    TRV_CmpChangeView* GetChangeView() const { return m_ChangeView; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }
    TRV_ToolButton* GetDetailsButton() const { return m_DetailsButton; }
    TRV_ToolButton* GetCloseButton() const { return m_CloseButton; }
    QMenu* GetSaveMenu() const { return m_SaveMenu; }
    // The context menu as the last right click built it (while it shows).
    QMenu* GetContextMenu() const { return m_ContextMenu; }
    // The file save of a format code as its menu entry runs it (6 PDF, 0
    // HTML, 1 text, 2 CSV, 5 XML). 1 when the file was written.
    int ExportFormat(uint32_t format);

public slots:
    void ChangeClicked(QTreeWidgetItem* item, int column);
    void ViewReportInfo();
    void ChangeProperties();
    void ExportHtmlReport() { ExportFormat(TRV_REPORT_FORMAT_HTML); }
    void ExportTextReport() { ExportFormat(TRV_REPORT_FORMAT_TEXT); }
    void ExportCsvReport() { ExportFormat(TRV_REPORT_FORMAT_CSV); }
    void ExportXmlReport() { ExportFormat(TRV_REPORT_FORMAT_XML); }
    void ExportPdfReport() { ExportFormat(TRV_REPORT_FORMAT_PDF); }
    void ExportSqlReport();
    void ExportToDatabase();
    void CopyChangesToClipboard();

protected:
    int UpdateChangeList();
    int CreateChangeList();
    int ExportReport(unsigned long format, const char* caption, const char* extension, const char* filter);

private:
    // 1 when the view's current row is selected (the rows the two selection
    // exports work on); else the message is shown.
    int HasSelection(const char* message);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_CmpReport* m_Report;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    TRV_CmpChangeView* m_ChangeView = nullptr;
    TRV_ToolButton* m_SaveButton;
    TRV_ToolButton* m_DetailsButton;
    TRV_ToolButton* m_CloseButton;
    QMenu* m_SaveMenu;
    QMenu* m_ContextMenu = nullptr;
};
