// TRV_HbkDupDlg: the duplicates results window - one row per duplicate set
// of a duplicate files report (its original, removal action, file count,
// file size and wasted space), commands that choose which files of each set
// are the duplicates, assign removal actions and execute them through the
// engine's action executor after a preview, the set, properties and
// save-report dialogs, and the classification side panel over the duplicate
// files. The sets reach the list from the display thread in batches; the
// list model shows them as the view scrolls.
//
// The caller builds and loads the report, constructs the window, calls
// UpdateDialog(), exec() (or show()), and destroys the window before the
// report. Nothing is owned but the window's own threads and widgets. GUI
// thread only.
#pragma once

#include <cstdint>

#include <QString>
#include <string>
#include <vector>

#include "catpanel/TRV_ClsPanelHost.h"
#include "dup/TRV_DupClassifier.h"
#include "reportdocs/TRV_DupDisplay.h"
#include "savereport/TRV_HbkReportOptions.h"
#include "results/TRV_ResultDlgFrame.h"

class QContextMenuEvent;
class QLabel;
class QMenu;
class QModelIndex;
class QToolButton;
class TRV_ClsSidePanel;
class TRV_DupActionProc;
class TRV_DupReport;
class TRV_DupReporter;
class TRV_DupSet;
class TRV_DupSetModel;
class TRV_DupView;

class TRV_HbkDupDlg : public TRV_ResultDlgFrame, public TRV_ClsPanelHost {
    Q_OBJECT
public:
    // Sets moved from the display queue into the list model per tick (the
    // model holds pointers and fetches rows as the view scrolls, so a tick
    // can take what the display thread queued in the meantime).
    static constexpr uint32_t kSetsPerTick = 2000;

    TRV_HbkDupDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                  TRV_SearchRuleSet* ruleSet, TRV_DupReport* report, int detached);
    ~TRV_HbkDupDlg() override;

    int UpdateDialog() override;
    int ResetDisplay();
    int UpdateStatusBar();
    // Moves at most that many queued sets into the list. 1.
    int UpdateDupView(uint32_t maxSets);
    // 1 when a menu was shown.
    int ContextMenuEvent(QContextMenuEvent* event);
    // Takes out of the report the sets whose every action entry was done
    // (their copies are gone), after an execution. The number of sets left
    // out.
    uint32_t RemoveDoneSets(const std::vector<std::string>& donePaths);
    int ClassifyDupSets();
    // Stores the report in the user's ODBC report database. 1 when stored.
    int DoSaveToDatabase();
    // Writes the report as the save dialog chose (a native report file or
    // an export); an error box when it fails. 1 when written.
    int DoSaveReport(const char* path, uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS& options);
    // The window's writer settings of a save: the sets the dialog asks for.
    static void ConfigureReporter(TRV_DupReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options,
                                  uint32_t format);

    TRV_DupReport* GetReport() const { return m_Report; }
    TRV_DupSetModel* GetModel() const { return m_Model; }
    TRV_DupView* GetView() const { return m_View; }
    TRV_ClsSidePanel* GetPanel() const { return m_Panel; }
    TRV_DupDisplay* GetDisplay() { return &m_Display; }
    TRV_DupClassifier* GetClassifier() { return &m_Classifier; }
    QToolButton* GetButton(const char* text) const;
    // What the last execution did: "path - what became of it" per copy.
    const std::vector<std::string>& GetLastDoneActions() const { return m_DoneActions; }
    QLabel* GetDupLabel() const { return m_DupLabel; }
    // "Showing N of M sets" with its "Show all" link while the list holds
    // fewer sets than the report; empty otherwise.
    QLabel* GetShownLabel() const { return m_ShownLabel; }
    // Lists every set of the report (the report's display limit aside).
    void ShowAllSets();
    QLabel* GetSelectedLabel() const { return m_SelectedLabel; }
    // The sets a command applies to: the selected rows', or every set in
    // the list when no row is selected.
    std::vector<TRV_DupSet*> CommandSets() const;
    // The selected rows' sets when the current row is selected, else none.
    std::vector<TRV_DupSet*> SelectedSets() const;
    // The clipboard text of the selected sets: a heading per set, then one
    // line per file ("*" the original, "-" a copy; path; modification time).
    QString BuildClipboardText() const;

    // ---- TRV_ClsPanelHost
    int ClsStartClassifier(uint32_t mode) override;
    int ClsHasFiles() override;
    int ClsLoadUserNames() override { return LoadUserNames(); }
    TRV_CategoryClassifier* ClsNewChartClassifier() override;
    int ClsStartChartClassifier(TRV_CategoryClassifier* classifier, uint32_t mode) override;
    int ClsHasChartData() override;
    const TRV_HbkReportInfo* ClsChartReport() override;
    TRV_SearchRuleList* ClsFilterList() override;
    TRV_SearchRuleSet* ClsCustomRules() override { return GetRuleSet(); }
    int ClsCanFilter() override;
    int ClsHasBatchExport() override { return 1; }
    void ClsBatchExport() override { BatchExportReports(); }
    int ClsApplyFilter() override;
    void ClsFilterRemoved() override;

public slots:
    // The whole report searched by rules the user gives.
    void SearchFiles();
    // One report per selected category of the side panel into a directory.
    void BatchExportReports();
    void SetClicked(const QModelIndex& index);
    void OpenSet();
    void SelectOldestDuplicates();
    void SelectNewestDuplicates();
    void UnselectAllDuplicates();
    // The actions named "All" act on every set, whatever rows are selected.
    void ClearAllActions() { SetAction(-1, "", 1); }
    void ReplaceWithShortcuts() { SetAction(1, ""); }
    void ReplaceWithHardLinks() { SetAction(6, ""); }
    void MoveDuplicatesTo();
    void CompressDuplicates() { SetAction(4, ""); }
    void CompressAndMoveTo();
    void DeleteDuplicates() { SetAction(2, "", 1); }
    void PreviewActions();
    void SaveReport();
    // Every file of the selected sets into a table of the user's ODBC data
    // source.
    void ExportToDatabase();
    void CopyToClipboard();
    void ViewReportInfo() override;

protected:
    void UpdateTick() override;
    // The action on the selected sets (every set when none is selected, or
    // with everySet).
    int SetAction(int32_t code, const char* value, int everySet = 0);
    int CreateDupView();
    // The removal action menu (toolbar and context menu share its entries).
    void AddActionEntries(QMenu* menu);
    int EnableButtons();

private:
    enum SelectKind { kNewest, kOldest, kNone };
    void ApplySelection(SelectKind kind);
    int RunExecutor(TRV_DupActionProc* executor);
    // The owner name of a user id, "---" when the report has none.
    QString OwnerText(uint32_t userId) const;

    TRV_DupReport* m_Report;
    TRV_DupDisplay m_Display;
    TRV_DupClassifier m_Classifier;
    TRV_ClsSidePanel* m_Panel = nullptr;
    TRV_DupSetModel* m_Model = nullptr;
    TRV_DupView* m_View = nullptr;
    QLabel* m_DupLabel = nullptr;
    QLabel* m_SelectedLabel = nullptr;
    int m_DisplayActive = 0;
    int m_ShownSets = 0;
    QLabel* m_ShownLabel = nullptr;
    int m_ShowAll = 0;
    uint32_t DisplayLimit() const;
    std::vector<std::string> m_DoneActions;
};
