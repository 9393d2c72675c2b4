/*
 * Shows the results of one finished file search in a table, beside a panel of categories that can
 * filter it, and runs the file, save and export actions on the selected rows. The display feeds
 * the table through a queue while the classifier builds the categories, and both work from the
 * same report. UpdateTick drains the queue into the model and polls the classifier, so rows are
 * added on the GUI thread. The model keeps result ids, and the actions turn the selected rows' ids
 * back into records through m_Report. A change of columns or filter has to stop the display before
 * StartDisplay runs it again. Moves and deletes end in RemoveSelectedItems, which takes what is
 * gone out of both the report and the table.
 */
#include "search/TRV_SearchResultsDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <iterator>
#include <string>

#include "catmodels/TRV_SearchClsModel.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "exports/TRV_UserTableExport.h"
#include "opdialogs/search/TRV_SearchColumnsDlg.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowOpener.h"
#include "integrity/TRV_HashManager.h"
#include "reportdb/TRV_SqlManager.h"
#include "results/TRV_FileVerbs.h"
#include "results/TRV_ResultMenuRows.h"
#include "settings/TRV_HashOperation.h"
#include "opdialogs/integrity/TRV_HashDlg.h"
#include "results/TRV_ResultFileOps.h"
#include "results/TRV_UserTableWriter.h"
#include "text/TRV_Time.h"
#include "search/TRV_SearchSaveReportDlg.h"
#include "engine/TRV_CategoryRuleBuilder.h"
#include "search/TRV_SearchClassifier.h"
#include "search/TRV_SearchDisplay.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/TRV_SearchResultDlg.h"
#include "search/TRV_SearchResultsModel.h"
#include "search/TRV_SearchResultsView.h"
#include "search/export/TRV_SearchReporter.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"

namespace {

// SaveReport, SaveReportAs and DoSaveToDatabase share these texts, so a change here shows in each
// way of saving.
const TRV_ResultSaveTexts kSaveTexts = {"No data to save a search report.", "File Search Report"};

const tagTRV_RESULT_FRAME kSearchFrame = {
    "TRV_SearchResultsDlg", 720, 480, 50, "Scanning Files User Names ...", "File Search Report Properties", 0, 0,
};

// The side panel's modes in the selector's order, with their icons.
constexpr uint32_t kSearchClsModes[] = {0, 2, 4, 5, 6, 7, 8, 9, 18, 19, 20, 1, 3, 15, 36, 16, 17, 13};
// Paired with kSearchClsModes by position: mode 3 stands at index 12 there, so it takes the user
// icon at index 12 here. A mode moved in one list must move in the other.
constexpr const char* kSearchClsIcons[] = {
    ":/images/profiles_16px.png", ":/images/size_16px.png",      ":/images/time_16px.png",
    ":/images/time_16px.png",     ":/images/time_16px.png",      ":/images/date_16px.png",
    ":/images/date_16px.png",     ":/images/date_16px.png",      ":/images/year_16px.png",
    ":/images/year_16px.png",     ":/images/year_16px.png",      ":/images/plugin_16px.png",
    ":/images/user_16px.png",     ":/images/select_16px.png",    ":/images/file_diff_16px.png",
    ":/images/file_attr_16px.png", ":/images/folder_16px.png",   ":/images/profile_16px.png",
};
// Catches a missing or extra icon, but not two icons in the wrong order.
static_assert(std::size(kSearchClsModes) == std::size(kSearchClsIcons));

// Marks a gap between groups of chart modes. It is an entry like the others, so it counts in the
// list size handed to the panel.
constexpr uint32_t S = TRV_CLS_PANEL_SEPARATOR;
constexpr uint32_t kSearchChartModes[] = {1,  0,  2,  16, 17, S,  3,  26, 25, 27, S,  4,  5,  6, S,
                                          7,  8,  9,  S,  18, 19, 20, S,  22, 23, 24, S};

// The struct is returned by value, but the lists it points to have static storage and outlive
// every copy of it.
tagTRV_CLS_PANEL SearchPanel()
{
    tagTRV_CLS_PANEL panel = {kSearchClsModes,
                              static_cast<uint32_t>(std::size(kSearchClsModes)),
                              120,
                              {22, 293, 110, 140},
                              "File Categories",
                              "Save File Categories",
                              "CSV Files (*.csv)",
                              kSearchChartModes,
                              static_cast<uint32_t>(std::size(kSearchChartModes)),
                              "Search Results Per",
                              "Disk Space Usage Per %s",
                              "Disk Space Usage",
                              "Search Results Per %s",
                              "Search Results"};
    panel.ModeIcons = kSearchClsIcons;
    panel.CountChartFirst = 1;
    panel.ReportTitle = "File Search Results Categories";
    // Shares of the file count.
    panel.ExportValueMode = 1;
    panel.ExportSortMode = 1;
    return panel;
}

// 0 takes the "s" as well, so an empty report reads "0 Results" and a single hit "1 Result".
QString Plural(uint32_t count)
{
    return count == 1 ? QString() : QString("s");
}

}  // namespace

