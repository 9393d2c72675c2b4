// TRV_ResultDlgFrame: the frame every result window stands in - a modal
// dialog over one engine report that its caller loaded, with a toolbar row
// between two line frames, a vertical splitter (the result view, the
// classification strip, the category view), a status bar, a Qt timer that
// polls the window's worker threads, the report-properties command, the
// loading of the files' owner names, the question asked before acting on
// files of a report from another computer or day, and the stretching of the
// name columns on resize.
//
// A window derives from it, passes its row of differences (tagTRV_RESULT_FRAME),
// adds its buttons with AddToolBarButton / AddToolBarSeparator and its three
// splitter children with SetSplitterViews, and implements UpdateTick. Callers
// construct the window, call UpdateDialog() once, then exec() (or show()),
// and destroy the window before the report. The window borrows the
// configuration objects, the rule set and the report and frees none of them.
// The report, the configurations and the file, database and progress steps
// of a save are those of every report window (dialogs/TRV_ReportWindow.h);
// the frame adds the "Save Report" dialog (format, ZIP archive, title).
// GUI thread only; the window creates no thread of its own.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Types.h"
#include "dialogs/TRV_ReportWindow.h"
#include "savereport/TRV_HbkReportOptions.h"
#include "savereport/TRV_SaveReportDlgBase.h"
#include "settings/actions/TRV_ReportAction.h"

class QAbstractItemView;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class TRV_ProgressObj;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QToolButton;
class QKeyEvent;
class QTreeView;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_PixmapFactory;
class TRV_SearchRuleSet;

// What tells one result window's frame from another's.
struct tagTRV_RESULT_FRAME {
    const char* ClassName;      // names the window in log lines ("TRV_HbkDupDlg")
    int Width;                  // minimum and initial size
    int Height;
    int UpdateInterval;         // timer period in ms
    const char* UserNamesText;  // status text while the owner names load
    const char* InfoTitle;      // title of the common report properties dialog
    int ResultStretch;          // column 1 of the result view: window width minus this (0: none)
    int CategoryStretch;        // column 1 of the category view: the same
};

// What tells one result window's "Save Report" from another's.
struct TRV_ResultSaveTexts {
    const char* NoData;        // said when the report holds nothing to save
    const char* DefaultTitle;  // the report's title when the dialog leaves it empty (null: its own)
};

class TRV_ResultDlgFrame : public TRV_ReportWindow {
    Q_OBJECT
public:
    // detached nonzero: a top-level window whatever the parent; the window
    // flags still follow whether a parent was given.
    TRV_ResultDlgFrame(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_SearchRuleSet* ruleSet, TRV_HbkReport* report, int detached,
                       const tagTRV_RESULT_FRAME& frame);
    ~TRV_ResultDlgFrame() override;
    TRV_ResultDlgFrame(const TRV_ResultDlgFrame&) = delete;
    TRV_ResultDlgFrame& operator=(const TRV_ResultDlgFrame&) = delete;

    // First display; the window's own override does its filling and then
    // calls StartUpdateTimer. 1, or 0 when the timer cannot be started.
    virtual int UpdateDialog();

    // A 32x32 tool button with its text under the icon, auto-raise, the
    // minimum width, appended to the toolbar row. The caller sets the tool
    // tip and connects it or gives it a menu (SetButtonMenu).
    QToolButton* AddToolBarButton(const char* text, const char* iconPath, unsigned long minWidth);
    // A sunken vertical line 6 px wide. 1.
    int AddToolBarSeparator();
    // Any widget (a heading between the buttons) appended to the toolbar
    // row; a stretching one takes the room the row otherwise leaves at its
    // end. Spacing in pixels likewise. 1.
    int AddToolBarWidget(QWidget* widget, int stretch);
    int AddToolBarSpacing(int pixels);
    // Gives the button a menu that opens on press. 1.
    static int SetButtonMenu(QToolButton* button, QMenu* menu);

