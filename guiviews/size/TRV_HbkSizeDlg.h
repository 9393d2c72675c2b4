// TRV_HbkSizeDlg: the disk space analysis window - one finished disk space
// report, browsed one directory of its size tree at a time in the size view
// (TRV_SizeViewModel: names, dates, counts, sizes and percentage bars, rows
// made as they are shown), with going into a directory by double click,
// going up, opening items with the desktop, the report's details, and
// saving the report through the same reporter the utility uses. Its side
// panel sorts the current directory's files into categories on the size
// classifier's thread (polled by the 100 ms timer), filters the size view
// by the selected categories, exports one report per selected category,
// and saves, copies or stores the categories.
//
// Stands in the result window frame (TRV_ResultDlgFrame); the caller builds
// it with the loaded report, calls UpdateDialog, runs it and destroys it
// before the report. Borrows the configurations, the rule set and the
// report. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "catpanel/TRV_ClsPanelHost.h"
#include "results/TRV_ResultDlgFrame.h"
#include "rules/TRV_SearchRuleList.h"
#include "size/TRV_SizeTopRows.h"

class QAction;
class QContextMenuEvent;
class QLabel;
class QToolButton;
class TRV_ActionCtrl;
class TRV_CategoryClassifier;
class TRV_ClsSidePanel;
class TRV_FileVerbs;
class TRV_HbkReportInfo;
class TRV_SizeClassifier;
class TRV_SizeReport;
class TRV_SizeReporter;
class TRV_SizeTree;
class TRV_SizeView;
class TRV_SizeViewModel;
struct tagTRV_SIZE_LIST_ITEM;

class TRV_HbkSizeDlg : public TRV_ResultDlgFrame, public TRV_ClsPanelHost {
    Q_OBJECT
public:
    TRV_HbkSizeDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                   TRV_SearchRuleSet* ruleSet, TRV_SizeReport* report, int detached);
    // The view goes first: its rows draw with the frame's icon factory.
    ~TRV_HbkSizeDlg() override;

    // A report of several inputs opens at their list (TRV_SizeTopRows: each
    // input a row with its own totals; up from an input comes back to it).
    // Any other opens at the report's root, or below it while a directory
    // holds only one subdirectory. 1, or 0 when the timer cannot start.
    int UpdateDialog() override;
    // Refills the view from the current directory; reclassify also starts
    // the side panel's classification of it (only while no filter is
    // active). 0 without one.
    int UpdateSizeView(int reclassify = 1);
    // The counts and path labels, and what the list leaves out. 1.
    int UpdateStatusString();
    // What the list of the current directory leaves out, empty when it
    // lists all: "Showing N of M items" with how to see the rest - a "Show
    // all items" link when the list was limited to the top N, or the
    // option to analyze with when the report holds no more of the
    // directory (its items per directory were cut when it was saved). A
    // filtered list says nothing.
    QString ShownText() const;
    // Makes the named subdirectory of the current directory current. 1, or
    // 0 (reported when the name is not there) otherwise.
    int OpenDirectory(const char* name);
    // The context menu of the size view; 0 when there is no selected
    // current row.
    int ContextMenuEvent(QContextMenuEvent* event);

    TRV_SizeTree* GetCurrentDirectory() const { return m_Current; }
    // 1 while the view lists the inputs of a report of several (the
    // current directory is then the tree's root).
    bool IsAtTopRows() const;
    TRV_SizeView* GetSizeView() const { return m_View; }
    TRV_SizeViewModel* GetSizeModel() const { return m_Model; }
    TRV_FileVerbs* GetFileVerbs() const { return m_Verbs; }
    QLabel* GetCountsLabel() const { return m_Counts; }
    QLabel* GetPathLabel() const { return m_Path; }
    QLabel* GetShownLabel() const { return m_Shown; }
    QToolButton* GetUpButton() const { return m_Up; }
    QToolButton* GetSaveButton() const { return m_Save; }
    TRV_ClsSidePanel* GetClsPanel() const { return m_Panel; }
    TRV_SizeClassifier* GetClassifier() const { return m_Classifier.get(); }
    int GetFilterLevel() const { return m_FilterLevel; }

    // What the side panel asks of the window: the classifier runs on the
    // current directory.
    int ClsStartClassifier(uint32_t mode) override;
    int ClsHasFiles() override;
    // The Charts menu: a chart classifier over the current directory with
    // the filter-active flag; the directory chart from the size tree.
    TRV_CategoryClassifier* ClsNewChartClassifier() override;
    int ClsStartChartClassifier(TRV_CategoryClassifier* classifier, uint32_t mode) override;
    int ClsHasChartData() override;
    int ClsShowOwnChart(uint32_t mode) override;
    const TRV_HbkReportInfo* ClsChartReport() override;
    int ClsLoadUserNames() override;
    TRV_SearchRuleList* ClsFilterList() override { return &m_FilterRules; }
    TRV_SearchRuleSet* ClsCustomRules() override { return GetRuleSet(); }
    int ClsCanFilter() override;
    // The size filter marks the current directory's matching files under
    // a progress dialog; 1 when it finished and the filter became active.
    int ClsApplyFilter() override;
    void ClsFilterRemoved() override;
    int ClsHasBatchExport() override { return 1; }
    void ClsBatchExport() override { BatchExportReports(); }

    // Saves the report as the save dialog's choices say: the file through
    // the disk space reporter with its levels and items per level, under a
    // progress dialog. 1 when written.
    // The top directories and top files windows below the current
    // directory.
    // The properties dialog of a file, after the report validity check; 0
    // when the check or the dialog's Init failed.
    int FileProperties(const char* path);
    int ViewTopDirs();
    int ViewTopFiles(TRV_SearchRuleList* rules, unsigned long mode);
    QToolButton* GetTopFilesButton() const { return m_TopFiles; }
    QToolButton* GetActionsButton() const { return m_Actions; }
    QToolButton* GetChartsButton() const { return m_Charts; }

    // Runs the action results the preview left selected through the size
    // action controller and the given host controller, then tells how many
    // ran; an action that failed is named and not counted, and the actions
    // after it are reported as not run. 1 when every selected action ran.
    int RunSelectedActions(TRV_ActionCtrl* controller);

    // Stores the report in the user's ODBC report database with the levels
    // and files per directory. 1 when stored.
    int DoSaveToDatabase(uint32_t levels, uint32_t itemsPerLevel);
    int SaveReportAs(uint32_t format, uint32_t type, const char* path, uint32_t levels, uint32_t itemsPerLevel,
                     int compress, const char* title);
    // The window's writer settings of a save: levels and items per level.
    static void ConfigureReporter(TRV_SizeReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options,
                                  uint32_t format);

