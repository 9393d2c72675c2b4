/*
 * Lists a report's duplicate sets, lets the user mark copies and assign removal actions, runs
 * these and takes the finished copies out of the report. ResetDisplay starts the display thread,
 * which queues sets; UpdateTick, driven by the timer, moves them from the queue into the model.
 * Commands write straight into the sets, have the report recount its selection and then restart
 * the display. The side panel calls back through the Cls methods to classify, chart and filter.
 * The model keeps plain pointers to the report's sets, so the display must be stopped and the
 * model cleared before a set is deleted.
 */
#include "dup/TRV_HbkDupDlg.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <set>

#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_HbkDateTime.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_HbkStatusList.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "dup/TRV_DupFinder.h"
#include "reportdb/TRV_SqlManager.h"
#include "dup/export/TRV_DupBatchReporter.h"
#include "catpanel/TRV_ResultBatchExport.h"
#include "results/TRV_ResultFileOps.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "dup/TRV_DupActionProc.h"
#include "dup/export/TRV_DupReporter.h"
#include "dup/TRV_DupPreviewDlg.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupReportInfoDlg.h"
#include "dup/TRV_DupSaveReportDlg.h"
#include "dup/TRV_DupSet.h"
#include "dup/TRV_DupSetDlg.h"
#include "dup/TRV_DupSetModel.h"
#include "dup/TRV_DupView.h"
#include "inputs/TRV_DirEntryDlg.h"
#include "reports/TRV_UserInfo.h"
#include "results/TRV_UserTableWriter.h"
#include "text/TRV_String.h"

namespace {

const TRV_ResultSaveTexts kSaveTexts = {"No data to save a report.\nAnalyze one or more directories and try again.",
                                        "Duplicate Files Search Report"};

const tagTRV_RESULT_FRAME kDupFrame = {"TRV_HbkDupDlg", 720, 500, 100, "Scanning Duplicate Files User Names ...",
                                       "Duplicate Files Report Info", 444, 338};

constexpr uint32_t kDupModes[] = {0, 2, 4, 5, 6, 7, 8, 9, 18, 19, 20, 22, 23, 24, 3, 1, 17, 13};

constexpr uint32_t S = TRV_CLS_PANEL_SEPARATOR;
// Attributes are not offered: the duplicates classifier forms no
// categories by them.
constexpr uint32_t kDupChartModes[] = {1, 0, 2, 17, 3, S, 4, 5, 6, S, 7, 8, 9, S, 18, 19, 20, S, 22, 23, 24};

const tagTRV_CLS_PANEL kDupPanel = {kDupModes,
                                    sizeof(kDupModes) / sizeof(kDupModes[0]),
                                    122,
                                    {22, 280, 80, 80},
                                    "Duplicate Files Categories",
                                    "Save Duplicate Files Categories",
                                    "CSV Files (*.csv)",
                                    kDupChartModes,
                                    sizeof(kDupChartModes) / sizeof(kDupChartModes[0]),
                                    "Duplicate Files Per",
                                    "Duplicate Disk Space Per %s",
                                    "Duplicate Disk Space",
                                    "Number of Duplicates Per %s",
                                    "Number Of Duplicate Files"};

// The removal actions of the toolbar menu and the context menu, in order;
// a null text is a separator.
struct ActionEntry {
    const char* Text;
    const char* Icon;
    // A member pointer, so that one loop in AddActionEntries can connect the same slots for the
    // toolbar menu and the context menu.
    void (TRV_HbkDupDlg::*Slot)();
};

constexpr ActionEntry kActionEntries[] = {
    {"Replace Duplicate Files With Symbolic Links", ":/images/link_16px.png", &TRV_HbkDupDlg::ReplaceWithShortcuts},
    {"Replace Duplicate Files With Hard Links", ":/images/hard_link_16px.png", &TRV_HbkDupDlg::ReplaceWithHardLinks},
    {"Move Duplicate Files to Directory ...", ":/images/file_move_16px.png", &TRV_HbkDupDlg::MoveDuplicatesTo},
    {nullptr, nullptr, nullptr},
    {"Compress Duplicate Files", ":/images/gzip_file_16px.png", &TRV_HbkDupDlg::CompressDuplicates},
    {"Compress and Move to Directory ...", ":/images/gzip_move_16px.png", &TRV_HbkDupDlg::CompressAndMoveTo},
    {nullptr, nullptr, nullptr},
    {"Delete All Duplicate Files", ":/images/file_delete_16px.png", &TRV_HbkDupDlg::DeleteDuplicates},
};

// One file gives "Selected: 1 File, " followed by the size; zero or several files give "Files".
QString CountText(const char* prefix, uint32_t files, uint64_t space)
{
    char size[260] = {};
    TRV_FormatSize(space, size, sizeof(size));
    return QString::asprintf("%s %ld File%s, %s", prefix, static_cast<long>(files), files == 1 ? "" : "s", size);
}

// Returns an empty string when the path cannot be built, unlike the model's OriginalPath, which
// falls back to the bare name.
std::string FilePath(TRV_DupReport* report, const TRV_DupFile* file)
{
    char path[4096] = {};
    if (!report->GetPathHash()->BuildFullName(file->GetPathId(), file->GetName() ? file->GetName() : "", path,
                                              sizeof(path)))
        return std::string();
    return path;
}

}  // namespace

