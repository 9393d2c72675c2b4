// TRV_HbkClsDlg: the classification results window - the report's result
// groups, their sub-groups and classes and the files of one class as a
// browsable hierarchy with file counts, sizes and share bars, the status
// line of the open scope, and the classification side panel that
// re-categorises the open scope (the whole report, a group or a class) by
// a chosen mode, with its category exports.
//
// The caller loads the report, constructs the window, calls UpdateDialog(),
// exec() (or show()), and destroys the window before the report. Nothing of
// the caller's is owned. GUI thread only.
#pragma once

#include <QModelIndex>

#include <cstdint>
#include <string>
#include <vector>

#include "classify/TRV_ClsClassifier.h"
#include "catpanel/TRV_ClsPanelHost.h"
#include "savereport/TRV_HbkReportOptions.h"
#include "results/TRV_ResultDlgFrame.h"
#include "rules/TRV_SearchRuleList.h"

class QContextMenuEvent;
class QLabel;
class QModelIndex;
class QToolButton;
class TRV_ClsReport;
class TRV_ClsReporter;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;
class TRV_ClsResultsModel;
class TRV_ClsResultsModule;
class TRV_ClsOperation;
class TRV_ClsSidePanel;
class TRV_ClsView;
class TRV_FileVerbs;
class TRV_SizeOperation;
class TRV_UserTableWriter;
struct tagTRV_CLS_SELECT;

class TRV_HbkClsDlg : public TRV_ResultDlgFrame, public TRV_ClsPanelHost {
    Q_OBJECT
public:
    TRV_HbkClsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                  TRV_SearchRuleSet* ruleSet, TRV_ClsReport* report, int detached);
    ~TRV_HbkClsDlg() override;

    int UpdateDialog() override;
    // Refills the view for the open scope; with classify, re-categorises it.
    int UpdateClsView(int classify);
    int UpdateGroupList();
    int UpdateFileList();
    int UpdateStatusString();
    int GroupClicked(const char* name);
    int ClassClicked(const char* name);
    int ClassifyModule();
    int ContextMenuEvent(QContextMenuEvent* event);
    // Writes the report as the save dialog chose; an error box when it
    // fails. 1 when written.
    int DoSaveReport(const char* path, uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS& options);
    // Stores the report in the user's ODBC report database. 1 when stored.
    int DoSaveToDatabase();
    // The window's writer settings of a save: levels and files per class.
    static void ConfigureReporter(TRV_ClsReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options,
                                  uint32_t format);
    // The selected group (or class) rows of the open scope as rows of the
    // opened table: name, files, space and share of the open level. 1 when
    // every row went in.
    int ExportToDatabaseGroups(TRV_UserTableWriter* writer);
    int ExportToDatabaseClasses(TRV_UserTableWriter* writer);
    // The selected file rows of the class shown.
    int ExportToDatabaseFiles();
    // The properties dialog of a file, after the report validity check; 0
    // when the check or the dialog's Init failed.
    int FileProperties(const char* path);

    TRV_ClsReport* GetReport() const { return m_Report; }
    TRV_ClsResultsModel* GetModel() const { return m_Model; }
    TRV_ClsView* GetView() const { return m_View; }
    TRV_FileVerbs* GetFileVerbs() const { return m_Verbs; }
    TRV_ClsSidePanel* GetPanel() const { return m_Panel; }
    TRV_ClsClassifier* GetClassifier() { return &m_Classifier; }
    TRV_ClsResultsGroup* GetCurrentGroup() const { return m_Group; }
    TRV_ClsResultsClass* GetCurrentClass() const { return m_Class; }
    uint32_t GetViewMode() const { return m_ViewMode; }
    uint32_t GetOpenDepth() const { return m_OpenDepth; }
    QToolButton* GetButton(const char* text) const;
    QLabel* GetCountLabel() const { return m_CountLabel; }
    QLabel* GetPathLabel() const { return m_PathLabel; }

    // ---- TRV_ClsPanelHost
    int ClsStartClassifier(uint32_t mode) override;
    int ClsHasFiles() override;
    int ClsLoadUserNames() override { return LoadUserNames(); }
    TRV_CategoryClassifier* ClsNewChartClassifier() override;
    int ClsStartChartClassifier(TRV_CategoryClassifier* classifier, uint32_t mode) override;
    const TRV_HbkReportInfo* ClsChartReport() override;
    TRV_SearchRuleList* ClsFilterList() override { return &m_FilterRules; }
    TRV_SearchRuleSet* ClsCustomRules() override { return GetRuleSet(); }
    int ClsCanFilter() override;
    int ClsHasBatchExport() override { return 1; }
    void ClsBatchExport() override { BatchExportReports(); }
    int ClsApplyFilter() override;
    void ClsFilterRemoved() override;
    // The open depth at which the category filter was applied.
    uint32_t GetFilterDepth() const { return m_FilterDepth; }

