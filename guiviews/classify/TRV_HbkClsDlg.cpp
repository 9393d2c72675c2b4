/*
 * Drives the classification results window: the user walks down from groups to classes to files
 * and starts work on the selected rows. The place is held in m_Group, m_Class and m_ViewMode (0
 * lists groups and classes, 1 the files of m_Class). Navigation changes these first, then calls
 * UpdateClsView to refill the model and UpdateStatusString for the footer. The methods starting
 * with Cls give the category panel the same scope and filter. Copy, move, compress and delete
 * collect a tagTRV_CLS_SELECT, run it in DoPreviewProc and refill the view, since rows point
 * straight into the report's tree.
 */
#include "classify/TRV_HbkClsDlg.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <set>
#include <vector>

#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "classify/TRV_ClsFilesDlg.h"
#include "classify/TRV_ClsResultsModel.h"
#include "classify/TRV_ClsFileList.h"
#include "classify/TRV_ClsSaveReportDlg.h"
#include "classify/TRV_ClsView.h"
#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_FilterProgressDlg.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "classify/TRV_ClsFilter.h"
#include "classify/TRV_ClsFinder.h"
#include "opdialogs/size/TRV_SizeDlg.h"
#include "results/TRV_FileVerbs.h"
#include "results/TRV_ResultMenuRows.h"
#include "settings/TRV_SizeOperation.h"
#include "results/TRV_ViewLimitDlg.h"
#include "size/TRV_SizeManager.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowOpener.h"
#include "classify/TRV_ClsPreviewProc.h"
#include "reportdocs/TRV_ClsBatchReporter.h"
#include "catpanel/TRV_ResultBatchExport.h"
#include "results/TRV_ResultFileOps.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "reportdb/TRV_SqlManager.h"
#include "results/TRV_UserTableWriter.h"
#include "settings/actions/TRV_ReportAction.h"
#include "controls/TRV_HbkStatusList.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "inputs/TRV_InputDlg.h"
#include "settings/TRV_ClsOperation.h"
#include "config/TRV_HbkConfig.h"
#include "fs/TRV_Path.h"
#include "reports/TRV_HbkFileEx.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "reports/TRV_HbkFilePool.h"
#include "text/TRV_String.h"

namespace {

const TRV_ResultSaveTexts kSaveTexts = {
    "No data to save a file classification report.\nClassify one or more directories and try again.",
    "File Classification Report"};

const tagTRV_RESULT_FRAME kClsFrame = {"TRV_HbkClsDlg", 780, 516, 100, "Scanning Files User Names ...", "Report Info",
                                       406, 406};

constexpr uint32_t S = TRV_CLS_PANEL_SEPARATOR;
// The chart menu has its own list of modes, cut into blocks by the separators. Modes 31 to 33 are
// only here, while 36 and 13 are only in kClsModes, so a new mode has to be added to each list
// that should offer it.
constexpr uint32_t kClsChartModes[] = {1,  0,  2, 16, 17, 3, S,  4,  5,  6,  S,  7,  8,  9, S,
                                       31, 32, 33, S, 18, 19, 20, S, 22, 23, 24, S};

constexpr uint32_t kClsModes[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 18, 19, 20, 22, 23, 24, 3, 36, 16, 17, 13};

// The selector leaves out the mode that repeats the report's own plug-in.
std::vector<uint32_t> ModesFor(const char* plugin)
{
    // The plug-in name must match exactly. The extension-based plug-in loses mode 0 and the
    // default or simple one loses mode 1, leaving 19 of the 20 modes. Another name, or none, keeps
    // all 20.
    std::vector<uint32_t> modes;
    std::string name = plugin ? plugin : "";
    for (uint32_t mode : kClsModes) {
        if (mode == 0 && name == "Extension-Based Classification Plugin")
            continue;
        if (mode == 1 && (name == "Default File Classification Plugin" || name == "Simple File Classification Plugin"))
            continue;
        modes.push_back(mode);
    }
    return modes;
}

}  // namespace

// The report and its results module are kept as plain pointers and read by nearly every method.
// Both must be non-null here, and the report has to stay alive as long as the window does.
TRV_HbkClsDlg::TRV_HbkClsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                             TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, TRV_ClsReport* report, int detached)
    : TRV_ResultDlgFrame(parent, config, userConfig, profile, ruleSet, report, detached, kClsFrame),
      m_Report(report),
      m_Module(report->GetResultsModule()),
      m_Classifier(config, userConfig, profile, ruleSet)
{
    m_Classifier.Init();
    m_SortingMode = report->GetSortingMode();
    m_ModuleName = m_Module->GetModuleName() ? m_Module->GetModuleName() : "";
    setWindowTitle(QString("%1 - %2").arg(QString::fromUtf8(report->GetCommandName()),
                                          QString::fromUtf8(m_ModuleName.c_str())));

    // The button texts double as lookup keys: GetButton finds Up, Save, Charts and Top Files by
    // them. A label changed here has to change at those calls as well.
    QToolButton* search = AddToolBarButton("Search", ":/images/search_files.png", 63);
    search->setToolTip("Search Files");
    connect(search, &QToolButton::clicked, this, &TRV_HbkClsDlg::SearchFiles);
    QToolButton* analyze = AddToolBarButton("Analyze", ":/images/analyze.png", 63);
    analyze->setToolTip("Analyze Selected Files");
    connect(analyze, &QToolButton::clicked, this, &TRV_HbkClsDlg::AnalyzeFiles);
    AddToolBarSeparator();
    QToolButton* copy = AddToolBarButton("Copy", ":/images/file_copy.png", 60);
    copy->setToolTip("Copy Selected Files");
    connect(copy, &QToolButton::clicked, this, &TRV_HbkClsDlg::CopyFiles);
    QToolButton* move = AddToolBarButton("Move", ":/images/file_move.png", 60);
    move->setToolTip("Move Selected Files");
    connect(move, &QToolButton::clicked, this, &TRV_HbkClsDlg::MoveFiles);
    QToolButton* remove = AddToolBarButton("Delete", ":/images/file_delete.png", 60);
    remove->setToolTip("Delete Selected Files");
    connect(remove, &QToolButton::clicked, this, &TRV_HbkClsDlg::DeleteFiles);
    // For a read-only report the buttons are greyed out, and DoCopy and RunInPlaceAction check the
    // state again because the context menu offers the same actions.
    for (QToolButton* button : {copy, move, remove})
        button->setEnabled(!IsReadOnly());
    AddToolBarSeparator();
    QToolButton* up = AddToolBarButton("Up", ":/images/go_up.png", 60);
    up->setToolTip("Go Up");
    // Nothing is open yet, so there is no level to return to. GroupClicked and ClassClicked switch
    // the button on, and EnableUp works it out again after each step up.
    up->setEnabled(false);
    connect(up, &QToolButton::clicked, this, &TRV_HbkClsDlg::GoUp);
    AddToolBarSeparator();
    QToolButton* charts = AddToolBarButton("Charts", ":/images/chart_32px.png", 60);
    auto* chartsMenu = new QMenu(this);
    SetButtonMenu(charts, chartsMenu);
    QToolButton* top = AddToolBarButton("Top Files", ":/images/reports_32px.png", 60);
    top->setToolTip("Show Top 100 Files");
    connect(top, &QToolButton::clicked, this, &TRV_HbkClsDlg::ShowTopFiles);
    QToolButton* save = AddToolBarButton("Save", ":/images/floppy_disk.png", 60);
    save->setToolTip("Save File Classification Report");
    connect(save, &QToolButton::clicked, this, &TRV_HbkClsDlg::SaveReport);
    QToolButton* exportButton = AddToolBarButton("Export", ":/images/database_32px.png", 60);
    exportButton->setToolTip("Export To SQL Database");
    connect(exportButton, &QToolButton::clicked, this, &TRV_HbkClsDlg::ExportToDatabase);
    AddToolBarSeparator();
    QToolButton* info = AddToolBarButton("Info", ":/images/profile_32px.png", 60);
    info->setToolTip("Show Report Details");
    connect(info, &QToolButton::clicked, this, &TRV_HbkClsDlg::ViewReportInfo);
    QToolButton* close = AddToolBarButton("Close", ":/images/close.png", 60);
    close->setToolTip("Close");
    connect(close, &QToolButton::clicked, this, &QDialog::accept);

    m_View = new TRV_ClsView(this, this);
    // The verbs get a function instead of a fixed list, so the paths come from the selection at
    // the time of asking and not from the time the window was built.
    m_Verbs = new TRV_FileVerbs(this, [this] { return SelectedFilePaths(); }, config, userConfig, profile);
    m_Verbs->SetLocalCheck([this] { return CheckReportValid(); });
    tagTRV_FILE_VERB_TEXTS texts;
    texts.SelectNames = "Select one or more files to copy to the clipboard.";
    texts.NamesCopied = "Selected file names copied to the clipboard.";
    m_Verbs->SetTexts(texts);
    // The names bound here are the ones ContextMenuEvent puts in its menu. A verb renamed on one
    // side only would no longer reach its handler.
    m_Verbs->Bind("ExportToDatabase", [this] { ExportToDatabase(); });
    m_Verbs->Bind("CopyDetails", [this] { CopyDetailsToClipboard(); });
    // The view is the model's parent, so Qt deletes the model along with it.
    m_Model = new TRV_ClsResultsModel(m_View, report, GetPixmapFactory());
    m_View->setModel(m_Model);
    // Four widths serve five columns: the share bar column comes last and stretches over the space
    // that is left.
    const int widths[] = {22, 300, 110, 119};
    SetupResultView(m_View, widths, 4);
    m_View->header()->setStretchLastSection(true);
    connect(m_View, &QTreeView::doubleClicked, this, &TRV_HbkClsDlg::ItemClicked);

    static std::vector<uint32_t> modes;
    modes = ModesFor(report->GetPluginName());
    tagTRV_CLS_PANEL panel = {modes.data(),
                              static_cast<uint32_t>(modes.size()),
                              120,
                              {22, 300, 110, 119},
                              "File Categories",
                              "Save File Categories",
                              "CSV Files (*.csv)",
                              kClsChartModes,
                              sizeof(kClsChartModes) / sizeof(kClsChartModes[0]),
                              "Disk Space Per",
                              "Disk Space Usage Per %s",
                              "Disk Space Usage",
                              "Number of Files Per %s",
                              "Number Of Files"};
    m_Panel = new TRV_ClsSidePanel(this, this, &m_Classifier, panel);
    // The charts menu was made empty with the toolbar, because the panel that fills it did not
    // exist at that point.
    m_Panel->InitChartsMenu(chartsMenu);
    QFrame* strip = m_Panel->CreateClsPanel();
    TRV_ClsCategoryView* categories = m_Panel->CreateClsView();
    SetSplitterViews(m_View, strip, categories);

    m_CountLabel = AddStatusLabel(140, "");
    m_PathLabel = AddStatusLabel(0, "File Classification Results");
}