// The classifier exists before the body runs because the side panel is handed its raw pointer.
// Nothing is loaded here: the table stays without columns and rows until UpdateDialog runs.
TRV_SearchResultsDlg::TRV_SearchResultsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet,
                                           TRV_SearchReport* report)
    : TRV_ResultDlgFrame(parent, config, userConfig, profile, ruleSet, report, 0, kSearchFrame),
      m_Report(report),
      m_Classifier(std::make_unique<TRV_SearchClassifier>(config, userConfig, profile, ruleSet)),
      m_Display(std::make_unique<TRV_SearchDisplay>(config, userConfig, profile))
{
    QToolButton* view = AddToolBarButton("View", ":/images/options_32px.png", 60);
    connect(view, &QToolButton::clicked, this, &TRV_SearchResultsDlg::ViewSearchColumns);
    AddToolBarSeparator();
    m_Charts = AddToolBarButton("Charts", ":/images/chart_32px.png", 60);
    // Created now to keep the button's place in the toolbar, but it is passed to InitChartsMenu
    // further down, since the panel does not exist yet.
    auto* chartsMenu = new QMenu(this);
    SetButtonMenu(m_Charts, chartsMenu);
    AddToolBarSeparator();
    m_Copy = AddToolBarButton("Copy", ":/images/file_copy.png", 60);
    connect(m_Copy, &QToolButton::clicked, this, &TRV_SearchResultsDlg::CopyFiles);
    m_Move = AddToolBarButton("Move", ":/images/file_move.png", 60);
    connect(m_Move, &QToolButton::clicked, this, &TRV_SearchResultsDlg::MoveFiles);
    m_Delete = AddToolBarButton("Delete", ":/images/file_delete.png", 60);
    connect(m_Delete, &QToolButton::clicked, this, &TRV_SearchResultsDlg::DeleteFiles);
    // DoCopyProcess and DeleteFiles test IsReadOnly again, because both can be called without
    // going through these buttons.
    for (QToolButton* button : {m_Copy, m_Move, m_Delete})
        button->setEnabled(!IsReadOnly());
    AddToolBarSeparator();
    m_Save = AddToolBarButton("Save", ":/images/floppy_disk.png", 60);
    connect(m_Save, &QToolButton::clicked, this, &TRV_SearchResultsDlg::SaveReport);
    QToolButton* exportButton = AddToolBarButton("Export", ":/images/database_32px.png", 60);
    connect(exportButton, &QToolButton::clicked, this, &TRV_SearchResultsDlg::ExportToDatabase);
    QToolButton* info = AddToolBarButton("Info", ":/images/profile_32px.png", 60);
    info->setToolTip("Show Report Details");
    connect(info, &QToolButton::clicked, this, &TRV_SearchResultsDlg::ViewReportInfo);
    AddToolBarSeparator();
    QToolButton* close = AddToolBarButton("Close", ":/images/close.png", 60);
    connect(close, &QToolButton::clicked, this, &TRV_SearchResultsDlg::CloseDialog);

    m_View = new TRV_SearchResultsView(this, this);
    m_View->setStyleSheet(ViewStyleSheet());
    m_Model = new TRV_SearchResultsModel(m_View, report, userConfig, GetPixmapFactory());
    // The lambda reads the selection when it is called, not here, so a verb works on the rows
    // selected at that moment.
    m_Verbs = new TRV_FileVerbs(this, [this] { return SelectedResultPaths(); }, config, userConfig, profile);
    tagTRV_FILE_VERB_TEXTS texts;
    texts.Directory = "The selected search result is a directory.";
    texts.SelectNames = "Select one or more file names to copy to the clipboard.";
    texts.NamesCopied = "Selected search results copied to the clipboard.";
    m_Verbs->SetTexts(texts);
    // ContextMenuEvent refers to these three actions by the same strings, so a name changed here
    // has to change there too.
    m_Verbs->Bind("ExportToDatabase", [this] { ExportToDatabase(); });
    m_Verbs->Bind("CopyDetails", [this] { CopyDetailsToClipboard(); });
    m_Verbs->Bind("Properties", [this] { ResultProperties(); });
    m_View->setModel(m_Model);
    // The clicked index is dropped: ResultProperties works from the current row, which must also
    // be selected.
    connect(m_View, &QTreeView::doubleClicked, this, [this] { ResultProperties(); });

    // The window is passed twice, once as the parent widget and once as the panel host, through
    // which the panel reaches the Cls methods below.
    m_Panel = new TRV_ClsSidePanel(this, this, m_Classifier.get(), SearchPanel());
    m_Panel->SetPanelLook(TRV_CLS_PANEL_HOST_PROGRESS | TRV_CLS_PANEL_WINDOW_KEYS | TRV_CLS_PANEL_CONTINUOUS |
                          TRV_CLS_PANEL_FILTER_SAVE_MENU);
    // The first four widths repeat those in SearchPanel, and the fifth column gets its 80 just
    // here. Change both places together.
    const int widths[] = {22, 293, 110, 140, 80};
    m_Panel->SetColumnWidths(widths, 5);
    m_Panel->InitChartsMenu(chartsMenu);
    QFrame* strip = m_Panel->CreateClsPanel();
    TRV_ClsCategoryView* categories = m_Panel->CreateClsView();
    SetSplitterViews(m_View, strip, categories);

    m_Date = AddStatusLabel(120, "Date:");
    m_Time = AddStatusLabel(120, "Time:");
    m_Results = AddStatusLabel(200, "Results:");
    m_Displayed = AddStatusLabel(0, "Displayed:");
    for (QLabel* label : {m_Date, m_Time, m_Results, m_Displayed})
        label->setIndent(4);
}