// The button texts given here are also lookup keys: EnableButtons finds its buttons through
// GetButton by exactly these words. A text changed here has to be changed there too, or GetButton
// returns null and the call on its result fails.
TRV_HbkDupDlg::TRV_HbkDupDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                             TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, TRV_DupReport* report, int detached)
    : TRV_ResultDlgFrame(parent, config, userConfig, profile, ruleSet, report, detached, kDupFrame),
      m_Report(report),
      m_Display(config, userConfig, profile),
      m_Classifier(config, userConfig, profile, ruleSet)
{
    m_Classifier.Init();

    QToolButton* search = AddToolBarButton("Search", ":/images/search_files.png", 62);
    search->setToolTip("Search Files");
    connect(search, &QToolButton::clicked, this, &TRV_HbkDupDlg::SearchFiles);
    QToolButton* select = AddToolBarButton("Select", ":/images/select.png", 62);
    select->setToolTip("Select the Original File and Duplicate Files");
    auto* selectMenu = new QMenu(this);
    selectMenu->addAction("Newest Files as Duplicates", this, &TRV_HbkDupDlg::SelectNewestDuplicates);
    selectMenu->addAction("Oldest Files as Duplicates", this, &TRV_HbkDupDlg::SelectOldestDuplicates);
    selectMenu->addSeparator();
    selectMenu->addAction("Unselect All", this, &TRV_HbkDupDlg::UnselectAllDuplicates);
    SetButtonMenu(select, selectMenu);

    QToolButton* actions = AddToolBarButton("Actions", ":/images/action.png", 62);
    actions->setToolTip("Select Duplicate Files Removal Actions");
    auto* actionMenu = new QMenu(this);
    AddActionEntries(actionMenu);
    SetButtonMenu(actions, actionMenu);
    AddToolBarSeparator();

    QToolButton* execute = AddToolBarButton("Execute", ":/images/play.png", 60);
    execute->setToolTip("Execute Duplicate Files Removal Actions");
    connect(execute, &QToolButton::clicked, this, &TRV_HbkDupDlg::PreviewActions);
    AddToolBarSeparator();

    QToolButton* charts = AddToolBarButton("Charts", ":/images/chart_32px.png", 60);
    // The menu stays empty until the side panel exists; InitChartsMenu fills it further down.
    auto* chartsMenu = new QMenu(this);
    SetButtonMenu(charts, chartsMenu);
    QToolButton* save = AddToolBarButton("Save", ":/images/floppy_disk.png", 60);
    save->setToolTip("Save Duplicate Files Report");
    connect(save, &QToolButton::clicked, this, &TRV_HbkDupDlg::SaveReport);
    QToolButton* exportButton = AddToolBarButton("Export", ":/images/database_32px.png", 60);
    exportButton->setToolTip("Export Duplicate Files To SQL Database");
    connect(exportButton, &QToolButton::clicked, this, &TRV_HbkDupDlg::ExportToDatabase);
    AddToolBarSeparator();

    QToolButton* info = AddToolBarButton("Info", ":/images/profile_32px.png", 60);
    info->setToolTip("Show Duplicate Files Report Properties");
    connect(info, &QToolButton::clicked, this, &TRV_HbkDupDlg::ViewReportInfo);
    QToolButton* close = AddToolBarButton("Close", ":/images/close.png", 60);
    close->setToolTip("Close");
    connect(close, &QToolButton::clicked, this, &QDialog::accept);

    // The view has to exist before SetSplitterViews receives it together with the panel's strip
    // and category view.
    CreateDupView();
    m_Panel = new TRV_ClsSidePanel(this, this, &m_Classifier, kDupPanel);
    m_Panel->InitChartsMenu(chartsMenu);
    QFrame* strip = m_Panel->CreateClsPanel();
    TRV_ClsCategoryView* categories = m_Panel->CreateClsView();
    SetSplitterViews(m_View, strip, categories);

    m_DupLabel = AddStatusLabel(180, "Duplicates:");
    m_SelectedLabel = AddStatusLabel(180, "Selected:");
    m_ShownLabel = AddStatusLabel(0, "");
    // UpdateStatusBar puts a link into this label. Without rich text and the link flags, the link
    // could not be activated and ShowAllSets would not be reached.
    m_ShownLabel->setTextFormat(Qt::RichText);
    m_ShownLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_ShownLabel, &QLabel::linkActivated, this, &TRV_HbkDupDlg::ShowAllSets);
}