// The timer stops first, so that no further tick polls the panel while the classifier is being
// stopped. The classifier has to be stopped here, before its members and the window's go away.
TRV_HbkClsDlg::~TRV_HbkClsDlg()
{
    StopUpdateTimer();
    m_Classifier.StopProcess();
}

// Searches the window's direct children for an exact, case-sensitive text and gives null when
// there is none. Callers use the result without a check, so they must pass a label the constructor
// has added.
QToolButton* TRV_HbkClsDlg::GetButton(const char* text) const
{
    for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->text() == QString::fromUtf8(text))
            return button;
    }
    return nullptr;
}

// Sets the window to its starting place and is the step that starts the update timer. Groups are
// sorted before their head is looked at, and the place is settled before the view is filled.
int TRV_HbkClsDlg::UpdateDialog()
{
    m_OpenDepth = 0;
    m_Module->SortGroupList(m_SortingMode, GetFilterActive());
    auto* groups = m_Module->GetGroupList();
    GetButton("Save")->setEnabled(groups->Count() && groups->GetHead()->m_Item->GetFileCount());
    GetButton("Charts")->setEnabled(GetButton("Save")->isEnabled());
    GetButton("Top Files")->setEnabled(GetButton("Save")->isEnabled());
    // A report with one top group would open on a list of a single row, so that group is entered
    // at once and the depth starts at 1. A lone group with neither sub-groups nor classes stays
    // listed as a row.
    if (groups->Count() == 1) {
        TRV_ClsResultsGroup* only = groups->GetHead()->m_Item;
        if (only->GetGroupCount() || only->GetClassCount()) {
            m_Group = only;
            m_Group->SortGroupList(m_SortingMode, GetFilterActive());
            m_Group->SortClassList(m_SortingMode, GetFilterActive());
            m_OpenDepth = 1;
        }
    }
    UpdateClsView(1);
    UpdateStatusString();
    return StartUpdateTimer();
}

// Refills the list for the current place. With classify set the category run starts again for the
// new scope, which is what navigation wants; the filter methods pass 0 and leave the categories
// alone. An unknown view mode is logged and gives 0.
int TRV_HbkClsDlg::UpdateClsView(int classify)
{
    if (m_ViewMode == 0)
        UpdateGroupList();
    else if (m_ViewMode == 1)
        UpdateFileList();
    else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkClsDlg::UpdateClsView: invalid view mode - %ld", static_cast<long>(m_ViewMode));
        return 0;
    }
    // While a filter is on, the categories are left as they stand, even when the user moves to
    // another level.
    if (classify && !GetFilterActive())
        ClassifyModule();
    return 1;
}

// Lists the top groups when no group is open, otherwise the open group's sub-groups followed by
// its classes. The scope size is that of the whole level and not the sum of the rows, so shares
// keep their meaning when the list is cut short.
int TRV_HbkClsDlg::UpdateGroupList()
{
    int filtered = GetFilterActive();
    std::vector<TRV_ClsResultsModel::Row> rows;
    uint64_t scope = 0;
    // Entries with nothing to show are left out. A group of 40 files, none of which passes the
    // filter, is listed without the filter and missing with it.
    auto holds = [filtered](uint32_t files, uint32_t filterFiles) { return (filtered ? filterFiles : files) != 0; };
    if (!m_Group) {
        for (auto* node = m_Module->GetGroupList()->GetHead(); node; node = node->m_Next) {
            TRV_ClsResultsGroup* group = node->m_Item;
            if (holds(group->GetFileCount(), group->GetFilterFiles()))
                rows.push_back({TRV_ClsResultsModel::kGroupRow, group});
        }
        scope = filtered ? m_Module->GetFilterSpace() : m_Module->GetTotalSpace();
    } else {
        // The sort is repeated on each refill because sizes and counts by filter can order the
        // entries differently from the full ones.
        m_Group->SortGroupList(m_SortingMode, filtered);
        m_Group->SortClassList(m_SortingMode, filtered);
        for (auto* node = m_Group->GetGroupList()->GetHead(); node; node = node->m_Next) {
            if (holds(node->m_Item->GetFileCount(), node->m_Item->GetFilterFiles()))
                rows.push_back({TRV_ClsResultsModel::kGroupRow, node->m_Item});
        }
        for (auto* node = m_Group->GetClassList()->GetHead(); node; node = node->m_Next) {
            if (holds(node->m_Item->GetFileCount(), node->m_Item->GetFilterFiles()))
                rows.push_back({TRV_ClsResultsModel::kClassRow, node->m_Item});
        }
        scope = filtered ? m_Group->GetFilterSpace() : m_Group->GetTotalSize();
    }
    // More than ten thousand groups or classes in the scope ask how many
    // to list (groups and classes count together).
    const uint64_t items = !m_Group                 ? m_Module->GetGroupList()->Count()
                           : m_Group->GetGroupList()->Count() ? m_Group->GetGroupList()->Count()
                                                              : m_Group->GetClassList()->Count();
    const uint32_t limit = TRV_AskViewLimit(this, items);
    // Only the tail is dropped, so the cut keeps the entries that come first in the report's
    // order. It has to come after both loops, as classes follow the groups.
    if (rows.size() > limit)
        rows.resize(limit);
    return m_Model->Fill(std::move(rows), scope, filtered);
}