// The members held by unique_ptr are destroyed right after this body, while Qt would delete child
// widgets later, in the base destructor. Views left to Qt would therefore outlive the classifier
// their rows point into.
TRV_SearchResultsDlg::~TRV_SearchResultsDlg()
{
    // The tick reads the display's queue and the classifier's update id, so it has to end before
    // either of them is stopped.
    StopUpdateTimer();
    m_Display->StopProcess(0);
    m_Classifier->StopProcess();
    // The rows draw with the frame's icon factory and point into the
    // classifier: the views go first.
    delete m_View;
    delete m_Panel->GetView();
}

// Returns 0 when the model refuses the column mask. Without a user configuration the mask is 3,
// which is bits 1 and 2, the name and the directory.
int TRV_SearchResultsDlg::InitResultsViewHeader()
{
    if (!m_Model->SetColumns(GetUserConfig() ? GetUserConfig()->GetSearchColumns() : 3))
        return 0;
    m_View->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_View->header()->setStretchLastSection(true);
    m_View->header()->resizeSection(0, 22);
    for (size_t i = 0; i < m_Model->GetColumns().size(); ++i) {
        // Section 0 is the narrow leading column of 22 pixels, so the configured columns are
        // shifted by one: GetColumns()[0] sits in section 1.
        const int section = static_cast<int>(i) + 1;
        m_View->header()->resizeSection(section, m_Model->GetColumns()[i]->Width);
        // The directory takes the width the window gives the list.
        if (m_Model->GetColumns()[i]->Bit == TRV_SearchResultsModel::kDirectoryColumn)
            TRV_GuiStretchPathColumns(m_View, {section});
    }
    return 1;
}

void TRV_SearchResultsDlg::ViewSearchColumns()
{
    TRV_HbkConfigUser* user = GetUserConfig();
    if (!user)
        return;
    TRV_SearchColumnsDlg dialog(this);
    uint32_t columns = 0;
    // The tests run from left to right: a dialog that cannot be filled is not shown, and a
    // cancelled one is not asked for its columns. In each of these cases the stored configuration
    // stays as it was.
    if (!dialog.FillDialog(user->GetSearchColumns()) || dialog.exec() != QDialog::Accepted ||
        !dialog.GetSelectedColumns(&columns))
        return;
    // Name and directory are always shown.
    user->SetSearchColumns(columns | 1 | 2);
    // The old rows are cleared before the columns change, and the display then starts again from
    // the first result. If the model refuses the columns, the table stays empty.
    StopDisplay(1);
    if (InitResultsViewHeader())
        StartDisplay();
}

// Returns 0 when the columns or the timer fail. A display or classification that does not start
// still gives 1, so the window opens with its totals even if the table stays empty.
int TRV_SearchResultsDlg::UpdateDialog()
{
    const uint32_t count = m_Report->GetResultCount();
    if (!InitResultsViewHeader())
        return 0;
    m_Date->setText(QString("Date: ") + QString::fromUtf8(m_Report->GetDate()));
    m_Time->setText(QString("Time: ") + QString::fromUtf8(m_Report->GetTime()));
    char size[260];
    TRV_FormatSize(m_Report->GetResultsSpace(), size, sizeof(size));
    // The cast makes the argument match %lu, as uint32_t need not be unsigned long. One result
    // gives "1 Result, " followed by the formatted size.
    m_Results->setText(QString::asprintf("%lu Result", static_cast<unsigned long>(count)) + Plural(count) + ", " +
                       QString::fromUtf8(size));
    UpdateStatus();
    // The timer is started before the display because the tick is what empties its queue. Without
    // it, rows would be queued and not shown.
    if (!StartUpdateTimer())
        return 0;
    if (StartDisplay() && StartCls())
        UpdateStatus();
    return 1;
}

// Callable while the constructor still runs: with no panel yet, it gives the first mode of the
// list, 0.
uint32_t TRV_SearchResultsDlg::CurrentClsMode() const
{
    return m_Panel ? m_Panel->GetMode() : kSearchClsModes[0];
}

// Does not stop a display that is already running, so that is the caller's part. The model is
// cleared before the start is tried, which leaves the table empty when the display refuses and 0
// is returned.
int TRV_SearchResultsDlg::StartDisplay()
{
    m_Model->Clear();
    m_Complete = 0;
    if (!m_Display->StartProcess(m_Report, GetFilterActive(), CurrentClsMode(), m_Report->GetMaxDisplayResult()))
        return 0;
    UpdateStatus();
    return 1;
}

// Owner categories need the names, so in user mode a failed load ends here with 0 and no
// classification starts.
int TRV_SearchResultsDlg::StartCls()
{
    const uint32_t mode = CurrentClsMode();
    if (mode == TRV_CLS_MODE_USER && !ClsLoadUserNames())
        return 0;
    // Forgetting the last id makes the next ClsRefreshView draw the new run's categories.
    // ClsStartClassifier resets it too, for runs that do not come through here.
    m_LastUpdateId = 0;
    return m_Panel->Classify();
}

int TRV_SearchResultsDlg::StopCls()
{
    return m_Panel->ResetCls();
}