// Stops the timer first, so that no tick polls workers that are being shut down. Both workers are
// given the report to read, so they are stopped here, before the members and the base class are
// destroyed.
TRV_HbkDupDlg::~TRV_HbkDupDlg()
{
    StopUpdateTimer();
    m_Display.StopProcess(1);
    m_Classifier.StopProcess();
}

QToolButton* TRV_HbkDupDlg::GetButton(const char* text) const
{
    // Looks at direct children only, so a button nested deeper in another widget is not found even
    // if its text matches.
    for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->text() == QString::fromUtf8(text))
            return button;
    }
    return nullptr;
}

// The model is a child of the view and goes away with it. The widths need one entry per model
// column, seven at present, because SetupResultView is told to expect kColumns of them; a new
// column needs a width here as well.
int TRV_HbkDupDlg::CreateDupView()
{
    m_View = new TRV_DupView(this, this);
    m_Model = new TRV_DupSetModel(m_View, m_Report);
    m_View->setModel(m_Model);
    const int widths[] = {22, 274, 22, 84, 80, 80, 100};
    SetupResultView(m_View, widths, TRV_DupSetModel::kColumns);
    connect(m_View, &QTreeView::doubleClicked, this, &TRV_HbkDupDlg::SetClicked);
    return 1;
}

void TRV_HbkDupDlg::AddActionEntries(QMenu* menu)
{
    for (const ActionEntry& entry : kActionEntries) {
        if (!entry.Text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QIcon(entry.Icon), entry.Text, this, entry.Slot);
        // On a read-only report the entries stay visible but greyed out.
        action->setEnabled(!IsReadOnly());
    }
}

// A report needs both duplicate files and sets before anything is enabled. On a read-only report,
// selecting, saving, charting and exporting remain possible, while Actions and Execute stay off.
int TRV_HbkDupDlg::EnableButtons()
{
    int files = m_Report->GetDupFiles() != 0 && m_Report->GetSetCount() != 0;
    for (const char* name : {"Save", "Select", "Charts", "Export"})
        GetButton(name)->setEnabled(files);
    for (const char* name : {"Actions", "Execute"})
        GetButton(name)->setEnabled(files && !IsReadOnly());
    return 1;
}

// Starts the display and the classification before the timer, whose ticks then collect the results
// of both. The return value is the timer's alone; a display that could not start does not hold up
// the other steps.
int TRV_HbkDupDlg::UpdateDialog()
{
    EnableButtons();
    ResetDisplay();
    UpdateStatusBar();
    ClassifyDupSets();
    return StartUpdateTimer();
}

int TRV_HbkDupDlg::ClassifyDupSets()
{
    // The panel keeps the current mode, so the request goes through it. ClsStartClassifier is the
    // one place here that starts m_Classifier with a mode.
    return m_Panel->Classify();
}

int TRV_HbkDupDlg::ClsStartClassifier(uint32_t mode)
{
    // The last argument is the filter flag, as the chart variant below shows. It is off here, so
    // the panel's categories describe the report without the filter, while charts follow the
    // filter.
    return m_Classifier.Classify(m_Report, mode, 0);
}

int TRV_HbkDupDlg::ClsHasFiles()
{
    return m_Report->GetSetCount() != 0;
}

// A chart gets a classifier of its own, so computing it does not disturb the categories held by
// m_Classifier. The window keeps no pointer to the new object, so releasing it is up to the
// caller.
TRV_CategoryClassifier* TRV_HbkDupDlg::ClsNewChartClassifier()
{
    return new TRV_DupClassifier(GetConfig(), GetUserConfig(), GetProfile(), nullptr);
}

int TRV_HbkDupDlg::ClsStartChartClassifier(TRV_CategoryClassifier* classifier, uint32_t mode)
{
    // The cast relies on the classifier coming from ClsNewChartClassifier, which creates exactly
    // this type.
    return static_cast<TRV_DupClassifier*>(classifier)->Classify(m_Report, mode, GetFilterActive());
}

int TRV_HbkDupDlg::ClsHasChartData()
{
    return m_Report->GetDupFiles() != 0;
}

const TRV_HbkReportInfo* TRV_HbkDupDlg::ClsChartReport()
{
    return m_Report;
}

TRV_SearchRuleList* TRV_HbkDupDlg::ClsFilterList()
{
    // The list comes from m_Display, the object whose thread applies it, so changed rules show in
    // the set list only after ResetDisplay has started a new run.
    return m_Display.GetFilter();
}

int TRV_HbkDupDlg::ClsCanFilter()
{
    // The classifier must have counted some files as well: before that there are no categories to
    // filter by.
    return m_Report->GetSetCount() != 0 && m_Classifier.GetTotalFiles() != 0;
}

int TRV_HbkDupDlg::ClsApplyFilter()
{
    // The display thread passes only the sets with a file the filter list
    // matches while the flag is set.
    SetFilterActive(1);
    ResetDisplay();
    UpdateStatusBar();
    return 1;
}