// Lists the files of the open class, or empties the view and gives 0 when no class is open. The
// question about the limit uses the filter's count while a filter is on, so a class of 50,000
// files with 300 matches is judged as 300.
int TRV_HbkClsDlg::UpdateFileList()
{
    if (!m_Class) {
        m_Model->Clear();
        return 0;
    }
    int filtered = GetFilterActive();
    TRV_HbkFilePool* pool = m_Class->GetFilePool();
    std::vector<TRV_ClsResultsModel::Row> rows;
    if (pool) {
        // The pool is sorted before it is walked, because the rows take over its order and a cut
        // at the limit keeps the front of it.
        pool->SortFileList();
        rows.reserve(pool->GetFileCount());
        for (auto* node = pool->GetFileList()->GetHead(); node; node = node->m_Next) {
            // A file belongs to the filtered view only when its mark is exactly 1.
            if (filtered && node->m_Item->Filter != 1)
                continue;
            rows.push_back({TRV_ClsResultsModel::kFileRow, node->m_Item});
        }
    }
    uint64_t scope = filtered ? m_Class->GetFilterSpace() : m_Class->GetTotalSize();
    // A class of more than ten thousand files asks how many to list.
    const uint32_t limit = TRV_AskViewLimit(this, filtered ? m_Class->GetFilterFiles() : m_Class->GetFileCount());
    if (rows.size() > limit)
        rows.resize(limit);
    return m_Model->Fill(std::move(rows), scope, filtered);
}

// Shows path, file count and size of the deepest open level: the class if there is one, else the
// group, else the whole module. A report without files leaves the labels as they are.
int TRV_HbkClsDlg::UpdateStatusString()
{
    if (m_Report->GetTotalFiles() == 0)
        return 1;
    int filtered = GetFilterActive();
    uint32_t files = 0;
    uint64_t size = 0;
    QString path;
    if (!m_Group) {
        path = QString::fromUtf8(m_ModuleName.c_str());
        files = filtered ? m_Module->GetFilterFiles() : m_Module->GetTotalFiles();
        size = filtered ? m_Module->GetFilterSpace() : m_Module->GetTotalSpace();
    } else {
        char text[4096] = {};
        uint32_t length = 0;
        m_Group->BuildFullPath(text, sizeof(text), &length);
        // The group path comes with forward slashes. "/Documents/Office" becomes
        // "Documents\Office", and an open class named PDF makes it "Documents\Office\PDF".
        path = QString::fromUtf8(text[0] == '/' ? text + 1 : text).replace('/', '\\');
        files = filtered ? m_Group->GetFilterFiles() : m_Group->GetFileCount();
        size = filtered ? m_Group->GetFilterSpace() : m_Group->GetTotalSize();
        if (m_Class) {
            path += "\\" + QString::fromUtf8(m_Class->GetClassName());
            files = filtered ? m_Class->GetFilterFiles() : m_Class->GetFileCount();
            size = filtered ? m_Class->GetFilterSpace() : m_Class->GetTotalSize();
        }
    }
    char sizeText[260] = {};
    TRV_FormatSize(size, sizeText, sizeof(sizeText));
    m_CountLabel->setText(QString::asprintf("%ld File%s, %s", static_cast<long>(files), files < 2 ? "" : "s", sizeText));
    m_PathLabel->setText(path);
    return 1;
}

int TRV_HbkClsDlg::ClassifyModule()
{
    return m_Panel->Classify();
}

// Classifies the open scope for the category list. The last argument is a fixed 0, where
// ClsStartChartClassifier passes the filter state.
int TRV_HbkClsDlg::ClsStartClassifier(uint32_t mode)
{
    return m_Classifier.ClassifyModule(m_Report, m_Group, m_Class, mode, 0);
}

int TRV_HbkClsDlg::ClsHasFiles()
{
    return m_Report->GetTotalFiles() != 0;
}

int TRV_HbkClsDlg::ClsCanFilter()
{
    return m_Report->GetTotalFiles() != 0;
}

// Runs the filter over the open scope while a progress dialog waits for it. Nothing in the window
// changes unless that dialog is accepted; a cancelled run returns 0 and the previous view stays.
int TRV_HbkClsDlg::ClsApplyFilter()
{
    TRV_ClsFilter filter(GetConfig(), GetUserConfig(), GetProfile());
    if (!filter.SetClsFilter(m_Report, m_Group, m_Class, &m_FilterRules))
        return 0;
    TRV_FilterProgressDlg progress(this, &filter);
    const int accepted = progress.exec() == QDialog::Accepted;
    // The filter is a local object that the progress dialog also uses, so its run is stopped on
    // both outcomes before the method can return.
    filter.StopProcess();
    if (!accepted)
        return 0;
    // The flag has to be on before the refill, since UpdateClsView and UpdateStatusString choose
    // their figures by it. The depth is noted so that GoUp can tell when the user leaves the
    // filtered level.
    SetFilterActive(1);
    m_FilterDepth = m_OpenDepth;
    UpdateClsView(0);
    UpdateStatusString();
    return 1;
}

// Only the depth is reset here. The refill reads GetFilterActive, so the filter must already be
// switched off when this is called.
void TRV_HbkClsDlg::ClsFilterRemoved()
{
    m_FilterDepth = 0;
    UpdateClsView(0);
    UpdateStatusString();
}

// Each chart gets a classifier of its own, apart from m_Classifier, so a chart run does not
// disturb the run behind the category list. It is created with new and passes to the caller.
TRV_CategoryClassifier* TRV_HbkClsDlg::ClsNewChartClassifier()
{
    return new TRV_ClsClassifier(GetConfig(), GetUserConfig(), GetProfile(), nullptr);
}

// The cast holds because ClsNewChartClassifier makes this very type; a classifier from elsewhere
// must not be passed. The filter state goes along, so a chart covers what the filtered list shows.
int TRV_HbkClsDlg::ClsStartChartClassifier(TRV_CategoryClassifier* classifier, uint32_t mode)
{
    return static_cast<TRV_ClsClassifier*>(classifier)->ClassifyModule(m_Report, m_Group, m_Class, mode,
                                                                       GetFilterActive());
}

const TRV_HbkReportInfo* TRV_HbkClsDlg::ClsChartReport()
{
    return m_Report;
}

void TRV_HbkClsDlg::UpdateTick()
{
    m_Panel->Poll();
}

// A report with a single top group opens inside it, so at that group there is no higher level
// worth showing and Up is off. It is on with a parent group, with several top groups, or while a
// class's files are listed.
void TRV_HbkClsDlg::EnableUp()
{
    GetButton("Up")->setEnabled(m_Group && (m_Group->GetParentGroup() || m_Module->GetGroupList()->Count() > 1 ||
                                            m_ViewMode == 1));
}

// Opens a group of the current level, found by its name; the first match wins. A null or unknown
// name is logged and gives 0 with the place unchanged. The match covers only the open level, so a
// group deeper down is not found.
int TRV_HbkClsDlg::GroupClicked(const char* name)
{
    TRV_ClsResultsGroup* group = nullptr;
    auto* list = m_Group ? m_Group->GetGroupList() : m_Module->GetGroupList();
    for (auto* node = list->GetHead(); node && name; node = node->m_Next) {
        if (node->m_Item->GetGroupName() && strcmp(node->m_Item->GetGroupName(), name) == 0) {
            group = node->m_Item;
            break;
        }
    }
    if (!group) {
        TRV_REPORT(TRV_LEVEL_ERROR, m_Group ? "Cannot access class group - %s" : "Cannot access group - %s",
                   name ? name : "");
        return 0;
    }
    // Both lists are sorted before the group becomes the open one, with the figures of the active
    // filter when there is one.
    group->SortGroupList(m_SortingMode, GetFilterActive());
    group->SortClassList(m_SortingMode, GetFilterActive());
    ++m_OpenDepth;
    m_Group = group;
    GetButton("Up")->setEnabled(true);
    UpdateClsView(1);
    UpdateStatusString();
    return 1;
}