    // The splitter's three children in order (any may be null), initial
    // heights 400, 20 and 168; the result and category views are the ones
    // whose name column follows the window's width. 1.
    int SetSplitterViews(QWidget* resultView, QWidget* panel, QWidget* categoryView);
    // A status-bar label at least the width wide, wider where its text
    // needs it (0: it takes the rest), 18 px high, indent 6. The icon label left of them exists from the start.
    QLabel* AddStatusLabel(int width, const char* text);
    QLabel* GetStatusIcon() const { return m_StatusIcon; }

    // The question before an action on the report's files (Yes, Yes to All,
    // No) when the report is not from this computer and today; 1 to go on.
    int CheckReportValid();
    // The properties dialog of a path of the report (a directory or a
    // file), after that question; 0 when the user declined or the dialog
    // cannot read the path, else 1 once it closed.
    int ShowPathProperties(const char* path, int isDirectory);
    // The same question for any window over a report: Yes / No, with Yes to
    // All when asked (which clears *warnOnce, after which nothing is asked).
    static int AskReportValid(QWidget* parent, TRV_HbkReport* report, int yesToAll, int* warnOnce);
    // Looks up the owner names of the report's files under a progress
    // dialog. 1 when they were loaded.
    int LoadUserNames();
    // A modification time as the clipboard copies write it: year/month/day
    // hour:minute:second.
    static std::string ClipboardTime(uint64_t absTime);

    // The classification strip's progress bar looks.
    static void SetProgressBusy(QProgressBar* bar, int value);
    static void SetProgressIdle(QProgressBar* bar);
    static const char* BusyStyleSheet();
    static const char* IdleStyleSheet();
    // The style sheet of the result and category views.
    static const char* ViewStyleSheet();
    // The settings every result list shares: the style sheet, flat rows of
    // one height, sorting by a heading click, whole-row extended selection,
    // 16 px icons, fixed header sections of the given widths (count of them).
    static void SetupResultView(QTreeView* view, const int* widths, int count);
    // End (or Ctrl+End) in a list whose model fetches its rows in batches:
    // fetches the rest first, so one press reaches the last row. Called
    // from the view's key handler before the view's own.
    static void FetchAllOnEnd(QTreeView* view, const QKeyEvent* event);