// Does not touch the filter flag. ResetDisplay reads it afresh, so the full list returns only if
// the flag is already off when this is called.
void TRV_HbkDupDlg::ClsFilterRemoved()
{
    ResetDisplay();
    UpdateStatusBar();
}

// Throws the list away and has the display thread deliver it again with the current filter, mode
// and limit. Every change that can affect many rows ends here. Returns 0 when the thread cannot
// start, and the list then stays empty.
int TRV_HbkDupDlg::ResetDisplay()
{
    uint32_t mode = m_Panel->GetMode();
    // The old run has to stop before the model is cleared, so that it does not go on submitting
    // sets while the new list is prepared.
    m_Display.StopProcess(0);
    m_Model->Clear();
    // Restarts with the run, because UpdateTick compares this count with the number of sets the
    // thread has submitted.
    m_ShownSets = 0;
    if (!m_Display.StartProcess(m_Report, GetFilterActive(), mode, DisplayLimit()))
        return 0;
    m_DisplayActive = 1;
    UpdateStatusBar();
    return 1;
}

// Reads the report's stored counters, so after a change of selection UpdateSelectedCounters has to
// run first or the old numbers are shown.
int TRV_HbkDupDlg::UpdateStatusBar()
{
    m_DupLabel->setText(CountText("Duplicates:", m_Report->GetDupFiles(), m_Report->GetDupSpace()));
    m_SelectedLabel->setText(CountText("Selected:", m_Report->GetSelectedFiles(), m_Report->GetSelectedSpace()));
    // The report keeps more sets than the list shows: say so, and how to
    // see the rest.
    const uint32_t sets = m_Report->GetDupSets();
    // A limit of 1000 against 2500 sets shows the note and its link; a limit equal to or above the
    // number of sets clears it. With a filter active the note is left out, since both numbers
    // describe the unfiltered list.
    if (!GetFilterActive() && DisplayLimit() < sets) {
        char shown[64] = {};
        char total[64] = {};
        TRV_FormatCount(DisplayLimit(), shown, sizeof(shown));
        TRV_FormatCount(sets, total, sizeof(total));
        m_ShownLabel->setText(QString("Showing %1 of %2 sets - <a href=\"all\">Show all sets</a>")
                                  .arg(QString::fromUtf8(shown), QString::fromUtf8(total)));
    } else {
        m_ShownLabel->clear();
    }
    return 1;
}

uint32_t TRV_HbkDupDlg::DisplayLimit() const
{
    // UINT32_MAX is never below a 32-bit set count, so both comparisons with the limit, in
    // UpdateStatusBar and in UpdateTick, then fall back to the full number of sets.
    return m_ShowAll ? UINT32_MAX : m_Report->GetMaxDisplaySet();
}

void TRV_HbkDupDlg::ShowAllSets()
{
    // Nothing in this code turns the flag off again, so later restarts of the display also go
    // without the limit.
    m_ShowAll = 1;
    ResetDisplay();
    UpdateStatusBar();
}

// Moves at most maxSets sets from the thread's queue into the model. The bound keeps a single tick
// short on a large report; what is left in the queue waits for the next tick.
int TRV_HbkDupDlg::UpdateDupView(uint32_t maxSets)
{
    std::vector<TRV_DupSet*> sets;
    sets.reserve(maxSets);
    TRV_DupSet* set = nullptr;
    while (sets.size() < maxSets && m_Display.GetDisplayQueue()->PopItem(&set, 0))
        sets.push_back(set);
    if (sets.empty())
        return 1;
    m_Model->AppendSets(sets);
    // Counts the sets taken over, not the rows visible: the model may still hold many of them back
    // for fetching.
    m_ShownSets += static_cast<int>(sets.size());
    return 1;
}

// Polls the two background jobs of the window, the display and the panel's classification. The
// display part is skipped once its run is complete, until ResetDisplay sets m_DisplayActive again.
void TRV_HbkDupDlg::UpdateTick()
{
    if (m_DisplayActive) {
        if (m_Display.GetDisplayQueue()->Count())
            UpdateDupView(kSetsPerTick);
        QProgressBar* bar = m_Panel->GetProgressBar();
        // The thread may be done while its last sets still wait in the queue. The run is therefore
        // complete only when the status is no longer 11, the submitted sets have all been taken
        // over and the queue is empty.
        if (m_Display.GetProcessStatus() == 11 ||
            m_Display.GetSubmittedSets() != static_cast<uint32_t>(m_ShownSets) || m_Display.GetDisplayQueue()->Count()) {
            // Without a filter, progress is measured against the display limit if that is smaller:
            // 250 sets examined with a limit of 1000 are 25 percent, even if the report has 2500.
            // With a filter the total is that of the report, as matches may lie anywhere in it.
            uint32_t total = m_Report->GetDupSets();
            if (!GetFilterActive() && DisplayLimit() < total)
                total = DisplayLimit();
            uint32_t examined = m_Display.GetReadySetCount();
            // The product is formed in 64 bits because 50,000,000 sets times 100 would overflow 32
            // bits. A total of zero gives 0 percent instead of a division by zero.
            int percent = total ? static_cast<int>(static_cast<uint64_t>(examined) * 100 / total) : 0;
            SetProgressBusy(bar, percent > 100 ? 100 : percent);
        } else {
            SetProgressIdle(bar);
            m_DisplayActive = 0;
        }
    }
    // Outside the condition, because classification may go on after the list is complete.
    m_Panel->Poll();
}

