// TRV_SearchResultsDlg: the search results window - one finished file
// search report, its results paged into a flat table by the search
// engine's result display (at most a thousand rows per 50 ms tick, the
// rows made as they are shown), the columns the user configuration names,
// the report's date, time and totals and the count displayed, opening a
// result's location, the report's details, and saving the report through
// the same reporter the utility uses. Its side panel sorts the results into
// categories while the window is open (the classifier follows the report),
// filters the table by the selected categories (the display applies the
// filter on its own thread), saves the categories and charts them.
//
// Stands in the result window frame (TRV_ResultDlgFrame); the caller builds
// it with the loaded report, calls UpdateDialog (the window opens only when
// it returns 1), runs it and destroys it before the report. Owns its result
// classifier and display; borrows everything else. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "containers/TRV_List.h"

#include "catpanel/TRV_ClsPanelHost.h"
#include "results/TRV_ResultDlgFrame.h"

class QContextMenuEvent;
class QLabel;
class QToolButton;
class TRV_ClsSidePanel;
class TRV_FileVerbs;
class TRV_SearchClassifier;
class TRV_SearchDisplay;
class TRV_SearchReport;
class TRV_SearchReporter;
class TRV_SearchResultsModel;
class TRV_SearchResultsView;
struct tagTRV_FILE_FIND_RESULT;

class TRV_SearchResultsDlg : public TRV_ResultDlgFrame, public TRV_ClsPanelHost {
    Q_OBJECT
public:
    TRV_SearchResultsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, TRV_SearchReport* report);
    ~TRV_SearchResultsDlg() override;

    // The columns, the status labels, the timer and the display. 1, or 0
    // when the stored columns name an unknown column.
    int UpdateDialog() override;
    int StartDisplay();
    int StopDisplay(int clear);
    int UpdateStatus();
    // Moves at most count records of the display into the table. 1.
    int UpdateResultsView(uint32_t count);
    // The header of the user configuration's columns; 0 for a column bit
    // that is not one of the ten.
    int InitResultsViewHeader();
    int ContextMenuEvent(QContextMenuEvent* event);
    // Stores the report in the user's ODBC report database with at most
    // that many results. 1 when stored.
    int DoSaveToDatabase(uint32_t maxItems);
    int SaveReportAs(uint32_t format, uint32_t type, const char* path, uint32_t maxItems, int compress,
                     const char* title);
    // The window's writer settings of a save: the most results to list.
    static void ConfigureReporter(TRV_SearchReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options,
                                  uint32_t format);

    TRV_SearchResultsView* GetResultsView() const { return m_View; }
    TRV_SearchResultsModel* GetResultsModel() const { return m_Model; }
    TRV_FileVerbs* GetFileVerbs() const { return m_Verbs; }
    TRV_SearchDisplay* GetDisplay() const { return m_Display.get(); }
    TRV_SearchClassifier* GetClassifier() const { return m_Classifier.get(); }
    TRV_ClsSidePanel* GetClsPanel() const { return m_Panel; }
    QToolButton* GetChartsButton() const { return m_Charts; }

    // The side panel's classification: the classifier follows the report
    // in the panel's mode until stopped (mode 3 loads the owners first).
    int StartCls();
    int StopCls();
    // Shows the classifier's categories when they changed since last shown.
    int ClsRefreshView();

    // What the side panel asks of the window.
    int ClsStartClassifier(uint32_t mode) override;
    int ClsHasFiles() override { return 1; }
    int ClsLoadUserNames() override;
    TRV_CategoryClassifier* ClsNewChartClassifier() override;
    int ClsStartChartClassifier(TRV_CategoryClassifier* classifier, uint32_t mode) override;
    int ClsHasChartData() override;
    TRV_CategoryRows* ClsNewCategoryModel(QObject* parent) override;
    const TRV_HbkReportInfo* ClsChartReport() override;
    TRV_SearchRuleList* ClsFilterList() override;
    TRV_SearchRuleSet* ClsCustomRules() override { return GetRuleSet(); }
    int ClsCanFilter() override { return 1; }
    void ClsPrepareFilter() override;
    int ClsBuildOwnFilter(uint32_t mode, const std::vector<std::string>& names) override;
    int ClsApplyFilter() override;
    void ClsFilterRemoved() override;
    QLabel* GetDateLabel() const { return m_Date; }
    QLabel* GetTimeLabel() const { return m_Time; }
    QLabel* GetResultsLabel() const { return m_Results; }
    QLabel* GetDisplayedLabel() const { return m_Displayed; }
    int IsDisplayComplete() const { return m_Complete; }

public slots:
    // "View": the columns dialog; the choice (name and directory always)
    // goes into the user configuration and the rows are shown again.
    void ViewSearchColumns();
    void OpenFileWith();
    void OpenFileLocation();
    void ResultProperties();
    void SaveReport();
    void CloseDialog();
    void CopyNamesToClipboard();
    void CopyDetailsToClipboard();
    void ExportToDatabase();
    // Copy or move the selected results (each file packed into a ZIP
    // archive for the Zip entries), or delete them, on this computer.
    void CopyFiles();
    void MoveFiles();
    void CopyFilesZip();
    void MoveFilesZip();
    void DeleteFiles();
    // Hash signatures of the selected files in the hash results window.
    void HashSignatures();

public:
    // Copy family: 1 when the copy ran.
    int DoCopyProcess(const char* verb, int move, int compressed);
    // Takes the selected results whose paths are given (what a move or a
    // delete took away) out of the report and the table. 1.
    int RemoveSelectedItems(const std::vector<std::string>& gone);
    QToolButton* GetCopyButton() const { return m_Copy; }
    QToolButton* GetMoveButton() const { return m_Move; }
    QToolButton* GetDeleteButton() const { return m_Delete; }

protected:
    void UpdateTick() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The results of the selected rows in view order (every row when
    // allRows and nothing is selected); 0 (logged with the method) at a
    // result that is gone.
    int SelectedResults(std::vector<tagTRV_FILE_FIND_RESULT*>* results, const char* method, int allRows) const;
    // The selected results' paths: directories, then files.
    int SelectedPaths(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files) const;
    // The path source of the file verbs: the selected results' paths in
    // view order, none when the current row is not selected.
    std::vector<std::string> SelectedResultPaths() const;
    // The current row's result when the row is also selected, else null.
    tagTRV_FILE_FIND_RESULT* CurrentResult() const;

    // The classification mode of the panel (its first mode before it
    // exists).
    uint32_t CurrentClsMode() const;

    TRV_SearchReport* m_Report;
    std::unique_ptr<TRV_SearchClassifier> m_Classifier;
    std::unique_ptr<TRV_SearchDisplay> m_Display;
    TRV_ClsSidePanel* m_Panel = nullptr;
    QToolButton* m_Charts = nullptr;
    uint32_t m_LastUpdateId = 0;
    TRV_SearchResultsView* m_View;
    TRV_SearchResultsModel* m_Model;
    TRV_FileVerbs* m_Verbs = nullptr;
    QToolButton* m_Save;
    QToolButton* m_Copy = nullptr;
    QToolButton* m_Move = nullptr;
    QToolButton* m_Delete = nullptr;
    QLabel* m_Date;
    QLabel* m_Time;
    QLabel* m_Results;
    QLabel* m_Displayed;
    int m_Complete = 0;
};