public slots:
    void ItemClicked(const QModelIndex& index);
    void GoUp();
    void OpenGroup();
    void OpenClass();
    void OpenFileWith();
    void OpenFileLocation();
    void FileProperties();
    // The selected file rows' paths, or every selected row with its
    // figures, onto the clipboard.
    void CopyFileNamesToClipboard();
    void CopyDetailsToClipboard();
    void SaveReport();
    // The selected groups or classes into a table of the user's database.
    void ExportToDatabase();
    // One report per selected category of the side panel into a directory.
    void BatchExportReports();
    // The largest files of the selected groups or classes (of the open
    // scope when no row is selected) in the top files window.
    void ShowTopFiles();
    // The file actions on the selected groups, classes or files, run on
    // this computer by the classification action processor.
    void LinkFiles() { DoCopy(1, "Link", 0); }
    void CopyFiles() { DoCopy(2, "Copy", 0); }
    void MoveFiles() { DoCopy(3, "Move", 0); }
    void ZipCopyFiles() { DoCopy(2, "Copy", 1); }
    void ZipMoveFiles() { DoCopy(3, "Move", 1); }
    void CompressFiles();
    void DeleteFiles();
    // The selected groups and classes (the open scope when none is
    // selected) searched by rules the user gives.
    void SearchFiles();
    // A disk space analysis of the selected files (of the selected classes
    // or groups) on this computer, shown in the disk space window.
    void AnalyzeFiles();

public:
    // The selection of the file actions: the selected groups (kind 3),
    // classes of the open group (2) or files of the open class (1), with
    // their file count and size. 0 when it holds no file.
    int InitSelection(tagTRV_CLS_SELECT* selection);
    // The selection of the search: selected groups and classes; at a file
    // row the open class; with nothing selected the open class, else the
    // open group, else every top-level group. 1.
    int InitSelection(TRV_List<TRV_ClsResultsGroup*>* groups, TRV_List<TRV_ClsResultsClass*>* classes);
    // Asks for the destination directory, then links, copies or moves
    // (process mode 1, 2 or 3) the selection, each file packed into a ZIP
    // archive with compressed. 1 when the action ran.
    int DoCopy(unsigned long processMode, const char* verb, int compressed);
    // Runs the action on the selection under the process dialog, then
    // takes what really left the result tree off the report's totals and
    // shows the open scope again. 1 when it ran.
    int DoPreviewProc(TRV_ClsOperation* operation, tagTRV_CLS_SELECT* selection);
    // The full paths of every file of the classes, or of the groups (their
    // sub-groups first, then their classes), appended to the list. 1.
    int BuildFileList(const TRV_List<TRV_ClsResultsClass*>* classes, TRV_List<unsigned long>* paths);
    int BuildFileList(const TRV_List<TRV_ClsResultsGroup*>* groups, TRV_List<unsigned long>* paths);
    // The disk space options dialog, the analysis under the process dialog
    // and the disk space window on its report. 1 when an analysis ran.
    int DoAnalyze(TRV_SizeOperation* operation, TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files);

protected:
    void UpdateTick() override;

private:
    int ExportRows(TRV_UserTableWriter* writer, int kind);
    // Compress (mode 7) or delete (mode 6) the selection after a Yes.
    int RunInPlaceAction(uint32_t processMode, const char* verb);
    // The current row when it is selected; its kind and object.
    int CurrentRow(int* kind, const void** object) const;
    // The selected rows in view order; none (the refusal told) without a
    // selected current row.
    QModelIndexList SelectedRowsInOrder(const char* refusal);
    void EnableUp();
    // The selected file rows' paths in view order (a class's files shown,
    // the current row selected), else none.
    std::vector<std::string> SelectedFilePaths() const;

    TRV_ClsReport* m_Report;
    TRV_ClsResultsModule* m_Module;
    TRV_ClsClassifier m_Classifier;
    TRV_ClsSidePanel* m_Panel = nullptr;
    TRV_ClsResultsModel* m_Model = nullptr;
    TRV_ClsView* m_View = nullptr;
    TRV_ClsResultsGroup* m_Group = nullptr;
    TRV_ClsResultsClass* m_Class = nullptr;
    QLabel* m_CountLabel = nullptr;
    QLabel* m_PathLabel = nullptr;
    std::string m_ModuleName;
    uint32_t m_ViewMode = 0;
    TRV_FileVerbs* m_Verbs = nullptr;
    uint32_t m_OpenDepth = 0;
    uint32_t m_SortingMode = 0;
    // The category filter's rules (the side panel fills them) and the open
    // depth at which it was applied.
    TRV_SearchRuleList m_FilterRules;
    uint32_t m_FilterDepth = 0;
};