// The sets a command applies to: the highlighted rows or, with none highlighted, all sets handed
// to the model so far, fetched or not. The result is a copy, so it stays usable after ResetDisplay
// has cleared the model.
std::vector<TRV_DupSet*> TRV_HbkDupDlg::CommandSets() const
{
    std::vector<TRV_DupSet*> sets;
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return m_Model->GetSets();
    // The selection model promises no order, so the rows are sorted to follow the list from top to
    // bottom.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        if (TRV_DupSet* set = m_Model->GetSet(index.row()))
            sets.push_back(set);
    }
    return sets;
}

// Marks copies in the command's sets. The counters must be renewed before the status bar reads
// them. Restarting the display resets the model and so drops the row highlight; a following
// command without a new highlight applies to the whole list.
void TRV_HbkDupDlg::ApplySelection(SelectKind kind)
{
    for (TRV_DupSet* set : CommandSets()) {
        if (kind == kNewest)
            set->SelectNewestDuplicates();
        else if (kind == kOldest)
            set->SelectOldestDuplicates();
        else
            set->UnselectAll();
    }
    m_Report->UpdateSelectedCounters();
    ResetDisplay();
    UpdateStatusBar();
}

void TRV_HbkDupDlg::SelectNewestDuplicates()
{
    ApplySelection(kNewest);
}

void TRV_HbkDupDlg::SelectOldestDuplicates()
{
    ApplySelection(kOldest);
}

void TRV_HbkDupDlg::UnselectAllDuplicates()
{
    ApplySelection(kNone);
}

// Gives an action and its value to the highlighted sets or, with everySet, to all of them. A null
// value is stored as an empty string. Returns 0 without changing anything when the report is
// read-only, except that clearing actions is still allowed there.
int TRV_HbkDupDlg::SetAction(int32_t code, const char* value, int everySet)
{
    if (code != TRV_DUP_ACTION_NONE && IsReadOnly())
        return 0;
    std::vector<TRV_DupSet*> sets;
    if (everySet && !GetFilterActive()) {
        // Every set of the report, also those past the list's limit.
        for (auto* node = m_Report->GetSetList()->GetHead(); node; node = node->m_Next)
            sets.push_back(node->m_Item);
    } else {
        // With a filter active, "every set" means the sets that passed it and reached the model,
        // so sets the user has filtered out keep their actions.
        sets = everySet ? m_Model->GetSets() : CommandSets();
    }
    for (TRV_DupSet* set : sets) {
        set->SetActionType(code);
        set->SetActionValue(value ? value : "");
        // Clearing an action also clears the marks. Any other action needs marked files to work
        // on, so a set with none gets its newest files marked, while a set with one or more marked
        // keeps the user's choice.
        if (code == TRV_DUP_ACTION_NONE)
            set->UnselectAll();
        else if (set->GetSelectedFileCount() == 0)
            set->SelectNewestDuplicates();
    }
    m_Report->UpdateSelectedCounters();
    ResetDisplay();
    UpdateStatusBar();
    return 1;
}

void TRV_HbkDupDlg::MoveDuplicatesTo()
{
    TRV_DirEntryDlg dialog(this, "Move Duplicates To Directory", "", 1);
    char directory[4096] = {};
    // Cancelling, a failed GetData and an empty path all leave the sets as they were. The
    // directory becomes the action's value in each set.
    if (dialog.exec() == QDialog::Accepted && dialog.GetData(directory, sizeof(directory)) && directory[0])
        SetAction(3, directory);
}

void TRV_HbkDupDlg::CompressAndMoveTo()
{
    TRV_DirEntryDlg dialog(this, "Move Compressed Duplicates To Directory", "", 1);
    char directory[4096] = {};
    if (dialog.exec() == QDialog::Accepted && dialog.GetData(directory, sizeof(directory)) && directory[0])
        SetAction(5, directory);
}

void TRV_HbkDupDlg::SetClicked(const QModelIndex&)
{
    OpenSet();
}