public slots:
    void ItemClicked(const QModelIndex& index);
    void GoUp();
    // Lists every item of the current directory.
    void ShowAllItems();
    void OpenDirectory();
    void OpenDirLocation();
    void OpenFile();
    void OpenFileWith();
    void OpenFileLocation();
    void DirProperties();
    void FileProperties();
    void SaveReport();
    void TopFilesMenuTriggered(QAction* action);
    void ExportToDatabase();
    void CopyFileNamesToClipboard();
    void CopyDetailsToClipboard();
    void PreviewActions();
    // One report per selected category of the side panel into a directory.
    void BatchExportReports();
    // The slide show of the report's distribution charts.
    void ViewSlides();
    // Copy or move (each file packed into a ZIP archive for the
    // compressed entries) or delete the selected items on this computer.
    // The selected directories (the current one when none is selected)
    // searched by rules the user gives.
    void SearchFiles();
    // The selected items classified, or previewed for compression, on this
    // computer; the new run's results window opens afterwards.
    void ClassifyFiles();
    void CompressionPreview();
    // The selected items compressed into ZIP archives; items whose sources
    // the compression replaced leave the tree.
    void FileCompression();
    void CopyFiles();
    void MoveFiles();
    void CopyCompressed();
    void MoveCompressed();
    void DeleteFiles();

public:
    // The copy family once the entry's checks passed: 1 when the copy ran.
    int DoCopyProcess(const char* verb, int move, int compressed);
    // Takes the selected items whose paths are given (what a move or a
    // delete took away) out of the current directory, every ancestor, the
    // item the directory was entered through and the report's totals. 1,
    // or 0 (logged "Cannot access item - %s") at a row whose item is gone.
    int DeleteSelectedItems(const std::vector<std::string>& gone);
    QToolButton* GetCopyButton() const { return m_Copy; }
    QToolButton* GetMoveButton() const { return m_Move; }
    QToolButton* GetDeleteButton() const { return m_Delete; }

protected:
    void UpdateTick() override;

private:
    // The selected rows' items in view order; 0 (logged) at a row whose
    // item is gone.
    int SelectedItems(std::vector<tagTRV_SIZE_LIST_ITEM*>* items) const;
    // The path source of the file verbs: the selected items' paths in
    // view order, none when the current row is not selected.
    std::vector<std::string> SelectedPaths() const;
    // The checks of copy, move and delete: not at the report's root, a
    // selected current row ("Select one or more files to <verb>."). 1 to
    // go on.
    int CheckFileOperation(const char* verb);
    // The selected items' paths: directories, then files.
    int SelectedPaths(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files) const;
    // After a move or delete: the items out, the labels and the view anew.
    void ItemsRemoved(const std::vector<std::string>& gone);
    // The view's current row when it is also selected, else null.
    tagTRV_SIZE_LIST_ITEM* CurrentItem() const;
    // Shows the directory of a listed item (one with a subtree).
    int EnterDirectory(tagTRV_SIZE_LIST_ITEM* item);

    TRV_SizeReport* m_Report;
    uint32_t m_SortingMode;
    TRV_SearchRuleList m_FilterRules;
    std::unique_ptr<TRV_SizeClassifier> m_Classifier;
    TRV_ClsSidePanel* m_Panel = nullptr;
    TRV_SizeTopRows m_TopRows;
    TRV_SizeTree* m_Current = nullptr;
    tagTRV_SIZE_LIST_ITEM* m_CurrentItem = nullptr;
    int m_FilterLevel = -1;
    TRV_SizeView* m_View;
    TRV_SizeViewModel* m_Model;
    TRV_FileVerbs* m_Verbs = nullptr;
    QToolButton* m_Up;
    QToolButton* m_Save;
    QToolButton* m_TopFiles;
    QToolButton* m_Actions;
    QToolButton* m_Charts = nullptr;
    QToolButton* m_Copy = nullptr;
    QToolButton* m_Move = nullptr;
    QToolButton* m_Delete = nullptr;
    int m_Detached;
    QLabel* m_Counts;
    QLabel* m_Path;
    QLabel* m_Shown;
};