    TRV_SearchRuleSet* GetRuleSet() const { return m_RuleSet; }
    TRV_PixmapFactory* GetPixmapFactory() const { return m_Pixmaps; }
    QSplitter* GetSplitter() const { return m_Splitter; }
    QStatusBar* GetStatusBar() const { return m_StatusBar; }
    int GetTimerId() const { return m_TimerId; }
    int IsLocalReport() const { return m_LocalReport; }
    int GetWarnOnce() const { return m_WarnOnce; }
    int GetFilterActive() const { return m_FilterActive; }
    void SetFilterActive(int active) { m_FilterActive = active ? 1 : 0; }
    const tagTRV_RESULT_FRAME& GetFrame() const { return m_Frame; }

public slots:
    // The common report properties dialog over the report's "Results".
    virtual void ViewReportInfo();

protected:
    // "Save Report": the window's save dialog (Dialog: a save-report dialog
    // over the report, with InitDialog(report)), then the report in the
    // chosen format into its file (a ZIP archive when asked; ".zip" added
    // to a name without it) or, for TRV_REPORT_FORMAT_ODBC, into the report
    // database; either under a progress whose Cancel or Escape stops the
    // job (TRV_RunReportJob). hasData 0 says the texts' NoData instead.
    // configure sets the engine's own writer settings from the dialog's
    // options for the format (levels, items, sets) before the job starts.
    // 1 when the report was saved.
    template <class Reporter, class Dialog, class Configure>
    int SaveReport(typename Reporter::ReportType* report, int hasData, const TRV_ResultSaveTexts& texts,
                   Configure configure)
    {
        if (!hasData)
            return NoDataToSave(texts.NoData);
        Dialog dialog(this, GetConfig(), GetUserConfig(), 1);
        if (!dialog.InitDialog(report) || dialog.exec() != QDialog::Accepted)
            return 0;
        uint32_t format = 0;
        uint32_t type = 0;
        char path[TRV_MAX_PATH] = {};
        if (!dialog.TRV_SaveReportDlgBase::GetData(&format, &type, path, sizeof(path)))
            return 0;
        const tagTRV_HBK_REPORT_OPTIONS options = *dialog.GetReportOptions();
        if (format == TRV_REPORT_FORMAT_ODBC)
            return StoreReport<Reporter>(report, options, texts, configure);
        return SaveReportFile<Reporter>(report, format, type, path, options, texts, configure);
    }
    // The file step of SaveReport, for a format, type and path chosen
    // already. The options' title (the texts' default when empty) becomes
    // the report's, as in a store. 1 when the file was written.
    template <class Reporter, class Configure>
    int SaveReportFile(typename Reporter::ReportType* report, uint32_t format, uint32_t type, const char* path,
                       const tagTRV_HBK_REPORT_OPTIONS& options, const TRV_ResultSaveTexts& texts,
                       Configure configure)
    {
        const int compress = IsZipped(format, options.Compress);
        const std::string target = ReportTarget(path, compress);
        const std::string own = report->GetReportTitle();
        report->SetReportTitle(ReportTitle(options, texts, own.c_str()));
        Reporter reporter(GetConfig(), GetUserConfig(), GetProfile());
        reporter.SetManageReports(0);
        reporter.SetCompress(compress);
        reporter.SetFilterActive(m_FilterActive);
        configure(reporter, options, format);
        return RunFileJob(&reporter, reporter.StartExport(report, format, type, target.c_str()), target.c_str());
    }
    // The database step: the checks of OpenReportStore, then the report
    // stored with the options' title. 1 when stored.
    template <class Reporter, class Configure>
    int StoreReport(typename Reporter::ReportType* report, const tagTRV_HBK_REPORT_OPTIONS& options,
                    const TRV_ResultSaveTexts& texts, Configure configure)
    {
        Reporter reporter(GetConfig(), GetUserConfig(), GetProfile());
        reporter.SetManageReports(0);
        return StoreReportJob(&reporter, [&](TRV_SqlManager* sql) {
            const std::string own = report->GetReportTitle();
            report->SetReportTitle(ReportTitle(options, texts, own.c_str()));
            configure(reporter, options, TRV_REPORT_FORMAT_ODBC);
            return reporter.StartProcess(sql, report, TRV_NO_ID, TRV_HBK_REPORTER_SQL_SAVE);
        });
    }
    // 1 when the options ask for a ZIP archive and the format is one that
    // goes into one (not the native report file, not the database).
    static int IsZipped(uint32_t format, int compress);
    // The file name: the path, with ".zip" added when zipped and missing.
    static std::string ReportTarget(const char* path, int zipped);
    // The options' title, else the texts' default, else the report's own.
    static const char* ReportTitle(const tagTRV_HBK_REPORT_OPTIONS& options, const TRV_ResultSaveTexts& texts,
                                   const char* own);

    // Starts the periodic poll. 0 (logged "<class>::UpdateDialog: Cannot
    // start update timer") when Qt gives no timer.
    int StartUpdateTimer();
    void StopUpdateTimer();
    // One poll of the window's workers; never re-entered (a view update
    // that processes events cannot start a second tick).
    virtual void UpdateTick() = 0;

    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TRV_SearchRuleSet* m_RuleSet;
    tagTRV_RESULT_FRAME m_Frame;
    TRV_PixmapFactory* m_Pixmaps;
    QVBoxLayout* m_Layout;
    QHBoxLayout* m_ToolBar;
    QSplitter* m_Splitter;
    QStatusBar* m_StatusBar;
    QLabel* m_StatusIcon;
    QAbstractItemView* m_ResultView = nullptr;
    QAbstractItemView* m_CategoryView = nullptr;
    int m_TimerId = 0;
    int m_InTick = 0;
    int m_FilterActive = 0;
    int m_LocalReport = 0;
    int m_WarnOnce = 1;
};