// Opens a class of the current group. Classes exist only inside groups, so without an open group
// the loop does not run and the call ends in the error branch.
int TRV_HbkClsDlg::ClassClicked(const char* name)
{
    TRV_ClsResultsClass* found = nullptr;
    for (auto* node = m_Group ? m_Group->GetClassList()->GetHead() : nullptr; node && name; node = node->m_Next) {
        if (node->m_Item->GetClassName() && strcmp(node->m_Item->GetClassName(), name) == 0) {
            found = node->m_Item;
            break;
        }
    }
    if (!found) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to access class - %s", name ? name : "");
        m_Class = nullptr;
        return 0;
    }
    GetButton("Up")->setEnabled(true);
    ++m_OpenDepth;
    // Mode and class are set before UpdateClsView, which picks UpdateFileList by the mode and
    // takes the files from m_Class. m_Group stays set, so GoUp can return to the class's group.
    m_ViewMode = 1;
    m_Class = found;
    UpdateClsView(1);
    UpdateStatusString();
    return 1;
}

// Leaves the file list for its group, or a group for its parent; a top group has no parent, which
// brings back the list of top groups. The view is refilled with classification, which
// UpdateClsView skips while a filter stays on.
void TRV_HbkClsDlg::GoUp()
{
    // A filter applies to the level it was set on and those below. Set at depth 2, it survives a
    // step from 3 to 2, but the step from 2 to 1 asks first. Any answer but Yes keeps both the
    // filter and the place.
    if (GetFilterActive() && m_OpenDepth && m_OpenDepth == m_FilterDepth) {
        if (TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "You have requested to go up beyond the level where you have\nactivated the file "
                               "filter. Would you like to clear the file filter?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // The filter ends here without the panel's own button, so the depth and the Clear button
        // are brought into line by hand before the view is refilled.
        SetFilterActive(0);
        m_FilterDepth = 0;
        m_Panel->GetClearButton()->setEnabled(false);
    }
    if (m_ViewMode == 1) {
        m_ViewMode = 0;
        m_Class = nullptr;
    } else if (m_Group) {
        m_Group = m_Group->GetParentGroup();
    }
    // The depth counts opened levels and must fall with each step, or the comparison with
    // m_FilterDepth above would miss its level. It stops at 0.
    if (m_OpenDepth)
        --m_OpenDepth;
    EnableUp();
    UpdateClsView(1);
    UpdateStatusString();
}

// Gives the kind and object of the current row, or 0 with both outputs untouched. Most actions
// begin with this call to find out whether there is anything to act on.
int TRV_HbkClsDlg::CurrentRow(int* kind, const void** object) const
{
    QModelIndex current = m_View->currentIndex();
    // Qt keeps a current index after the selection is cleared, so the row must be selected too.
    // Otherwise an action could run on a row the user no longer sees marked.
    if (!current.isValid() || !m_View->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return 0;
    const TRV_ClsResultsModel::Row* row = m_Model->GetRow(current.row());
    if (!row)
        return 0;
    *kind = row->Kind;
    *object = row->Object;
    return 1;
}

void TRV_HbkClsDlg::ItemClicked(const QModelIndex&)
{
    int kind = 0;
    const void* object = nullptr;
    if (!CurrentRow(&kind, &object))
        return;
    // The name is taken into a local copy first, because opening a group or class refills the
    // model while the name is still in use.
    QByteArray name = m_Model->RowName(m_View->currentIndex().row()).toUtf8();
    if (kind == TRV_ClsResultsModel::kGroupRow)
        GroupClicked(name.constData());
    else if (kind == TRV_ClsResultsModel::kClassRow)
        ClassClicked(name.constData());
    else if (kind == TRV_ClsResultsModel::kFileRow)
        FileProperties(name.constData());
}

void TRV_HbkClsDlg::OpenGroup()
{
    int kind = 0;
    const void* object = nullptr;
    // The temporary holding the name lives until the call has returned, so the pointer stays good
    // for all of GroupClicked.
    if (CurrentRow(&kind, &object) && kind == TRV_ClsResultsModel::kGroupRow)
        GroupClicked(m_Model->RowName(m_View->currentIndex().row()).toUtf8().constData());
}

void TRV_HbkClsDlg::OpenClass()
{
    int kind = 0;
    const void* object = nullptr;
    if (CurrentRow(&kind, &object) && kind == TRV_ClsResultsModel::kClassRow)
        ClassClicked(m_Model->RowName(m_View->currentIndex().row()).toUtf8().constData());
}

// The source of paths for the file verbs. It is empty outside the file list and when the current
// row is not selected, so group and class rows never yield paths.
std::vector<std::string> TRV_HbkClsDlg::SelectedFilePaths() const
{
    std::vector<std::string> paths;
    int kind = 0;
    const void* object = nullptr;
    if (m_ViewMode != 1 || !m_Class || !CurrentRow(&kind, &object))
        return paths;
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    // Qt does not promise an order for selected rows, so they are sorted by row number to follow
    // the view. The other methods that walk a selection do the same.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        const TRV_ClsResultsModel::Row* row = m_Model->GetRow(index.row());
        if (row && row->Kind == TRV_ClsResultsModel::kFileRow)
            paths.push_back(m_Model->RowName(index.row()).toStdString());
    }
    return paths;
}

void TRV_HbkClsDlg::OpenFileWith()
{
    m_Verbs->Run("OpenWith");
}

void TRV_HbkClsDlg::FileProperties()
{
    m_Verbs->Run("Properties");
}

int TRV_HbkClsDlg::FileProperties(const char* path)
{
    return ShowPathProperties(path, 0);
}

void TRV_HbkClsDlg::OpenFileLocation()
{
    m_Verbs->Run("OpenLocation");
}

// Shows the given refusal when no row is selected. An empty result therefore means the user has
// been told already, and the caller just returns.
QModelIndexList TRV_HbkClsDlg::SelectedRowsInOrder(const char* refusal)
{
    int kind = 0;
    const void* object = nullptr;
    if (!CurrentRow(&kind, &object)) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message", refusal, QMessageBox::Ok);
        return QModelIndexList();
    }
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return rows;
}

void TRV_HbkClsDlg::CopyFileNamesToClipboard()
{
    m_Verbs->Run("CopyNames");
}

// Puts one line per row on the clipboard, with tabs between the fields. A file gives path,
// modification time, size and share; a group or class gives name, file count, size and share.
void TRV_HbkClsDlg::CopyDetailsToClipboard()
{
    const QModelIndexList rows = SelectedRowsInOrder("Select one or more categories or files to copy to the clipboard.");
    if (rows.isEmpty())
        return;
    // The shares are of the open class, the open group or the whole report.
    const int filtered = GetFilterActive();
    // The whole report is the starting base and an open class or group replaces it, so the copied
    // shares are measured against the level on screen.
    uint64_t base = filtered ? m_Module->GetFilterSpace() : m_Module->GetTotalSpace();
    if (m_ViewMode == 1 && m_Class)
        base = filtered ? m_Class->GetFilterSpace() : m_Class->GetTotalSize();
    else if (m_ViewMode == 0 && m_Group)
        base = filtered ? m_Group->GetFilterSpace() : m_Group->GetTotalSize();
    std::string text;
    for (const QModelIndex& index : rows) {
        const TRV_ClsResultsModel::Row* row = m_Model->GetRow(index.row());
        if (!row)
            continue;
        const uint64_t size = m_Model->RowSize(index.row());
        char sizeText[64] = "";
        char percent[64] = "";
        TRV_FormatSize(size, sizeText, sizeof(sizeText));
        // An empty row or an empty base gives 0 percent and no division takes place.
        TRV_FormatPercent(size && base ? static_cast<double>(size) / static_cast<double>(base) * 100.0 : 0.0, percent,
                          sizeof(percent));
        const std::string name = m_Model->RowName(index.row()).toStdString();
        if (row->Kind == TRV_ClsResultsModel::kFileRow) {
            const auto* file = static_cast<const tagTRV_HBK_FILE_EX*>(row->Object);
            text += name + "\t" + ClipboardTime(file->FileDate.ModificationDate);
        } else {
            text += TRV_FormatString("%s\t%lu Files", name.c_str(),
                                     static_cast<unsigned long>(m_Model->RowFiles(index.row())));
        }
        text += std::string("\t") + sizeText + "\t" + percent + "\n";
    }
    PutOnClipboard(text, "Selected information copied to the clipboard.");
}

