// TRV_HsmPreviewDlg: the file organizing preview window - the actions an
// organizing scan planned (copy, move, move and link, compress, compressed
// copy or move, delete, execute) listed as the scan adds them (at most 100
// rows a 200 ms tick), each with a check box that selects it for
// execution; group selection, the report's totals, HTML, text and CSV
// exports, and Execute, which ends the window with Accepted when something
// is selected. Carrying the selected actions out is the caller's business.
//
// Two settings: over a report alone (task and task manager null), or
// following a running preview scan task, whose progress it shows and which
// it can stop; then Options edits the scan's run options (the General page
// of the file organizing options). The window writes each action's
// selection and the report's selected-file and selected-space counters.
// While it follows a scan that still adds actions (and so moves the same
// counters), the check boxes stay as the scan made them. It owns none of
// the objects it is given, and saves the plan as every report window saves
// (TRV_ReportWindow). GUI thread only.
#pragma once

#include <cstdint>

#include "dialogs/TRV_ReportWindow.h"

class QBoxLayout;
class QContextMenuEvent;
class QFrame;
class QLabel;
class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkHsmView;
class TRV_HsmOperation;
class TRV_HsmReport;
class TRV_StatusLabel;
class TRV_Task;
class TRV_TaskManager;
class TRV_ToolButton;
struct tagTRV_HSM_PREVIEW_ACTION;

class TRV_HsmPreviewDlg : public TRV_ReportWindow {
    Q_OBJECT
public:
    static constexpr uint32_t kRowsPerTick = 100;

    TRV_HsmPreviewDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      TRV_TaskManager* taskManager, TRV_Task* task, TRV_HsmReport* report, int detached);
    ~TRV_HsmPreviewDlg() override;

    // Starts the 200 ms timer (watching a task that is idle, running or
    // paused). 1.
    int UpdateDialog();
    int ContextMenuEvent(QContextMenuEvent* event);
    // A window whose caller does not carry out the selection (a report
    // viewer) shows no Execute button.
    void SetExecuteOffered(int offered);

    // The check box of an action's row and the action together, both
    // counters with them. 1 when the action changed.
    int SetActionSelected(QTreeWidgetItem* item, int selected);

    TRV_HbkHsmView* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    QLabel* GetTotalsLabel() const { return m_Totals; }
    TRV_ToolButton* GetSaveButton() const { return m_Save; }
    TRV_ToolButton* GetSelectButton() const { return m_Select; }
    TRV_ToolButton* GetOptionsButton() const { return m_Options; }
    TRV_ToolButton* GetExecuteButton() const { return m_Execute; }
    TRV_ToolButton* GetStopButton() const { return m_Stop; }
    TRV_ToolButton* GetCloseButton() const { return m_Close; }
    uint32_t GetListedCount() const { return m_Listed; }
    int IsWatching() const { return m_Watching; }
    // The full path of an action (its directory, "/", its name).
    QString ActionPath(const tagTRV_HSM_PREVIEW_ACTION* action) const;

protected slots:
    void Organize();
    void StopProcess();
    void CloseDialog();
    void ActionClicked(QTreeWidgetItem* item, int column);
    void ActionDoubleClicked(QTreeWidgetItem* item, int column);
    void ActionProperties();
    void SelectActions();
    void UnselectActions();
    void SelectAllActions();
    void UnselectAllActions();
    void SelectAllDeleteActions();
    void UnselectAllDeleteActions();
    void AdvancedOptions();
    void ExportHtmlReport() { ExportFormat(TRV_REPORT_FORMAT_HTML); }
    void ExportCsvReport() { ExportFormat(TRV_REPORT_FORMAT_CSV); }
    void ExportTextReport() { ExportFormat(TRV_REPORT_FORMAT_TEXT); }

protected:
    int CreateHsmView();
    int UpdateHsmView(unsigned long maxRows);
    int UpdateStatus();
    int UpdateHsmStatus(int setExecute);
    int DoStopProcess(int asked);
    int ExportReport(unsigned long format, const char* caption, const char* filter, const char* extension);
    // The file save of a format code as its menu entry runs it. 1 when the
    // file was written.
    int ExportFormat(uint32_t format);
    // The entries of the "Save" menu, in its order.
    static const TRV_ReportSaveRow<TRV_HsmPreviewDlg> kSaveRows[3];

    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static tagTRV_HSM_PREVIEW_ACTION* RowAction(const QTreeWidgetItem* item);
    // The rows a group command walks and the test a row must pass.
    void SetRows(int highlightedOnly, int deleteOnly, int selected);
    int IsActive() const;
    int CanExecute() const;
    // The organizing settings of the task's scan; null without a scan task.
    TRV_HsmOperation* ScanOperation() const;
    void StopTimer();

    int m_TimerId = -1;
    QBoxLayout* m_Layout = nullptr;
    QBoxLayout* m_Buttons = nullptr;
    TRV_Task* m_Task;
    TRV_TaskManager* m_TaskManager;
    TRV_HsmReport* m_Report;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_StatusLabel* m_Status = nullptr;
    tagTRV_HSM_PREVIEW_ACTION* m_Cursor = nullptr;
    uint32_t m_Listed = 0;
    TRV_HbkHsmView* m_View = nullptr;
    QFrame* m_Separator = nullptr;
    TRV_ToolButton* m_Save = nullptr;
    TRV_ToolButton* m_Select = nullptr;
    TRV_ToolButton* m_Options = nullptr;
    QLabel* m_Totals = nullptr;
    TRV_ToolButton* m_Execute = nullptr;
    TRV_ToolButton* m_Stop = nullptr;
    TRV_ToolButton* m_Close = nullptr;
    int m_Watching = 0;
    int m_Detached;
    int m_ExecuteOffered = 1;
};
