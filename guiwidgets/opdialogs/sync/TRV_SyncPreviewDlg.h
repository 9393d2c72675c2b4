// The synchronization preview: the actions a preview scan planned, as rows
// the user checks or unchecks, the properties of one action, exports of the
// list, and "Sync" to confirm. The user's choice goes into the report itself
// (each action's selection flag and the report's selection counters); the
// engine's processing pass carries out the selected actions only.
//
// Report form (no task): the caller hands a loaded or freshly planned
// report. Task form: the dialog follows a preview task of the task manager
// as it runs, can stop it, and offers the Advanced options of its manager's
// operation. The report, task and configurations are borrowed. Rows are
// made at most 100 per 200 ms tick and keep a pointer to their action. The
// exports save as every report window saves (TRV_ReportWindow). GUI thread
// only.
#pragma once

#include "dialogs/TRV_ReportWindow.h"

class QContextMenuEvent;
class QHBoxLayout;
class QLabel;
class QMenu;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkSyncView;
class TRV_StatusLabelEx;
class TRV_SyncReport;
class TRV_Task;
class TRV_TaskManager;
class TRV_ToolButton;
struct tagTRV_SYNC_ACTION;

class TRV_SyncPreviewDlg : public TRV_ReportWindow {
    Q_OBJECT

public:
    TRV_SyncPreviewDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       TRV_ConfigObj* profile, TRV_TaskManager* taskManager, TRV_Task* task, TRV_SyncReport* report,
                       int mode);
    ~TRV_SyncPreviewDlg() override;

    int UpdateDialog();
    int ContextMenuEvent(QContextMenuEvent* event);

    // The texts of a row (the columns "Operation" to "Note": "Destination
    // Is Newer" for a copy over a newer destination file, the name the
    // older edit of a conflict keeps), or false for an action the list
    // shows no row for.
    static bool RowTexts(TRV_SyncReport* report, const tagTRV_SYNC_ACTION* action, QStringList* texts,
                         const char** arrowIcon);
    static constexpr const char* kStopQuestion = "Scanning in progress, do you want to cancel?";

    TRV_HbkSyncView* GetView() const { return m_View; }
    TRV_StatusLabelEx* GetStatusLine() const { return m_Status; }
    QLabel* GetTotalsLabel() const { return m_Totals; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }
    TRV_ToolButton* GetSelectButton() const { return m_SelectButton; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_ToolButton* GetSyncButton() const { return m_SyncButton; }
    TRV_ToolButton* GetStopButton() const { return m_StopButton; }
    TRV_ToolButton* GetCloseButton() const { return m_CloseButton; }
    const char* GetStatusText() const { return m_StatusText; }
    int GetRowsMade() const { return static_cast<int>(m_ActionsHandled); }

public slots:
    void Sync();
    void StopProcess();
    void ActionClicked(QTreeWidgetItem* item, int column);
    void ActionDoubleClicked(QTreeWidgetItem* item, int column);
    void ActionProperties();
    void SelectActions();
    void UnselectActions();
    void SelectAllActions();
    void UnselectAllActions();
    void SelectAllDeleteActions();
    void UnselectAllDeleteActions();
    void ExportHtmlReport() { ExportFormat(TRV_REPORT_FORMAT_HTML); }
    void ExportCsvReport() { ExportFormat(TRV_REPORT_FORMAT_CSV); }
    void ExportTextReport() { ExportFormat(TRV_REPORT_FORMAT_TEXT); }
    void AdvancedOptions();
    void CloseDialog();

protected:
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    int CreateSyncView();
    int UpdateSyncView(unsigned long count);
    int UpdateStatus();
    int UpdateSyncStatus(int setSyncButton);
    int DoStopProcess(int ask);
    int ExportReport(unsigned long format, const char* caption, const char* filter, const char* extension);
    // The file save of a format code as its menu entry runs it. 1 when the
    // file was written.
    int ExportFormat(uint32_t format);

private:
    int SyncCondition() const;
    int IsFollowable() const;
    void SetSelected(QTreeWidgetItem* item, int selected);
    // Which rows a bulk command covers.
    enum class Cover { AllButDirs, Deletes, HighlightedButDirs };
    void SetRows(Cover cover, int selected);
    void StopTimer();
    QMenu* NewMenu(QWidget* parent);
    tagTRV_SYNC_ACTION* CurrentAction() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_TaskManager* m_TaskManager;
    TRV_Task* m_Task;
    TRV_SyncReport* m_Report;
    int m_Mode;
    int m_TimerId = -1;
    int64_t m_ShownTaskStatus = -1;
    int m_Following = 0;
    uint32_t m_ActionsHandled = 0;
    tagTRV_SYNC_ACTION* m_LastAction = nullptr;
    char m_StatusText[1040] = "";
    QVBoxLayout* m_Layout;
    QHBoxLayout* m_ButtonRow;
    TRV_StatusLabelEx* m_Status;
    TRV_HbkSyncView* m_View = nullptr;
    TRV_ToolButton* m_SaveButton;
    TRV_ToolButton* m_SelectButton;
    TRV_ToolButton* m_OptionsButton;
    QLabel* m_Totals;
    TRV_ToolButton* m_SyncButton;
    TRV_ToolButton* m_StopButton;
    TRV_ToolButton* m_CloseButton;
};