// Called on every tick, so it has to be cheap when nothing happened. If the last id was 4 and the
// classifier still reports 4, it returns 0 and leaves the view alone; at 5 it stores the id and
// updates the view.
int TRV_SearchResultsDlg::ClsRefreshView()
{
    const uint32_t id = m_Classifier->GetUpdateId();
    if (id == m_LastUpdateId)
        return 0;
    m_LastUpdateId = id;
    return m_Panel->ClsUpdateView();
}

int TRV_SearchResultsDlg::ClsStartClassifier(uint32_t mode)
{
    m_LastUpdateId = 0;
    return m_Classifier->StartProcess(m_Report, mode, 0, GetFilterActive());
}

// A report that already shows users needs no load and counts as a success. Otherwise the result of
// LoadUserNames decides.
int TRV_SearchResultsDlg::ClsLoadUserNames()
{
    return m_Report->GetShowUsers() ? 1 : LoadUserNames();
}

// Charts get a classifier of their own, so counting for a chart does not disturb the categories in
// the panel. The window keeps no pointer to it: the caller owns it.
TRV_CategoryClassifier* TRV_SearchResultsDlg::ClsNewChartClassifier()
{
    return new TRV_SearchClassifier(GetConfig(), GetUserConfig(), GetProfile(), nullptr);
}

// The cast is unchecked, so the classifier must be one made by ClsNewChartClassifier. The filter
// state goes along, as it does for the panel's own run.
int TRV_SearchResultsDlg::ClsStartChartClassifier(TRV_CategoryClassifier* classifier, uint32_t mode)
{
    return static_cast<TRV_SearchClassifier*>(classifier)->StartProcess(m_Report, mode, 1, GetFilterActive());
}

// Both counts must be nonzero: a search that went through files but matched none has nothing to
// chart.
int TRV_SearchResultsDlg::ClsHasChartData()
{
    return m_Report->GetTotalFiles() != 0 && m_Report->GetResultCount() != 0;
}

// The model is given the window's own classifier, which is why the destructor deletes the category
// view before the classifier goes.
TRV_CategoryRows* TRV_SearchResultsDlg::ClsNewCategoryModel(QObject* parent)
{
    return new TRV_SearchClsModel(parent, GetPixmapFactory(), m_Classifier.get());
}

const TRV_HbkReportInfo* TRV_SearchResultsDlg::ClsChartReport()
{
    return m_Report;
}

// The list belongs to the display and is read by its thread, so it may be filled only after
// ClsPrepareFilter has stopped that thread.
TRV_SearchRuleList* TRV_SearchResultsDlg::ClsFilterList()
{
    return m_Display->GetClsFilter();
}

// First step of a filter change. The filters are filled next, through ClsFilterList or
// ClsBuildOwnFilter, and ClsApplyFilter comes last.
void TRV_SearchResultsDlg::ClsPrepareFilter()
{
    // The display's thread reads the filters: stopped, and the filters
    // emptied, before they are built.
    m_Display->StopProcess(1);
}

// Handles the two modes whose filter is a list of names rather than search rules. The -1 tells the
// caller that the mode has no such filter here, which is different from a filter that could not be
// built.
int TRV_SearchResultsDlg::ClsBuildOwnFilter(uint32_t mode, const std::vector<std::string>& names)
{
    if (mode == TRV_CLS_MODE_USER)
        return TRV_CategoryRuleBuilder::ClsBuildFilterUserNames(names, m_Display->GetClsUserFilter());
    if (mode == TRV_CLS_MODE_RULE_NAME) {
        // The list is emptied first, so names from an earlier selection do not stay in force
        // beside the new ones.
        TRV_ConfigObj* ruleNames = m_Display->GetClsRuleFilter();
        ruleNames->Clear();
        for (const std::string& name : names)
            ruleNames->AddField(name.c_str(), static_cast<int32_t>(0), 1);
        return 1;
    }
    return -1;
}

// The flag has to be set before StartDisplay, which passes it on to the display. A return of 0
// means the filter was dropped and the unfiltered table was started instead.
int TRV_SearchResultsDlg::ClsApplyFilter()
{
    SetFilterActive(1);
    if (!StartDisplay()) {
        // A filter the display refuses (no rule to keep to): the table
        // shows every result again.
        SetFilterActive(0);
        // Passing 1 also empties the refused filter, so the restart below and the next filter
        // begin without its rules.
        m_Display->StopProcess(1);
        StartDisplay();
        return 0;
    }
    return 1;
}

// StartDisplay passes on whatever GetFilterActive returns, so the flag has to be off by the time
// this is called.
void TRV_SearchResultsDlg::ClsFilterRemoved()
{
    m_Display->StopProcess(1);
    StartDisplay();
}

// Stops with 0 where the filter methods use 1, so a redisplay after a change of columns keeps the
// category filter in force.
int TRV_SearchResultsDlg::StopDisplay(int clear)
{
    m_Display->StopProcess(0);
    if (clear)
        m_Model->Clear();
    return 1;
}