void TRV_HbkDupDlg::OpenSet()
{
    QModelIndex current = m_View->currentIndex();
    // The current row can remain set after its highlight is removed, so both are tested; otherwise
    // a set that is not highlighted would open.
    if (!current.isValid() || !m_View->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return;
    TRV_DupSet* set = m_Model->GetSet(current.row());
    if (!set)
        return;
    {
        TRV_DupSetDlg dialog(this, GetConfig(), GetUserConfig(), GetProfile(), m_Report, set);
        dialog.InitDialog();
        dialog.exec();
        // Runs however the dialog was closed: edits are already in the set by then, and its action
        // still has to be brought into a valid state.
        dialog.GetData();
    }
    // One row is repainted in place, so highlight and scroll position survive, unlike after
    // ResetDisplay. In a sorted list the row keeps its position until the next sort, even if its
    // sort value has changed.
    m_Model->SetChanged(current.row());
    m_Report->UpdateSelectedCounters();
    UpdateStatusBar();
}

int TRV_HbkDupDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QModelIndex current = m_View->currentIndex();
    // Without a highlighted current row no menu opens and 0 is returned.
    if (!current.isValid() || !m_View->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return 0;
    QMenu menu(this);
    menu.addAction(QIcon(":/images/dupset_16px.png"), "Open Duplicate Files Set ...", this, &TRV_HbkDupDlg::OpenSet);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/database_16px.png"), "Export Duplicate Files to SQL Database ...", this,
                   &TRV_HbkDupDlg::ExportToDatabase);
    menu.addAction("Copy Duplicates to Clipboard", this, &TRV_HbkDupDlg::CopyToClipboard);
    menu.addSeparator();
    AddActionEntries(&menu);
    menu.addSeparator();
    menu.addAction("Select Newest Files as Duplicates", this, &TRV_HbkDupDlg::SelectNewestDuplicates);
    menu.addAction("Select Oldest Files as Duplicates", this, &TRV_HbkDupDlg::SelectOldestDuplicates);
    menu.addSeparator();
    menu.addAction("Unselect All Duplicates", this, &TRV_HbkDupDlg::UnselectAllDuplicates);
    menu.addAction("Clear All Actions", this, &TRV_HbkDupDlg::ClearAllActions);
    menu.exec(event->globalPos());
    return 1;
}

// Checks the cheap conditions first and asks about the report's validity only when there is
// something to run. Nothing is executed until the preview has been accepted.
void TRV_HbkDupDlg::PreviewActions()
{
    if (IsReadOnly())
        return;
    if (m_Report->GetSelectedFiles() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No duplicate files selected.");
        return;
    }
    if (!CheckReportValid())
        return;
    // Lives in this method because the preview and RunExecutor both work on the same object; it
    // has to outlast the two dialogs.
    TRV_DupActionProc executor(GetConfig(), GetUserConfig(), GetProfile());
    // Selected files alone are not enough: Init also fails when no actions result from them, and
    // the user is told so.
    if (!executor.Init(m_Report)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", TRV_DUP_ACTIONS_NONE);
        return;
    }
    {
        TRV_DupPreviewDlg preview(this, GetConfig(), GetUserConfig(), GetProfile(), &executor);
        preview.FillDialog();
        if (preview.exec() != QDialog::Accepted)
            return;
    }
    RunExecutor(&executor);
}

// Runs the prepared actions behind a process dialog and then brings the report, list, buttons and
// categories up to date. Returns 0 only if the executor could not be started; failures of single
// actions are not reflected in the result.
int TRV_HbkDupDlg::RunExecutor(TRV_DupActionProc* executor)
{
    if (!executor->StartProcess()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", "Cannot start the duplicate files actions.");
        return 0;
    }
    {
        TRV_HbkProcessDlg dialog(this, GetUserConfig(), executor, nullptr);
        // Without a user configuration the dialog does not close by itself.
        dialog.SetAutoClose(GetUserConfig() ? GetUserConfig()->GetAdvancedOption("Close Successfully Completed Operations")
                                            : 0);
        dialog.GetStatusList()->Init(executor);
        dialog.StartProcess();
        dialog.exec();
    }
    // The dialog may close while the last action still runs.
    executor->StopProcess(0);
    // Sets whose copies were all dealt with leave the report; a set with a
    // failed or unchecked entry stays as it was, since its files are still
    // there to act on.
    m_Panel->ResetCls();
    // Read only after StopProcess, so that the list is not taken while an action is still being
    // finished.
    m_DoneActions = executor->GetDoneActions();
    RemoveDoneSets(m_DoneActions);
    // Needed in any case: RemoveDoneSets leaves the display stopped and the model empty, even if
    // no set was removed.
    ResetDisplay();
    EnableButtons();
    UpdateStatusBar();
    ClassifyDupSets();
    return 1;
}

