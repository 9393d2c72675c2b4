// TRV_MonProcessDlg: the result window of the disk change monitor - the
// changes of a change monitor report as a growing list, their categories
// in the classification panel (a category filter narrows the list), the
// change list's actions (open, properties, clipboard, a user table of the
// ODBC data source), saving the report and the change-rate chart.
//
// Two ways to run: over a stored report (no task: the report as it is), or
// live over a change monitor task of an in-process task manager, whose
// report keeps growing; then the window can pause, continue, stop and
// reset the monitor. The report, task, task manager and configuration
// objects are the caller's and outlive the window. The caller constructs
// it, calls UpdateDialog once, runs it and destroys it.
//
// Threads: the window's display feeder and classifier run their own
// threads over the report; the window polls them and the task from its 50
// ms timer on the GUI thread. The task manager's event callback (around a
// monitor action that empties the report) arrives on the task manager's
// thread: it stops the feeder and the classifier under the window's engine
// lock, which the GUI thread holds while it works with them, and leaves the
// rest to the timer through two flags.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "catpanel/TRV_ClsPanelHost.h"
#include "monitor/TRV_MonClassifier.h"
#include "monitor/TRV_MonDisplay.h"
#include "results/TRV_ResultDlgFrame.h"

class QContextMenuEvent;
class QKeyEvent;
class QLabel;
class QModelIndex;
class QToolButton;
class QTreeWidgetItem;
class TRV_ClsSidePanel;
class TRV_Event;
class TRV_FileVerbs;
class TRV_MonManager;
class TRV_MonOperation;
class TRV_MonReport;
class TRV_MonReporter;
class TRV_MonView;
class TRV_Task;
class TRV_TaskManager;
struct tagTRV_MONITOR_CHANGE;

// Changes moved into the list in one tick at most.
constexpr uint32_t TRV_MON_VIEW_BATCH = 500;

// A status-bar label: its width (0: it takes the rest) and first text.
struct tagTRV_MON_STATUS_LABEL {
    int Width;
    const char* Text;
};

// What tells the window over a server's task (a client's copy of its
// changes) from the window over a stored report or a local task.
struct tagTRV_MON_WINDOW {
    const tagTRV_RESULT_FRAME* Frame;
    const char* ResumeText;        // the first button ("Continue" / "Resume")
    int AlwaysHide;                // the last button reads "Hide" whatever the task
    uint32_t ModeCount;            // the first modes of the selector's list
    const char* const* ModeIcons;  // the selector's icons, one per mode
    const tagTRV_MON_STATUS_LABEL* Labels;
    int LabelCount;
};

class TRV_MonProcessDlg : public TRV_ResultDlgFrame, public TRV_ClsPanelHost {
    Q_OBJECT
public:
    TRV_MonProcessDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      TRV_TaskManager* taskManager, TRV_Task* task, TRV_MonReport* report, int stopOnClose);
    ~TRV_MonProcessDlg() override;
    // The status-bar label of the position (the look's order), or null.
    QLabel* GetStatusBarLabel(int index) const;
    TRV_MonProcessDlg(const TRV_MonProcessDlg&) = delete;
    TRV_MonProcessDlg& operator=(const TRV_MonProcessDlg&) = delete;

    // Starts feeding, classification and the poll timer. 0 when the
    // classifier cannot start (then nothing is polled).
    int UpdateDialog() override;
    // The task's event around a monitor action: 0 before the report is
    // emptied, 1 when it is ready again. 1.
    int TaskEventCallback(unsigned long event);

    int ContextMenuEvent(QContextMenuEvent* event);
    int ContextMenuEventCls(QContextMenuEvent* event);

    // For the tests and the panel.
    TRV_MonView* GetChangeList() const { return m_List; }
    TRV_FileVerbs* GetFileVerbs() const { return m_Verbs; }
    TRV_ClsSidePanel* GetPanel() const { return m_Panel; }
    TRV_MonDisplay* GetDisplay() { return &m_Display; }
    TRV_MonClassifier* GetClassifier() { return &m_Classifier; }
    QToolButton* GetButton(const char* text) const;
    QLabel* GetChangesLabel() const { return m_Changes; }
    QLabel* GetRateLabel() const { return m_Rate; }
    QLabel* GetActionsLabel() const { return m_Actions; }
    QLabel* GetStatusText() const { return m_StatusText; }
    int IsRunning() const { return m_Running; }
    uint32_t GetClsMode() const;

    // The texts of a change's row: date, time, type, size, owner, path.
    static const char* ChangeIcon(uint32_t changeType);

    // ---- TRV_ClsPanelHost
    int ClsStartClassifier(uint32_t mode) override;
    int ClsHasFiles() override { return 1; }
    int ClsLoadUserNames() override { return 1; }
    TRV_CategoryRows* ClsNewCategoryModel(QObject* parent) override;
    void ClsFilterRemoved() override;