// Count and size come from the display's own counters, not from the rows of the model.
int TRV_SearchResultsDlg::UpdateStatus()
{
    const uint32_t shown = m_Display->GetSubmittedResults();
    char size[260];
    TRV_FormatSize(m_Display->GetSubmittedDiskSpace(), size, sizeof(size));
    m_Displayed->setText(QString::asprintf("Displayed: %lu Result", static_cast<unsigned long>(shown)) +
                         Plural(shown) + ", " + QString::fromUtf8(size));
    return 1;
}

int TRV_SearchResultsDlg::UpdateResultsView(uint32_t count)
{
    std::vector<uint32_t> ids;
    tagTRV_FILE_FIND_RESULT* record = nullptr;
    // The size is tested before the pop. The other way round, a record would be taken from the
    // queue after the batch was full and then be lost.
    while (ids.size() < count && m_Display->GetOutputQueue()->PopItem(&record, 0)) {
        if (!record)
            continue;
        // Records without a name are skipped and do not count toward the limit: with a limit of
        // 1000 and 20 nameless records among them, up to 1020 are popped.
        if (record->Name && *record->Name)
            ids.push_back(record->ResultId);
        // Every record popped goes back to the display, the skipped ones included. Just the id is
        // kept, so the model holds no pointer to a released record.
        m_Display->ReleaseResult(record);
    }
    if (!ids.empty()) {
        // The whole batch is added in one call, rather than making the view react to each row.
        m_Model->AppendResults(ids);
        UpdateStatus();
    }
    return 1;
}

// The progress bar follows the display, not the classifier, whose categories are refreshed on each
// tick whether or not the display has finished.
void TRV_SearchResultsDlg::UpdateTick()
{
    QProgressBar* bar = m_Panel->GetProgressBar();
    if (m_Display->GetOutputQueue()->Count()) {
        UpdateResultsView(1000);
        const uint32_t total = m_Report->GetResultCount();
        // 250 ready of 1000 gives 25. The 100.0 moves the product into floating point, as 100
        // times 50 million would overflow 32 bits, and a total of 0 counts as finished instead of
        // dividing by zero.
        const int progress = total ? static_cast<int>(100.0 * m_Display->GetReadyResultCount() / total) : 100;
        m_Complete = progress >= 100 ? 1 : 0;
        if (m_Complete)
            SetProgressIdle(bar);
        else
            SetProgressBusy(bar, 0);
        // The bar is capped at 100 in case the ready count runs past the total.
        bar->setValue(std::min(progress, 100));
    } else if (!m_Complete) {
        // An empty queue ends the run whatever the last percentage was. m_Complete keeps this from
        // repeating on each tick, and it drops back to 0 if records arrive later while the
        // progress is below 100.
        bar->setValue(100);
        SetProgressIdle(bar);
        m_Complete = 1;
    }
    ClsRefreshView();
    UpdateStatus();
}

tagTRV_FILE_FIND_RESULT* TRV_SearchResultsDlg::CurrentResult() const
{
    QModelIndex index = m_View->currentIndex();
    // Qt keeps a current index even after the selection is cleared, so the row must also be
    // selected before an action may use it.
    if (!index.isValid() || !m_View->selectionModel()->isRowSelected(index.row(), QModelIndex()))
        return nullptr;
    tagTRV_FILE_FIND_RESULT* result = nullptr;
    const uint32_t id = m_Model->GetResultId(index.row());
    // The table holds ids, so a row can name a result the report no longer has. That is logged and
    // treated like no selection.
    if (!m_Report->GetResult(id, &result) || !result) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchResultsDlg::OpenFileLocation: cannot get result - %lu",
                   static_cast<unsigned long>(id));
        return nullptr;
    }
    return result;
}

// The open and copy-names slots just forward to the verbs, which take their paths from
// SelectedResultPaths.
void TRV_SearchResultsDlg::OpenFileWith()
{
    m_Verbs->Run("OpenWith");
}

void TRV_SearchResultsDlg::OpenFileLocation()
{
    m_Verbs->Run("OpenLocation");
}

int TRV_SearchResultsDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    using W = TRV_SearchResultsDlg;
    // The tables hold member pointers and no window, so one static copy serves every window and
    // the object is supplied when the rows are added. The last field is 1 on the copy, move and
    // delete rows, the actions that are switched off in a read-only window.
    static const TRV_ResultMenuRow<W> kCopyRows[] = {
        {":/images/file_copy_16px.png", "Copy To Directory ...", &W::CopyFiles, 1},
        {":/images/file_move_16px.png", "Move To Directory ...", &W::MoveFiles, 1},
        {nullptr, nullptr, nullptr, 0},
        {":/images/gzip_copy_16px.png", "Compress and Copy To ...", &W::CopyFilesZip, 1},
        {":/images/gzip_move_16px.png", "Compress and Move To ...", &W::MoveFilesZip, 1},
        {nullptr, nullptr, nullptr, 0},
    };
    static const TRV_ResultMenuRow<W> kReportRows[] = {
        {nullptr, "View Report Details ...", &W::ViewReportInfo, 0},
        {nullptr, "Hash Signatures ...", &W::HashSignatures, 0},
        {nullptr, nullptr, nullptr, 0},
        {":/images/file_delete_16px.png", "Delete ...", &W::DeleteFiles, 1},
    };
    QMenu menu(this);
    m_Verbs->AddTo(&menu, {"OpenWith", "OpenLocation", "-"});
    TRV_AddResultMenuRows(&menu, this, kCopyRows, IsReadOnly());
    // A plain string names a verb, while the entries in braces also give a text and an icon for
    // this menu.
    m_Verbs->AddTo(&menu, {{"ExportToDatabase", "Export Results To SQL Database ...", ":/images/database_16px.png"},
                           "CopyDetails",
                           "CopyNames",
                           "-",
                           {"Properties", "View Result Properties ...", ":/images/select_16px.png"}});
    TRV_AddResultMenuRows(&menu, this, kReportRows, IsReadOnly());
    menu.exec(event->globalPos());
    return 1;
}

