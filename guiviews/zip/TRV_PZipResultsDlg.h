// TRV_PZipResultsDlg: the result window of a compression preview - the
// previewed files with their size, compressed size and saving, streamed in
// by the preview display thread (at most 1000 rows a 100 ms tick), the
// totals in the status bar, the classification side panel below (its
// categories carry the compressed and saved bytes; selected categories
// filter the list), the "Saved Disk Space Per ..." charts, and the file
// actions: compress in place, compress and copy or move into a ZIP
// archive, delete, open with a chosen program, open the folder, the
// properties, and saving the preview as a report.
//
// The caller (the client, the disk space window, a stored report) loads
// the report, constructs the window, calls UpdateDialog(), exec(), and
// destroys the window before the report. Actions change the report in
// memory only: files that left the disk leave its list. The window borrows
// everything it is given; its display and classifier threads are its own
// and stop with it. GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catpanel/TRV_ClsPanelHost.h"
#include "results/TRV_ResultDlgFrame.h"
#include "zip/TRV_PZipClassifier.h"
#include "zip/TRV_PZipDisplay.h"

class QAction;
class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class TRV_ClsSidePanel;
class TRV_FileVerbs;
class TRV_PZipReport;
class TRV_PZipResultsView;
class TRV_StatusLabel;
struct tagTRV_PZIP_FILE;

class TRV_PZipResultsDlg : public TRV_ResultDlgFrame, public TRV_ClsPanelHost {
    Q_OBJECT
public:
    static constexpr uint32_t kRowsPerTick = 1000;

    TRV_PZipResultsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                       TRV_PZipReport* report, TRV_SearchRuleSet* ruleSet);
    ~TRV_PZipResultsDlg() override;

    // The status bar, the 100 ms poll, then the first display and
    // classification (unfiltered, the first mode). 1.
    int UpdateDialog() override;
    // Clears the list, starts the display and the classifier. 0 as soon as
    // one cannot start.
    int DoStartUpdate();
    // Stops both, turns the filter off and empties both views. 1.
    int DoStopUpdate();
    // After an action: the filter off, the classifier again, the header and
    // the status bar from the display. 1.
    int FullReset();
    int StartDisplay();
    int StopDisplay(int clearList);
    int ResetDisplay();
    // Moves at most that many queued files into the list. 1.
    int UpdateResultsView(uint32_t maxRows);
    int UpdateStatusBar();
    // The result list's menu; 1 when shown (the current row is selected).
    int ContextMenuEvent(QContextMenuEvent* event);
    int InitCompressMenu(QMenu* menu);
    int InitChartsMenu(QMenu* menu);
    // The paths of the selected rows whose files the report still lists;
    // with none, "Select one or more files to <verb>." and 0.
    int InitSelection(std::vector<std::string>* paths, const char* verb);
    // Compression of the selection into ZIP archives in the compression
    // dialog's destination: in place (an archive beside each file, the file
    // removed) or into one archive, copying or moving. 1 when the engine
    // ran.
    int DoCompressProcess(uint32_t destMode, int move);
    // Takes the files that are no longer on disk out of the list and the
    // report. The number of rows removed.
    uint32_t RemoveGoneItems(const std::vector<std::string>& paths);
    // Writes the report as chosen (format, type, file), only the filtered
    // files while a category filter is active, under a progress dialog. 1
    // when written.
    int DoSaveReport(uint32_t format, uint32_t type, const char* path);
    // The chart of a mode: saved disk space per category. 1 when shown.
    int ShowChart(uint32_t mode);
    // 1 when file actions on this computer may touch the report's files
    // (the report was made here).
    int CanActOnFiles() const;

    TRV_PZipReport* GetReport() const { return m_Report; }
    TRV_PZipResultsView* GetView() const { return m_View; }
    TRV_FileVerbs* GetFileVerbs() const { return m_Verbs; }
    TRV_ClsSidePanel* GetPanel() const { return m_Panel; }
    TRV_PZipDisplay* GetDisplay() { return &m_Display; }
    TRV_PZipClassifier* GetClassifier() { return &m_Classifier; }
    TRV_StatusLabel* GetHeader() const { return m_Header; }
    QLabel* GetStatusField(int index) const { return index >= 0 && index < 4 ? m_Fields[index] : nullptr; }
    QToolButton* GetButton(const char* text) const;
    QMenu* GetCompressMenu() const { return m_CompressMenu; }
    QMenu* GetChartsMenu() const { return m_ChartsMenu; }
    int GetProgressComplete() const { return m_ProgressComplete; }

    // ---- TRV_ClsPanelHost
    int ClsStartClassifier(uint32_t mode) override;
    int ClsHasFiles() override;
    int ClsLoadUserNames() override { return 1; }
    TRV_CategoryRows* ClsNewCategoryModel(QObject* parent) override;
    TRV_SearchRuleList* ClsFilterList() override { return m_Display.GetFilter(); }
    TRV_SearchRuleSet* ClsCustomRules() override { return GetRuleSet(); }
    int ClsCanFilter() override;
    void ClsPrepareFilter() override;
    int ClsApplyFilter() override;
    void ClsFilterRemoved() override;

public slots:
    void ChartsMenuTriggered(QAction* action);
    void ResultClicked(QTreeWidgetItem* item, int column);
    void ViewSectionClicked(int column);
    void SaveReport();
    void CompressFiles();
    void CompressCopy();
    void CompressMove();
    void DeleteFiles();
    void OpenFileWith();
    void OpenFileLocation();
    void FileProperties();
    void CloseDialog();

protected:
    void UpdateTick() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int CreateResultsView();
    QTreeWidgetItem* AddResultItem(const tagTRV_PZIP_FILE* file);
    // The record of a row (by the id it keeps), or null when the report no
    // longer lists it.
    tagTRV_PZIP_FILE* FindRecord(const QTreeWidgetItem* item) const;
    // The current row's record when that row is selected.
    tagTRV_PZIP_FILE* CurrentRecord() const;
    // The selected rows' paths in view order.
    std::vector<std::string> SelectedPaths() const;
    void ShowDisplayStatus();

    TRV_PZipReport* m_Report;
    TRV_PZipDisplay m_Display;
    TRV_PZipClassifier m_Classifier;
    TRV_ClsSidePanel* m_Panel = nullptr;
    TRV_PZipResultsView* m_View = nullptr;
    TRV_FileVerbs* m_Verbs = nullptr;
    TRV_StatusLabel* m_Header = nullptr;
    QMenu* m_CompressMenu = nullptr;
    QMenu* m_ChartsMenu = nullptr;
    QLabel* m_Fields[4] = {};
    uint32_t m_Ticks = 0;
    int m_ProgressComplete = 0;
    // The sort of the list by a header click: column and order.
    int m_SortColumn = -1;
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
};