// Builds the menu for the kind of the current row and waits for the choice. Without a selected row
// there is no menu and the result is 0.
int TRV_HbkClsDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    int kind = 0;
    const void* object = nullptr;
    if (!CurrentRow(&kind, &object))
        return 0;
    using W = TRV_HbkClsDlg;
    // The last field marks the entries that work on the files themselves, which
    // TRV_AddResultMenuRows gets together with the read-only state. Rows of null pointers stand
    // between the blocks. The table holds method pointers and no window, so one static copy serves
    // all windows.
    static const TRV_ResultMenuRow<W> kRows[] = {
        {":/images/search_files_16px.png", "Search ...", &W::SearchFiles, 0},
        {":/images/analyze_16px.png", "Analyze ...", &W::AnalyzeFiles, 0},
        {":/images/reports_16px.png", "Top Files ...", &W::ShowTopFiles, 0},
        {nullptr, nullptr, nullptr, 0},
        {":/images/file_copy_16px.png", "Copy Files To ...", &W::CopyFiles, 1},
        {":/images/file_move_16px.png", "Move Files To ...", &W::MoveFiles, 1},
        {nullptr, nullptr, nullptr, 0},
        {":/images/gzip_file_16px.png", "Compress Files ...", &W::CompressFiles, 1},
        {nullptr, nullptr, nullptr, 0},
        {":/images/gzip_copy_16px.png", "Compress and Copy To ...", &W::ZipCopyFiles, 1},
        {":/images/gzip_move_16px.png", "Compress and Move To ...", &W::ZipMoveFiles, 1},
        {nullptr, nullptr, nullptr, 0},
        {":/images/gar_16px.png", "Link To ...", &W::LinkFiles, 1},
        {nullptr, nullptr, nullptr, 0},
        {":/images/file_delete_16px.png", "Delete Files ...", &W::DeleteFiles, 1},
        {nullptr, nullptr, nullptr, 0},
    };
    QMenu menu(this);
    TRV_AddResultMenuRows(&menu, this, kRows, IsReadOnly());
    const TRV_FileVerbEntry exportEntry = {"ExportToDatabase", "Export To SQL Database", ":/images/database_16px.png"};
    // Verbs that need a file path are offered for file rows only, as SelectedFilePaths is empty
    // for groups and classes. Those get the export, the details and an entry that opens them.
    if (kind == TRV_ClsResultsModel::kGroupRow || kind == TRV_ClsResultsModel::kClassRow) {
        m_Verbs->AddTo(&menu, {exportEntry, "CopyDetails"});
        if (kind == TRV_ClsResultsModel::kGroupRow)
            menu.addAction("Open Category ...", this, &TRV_HbkClsDlg::OpenGroup);
        else
            menu.addAction("Open Category ...", this, &TRV_HbkClsDlg::OpenClass);
    } else {
        m_Verbs->AddTo(&menu, {"OpenWith",
                               {"OpenLocation", "Open File Location ...", ":/images/folder_16px.png"},
                               "-",
                               exportEntry,
                               {"CopyNames", "Copy File Names To Clipboard ..."},
                               "CopyDetails",
                               "-",
                               "Properties"});
    }
    menu.exec(event->globalPos());
    return 1;
}

void TRV_HbkClsDlg::SaveReport()
{
    TRV_ResultDlgFrame::SaveReport<TRV_ClsReporter, TRV_ClsSaveReportDlg>(m_Report, m_Report->GetTotalFiles() != 0,
                                                                         kSaveTexts, ConfigureReporter);
}

int TRV_HbkClsDlg::DoSaveToDatabase()
{
    // No dialog is shown for a database save, so the options are all zero and ConfigureReporter
    // sees the database format.
    tagTRV_HBK_REPORT_OPTIONS options{};
    return StoreReport<TRV_ClsReporter>(m_Report, options, kSaveTexts, ConfigureReporter);
}

// Called for each way of saving, to carry the dialog's choices to the reporter. A database save
// takes none of them. Zero levels become 1000, while the items per level are passed on as they
// are.
void TRV_HbkClsDlg::ConfigureReporter(TRV_ClsReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options,
                                      uint32_t format)
{
    if (format == TRV_REPORT_FORMAT_ODBC)
        return;
    reporter.SetExportLevels(options.Levels ? options.Levels : 1000);
    reporter.SetFilesPerClass(options.ItemsPerLevel);
}

// The current row decides what is exported: files go to their own table layout, groups and classes
// to the category layout. The columns named here must keep the order in which ExportRows binds
// them.
void TRV_HbkClsDlg::ExportToDatabase()
{
    int kind = 0;
    const void* object = nullptr;
    if (CurrentRow(&kind, &object) && m_ViewMode == 1 && kind == TRV_ClsResultsModel::kFileRow) {
        ExportToDatabaseFiles();
        return;
    }
    if (!CurrentRow(&kind, &object) || m_ViewMode != 0 ||
        (kind != TRV_ClsResultsModel::kGroupRow && kind != TRV_ClsResultsModel::kClassRow)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more groups or classes to export.");
        return;
    }
    TRV_UserTableWriter writer(GetConfig(), GetUserConfig(), "category VARCHAR(256), files INT, space BIGINT, spercent FLOAT",
                               "category, files, space, spercent", 4);
    // A zero here ends the export without a further message.
    if (!writer.OpenForUser(this))
        return;
    const int written = kind == TRV_ClsResultsModel::kGroupRow ? ExportToDatabaseGroups(&writer)
                                                               : ExportToDatabaseClasses(&writer);
    // Commit is reached only when all rows were added. A failed row or a failed commit shows the
    // writer's error and no success message.
    if (!written || !writer.Commit()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", QString::fromUtf8(writer.GetError()));
        return;
    }
    const unsigned long rows = writer.GetRows();
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                           QString::asprintf("%lu Categor%s Exported to SQL Database", rows, rows == 1 ? "y" : "ies"));
}

// Writes the selected files with their three times, size, owner and full path. Bind numbers 1 to 6
// follow the column list given to the writer, so a column added there needs its bind at the same
// position.
int TRV_HbkClsDlg::ExportToDatabaseFiles()
{
    if (!m_Group || !m_Class)
        return 0;
    TRV_UserTableWriter writer(GetConfig(), GetUserConfig(),
                               "cdt DATETIME, mdt DATETIME, adt DATETIME, size BIGINT, owner VARCHAR(256), "
                               "name VARCHAR(4096)",
                               "cdt, mdt, adt, size, owner, name", 6);
    if (!writer.OpenForUser(this))
        return 0;
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    int complete = 1;
    for (const QModelIndex& index : rows) {
        const TRV_ClsResultsModel::Row* row = m_Model->GetRow(index.row());
        if (!row || row->Kind != TRV_ClsResultsModel::kFileRow)
            continue;
        const auto* file = static_cast<const tagTRV_HBK_FILE_EX*>(row->Object);
        TRV_UserInfo* user = nullptr;
        // The dashes stand for an owner that is not known: the report carries no users, the file
        // has no user id, or the id is not in the user list.
        const char* owner = "---";
        if (m_Report->GetShowUsers() && file->UserId && m_Report->GetUserList()->GetUserInfo(file->UserId, &user) &&
            user)
            owner = user->GetUserName();
        // The path is held in a local until AddRow has run, because the writer is given only a
        // pointer to its text.
        const QByteArray path = m_Model->RowName(index.row()).toUtf8();
        writer.BindTime(1, file->FileDate.CreationDate);
        writer.BindTime(2, file->FileDate.ModificationDate);
        writer.BindTime(3, file->FileDate.LastAccessDate);
        writer.Bind(4, file->Size);
        writer.Bind(5, owner);
        writer.Bind(6, path.constData());
        if (!writer.AddRow()) {
            complete = 0;
            break;
        }
    }
    // One failed row ends the loop, and nothing is committed after it.
    if (!complete || !writer.Commit()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", QString::fromUtf8(writer.GetError()));
        return 0;
    }
    const unsigned long count = writer.GetRows();
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                           QString::asprintf("%lu File%s Exported to SQL Database", count, count == 1 ? "" : "s"));
    return 1;
}