// Matches the executor's result lines with the selected copies, deletes the sets whose copies are
// all done and removes single finished copies from the others. Returns the number of sets deleted.
uint32_t TRV_HbkDupDlg::RemoveDoneSets(const std::vector<std::string>& doneActions)
{
    // For the line "D:\a - b.txt - done", both "D:\a" and "D:\a - b.txt" are entered, and the
    // second one matches the file.
    std::set<std::string> done;
    for (const std::string& line : doneActions) {
        // "path - what became of it": a path or a destination may hold
        // " - " too, so every cut is a candidate path.
        for (size_t at = line.find(" - "); at != std::string::npos; at = line.find(" - ", at + 1))
            done.insert(line.substr(0, at));
    }
    // The thread and the model both work with the sets that are about to be deleted, so both have
    // to let go of them first.
    m_Display.StopProcess(0);
    m_Model->Clear();
    // Ids are only collected during the walk; deleting a set at once would take away the list node
    // the loop still needs for its next step.
    std::vector<uint32_t> remove;
    // The copies an action dealt with in a set that keeps others (one
    // failed): they are no duplicates any more and leave the set and the
    // counters, which then count what is left.
    std::vector<std::pair<uint32_t, const TRV_DupFile*>> gone;
    for (auto* node = m_Report->GetSetList()->GetHead(); node; node = node->m_Next) {
        TRV_DupSet* set = node->m_Item;
        // A set without an action, an original or a selected file had nothing to run, so it is
        // left alone.
        if (set->GetActionType() == TRV_DUP_ACTION_NONE || !set->GetOriginalFile() || !set->GetSelectedFileCount())
            continue;
        // With three selected copies of which two are done, all becomes 0, the two go into gone,
        // and the set stays with its original and the failed copy.
        int all = 1;
        for (auto* file = set->GetFileList()->GetHead(); file; file = file->m_Next) {
            if (!file->m_Item->GetSelected() || file->m_Item == set->GetOriginalFile())
                continue;
            if (!done.count(FilePath(m_Report, file->m_Item)))
                all = 0;
            else
                gone.emplace_back(node->m_Id, file->m_Item);
        }
        if (all)
            remove.push_back(node->m_Id);
    }
    for (uint32_t id : remove)
        m_Report->DeleteSet(id);
    for (const auto& [id, file] : gone) {
        // A set deleted above took its files along, so entries of gone that belong to it must be
        // skipped and their pointers not used.
        if (std::find(remove.begin(), remove.end(), id) == remove.end())
            m_Report->RemoveCopy(id, file);
    }
    m_Report->UpdateSelectedCounters();
    return static_cast<uint32_t>(remove.size());
}

void TRV_HbkDupDlg::SaveReport()
{
    // The class name is required because this method hides the frame's template of the same name.
    TRV_ResultDlgFrame::SaveReport<TRV_DupReporter, TRV_DupSaveReportDlg>(
        m_Report, m_Report->GetSetList()->Count() != 0, kSaveTexts, ConfigureReporter);
}

int TRV_HbkDupDlg::DoSaveReport(const char* path, uint32_t format, uint32_t type,
                                const tagTRV_HBK_REPORT_OPTIONS& options)
{
    return SaveReportFile<TRV_DupReporter>(m_Report, format, type, path, options, kSaveTexts, ConfigureReporter);
}

// Passed as a callback to each of the save paths. A maximum of 50 limits the report to 50 sets and
// 0 means no limit; for the ODBC format the reporter's own setting is left untouched.
void TRV_HbkDupDlg::ConfigureReporter(TRV_DupReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options,
                                      uint32_t format)
{
    if (format != TRV_REPORT_FORMAT_ODBC)
        reporter.SetMaxSet(options.MaxItems ? options.MaxItems : TRV_INFINITE);
}

void TRV_HbkDupDlg::SearchFiles()
{
    TRV_SearchReport results(GetConfig(), GetUserConfig(), GetProfile());
    TRV_SearchOperation operation(GetUserConfig());
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    // Leaving the question without an answer ends here, before a finder is created.
    if (!operations.AskSearch(&operation, "Search Duplicate Files", m_Report->GetInputs()))
        return;
    TRV_DupFinder finder(GetConfig(), GetUserConfig(), GetProfile());
    // The search is started while the arguments are evaluated, so ShowSearchResults receives the
    // outcome of the start together with the finder.
    operations.ShowSearchResults(&finder, finder.StartSearch(m_Report, &operation, &results), &operation, &results,
                                 GetRuleSet(), "TRV_DupGui::SearchFiles: Cannot search files (ERR:%lu)");
}

int TRV_HbkDupDlg::DoSaveToDatabase()
{
    // Zeroed options mean no maximum number of sets, so the report is stored without a limit.
    tagTRV_HBK_REPORT_OPTIONS options{};
    return StoreReport<TRV_DupReporter>(m_Report, options, kSaveTexts, ConfigureReporter);
}

void TRV_HbkDupDlg::ViewReportInfo()
{
    TRV_DupReportInfoDlg dialog(this, "Duplicate Files Report Info");
    dialog.FillDialog(m_Report);
    dialog.exec();
}

// Unlike CommandSets, returns nothing when the current row is not highlighted, so export and copy
// ask the user to choose instead of silently taking the whole list.
std::vector<TRV_DupSet*> TRV_HbkDupDlg::SelectedSets() const
{
    std::vector<TRV_DupSet*> sets;
    QModelIndex current = m_View->currentIndex();
    if (!current.isValid() || !m_View->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return sets;
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        if (TRV_DupSet* set = m_Model->GetSet(index.row()))
            sets.push_back(set);
    }
    return sets;
}