void TRV_SearchResultsDlg::SaveReport()
{
    // The base has to be named: this class's own SaveReport hides the frame's template of the same
    // name.
    TRV_ResultDlgFrame::SaveReport<TRV_SearchReporter, TRV_SearchSaveReportDlg>(
        m_Report, m_Report->GetResultCount() != 0, kSaveTexts, ConfigureReporter);
}

// Saves with the settings given by the caller, where SaveReport goes through the save dialog.
int TRV_SearchResultsDlg::SaveReportAs(uint32_t format, uint32_t type, const char* path, uint32_t maxItems,
                                       int compress, const char* title)
{
    tagTRV_HBK_REPORT_OPTIONS options{};
    // A null title becomes an empty one, and a long title is bounded by the size of the field.
    TRV_StrnCpy(options.Title, title ? title : "", sizeof(options.Title));
    options.MaxItems = maxItems;
    options.Compress = compress;
    return SaveReportFile<TRV_SearchReporter>(m_Report, format, type, path, options, kSaveTexts, ConfigureReporter);
}

int TRV_SearchResultsDlg::DoSaveToDatabase(uint32_t maxItems)
{
    // The braces zero the remaining options, so the item limit is the one setting this path
    // chooses.
    tagTRV_HBK_REPORT_OPTIONS options{};
    options.MaxItems = maxItems;
    return StoreReport<TRV_SearchReporter>(m_Report, options, kSaveTexts, ConfigureReporter);
}

// Static, so it can be handed to the frame's save templates as a plain function. All three ways of
// saving pass through it, which keeps the limit on listed results the same for each.
void TRV_SearchResultsDlg::ConfigureReporter(TRV_SearchReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options,
                                             uint32_t)
{
    reporter.SetMaxResult(options.MaxItems);
}

// Closes with the accepted result, while Escape closes with the rejected one.
void TRV_SearchResultsDlg::CloseDialog()
{
    accept();
}

// Other keys are not passed to the base handler, so QDialog's own handling, such as Enter pressing
// the default button, does not take place.
void TRV_SearchResultsDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
}

// All or nothing: at the first missing record it returns 0, and callers must then ignore what was
// already added. With nothing selected and allRows 0 it returns 1 and adds nothing. The pointers
// stay the report's.
int TRV_SearchResultsDlg::SelectedResults(std::vector<tagTRV_FILE_FIND_RESULT*>* results, const char* method,
                                          int allRows) const
{
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    // "Every row" means the rows now in the table, so under a filter or before the display has
    // finished this is less than the whole report.
    if (rows.isEmpty() && allRows) {
        for (int row = 0; row < m_Model->rowCount(); ++row)
            rows.append(m_Model->index(row, 0));
    }
    // Qt does not promise selected rows in row order. Selecting row 7 and then row 2 may give 7,
    // 2, and the sort makes it 2, 7.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        tagTRV_FILE_FIND_RESULT* result = nullptr;
        const uint32_t id = m_Model->GetResultId(index.row());
        if (!m_Report->GetResult(id, &result) || !result) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchResultsDlg::%s: cannot get result - %lu", method,
                       static_cast<unsigned long>(id));
            return 0;
        }
        results->push_back(result);
    }
    return 1;
}

namespace {

// The owner as the search exports write it: "NA" when unknown.
std::string SearchOwner(TRV_SearchReport* report, const tagTRV_FILE_FIND_RESULT* result)
{
    TRV_UserInfo* user = nullptr;
    // The tests run in order, so a result with UserId 0 is not looked up, and a lookup that yields
    // no user also ends in "NA".
    if (report->GetShowUsers() && result->UserId && report->GetUserList()->GetUserInfo(result->UserId, &user) &&
        user)
        return user->GetUserName();
    return "NA";
}

}  // namespace

void TRV_SearchResultsDlg::CopyDetailsToClipboard()
{
    QModelIndex current = m_View->currentIndex();
    // Checked first because SelectedResults treats an empty selection as a success, which would
    // put an empty text on the clipboard.
    if (!current.isValid() || !m_View->selectionModel()->isRowSelected(current.row(), QModelIndex())) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message",
                                              "Select one or more search results to copy to the clipboard.",
                                              QMessageBox::Ok);
        return;
    }
    std::vector<tagTRV_FILE_FIND_RESULT*> results;
    if (!SelectedResults(&results, "CopyDetailsToClipboard", 0))
        return;
    std::string text;
    for (const tagTRV_FILE_FIND_RESULT* result : results) {
        // One line per result, parted by tabs: name, directory, size in plain bytes, modification
        // time. The owner follows as a fifth field when the report shows users, so the number of
        // fields depends on the report.
        text += TRV_FormatString("%s\t%s\t%" PRIu64 "\t%s", result->Name, m_Model->DirectoryOf(result).c_str(),
                                 result->Size, ClipboardTime(result->ModificationTime).c_str());
        if (m_Report->GetShowUsers())
            text += "\t" + SearchOwner(m_Report, result);
        text += "\n";
    }
    PutOnClipboard(text, "Selected search results copied to the clipboard.");
}