int TRV_HbkClsDlg::ExportToDatabaseGroups(TRV_UserTableWriter* writer)
{
    return ExportRows(writer, TRV_ClsResultsModel::kGroupRow);
}

int TRV_HbkClsDlg::ExportToDatabaseClasses(TRV_UserTableWriter* writer)
{
    return ExportRows(writer, TRV_ClsResultsModel::kClassRow);
}

// Writes the selected rows of one kind and skips the rest. With three groups and two classes
// selected and a class as the current row, two rows are written. A row that cannot be added ends
// the export with 0.
int TRV_HbkClsDlg::ExportRows(TRV_UserTableWriter* writer, int kind)
{
    const int filtered = GetFilterActive();
    // Shares are measured against the open group, or the whole module at the top, in filtered or
    // full figures to match the sizes below.
    const uint64_t level = m_Group ? (filtered ? m_Group->GetFilterSpace() : m_Group->GetTotalSize())
                                   : (filtered ? m_Module->GetFilterSpace() : m_Module->GetTotalSpace());
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        const TRV_ClsResultsModel::Row* row = m_Model->GetRow(index.row());
        if (!row || row->Kind != kind)
            continue;
        const char* name = nullptr;
        uint32_t files = 0;
        uint64_t size = 0;
        if (kind == TRV_ClsResultsModel::kGroupRow) {
            const auto* group = static_cast<const TRV_ClsResultsGroup*>(row->Object);
            name = group->GetGroupName();
            files = filtered ? group->GetFilterFiles() : group->GetFileCount();
            size = filtered ? group->GetFilterSpace() : group->GetTotalSize();
        } else {
            const auto* cls = static_cast<const TRV_ClsResultsClass*>(row->Object);
            name = cls->GetClassName();
            files = filtered ? cls->GetFilterFiles() : cls->GetFileCount();
            size = filtered ? cls->GetFilterSpace() : cls->GetTotalSize();
        }
        // The share is rounded to two decimals by way of a whole number. For 2 of 3 bytes, 6666.67
        // plus 0.5 is cut to 6667 and gives 66.67.
        const double share =
            size && level ? static_cast<double>(static_cast<int64_t>(static_cast<double>(size) * 10000.0 /
                                                                         static_cast<double>(level) +
                                                                     0.5)) /
                                100.0
                          : 0.0;
        writer->Bind(1, name ? name : "");
        writer->Bind(2, files);
        writer->Bind(3, size);
        writer->Bind(4, share);
        if (!writer->AddRow())
            return 0;
    }
    return 1;
}

int TRV_HbkClsDlg::DoSaveReport(const char* path, uint32_t format, uint32_t type,
                                const tagTRV_HBK_REPORT_OPTIONS& options)
{
    return SaveReportFile<TRV_ClsReporter>(m_Report, format, type, path, options, kSaveTexts, ConfigureReporter);
}

// Collects the groups and classes whose largest files are wanted and shows them in a dialog. File
// rows in the selection are passed over, so from the file list the open class is used.
void TRV_HbkClsDlg::ShowTopFiles()
{
    TRV_List<TRV_ClsResultsGroup*> groups;
    TRV_List<TRV_ClsResultsClass*> classes;
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        const TRV_ClsResultsModel::Row* row = m_Model->GetRow(index.row());
        if (row && row->Kind == TRV_ClsResultsModel::kGroupRow)
            groups.AddItemToTail(static_cast<TRV_ClsResultsGroup*>(const_cast<void*>(row->Object)));
        else if (row && row->Kind == TRV_ClsResultsModel::kClassRow)
            classes.AddItemToTail(static_cast<TRV_ClsResultsClass*>(const_cast<void*>(row->Object)));
    }
    // With no group or class selected the open place is taken instead: the class, else the group,
    // else every top group of the report.
    if (!groups.Count() && !classes.Count()) {
        if (m_Class)
            classes.AddItemToTail(m_Class);
        else if (m_Group)
            groups.AddItemToTail(m_Group);
        else
            for (auto* node = m_Module->GetGroupList()->GetHead(); node; node = node->m_Next)
                groups.AddItemToTail(node->m_Item);
    }
    // The dialog works on this list by pointer, so the list is declared first and outlives it. An
    // empty result is reported here and no dialog is made.
    TRV_ClsFileList list(GetConfig(), GetUserConfig(), TRV_CLS_TOP_FILES_DEFAULT);
    list.DoProcess(m_Report, &groups, &classes, GetFilterActive());
    if (!list.Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No top files to display.");
        return;
    }
    TRV_ClsFilesDlg dialog(this, GetConfig(), GetUserConfig(), GetProfile(), GetPixmapFactory(), &list);
    if (dialog.FillDialog())
        dialog.exec();
}

// Turns the selection into the form the processor takes and gives 1 only when it holds at least
// one file. It clears what an earlier call left. In mode 0 the first row's kind sets the select
// mode and rows of the other kind are skipped, so groups and classes are not mixed.
int TRV_HbkClsDlg::InitSelection(tagTRV_CLS_SELECT* selection)
{
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return 0;
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    selection->GroupList.Clear();
    selection->ClassList.Clear();
    selection->FileList.Clear();
    selection->SelectMode = 0;
    selection->FileCount = 0;
    selection->TotalSpace = 0;
    selection->SelectedOnly = GetFilterActive();
    const int filtered = GetFilterActive();
    if (m_ViewMode == 1) {
        if (!m_Group || !m_Class || !m_Class->GetFilePool())
            return 0;
        selection->GroupList.AddItemToTail(m_Group);
        selection->ClassList.AddItemToTail(m_Class);
        // The rows hold files, but the processor needs the pool's list nodes. Gathering the chosen
        // files in a set lets one pass over the pool find the nodes, which then come in pool
        // order.
        std::set<const void*> chosen;
        for (const QModelIndex& index : rows) {
            const TRV_ClsResultsModel::Row* row = m_Model->GetRow(index.row());
            if (row && row->Kind == TRV_ClsResultsModel::kFileRow)
                chosen.insert(row->Object);
        }
        // The processor takes the pool's own items (a moved or deleted file
        // leaves the pool through its item).
        for (auto* node = m_Class->GetFilePool()->GetFileList()->GetHead(); node; node = node->m_Next) {
            if (chosen.count(node->m_Item)) {
                selection->FileList.AddItemToTail(node);
                selection->TotalSpace += node->m_Item->Size;
            }
        }
        selection->FileCount = selection->FileList.Count();
        selection->SelectMode = TRV_CLS_SELECT_FILES;
    } else if (m_ViewMode == 0) {
        const TRV_ClsResultsModel::Row* first = m_Model->GetRow(rows.front().row());
        if (!first)
            return 0;
        if (first->Kind == TRV_ClsResultsModel::kGroupRow) {
            // Counts add up over the rows: groups of 10 and 5 files give a FileCount of 15. With a
            // filter on, only the files that pass it are counted.
            for (const QModelIndex& index : rows) {
                const TRV_ClsResultsModel::Row* row = m_Model->GetRow(index.row());
                if (!row || row->Kind != TRV_ClsResultsModel::kGroupRow)
                    continue;
                auto* group = static_cast<TRV_ClsResultsGroup*>(const_cast<void*>(row->Object));
                selection->GroupList.AddItemToTail(group);
                selection->FileCount += filtered ? group->GetFilterFiles() : group->GetFileCount();
                selection->TotalSpace += filtered ? group->GetFilterSpace() : group->GetTotalSize();
            }
            selection->SelectMode = TRV_CLS_SELECT_GROUPS;
        } else if (first->Kind == TRV_ClsResultsModel::kClassRow) {
            if (!m_Group)
                return 0;
            // Selected classes all sit in the open group, so that group goes along as their owner.
            // The final check also relies on it, as it wants a non-empty group list.
            selection->GroupList.AddItemToTail(m_Group);
            for (const QModelIndex& index : rows) {
                const TRV_ClsResultsModel::Row* row = m_Model->GetRow(index.row());
                if (!row || row->Kind != TRV_ClsResultsModel::kClassRow)
                    continue;
                auto* cls = static_cast<TRV_ClsResultsClass*>(const_cast<void*>(row->Object));
                selection->ClassList.AddItemToTail(cls);
                selection->FileCount += filtered ? cls->GetFilterFiles() : cls->GetFileCount();
                selection->TotalSpace += filtered ? cls->GetFilterSpace() : cls->GetTotalSize();
            }
            selection->SelectMode = TRV_CLS_SELECT_CLASSES;
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkClsDlg::InitSelection: invalid item type - %ld",
                       static_cast<long>(first->Kind));
            return 0;
        }
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkClsDlg::InitSelection: invalid view mode - %ld",
                   static_cast<long>(m_ViewMode));
        return 0;
    }
    // Rows whose files are all gone give 0, and the callers then stop before asking for a
    // destination or a confirmation.
    return selection->GroupList.Count() && selection->FileCount > 0 ? 1 : 0;
}