// Gives "---" when the report does not show users, the id is 0, the user is not in the report's
// list or has no name.
QString TRV_HbkDupDlg::OwnerText(uint32_t userId) const
{
    TRV_UserInfo* user = nullptr;
    if (m_Report->GetShowUsers() && userId && m_Report->GetUserList()->GetUserInfo(userId, &user) && user &&
        user->GetUserName())
        return QString::fromUtf8(user->GetUserName());
    return "---";
}

void TRV_HbkDupDlg::ExportToDatabase()
{
    std::vector<TRV_DupSet*> sets = SelectedSets();
    if (sets.empty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more duplicate file sets to export to the database.");
        return;
    }
    // The column definitions, the list of names, the count of 7 and the Bind numbers below all
    // follow the same order and have to be changed together.
    TRV_UserTableWriter writer(GetConfig(), GetUserConfig(),
                               "setid INT, cdt DATETIME, mdt DATETIME, adt DATETIME, size BIGINT, owner VARCHAR(256), "
                               "name VARCHAR(4096)",
                               "setid, cdt, mdt, adt, size, owner, name", 7);
    if (!writer.OpenForUser(this))
        return;
    for (TRV_DupSet* set : sets) {
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
            const TRV_DupFile* file = node->m_Item;
            QByteArray owner = OwnerText(file->GetUserId()).toUtf8();
            writer.Bind(1, set->GetSetId());
            writer.BindTime(2, file->GetCreationDate());
            writer.BindTime(3, file->GetModificationDate());
            writer.BindTime(4, file->GetLastAccessDate());
            writer.Bind(5, set->GetFileSize());
            writer.Bind(6, owner.constData());
            writer.Bind(7, FilePath(m_Report, file).c_str());
            if (!writer.AddRow())
                break;
        }
    }
    // Success is reported only after the commit; until then the rows written are not announced.
    if (!writer.Commit()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", QString::fromUtf8(writer.GetError()));
        return;
    }
    // Counts files, originals included, not sets: two sets with 3 and 2 files give 5 rows.
    uint32_t rows = writer.GetRows();
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                           QString::asprintf("%lu Duplicate File%s Exported to SQL Database",
                                             static_cast<unsigned long>(rows), rows == 1 ? "" : "s"));
}

// Writes a heading per highlighted set, then one line per file with a mark, the path and the
// modification date separated by tabs. A star marks the original and a dash the other files.
QString TRV_HbkDupDlg::BuildClipboardText() const
{
    QString text;
    uint32_t dateFormat = GetUserConfig() ? GetUserConfig()->GetReportsDateFormat() : 0;
    // Numbers the sets by their place in the selection, starting at 1; this is not the set's id,
    // which the database export uses.
    unsigned long number = 1;
    for (TRV_DupSet* set : SelectedSets()) {
        text += QString::asprintf("Set #%lu - Duplicate Files %lu, File Size %llu, Duplicate Disk Space %llu\n\n",
                                  number++, static_cast<unsigned long>(set->GetFileCount()),
                                  static_cast<unsigned long long>(set->GetFileSize()),
                                  static_cast<unsigned long long>(set->GetDiskSpace()));
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
            char date[260] = {};
            TRV_HbkBuildDateTimeString(node->m_Item->GetModificationDate(), dateFormat, date, sizeof(date));
            text += QString(node->m_Item == set->GetOriginalFile() ? "*" : "-") + "\t" +
                    QString::fromUtf8(FilePath(m_Report, node->m_Item).c_str()) + "\t" + QString::fromUtf8(date) + "\n";
        }
        text += "\n";
    }
    return text;
}

void TRV_HbkDupDlg::CopyToClipboard()
{
    if (SelectedSets().empty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more duplicate file sets to copy to the clipboard.");
        return;
    }
    QString text = BuildClipboardText();
    if (text.isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "No information to copy to the clipboard.");
        return;
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Selected information copied to the clipboard.");
}

// Exports separate reports through the shared batch helper, using the same rule list as the
// window's filter.
void TRV_HbkDupDlg::BatchExportReports()
{
    TRV_DupBatchReporter reporter(GetConfig(), GetUserConfig(), GetProfile());
    // The duplicates window has no attribute categories.
    const tagTRV_BATCH_EXPORT setup = {m_Report->GetTotalFiles(),
                                       {16},
                                       "TRV_HbkDupDlg::BatchExportReports: Cannot start export operation",
                                       "TRV_HbkDupDlg::BatchExportReports: Cannot export reports (ERR:%lu)"};
    // The callback adds the report, which the helper itself is not given. It captures the local
    // reporter by reference, so it must not be called after this method has returned.
    TRV_ResultBatchExport::Run(this, m_Panel, ClsFilterList(), &reporter, setup,
                               [&](uint32_t format, uint32_t type, TRV_SearchRuleSet* rules, const char* directory) {
                                   return reporter.SaveReports(m_Report, format, type, rules, directory);
                               });
}