void TRV_SearchResultsDlg::CopyNamesToClipboard()
{
    m_Verbs->Run("CopyNames");
}

// With no selection the rows in the table are exported, unlike the clipboard and file actions,
// which need one.
void TRV_SearchResultsDlg::ExportToDatabase()
{
    std::vector<tagTRV_FILE_FIND_RESULT*> results;
    if (!SelectedResults(&results, "ExportToDatabase", 1))
        return;
    // The definitions, the name list, the count of 9 and the Bind positions below describe the
    // same columns in the same order. A new column has to be added in all four.
    TRV_UserTableWriter writer(GetConfig(), GetUserConfig(),
                               "rtype INT, cdt DATETIME, mdt DATETIME, adt DATETIME, fsize BIGINT, owner VARCHAR(256), "
                               "rname VARCHAR(256), rdata VARCHAR(256), name VARCHAR(4096)",
                               "rtype, cdt, mdt, adt, fsize, owner, rname, rdata, name", 9);
    if (!TRV_UserTableExportBegin(this, &writer))
        return;
    for (const tagTRV_FILE_FIND_RESULT* result : results) {
        // Positions start at 1, so rtype is 1 and name is 9.
        writer.Bind(1, result->ResultType);
        writer.Bind(2, TRV_UserTableDateTime(result->CreationTime).c_str());
        writer.Bind(3, TRV_UserTableDateTime(result->ModificationTime).c_str());
        writer.Bind(4, TRV_UserTableDateTime(result->AccessTime).c_str());
        writer.Bind(5, result->Size);
        writer.Bind(6, SearchOwner(m_Report, result).c_str());
        // CellText takes a column bit, so rname and rdata receive the text the model gives for
        // those two columns.
        writer.Bind(7, m_Model->CellText(result, 256).c_str());
        writer.Bind(8, m_Model->CellText(result, 512).c_str());
        writer.Bind(9, m_Model->PathOf(result).c_str());
        // A row that cannot be added ends the loop, but the finishing call below still runs for
        // the rows written before it.
        if (!writer.AddRow())
            break;
    }
    TRV_UserTableExportFinish(this, &writer, "%lu Search Result%s Exported to SQL Database");
}

void TRV_SearchResultsDlg::ResultProperties()
{
    tagTRV_FILE_FIND_RESULT* result = CurrentResult();
    if (!result)
        return;
    TRV_SearchResultDlg dialog(this, GetUserConfig(), m_Report, result);
    if (dialog.FillDialog())
        dialog.exec();
}

std::vector<std::string> TRV_SearchResultsDlg::SelectedResultPaths() const
{
    std::vector<std::string> paths;
    std::vector<tagTRV_FILE_FIND_RESULT*> results;
    // The list is still empty here, so a missing record yields no paths at all rather than some of
    // them.
    if (!CurrentResult() || !SelectedResults(&results, "SelectedResultPaths", 0))
        return paths;
    for (const tagTRV_FILE_FIND_RESULT* result : results)
        paths.push_back(m_Model->PathOf(result));
    return paths;
}

// Adds to the lists without clearing them, so callers pass empty ones. Returns 0 for a missing
// record and also when there is no path, which lets callers stop on either.
int TRV_SearchResultsDlg::SelectedPaths(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files) const
{
    std::vector<tagTRV_FILE_FIND_RESULT*> results;
    if (!SelectedResults(&results, "SelectedPaths", 0))
        return 0;
    for (const tagTRV_FILE_FIND_RESULT* result : results) {
        const std::string path = m_Model->PathOf(result);
        // Results of type TRV_SEARCH_RESULT_FILE go to the files, and any other type is treated as
        // a directory.
        TRV_ResultFileOps::AddPath(result->ResultType == TRV_SEARCH_RESULT_FILE ? files : dirs, path.c_str());
    }
    return dirs->Count() || files->Count() ? 1 : 0;
}

// The four copy and move slots differ in their message and in the two flags to DoCopyProcess, move
// and compressed. They check the selection themselves because DoCopyProcess returns 0 for an empty
// one without telling the user.
void TRV_SearchResultsDlg::CopyFiles()
{
    if (!CurrentResult()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more search results to copy.");
        return;
    }
    DoCopyProcess("Copy", 0, 0);
}

void TRV_SearchResultsDlg::MoveFiles()
{
    if (!CurrentResult()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more search results to move.");
        return;
    }
    DoCopyProcess("Move", 1, 0);
}

void TRV_SearchResultsDlg::CopyFilesZip()
{
    if (!CurrentResult()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more search results to copy.");
        return;
    }
    DoCopyProcess("Copy", 0, 1);
}

void TRV_SearchResultsDlg::MoveFilesZip()
{
    if (!CurrentResult()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more search results to move.");
        return;
    }
    DoCopyProcess("Move", 1, 1);
}