// Runs a prepared operation with a progress dialog and brings report and view up to date
// afterwards. A result of 1 means that the run was started, not that every file was processed; 0
// means it never began.
int TRV_HbkClsDlg::DoPreviewProc(TRV_ClsOperation* operation, tagTRV_CLS_SELECT* selection)
{
    // The totals are noted before the run, since the difference afterwards is the only measure
    // here of what left the tree.
    const uint32_t filesBefore = m_Module->GetTotalFiles();
    const uint64_t spaceBefore = m_Module->GetTotalSpace();
    TRV_ClsPreviewProc processor(GetConfig(), GetUserConfig(), GetProfile());
    if (!processor.Init(operation, m_Report, selection) || !processor.StartProcess())
        return 0;
    {
        // The dialog and its status list use the processor, so the dialog sits in its own block
        // and is gone before the processor is stopped.
        TRV_HbkProcessDlg dialog(this, GetUserConfig(), &processor, nullptr);
        dialog.SetAutoClose(1);
        dialog.GetStatusList()->Init(&processor);
        dialog.StartProcess();
        dialog.exec();
    }
    // A dialog closed while the run goes on stops it; the result tree is
    // settled once the processor's thread has ended.
    processor.StopProcess(0);
    // Rows may point at files the run has removed from the tree. Clearing the selection and
    // refilling the view below keeps later actions away from them.
    m_View->clearSelection();
    // Only files whose move or delete succeeded left the result tree; the
    // report's totals lose exactly those.
    const uint32_t filesAfter = m_Module->GetTotalFiles();
    const uint64_t spaceAfter = m_Module->GetTotalSpace();
    // From 120 files to 115 the report loses 5. The comparison comes first because the numbers are
    // unsigned, and a larger second value would wrap round to a huge one.
    m_Report->DelTotals(filesBefore > filesAfter ? filesBefore - filesAfter : 0,
                        spaceBefore > spaceAfter ? spaceBefore - spaceAfter : 0);
    // A class or group left empty is no longer shown; an open one that was
    // emptied is left as it is, with no rows.
    UpdateClsView(1);
    UpdateStatusString();
    return 1;
}

// The common path for actions that need a destination directory. It gives 0 for a read-only
// report, an empty selection or a cancelled input, with no file touched.
int TRV_HbkClsDlg::DoCopy(unsigned long processMode, const char* verb, int compressed)
{
    if (IsReadOnly())
        return 0;
    int kind = 0;
    const void* object = nullptr;
    if (!CurrentRow(&kind, &object)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more groups, classes or files to process.");
        return 0;
    }
    TRV_ClsOperation operation(GetUserConfig());
    tagTRV_CLS_SELECT selection;
    // Report and selection are checked before the destination is asked for, so the user does not
    // type one for an action that cannot run.
    if (!CheckReportValid() || !InitSelection(&selection))
        return 0;
    char destination[4096] = {};
    {
        TRV_InputDlg input(this, "Enter Destination Directory", 1, 1);
        input.FillDialog("");
        if (input.exec() != QDialog::Accepted)
            return 0;
        input.GetInputValue(destination, sizeof(destination), 1);
    }
    operation.SetActionValue(destination);
    operation.SetPluginName(m_ModuleName.c_str());
    operation.SetProcessMode(static_cast<uint32_t>(processMode));
    TRV_ProcessOptions* process = operation.GetProcessOptions();
    // Moving is decided by the mode alone, while compression is a separate flag and can go with
    // either a copy or a move.
    process->SetDoMove(processMode == TRV_CLS_PREVIEW_MOVE ? 1 : 0);
    process->SetShowProgress(1);
    process->SetOverwriteMode(2);
    process->SetCompressedCopy(compressed ? 1 : 0);
    (void)verb;
    const int done = DoPreviewProc(&operation, &selection);
    // A move takes files out of the report, so the report is marked as changed. The other modes do
    // not touch the mark.
    if (done && processMode == TRV_CLS_PREVIEW_MOVE)
        m_Report->SetChanged(1);
    return done;
}

void TRV_HbkClsDlg::CompressFiles()
{
    RunInPlaceAction(TRV_CLS_PREVIEW_COMPRESS, "compress");
}

void TRV_HbkClsDlg::DeleteFiles()
{
    RunInPlaceAction(TRV_CLS_PREVIEW_DELETE, "delete");
}

// The common path of compress and delete, which need no destination but do need a confirmation.
// The verb goes into both messages, so it must read well after "to", as in "to delete 15 selected
// files".
int TRV_HbkClsDlg::RunInPlaceAction(uint32_t processMode, const char* verb)
{
    if (IsReadOnly())
        return 0;
    int kind = 0;
    const void* object = nullptr;
    if (!CurrentRow(&kind, &object)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               QString::asprintf("Select one or more groups, classes or files to %s.", verb));
        return 0;
    }
    TRV_ClsOperation operation(GetUserConfig());
    tagTRV_CLS_SELECT selection;
    if (!CheckReportValid() || !InitSelection(&selection))
        return 0;
    // The count is the one InitSelection added up, so for groups and classes it names the files
    // inside them and not the number of rows.
    const unsigned long count = selection.FileCount;
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               QString::asprintf("Are you sure you want to %s %lu selected file%s?", verb, count,
                                                 count == 1 ? "" : "s"),
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return 0;
    operation.SetPluginName(m_ModuleName.c_str());
    operation.SetProcessMode(processMode);
    operation.GetProcessOptions()->SetShowProgress(1);
    // A delete switches wiping off explicitly and does not rely on the default of the options.
    if (processMode == TRV_CLS_PREVIEW_DELETE)
        operation.GetProcessOptions()->SetDoWipe(0);
    const int done = DoPreviewProc(&operation, &selection);
    // Changed only when the action ran.
    if (done)
        m_Report->SetChanged(1);
    return done;
}

// Chooses the groups and classes to search. Unlike the other InitSelection it does not fail: with
// nothing selected it falls back to the open class, the open group or all top groups, and it
// returns 1 in every case.
int TRV_HbkClsDlg::InitSelection(TRV_List<TRV_ClsResultsGroup*>* groups, TRV_List<TRV_ClsResultsClass*>* classes)
{
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        const TRV_ClsResultsModel::Row* row = m_Model->GetRow(index.row());
        if (!row)
            continue;
        if (row->Kind == TRV_ClsResultsModel::kGroupRow) {
            groups->AddItemToTail(static_cast<TRV_ClsResultsGroup*>(const_cast<void*>(row->Object)));
        } else if (row->Kind == TRV_ClsResultsModel::kClassRow) {
            classes->AddItemToTail(static_cast<TRV_ClsResultsClass*>(const_cast<void*>(row->Object)));
        } else {
            // A file row stands for its whole class. The loop ends there, so three selected files
            // add the class once and not three times.
            if (m_Class)
                classes->AddItemToTail(m_Class);
            break;
        }
    }
    if (groups->Count() || classes->Count())
        return 1;
    if (m_Class)
        classes->AddItemToTail(m_Class);
    else if (m_Group)
        groups->AddItemToTail(m_Group);
    else
        for (auto* node = m_Module->GetGroupList()->GetHead(); node; node = node->m_Next)
            groups->AddItemToTail(node->m_Item);
    return 1;
}