public slots:
    void ClsModeChanged(int index);
    void ClsClearFilters();
    void ClsItemClicked(const QModelIndex& index);
    void ClsViewCharts();
    void ClsSetFilters();
    void ChangeDoubleClicked(QTreeWidgetItem* item, int column);
    void OpenFileWith();
    void OpenItemLocation();
    void ItemProperties();
    void ExportChangesToDatabase();
    void CopyChangeListToClipboard();
    void CopyChangeDetailsToClipboard();
    void SaveReport();
    void ViewChangeRate();
    virtual void CloseDialog();
    virtual void ContinueMonitor();
    virtual void PauseMonitor();
    virtual void StopMonitor();
    virtual void ResetMonitor();

protected:
    // A window of another look over a report it owns, without a task; the
    // derived window feeds the report and drives the buttons.
    TRV_MonProcessDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      std::unique_ptr<TRV_MonReport> report, const tagTRV_MON_WINDOW& look);
    TRV_MonReport* GetReport() const { return m_Report; }
    // The monitor's settings the list follows (its change limit, whether
    // actions keep every change); the derived window's, borrowed.
    void SetOperation(const TRV_MonOperation* operation) { m_Operation = operation; }
    // Held while the display and the classifier are started, stopped or read.
    std::mutex& GetEngineLock() { return m_EngineLock; }
    // Takes up to batch display records into the list and refreshes the
    // categories when the classifier has moved on (the engine lock is
    // taken here).
    void PollEngines(uint32_t batch);
    // Restarts the display over the report with the panel's filter state.
    int StartDisplay();
    // The panel's status label and clear button with the filter on or off.
    void ShowFilterLook(int active);

    int CreateMonView();
    int InitMonView();
    int UpdateMonView(unsigned long count);
    int AddChangeItem(const tagTRV_MONITOR_CHANGE* change, QTreeWidgetItem** item);
    virtual int UpdateStatusBar();
    int UpdateControlButtons();
    int DoStopProcess(int ask);
    int DoSaveReport(const char* fileName, unsigned long format, unsigned long reportType, unsigned long maxChanges,
                     int compress);
    int DoSaveToDatabase(unsigned long maxChanges);
    // The window's writer settings of a save: the changes to list, the
    // filtered ones, the categories.
    void ConfigureReporter(TRV_MonReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options, uint32_t format);

    // The classification panel of this window.
    int StartCls();
    int StopCls();
    int ClsUpdateView();
    // The selected categories made into the display's filter for the mode;
    // 0 for a mode without a builder or a name that does not parse.
    int ClsBuildFilters(uint32_t mode);

    void UpdateTick() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static int TaskEventForwarder(uint32_t code, void* context);
    void HookTask(int hook);
    // Over the caller's report, or (report null) over the owned one.
    TRV_MonProcessDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      TRV_TaskManager* taskManager, TRV_Task* task, TRV_MonReport* report,
                      std::unique_ptr<TRV_MonReport> owned, int stopOnClose, const tagTRV_MON_WINDOW& look);
    // The current item when it is selected, else null.
    QTreeWidgetItem* UsableItem() const;
    void CopyToClipboard(int details);
    int IsActiveStatus(uint32_t status) const;
    uint32_t TaskStatus() const;

    TRV_TaskManager* m_TaskManager;
    TRV_Task* m_Task;
    TRV_MonManager* m_Manager = nullptr;
    const TRV_MonOperation* m_Operation = nullptr;
    // A report of the window's own goes after the engines that read it.
    std::unique_ptr<TRV_MonReport> m_OwnedReport;
    TRV_MonReport* m_Report;
    TRV_Event* m_ReportLock = nullptr;
    int m_StopOnClose;
    int m_Running = 0;
    int m_LastShownStatus = -1;
    int64_t m_LastSessionId = -1;
    uint32_t m_LastUpdateId = 0;
    int m_ClsPolled = 0;
    int m_Hooked = 0;

    // Held by the GUI thread while it works with the display and the
    // classifier, and by the task event callback while it stops them.
    std::mutex m_EngineLock;
    int m_ReportCleared = 0;
    int m_ReportReady = 0;

    TRV_MonDisplay m_Display;
    TRV_MonClassifier m_Classifier;
    TRV_ClsSidePanel* m_Panel = nullptr;  // a Qt child
    TRV_MonView* m_List = nullptr;
    TRV_FileVerbs* m_Verbs = nullptr;
    QToolButton* m_Buttons[9] = {};
    std::vector<QLabel*> m_StatusLabels;
    QLabel* m_Changes = nullptr;
    QLabel* m_Rate = nullptr;
    QLabel* m_Actions = nullptr;
    QLabel* m_StatusText = nullptr;
};