int TRV_SearchResultsDlg::DoCopyProcess(const char* verb, int move, int compressed)
{
    // A move changes files: the report's host and date are checked first,
    // as for every other action that changes files.
    if (IsReadOnly() || (move && !CheckReportValid()))
        return 0;
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!SelectedPaths(&dirs, &files))
        return 0;
    tagTRV_FILE_OP options;
    options.Title = verb;
    options.OverwriteMode = 2;
    options.AutoClose = 0;
    options.TabMask = 1;
    // A move of 1 with compressed 0 gives TRV_FILE_OP_MOVE, and both at 1 give
    // TRV_FILE_OP_MOVE_ZIP.
    const uint32_t operation = compressed ? (move ? TRV_FILE_OP_MOVE_ZIP : TRV_FILE_OP_COPY_ZIP)
                                          : (move ? TRV_FILE_OP_MOVE : TRV_FILE_OP_COPY);
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    if (!operations.Run(operation, &dirs, &files, options))
        return 0;
    // A copy leaves the originals in place, so report and table change after a move alone. The
    // engine's list of gone paths decides which rows leave, not the selection by itself.
    if (move) {
        RemoveSelectedItems(operations.GetGonePaths());
        m_Report->SetChanged(1);
    }
    return 1;
}

void TRV_SearchResultsDlg::DeleteFiles()
{
    if (IsReadOnly())
        return;
    if (!CurrentResult()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more search results to delete.");
        return;
    }
    // Comes before any path is gathered, so a report that fails the check leaves the files, the
    // report and the table as they were.
    if (!CheckReportValid())
        return;
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!SelectedPaths(&dirs, &files))
        return;
    tagTRV_FILE_OP options;
    options.Title = "Delete";
    options.AutoClose = 0;
    options.DeleteDialogTabs = 15;
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    if (!operations.Run(TRV_FILE_OP_DELETE, &dirs, &files, options))
        return;
    RemoveSelectedItems(operations.GetGonePaths());
    m_Report->SetChanged(1);
}

// Needs the selection still to be the one the operation ran on, as it starts from the selected
// rows and keeps those whose path is in the given list.
int TRV_SearchResultsDlg::RemoveSelectedItems(const std::vector<std::string>& gone)
{
    // A result the engine could not move or delete stays: its file is
    // still there to act on.
    std::vector<int> rows;
    for (const QModelIndex& index : m_View->selectionModel()->selectedRows(0)) {
        tagTRV_FILE_FIND_RESULT* result = nullptr;
        const uint32_t id = m_Model->GetResultId(index.row());
        // A record already missing is skipped, where SelectedResults would stop, because the other
        // finished rows still have to go.
        if (!m_Report->GetResult(id, &result) || !result)
            continue;
        // Both sides come from PathOf for the same record, so an exact string comparison is enough
        // as long as the engine returns paths unchanged.
        if (std::find(gone.begin(), gone.end(), m_Model->PathOf(result)) == gone.end())
            continue;
        m_Report->DeleteResult(id);
        // Rows are collected and removed after the loop. Removing row 2 at once would turn a
        // selected row 5 into row 4, and the remaining indexes would name the wrong results.
        rows.push_back(index.row());
    }
    // Cleared before the rows go, so no selection is left on rows that are removed or that move
    // up.
    m_View->clearSelection();
    return m_Model->RemoveRows(std::move(rows));
}

void TRV_SearchResultsDlg::HashSignatures()
{
    constexpr const char* kSelectFiles = "Please, select one or more files.";
    if (!CurrentResult()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectFiles);
        return;
    }
    TRV_HashOperation operation(GetUserConfig());
    if (!CheckReportValid())
        return;
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    // The return value is not used, because it is also 1 for directories alone. The file count
    // decides: two selected directories and no file end in the message.
    SelectedPaths(&dirs, &files);
    if (!files.Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectFiles);
        return;
    }
    {
        TRV_HashDlg dialog(this, GetUserConfig());
        if (dialog.exec() != QDialog::Accepted)
            return;
        unsigned long type = 0;
        dialog.GetSignatureType(&type);
        // The block ends after this, so the dialog is destroyed before the hashing starts.
        operation.SetSignatureType(static_cast<uint32_t>(type));
    }
    TRV_List<uint32_t> runDirs;
    TRV_List<uint32_t> runFiles;
    // The manager takes lists with 32-bit keys, so the paths are carried over from the lists
    // SelectedPaths filled. Directories selected along with files are passed on as well.
    TRV_ResultFileOps::ToManagerList(&dirs, &runDirs);
    TRV_ResultFileOps::ToManagerList(&files, &runFiles);
    TRV_HashManager manager(GetConfig(), GetUserConfig(), GetProfile());
    // StartProcess is reached only when Init succeeded, and a failure of either opens no window.
    if (!manager.Init(&operation, {&runDirs, &runFiles, 0}) || !manager.StartProcess())
        return;
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    operations.FollowManager(&manager, "Hash Signatures", 1);
    TRV_ResultWindowCall call{this, GetConfig(), GetUserConfig(), GetProfile(), GetRuleSet()};
    // The results window is given the local manager by pointer, so the manager has to stay alive
    // until OpenWindow has returned.
    call.Engine = TRV_ResultWindowEngine(&manager);
    TRV_ResultWindowOpener::OpenWindow(TRV_REPORT_TYPE_HASH, call);
}