// Asks for search rules and runs them over the chosen part of the report. Report, operation and
// finder are locals that the result display uses, so they must all live until it returns.
void TRV_HbkClsDlg::SearchFiles()
{
    TRV_SearchReport results(GetConfig(), GetUserConfig(), GetProfile());
    TRV_SearchOperation operation(GetUserConfig());
    if (!m_Report->GetTotalFiles()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No data to search.");
        return;
    }
    TRV_List<TRV_ClsResultsGroup*> groups;
    TRV_List<TRV_ClsResultsClass*> classes;
    InitSelection(&groups, &classes);
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    if (!operations.AskSearch(&operation, "Search Classification Results", m_Report->GetInputs()))
        return;
    TRV_ClsFinder finder(GetConfig(), GetUserConfig(), GetProfile());
    finder.Init();
    // The search is started while the arguments are worked out, so ShowSearchResults receives the
    // start's result together with the finder.
    operations.ShowSearchResults(&finder, finder.StartSearch(m_Report, &groups, &classes, &operation, &results),
                                 &operation, &results, GetRuleSet(),
                                 "TRV_ClsGui::SearchFiles: Cannot search files (ERR:%lu)");
}

// Adds the full path of each file in the classes. A class without a pool adds nothing, and a file
// whose path cannot be built is left out.
int TRV_HbkClsDlg::BuildFileList(const TRV_List<TRV_ClsResultsClass*>* classes, TRV_List<unsigned long>* paths)
{
    char path[4096] = {};
    for (auto* node = classes->GetHead(); node; node = node->m_Next) {
        TRV_HbkFilePool* pool = node->m_Item->GetFilePool();
        for (auto* file = pool ? pool->GetFileList()->GetHead() : nullptr; file; file = file->m_Next) {
            const tagTRV_HBK_FILE_EX* entry = file->m_Item;
            if (m_Report->GetPathHash()->BuildFullName(entry->PathId, entry->FileName ? entry->FileName : "", path,
                                                       sizeof(path)))
                paths->AddItemToTail(0UL, path);
        }
    }
    return 1;
}

int TRV_HbkClsDlg::BuildFileList(const TRV_List<TRV_ClsResultsGroup*>* groups, TRV_List<unsigned long>* paths)
{
    // Groups nest as deep as the report's data: an explicit stack. A group
    // is met twice: first its sub-groups go on the stack, then (its second
    // turn, once they are done) its classes are listed.
    std::vector<std::pair<const TRV_ClsResultsGroup*, int>> pending;
    // The stack gives back the last entry first, so groups are pushed from the tail to come off in
    // list order.
    for (auto* node = groups->GetTail(); node; node = node->m_Prev)
        pending.emplace_back(node->m_Item, 0);
    while (!pending.empty()) {
        const auto [group, classesTurn] = pending.back();
        pending.pop_back();
        if (classesTurn) {
            BuildFileList(group->GetClassList(), paths);
            continue;
        }
        // For a group A with sub-groups B and C the stack gets A's second turn, then C, then B.
        // The paths come out as B's, C's and then A's own classes.
        pending.emplace_back(group, 1);
        for (auto* child = group->GetGroupList()->GetTail(); child; child = child->m_Prev)
            pending.emplace_back(child->m_Item, 0);
    }
    return 1;
}

// Starts a disk space analysis of the selected files. Groups and classes are first taken apart
// into single files, so the directory list stays empty and all input goes through the file list.
void TRV_HbkClsDlg::AnalyzeFiles()
{
    int kind = 0;
    const void* object = nullptr;
    if (!CurrentRow(&kind, &object)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more groups, classes or files to analyze.");
        return;
    }
    tagTRV_CLS_SELECT selection;
    if (!CheckReportValid() || !InitSelection(&selection))
        return;
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (selection.SelectMode == TRV_CLS_SELECT_FILES) {
        char path[4096] = {};
        for (auto* node = selection.FileList.GetHead(); node; node = node->m_Next) {
            // The selection holds pool nodes, not files: the first m_Item is the node and the
            // second the file inside it.
            const tagTRV_HBK_FILE_EX* entry = node->m_Item->m_Item;
            if (m_Report->GetPathHash()->BuildFullName(entry->PathId, entry->FileName ? entry->FileName : "", path,
                                                       sizeof(path)))
                files.AddItemToTail(1UL, path);
        }
    } else if (selection.SelectMode == TRV_CLS_SELECT_CLASSES) {
        BuildFileList(&selection.ClassList, &files);
    } else {
        BuildFileList(&selection.GroupList, &files);
    }
    m_View->clearSelection();
    TRV_SizeOperation operation(GetUserConfig());
    operation.InitDefaultOptions();
    operation.SetCommandName("Disk Space Analysis");
    DoAnalyze(&operation, &dirs, &files);
}

// Lets the user adjust the operation, runs it and opens the disk space window on its report. It
// gives 0 when the dialog is cancelled, the run cannot start or it ends in a status other than the
// two completed ones.
int TRV_HbkClsDlg::DoAnalyze(TRV_SizeOperation* operation, TRV_List<unsigned long>* dirs,
                             TRV_List<unsigned long>* files)
{
    {
        TRV_SizeDlg dialog(this, GetConfig(), GetUserConfig(), GetProfile(), operation, dirs, files, 0);
        dialog.FillDialog();
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        // The dialog's values reach the operation only here, so a cancelled dialog leaves the
        // operation as it was prepared.
        dialog.UpdateOperation();
    }
    // The manager takes lists of another item type. They are converted after the dialog has
    // closed, so it gets the lists as the dialog left them.
    TRV_List<uint32_t> runDirs;
    TRV_List<uint32_t> runFiles;
    TRV_ResultFileOps::ToManagerList(dirs, &runDirs);
    TRV_ResultFileOps::ToManagerList(files, &runFiles);
    TRV_SizeManager manager(GetConfig(), GetUserConfig(), GetProfile());
    if (!manager.Init(operation, {&runDirs, &runFiles, 0}) || !manager.StartProcess())
        return 0;
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    const uint32_t status = operations.FollowManager(&manager, "Disk Space Analysis", 1);
    // A run stopped before its end has no report worth showing.
    if (status != TRV_STATUS_COMPLETED && status != TRV_STATUS_COMPLETED_WITH_ERRORS)
        return 0;
    TRV_ResultWindowCall call{this, GetConfig(), GetUserConfig(), GetProfile(), GetRuleSet()};
    // The report is taken from the manager, which stays alive until this method ends, after the
    // window call has returned.
    call.Report = manager.GetSizeReport();
    TRV_ResultWindowOpener::OpenWindow(TRV_REPORT_TYPE_DISK_SPACE, call);
    return 1;
}

// Exports reports for the panel's categories through a shared helper. The helper supplies format,
// type, rules and directory, and this window adds its report and the batch reporter.
void TRV_HbkClsDlg::BatchExportReports()
{
    TRV_ClsBatchReporter reporter(GetConfig(), GetUserConfig(), GetProfile());
    const tagTRV_BATCH_EXPORT setup = {m_Report->GetTotalFiles(),
                                       {},
                                       "TRV_HbkClsDlg::BatchExportReports: Cannot start export operation",
                                       "TRV_HbkClsDlg::BatchExportReports: Cannot export reports (ERR:%lu)"};
    // The function passed in refers to the local reporter, so it may be called only while Run is
    // under way and must not be kept for later.
    TRV_ResultBatchExport::Run(this, m_Panel, &m_FilterRules, &reporter, setup,
                               [&](uint32_t format, uint32_t type, TRV_SearchRuleSet* rules, const char* directory) {
                                   return reporter.SaveReports(m_Report, format, type, rules, directory);
                               });
}
