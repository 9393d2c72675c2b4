/*
 * Shows the result of a disk space analysis as a browsable directory list with a category panel,
 * and starts further work on it: filters, charts, saving, searches, classification and file
 * operations. m_Current is the directory in view; moving through the tree replaces it, then
 * refreshes the view and after that the status bar, whose text is read from the model. When
 * m_TopRows has rows, the root shows the analysis inputs in place of the tree's own entries. The
 * panel drives classification and filtering by calling back into the Cls methods. Operations that
 * remove files take from the tree only what is really gone, then refresh the same way.
 */
#include "size/TRV_HbkSizeDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "common/TRV_GuiPrompt.h"
#include "dialogs/TRV_FilterProgressDlg.h"
#include "catpanel/TRV_ResultBatchExport.h"
#include "results/TRV_FileVerbs.h"
#include "results/TRV_ResultMenuRows.h"
#include "size/TRV_SizeClassifier.h"
#include "size/TRV_SizeFilter.h"
#include "size/export/TRV_SizeBatchReporter.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "exports/TRV_UserTableExport.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "results/TRV_UserTableWriter.h"
#include "fs/TRV_Path.h"
#include "actions/TRV_ActionCtrlGui.h"
#include "size/TRV_SizeSaveReportDlg.h"
#include "results/TRV_HbkProgressDlg.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowOpener.h"
#include "results/TRV_ViewLimitDlg.h"
#include "size/TRV_SizeActionCtrl.h"
#include "size/TRV_SizeActionResult.h"
#include "size/TRV_SizeActionsPreviewDlg.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "charts/TRV_ChartDlg.h"
#include "slides/TRV_SlidesSelectDlg.h"
#include "common/TRV_OwnedDialog.h"
#include "slides/TRV_SlidesView.h"
#include "reportdocs/TRV_ChartList.h"
#include "reportdocs/TRV_HbkReportWorker.h"
#include "size/export/TRV_SizeReporter.h"
#include "reportstore/TRV_HbkNames.h"
#include "rules/TRV_SearchRuleList.h"
#include "classify/TRV_ClsManager.h"
#include "config/TRV_HbkConfigUser.h"
#include "opdialogs/classify/TRV_ClsDlg.h"
#include "reportdb/TRV_SqlManager.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_PZipOperation.h"
#include "opdialogs/zip/TRV_PZipOperationDlg.h"
#include "opdialogs/zip/TRV_ZipOperationDlg.h"
#include "settings/TRV_ZipOperation.h"
#include "zip/TRV_ZipManager.h"
#include "fs/TRV_FileSystem.h"
#include "zip/TRV_PZipManager.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "size/TRV_SizeFinder.h"
#include "results/TRV_ResultFileOps.h"
#include "size/TRV_HbkTopFiles.h"
#include "size/TRV_SizeDirsDlg.h"
#include "size/TRV_SizeFilesDlg.h"
#include "size/TRV_SizeView.h"
#include "size/TRV_SizeViewModel.h"
#include "text/TRV_String.h"

namespace {

const TRV_ResultSaveTexts kSaveTexts = {
    "No data to save a storage analysis report.\nAnalyze one or more directories and try again.",
    "Disk Space Analysis Report"};

const tagTRV_RESULT_FRAME kSizeFrame = {
    "TRV_HbkSizeDlg", 780, 520, 100, "Loading User Names, Please Wait ...", "Disk Space Analysis Report Details",
    603, 361,
};

// The side panel's modes in the selector's order.
constexpr uint32_t kSizeClsModes[] = {0, 2, 4, 5, 6, 7, 8, 9, 18, 19, 20, 22, 23, 24, 36, 16, 3, 1, 13};

// Short alias that lets the chart mode table below read as groups of modes split by separators.
constexpr uint32_t S = TRV_CLS_PANEL_SEPARATOR;
constexpr uint32_t kSizeChartModes[] = {17, 1,  0,  2,  16, S,  3,  26, 25, 27, S,  4,  5,  6,  S,  7,  8, 9,
                                        S,  31, 32, 33, S,  18, 19, 20, S,  22, 23, 24, S};

tagTRV_CLS_PANEL SizePanel()
{
    // The initializer is positional, so its values have to follow the field order of
    // tagTRV_CLS_PANEL. The counts come from std::size, so a mode added to a table needs no second
    // edit here.
    tagTRV_CLS_PANEL panel = {kSizeClsModes,
                                     static_cast<uint32_t>(std::size(kSizeClsModes)),
                                     116,
                                     {22, 320, 94, 94},
                                     "File Categories",
                                     "Save File Categories",
                                     "Excel CSV Files (*.csv)",
                                     kSizeChartModes,
                                     static_cast<uint32_t>(std::size(kSizeChartModes)),
                                     "Disk Space Per",
                                     "Disk Space Usage Per %s",
                                     "Disk Space Usage",
                                     "Number of Files Per %s",
                                     "Number Of Files"};
    // The directory chart shows the current directory's entries.
    panel.DirectoryCaption = "Directory";
    return panel;
}

// The name of a row as stored: a drive's trailing separator dropped.
std::string StoredName(const std::string& shown)
{
    // "C:\" becomes "C:", while "C:\Data" is too long for the test and "abc" has no colon in
    // second place, so both stay as they are.
    if (shown.size() == 3 && shown[1] == ':')
        return shown.substr(0, 2);
    return shown;
}

}  // namespace

// Builds the toolbar, the file view, the category panel and the status bar, but shows no data yet;
// UpdateDialog does that. A null report is accepted here and gives sorting mode 0. The panel is
// created with a pointer to the classifier, so the classifier has to exist first.
TRV_HbkSizeDlg::TRV_HbkSizeDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, TRV_SizeReport* report,
                               int detached)
    : TRV_ResultDlgFrame(parent, config, userConfig, profile, ruleSet, report, detached, kSizeFrame),
      m_Report(report),
      m_SortingMode(report ? report->GetSortingMode() : 0),
      m_Classifier(std::make_unique<TRV_SizeClassifier>(config, userConfig, profile, ruleSet)),
      m_Detached(detached)
{
    m_FilterRules.SetRuleLogic(0);
    m_Up = AddToolBarButton("Up", ":/images/go_up.png", 64);
    // Up, Save and Actions start disabled; UpdateDialog enables them once it knows the report and
    // its starting directory.
    m_Up->setEnabled(false);
    connect(m_Up, &QToolButton::clicked, this, &TRV_HbkSizeDlg::GoUp);
    AddToolBarSeparator();
    QToolButton* search = AddToolBarButton("Search", ":/images/search_files.png", 64);
    connect(search, &QToolButton::clicked, this, &TRV_HbkSizeDlg::SearchFiles);
    QToolButton* classify = AddToolBarButton("Classify", ":/images/classify.png", 64);
    connect(classify, &QToolButton::clicked, this, &TRV_HbkSizeDlg::ClassifyFiles);
    AddToolBarSeparator();
    m_Copy = AddToolBarButton("Copy", ":/images/file_copy.png", 58);
    connect(m_Copy, &QToolButton::clicked, this, &TRV_HbkSizeDlg::CopyFiles);
    m_Move = AddToolBarButton("Move", ":/images/file_move.png", 58);
    connect(m_Move, &QToolButton::clicked, this, &TRV_HbkSizeDlg::MoveFiles);
    m_Delete = AddToolBarButton("Delete", ":/images/file_delete.png", 58);
    connect(m_Delete, &QToolButton::clicked, this, &TRV_HbkSizeDlg::DeleteFiles);
    // Disabling the buttons is only the visible half of the read-only rule. DoCopyProcess and
    // DeleteFiles test it again, because the context menu reaches them too.
    for (QToolButton* button : {m_Copy, m_Move, m_Delete})
        button->setEnabled(!IsReadOnly());
    AddToolBarSeparator();
    QToolButton* slides = AddToolBarButton("Slides", ":/images/slides_32px.png", 60);
    connect(slides, &QToolButton::clicked, this, &TRV_HbkSizeDlg::ViewSlides);
    m_Charts = AddToolBarButton("Charts", ":/images/chart_32px.png", 67);
    auto* chartsMenu = new QMenu(this);
    SetButtonMenu(m_Charts, chartsMenu);
    m_TopFiles = AddToolBarButton("Top Files", ":/images/reports_32px.png", 67);
    m_TopFiles->setToolTip("Top Files");
    auto* topFiles = new QMenu(this);
    TRV_HbkInitTopFilesMenu(topFiles);
    SetButtonMenu(m_TopFiles, topFiles);
    connect(topFiles, &QMenu::triggered, this, &TRV_HbkSizeDlg::TopFilesMenuTriggered);
    m_Save = AddToolBarButton("Save", ":/images/floppy_disk.png", 60);
    m_Save->setEnabled(false);
    connect(m_Save, &QToolButton::clicked, this, &TRV_HbkSizeDlg::SaveReport);
    m_Actions = AddToolBarButton("Actions", ":/images/action.png", 60);
    m_Actions->setToolTip("Preview Disk Space Analysis Actions");
    m_Actions->setEnabled(false);
    connect(m_Actions, &QToolButton::clicked, this, &TRV_HbkSizeDlg::PreviewActions);
    AddToolBarSeparator();
    QToolButton* info = AddToolBarButton("Info", ":/images/profile_32px.png", 60);
    info->setToolTip("Show Report Details");
    connect(info, &QToolButton::clicked, this, &TRV_HbkSizeDlg::ViewReportInfo);

    m_View = new TRV_SizeView(this, this);
    m_View->setStyleSheet(ViewStyleSheet());
    m_Model = new TRV_SizeViewModel(m_View, userConfig, GetPixmapFactory());
    // The verbs get a callback and not a list of paths, so they can ask for the selection at the
    // moment they need it.
    m_Verbs = new TRV_FileVerbs(this, [this] { return SelectedPaths(); }, config, userConfig, profile);
    m_Verbs->SetLocalCheck([this] { return CheckReportValid(); });
    // These two actions are carried out by this window. ContextMenuEvent refers to them by the
    // same strings, so a name changed here has to change there.
    m_Verbs->Bind("ExportToDatabase", [this] { ExportToDatabase(); });
    m_Verbs->Bind("CopyDetails", [this] { CopyDetailsToClipboard(); });
    m_View->setModel(m_Model);
    // Set after setModel, because a header has no sections to resize until a model supplies the
    // columns.
    const int widths[7] = {22, 160, 160, 90, 90, 90, 10};
    for (int i = 0; i < 7; ++i)
        m_View->header()->resizeSection(i, widths[i]);
    m_View->header()->setSectionsMovable(false);
    m_View->header()->setStretchLastSection(true);
    connect(m_View, &QTreeView::doubleClicked, this, &TRV_HbkSizeDlg::ItemClicked);

    m_Panel = new TRV_ClsSidePanel(this, this, m_Classifier.get(), SizePanel());
    // The menu was attached to the Charts button earlier but can be filled only now that the panel
    // exists.
    m_Panel->InitChartsMenu(chartsMenu);
    const int categoryWidths[] = {22, 320, 94, 94, 10};
    m_Panel->SetColumnWidths(categoryWidths, 5);
    QFrame* strip = m_Panel->CreateClsPanel();
    TRV_ClsCategoryView* categories = m_Panel->CreateClsView();
    SetSplitterViews(m_View, strip, categories);

    m_Counts = AddStatusLabel(140, "");
    m_Path = AddStatusLabel(0, "Storage Analysis Results");
    m_Shown = AddStatusLabel(0, "");
    // Rich text is needed because ShownText may return a link; activating it calls ShowAllItems.
    m_Shown->setTextFormat(Qt::RichText);
    m_Shown->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_Shown, &QLabel::linkActivated, this, &TRV_HbkSizeDlg::ShowAllItems);
}

TRV_HbkSizeDlg::~TRV_HbkSizeDlg()
{
    // The timer stops first so that no tick polls the panel during the teardown, then the
    // classifier's run ends before the views that show its categories are deleted.
    StopUpdateTimer();
    m_Classifier->StopProcess();
    // The rows draw with the frame's icon factory and the category rows
    // point into the classifier: the views go first.
    delete m_View;
    delete m_Panel->GetView();
}

// Loads the report into the window: picks the starting directory, sets the buttons, fills the view
// and then the status bar, and starts the update timer, whose result it returns. Without a report
// m_Current is null and the view is emptied.
int TRV_HbkSizeDlg::UpdateDialog()
{
    m_Current = m_Report ? m_Report->GetSizeTree() : nullptr;
    m_TopRows = TRV_SizeTopRows(m_Report);
    // Skips the chain of directories that hold nothing but one subdirectory. If the root holds
    // just C:, C: just Data, and Data many entries, the window opens at Data. A single file ends
    // the descent because it has no SubTree. An empty tree, or one with input rows, opens at the
    // root.
    if (m_Current && m_Current->GetTotalFiles() != 0 && !m_TopRows.HasRows()) {
        while (m_Current->GetItemCount() == 1 && m_Current->GetItemList()->SubTree)
            m_Current = m_Current->GetItemList()->SubTree;
    }
    if (m_Current) {
        m_Up->setEnabled(m_Current->GetParentTree() != nullptr);
        m_Save->setEnabled(true);
    }
    m_Actions->setEnabled(m_Report && m_Report->GetActionCount() > 0);
    UpdateSizeView();
    UpdateStatusString();
    return StartUpdateTimer();
}

// Hands the current directory to the model and, if asked, classifies it again; returns 0 when
// there is no directory. The filter callbacks pass 0 for reclassify: applying a filter keeps the
// categories as they are, and removing one starts the classification itself.
int TRV_HbkSizeDlg::UpdateSizeView(int reclassify)
{
    // A directory of more than ten thousand items asks how many to list.
    if (IsAtTopRows()) {
        m_Model->SetTopRows(m_Current, m_TopRows.GetRows(m_SortingMode, GetFilterActive()), GetFilterActive());
    } else {
        // Without a directory there is no item count to ask about, so the question is skipped and
        // the model is simply given null.
        const uint32_t limit = m_Current ? TRV_AskViewLimit(this, m_Current->GetItemCount()) : TRV_VIEW_LIMIT_ALL;
        m_Model->SetDirectory(m_Current, m_SortingMode, GetFilterActive(), limit);
    }
    if (!m_Current)
        return 0;
    if (reclassify && !GetFilterActive() && ClsHasFiles())
        m_Panel->Classify();
    return 1;
}

// Runs for the panel's own list and passes 0 where ClsStartChartClassifier passes the filter
// state, so the categories cover the whole directory even while a filter is active.
int TRV_HbkSizeDlg::ClsStartClassifier(uint32_t mode)
{
    if (!m_Current)
        return 0;
    return m_Classifier->ClassifySizeTree(m_Report, m_Current, mode, 0, nullptr);
}

// Charts get a classifier of their own, so building one does not disturb the categories held for
// the panel. This window keeps no pointer to it; the caller has to delete it.
TRV_CategoryClassifier* TRV_HbkSizeDlg::ClsNewChartClassifier()
{
    return new TRV_SizeClassifier(GetConfig(), GetUserConfig(), GetProfile(), nullptr);
}

int TRV_HbkSizeDlg::ClsStartChartClassifier(TRV_CategoryClassifier* classifier, uint32_t mode)
{
    if (!m_Current)
        return 0;
    // The cast is valid only for objects made by ClsNewChartClassifier, which creates a
    // TRV_SizeClassifier.
    return static_cast<TRV_SizeClassifier*>(classifier)->ClassifySizeTree(m_Report, m_Current, mode,
                                                                          GetFilterActive(), nullptr);
}

int TRV_HbkSizeDlg::ClsHasChartData()
{
    return m_Report && m_Report->GetTotalFiles() != 0 && m_Current;
}

// Returns -1 for a mode this window does not handle itself, 0 when a chart could not be added and
// 1 once the dialog has been shown.
int TRV_HbkSizeDlg::ClsShowOwnChart(uint32_t mode)
{
    if (mode != TRV_CLS_MODE_DIRECTORY)
        return -1;
    // The size classifier forms no directory categories: the chart shows
    // the current directory's entries from the size tree.
    TRV_ChartDlg dialog(this, GetConfig(), GetUserConfig());
    // The last argument separates the two charts: 0 for disk space and 1 for the number of files.
    // Both have to succeed before the dialog opens.
    if (!dialog.AddChart("Disk Space Usage Per Directory", m_Report, m_Current, GetFilterActive(), 0) ||
        !dialog.AddChart("Number of Files Per Directory", m_Report, m_Current, GetFilterActive(), 1))
        return 0;
    dialog.FillDialog();
    dialog.exec();
    return 1;
}

const TRV_HbkReportInfo* TRV_HbkSizeDlg::ClsChartReport()
{
    return m_Report;
}

int TRV_HbkSizeDlg::ClsHasFiles()
{
    return m_Current && m_Current->GetTotalFiles() != 0;
}

int TRV_HbkSizeDlg::ClsLoadUserNames()
{
    // A report that already shows its users needs no loading and counts as success.
    return m_Report->GetShowUsers() ? 1 : LoadUserNames();
}

int TRV_HbkSizeDlg::ClsCanFilter()
{
    // Besides files in the directory, a filter needs a classification that has found some, since
    // the rules come from its categories.
    return ClsHasFiles() && m_Classifier->GetTotalFiles() != 0;
}

int TRV_HbkSizeDlg::ClsApplyFilter()
{
    // No category selected: no rule to keep to, and the view stays whole
    // rather than hiding every file.
    if (!m_FilterRules.GetRuleCount())
        return 0;
    TRV_SizeFilter filter(GetConfig(), GetUserConfig(), GetProfile());
    if (!m_Current || !filter.SetFilter(m_Report, m_Current, &m_FilterRules))
        return 0;
    TRV_FilterProgressDlg progress(this, &filter);
    const int accepted = progress.exec() == QDialog::Accepted;
    // Called whether the dialog was accepted or not, so no run goes on using the local filter
    // after this method returns.
    filter.StopProcess();
    if (!accepted)
        return 0;
    // Set before the refresh, because both UpdateSizeView and ShownText read this flag.
    SetFilterActive(1);
    // Depth of the directory the filter was applied to. GoUp compares against it to notice that
    // the user is about to leave the filtered part of the tree.
    m_FilterLevel = static_cast<int>(m_Current->CalcLevel());
    UpdateSizeView(0);
    UpdateStatusString();
    return 1;
}

void TRV_HbkSizeDlg::ClsFilterRemoved()
{
    UpdateSizeView(0);
    UpdateStatusString();
    // UpdateSizeView was called with 0 and did not classify, so the categories are renewed here.
    if (ClsHasFiles())
        m_Panel->Classify();
}

void TRV_HbkSizeDlg::UpdateTick()
{
    m_Panel->Poll();
}

void TRV_HbkSizeDlg::BatchExportReports()
{
    TRV_SizeBatchReporter reporter(GetConfig(), GetUserConfig(), GetProfile());
    // The disk space window has no top-directory and no long-name builder
    // for a batch.
    const tagTRV_BATCH_EXPORT setup = {m_Report->GetTotalFiles(),
                                       {17, 36},
                                       "TRV_SizeResultsDlg::BatchExportReports: Cannot start export operation",
                                       "TRV_SizeResultsDlg::BatchExportReports: Cannot export reports (ERR:%lu)"};
    TRV_ResultBatchExport::Run(this, m_Panel, &m_FilterRules, &reporter, setup,
                               [&](uint32_t format, uint32_t type, TRV_SearchRuleSet* rules, const char* directory) {
                                   return reporter.SaveReports(m_Report, format, type, rules, directory);
                               });
}

// Has to run after the model was refilled: the file count, the size and the path come from the
// model and not from m_Current, and earlier they would describe the previous directory.
int TRV_HbkSizeDlg::UpdateStatusString()
{
    const QString shown = ShownText();
    m_Shown->setText(shown);
    // Only the message about entries lost from the report gets this tooltip. The other message
    // carries a link, which the test for "<a " recognizes.
    m_Shown->setToolTip(shown.isEmpty() || shown.contains("<a ")
                            ? QString()
                            : QString("The report holds no more items of this directory: it was saved with fewer "
                                      "items per directory than the directory has."));
    if (!m_Current) {
        m_Counts->clear();
        m_Path->clear();
        return 1;
    }
    const uint32_t files = m_Model->DirectoryFiles();
    char size[260];
    TRV_FormatSize(m_Model->DirectoryBytes(), size, sizeof(size));
    // Gives "1 File, " or "12 Files, " followed by the formatted size.
    m_Counts->setText(QString::asprintf("%lu File%s, ", static_cast<unsigned long>(files), files == 1 ? "" : "s") +
                      QString::fromUtf8(size));
    std::string path = m_Model->GetDirectoryPath();
    if (IsAtTopRows()) {
        // Two inputs become "Inputs: C:\Data; D:\Photos". The first path follows the colon of
        // "Inputs:" and gets a space; after "C:\Data" the last character is no colon, so the next
        // path gets "; ".
        path = "Inputs:";
        for (const std::string& input : m_TopRows.GetInputPaths())
            path += (path.back() == ':' ? " " : "; ") + input;
    } else if (path.empty())
        path = "File System Root";
    else if (path.size() > 1 && path.back() == ':')
        path += "\\";
    m_Path->setText(QString::fromUtf8(path.c_str()));
    return 1;
}

// Says how many entries of the directory are missing from the view. A report that lost entries is
// told apart from a view that was merely limited; the text is empty when nothing is missing, while
// a filter is active and at the input rows.
QString TRV_HbkSizeDlg::ShownText() const
{
    if (!m_Current || GetFilterActive() || IsAtTopRows())
        return QString();
    // The entries with files the report holds, its files among them and
    // the directories below the held subdirectories: a directory whose
    // files or directories below outnumber them lost entries when its
    // report was saved.
    uint32_t held = 0;
    uint32_t heldFiles = 0;
    uint64_t dirsBelow = 0;
    // One subdirectory with files and four directories below it, next to 100 files, gives held
    // 101, heldFiles 100 and dirsBelow 5.
    for (const tagTRV_SIZE_LIST_ITEM* item = m_Current->GetItemList(); item; item = item->Next) {
        if (!item->SubTree) {
            ++held;
            ++heldFiles;
            continue;
        }
        // The subdirectory counts itself plus all directories below it, to be comparable with
        // GetTotalDirs. An empty one is left out of held but counted here, so it is not mistaken
        // for a lost directory.
        dirsBelow += 1 + static_cast<uint64_t>(item->SubTree->GetTotalDirs());
        if (item->SubTree->GetTotalFiles())
            ++held;
    }
    // The comparison guards the unsigned subtraction, which would wrap if the list held more files
    // than the count. With 250 files counted and 100 held, 150 are lost.
    const uint32_t lostFiles = m_Current->GetFileCount() > heldFiles ? m_Current->GetFileCount() - heldFiles : 0;
    const bool lostDirs = m_Current->GetTotalDirs() > dirsBelow;
    const uint32_t shown = static_cast<uint32_t>(m_Model->GetShownCount());
    auto count = [](uint64_t value) {
        char text[64] = {};
        TRV_FormatCount(value, text, sizeof(text));
        return QString::fromUtf8(text);
    };
    // Tested before the view limit, because showing all items cannot bring back what the report
    // does not hold. With held 101, 150 lost files and a lost directory the text says "of at least
    // 252 items".
    if (lostFiles || lostDirs) {
        // A lost subdirectory is one entry at least.
        return QString("Showing %1 of %2%3 items - analyze with a larger \"Max Files Per Dir:\" to see all")
            .arg(count(shown), lostDirs ? "at least " : "", count(held + lostFiles + (lostDirs ? 1 : 0)));
    }
    if (shown < held)
        return QString("Showing %1 of %2 items - <a href=\"all\">Show all items</a>").arg(count(shown), count(held));
    return QString();
}

// Refills the model with the same sorting and filter but no limit, and without the question
// UpdateSizeView may ask. The input rows are filled without a limit in the first place, so there
// is nothing to do for them.
void TRV_HbkSizeDlg::ShowAllItems()
{
    if (IsAtTopRows())
        return;
    m_Model->SetDirectory(m_Current, m_SortingMode, GetFilterActive(), TRV_VIEW_LIMIT_ALL);
    UpdateStatusString();
}

bool TRV_HbkSizeDlg::IsAtTopRows() const
{
    // Input rows appear only at the root of the report's tree; inside an input the ordinary
    // directory list is used even though m_TopRows still has rows.
    return m_TopRows.HasRows() && m_Report && m_Current == m_Report->GetSizeTree();
}

// Enters the subdirectory with the given name. Returns 0 without a current directory, for a file,
// and for an unknown name, which is also reported.
int TRV_HbkSizeDlg::OpenDirectory(const char* name)
{
    if (!m_Current)
        return 0;
    if (IsAtTopRows()) {
        // A top row is named by its input's full path.
        for (int row = 0; row < m_Model->GetShownCount(); ++row) {
            tagTRV_SIZE_LIST_ITEM* item = m_Model->GetItem(row);
            if (item->SubTree && m_Model->DisplayName(item) == name)
                return EnterDirectory(item);
        }
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access size tree - %s", name);
        return 0;
    }
    // Searches the tree's own list and not the model's rows, so a directory left out by the view
    // limit can still be opened by name.
    for (tagTRV_SIZE_LIST_ITEM* item = m_Current->GetItemList(); item; item = item->Next) {
        if (strcmp(item->Name, name) != 0)
            continue;
        return item->SubTree ? EnterDirectory(item) : 0;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access size tree - %s", name);
    return 0;
}

// Makes the item's directory the current one; the item must have a SubTree. m_CurrentItem
// remembers the entry it was entered through. Up needs no test here, since a directory that was
// entered has a parent to return to.
int TRV_HbkSizeDlg::EnterDirectory(tagTRV_SIZE_LIST_ITEM* item)
{
    m_Current = item->SubTree;
    m_CurrentItem = item;
    m_Up->setEnabled(true);
    UpdateSizeView();
    UpdateStatusString();
    return 1;
}

tagTRV_SIZE_LIST_ITEM* TRV_HbkSizeDlg::CurrentItem() const
{
    QModelIndex index = m_View->currentIndex();
    // Qt keeps a current index even after the selection is cleared. Requiring the row to be
    // selected too lets callers use a null result as the sign that nothing is selected.
    if (!index.isValid() || !m_Current || !m_View->selectionModel()->isRowSelected(index.row(), QModelIndex()))
        return nullptr;
    return m_Model->GetItem(index.row());
}

void TRV_HbkSizeDlg::ItemClicked(const QModelIndex&)
{
    // A directory row opens the directory, a file row shows the file's
    // properties.
    tagTRV_SIZE_LIST_ITEM* item = CurrentItem();
    if (!item)
        return;
    if (item->SubTree)
        OpenDirectory(StoredName(m_Model->DisplayName(item)).c_str());
    else
        FileProperties(m_Model->ItemPath(item).c_str());
}

void TRV_HbkSizeDlg::OpenDirectory()
{
    tagTRV_SIZE_LIST_ITEM* item = CurrentItem();
    if (item && item->SubTree)
        OpenDirectory(StoredName(m_Model->DisplayName(item)).c_str());
}

void TRV_HbkSizeDlg::GoUp()
{
    if (m_Current && m_Current->GetParentTree()) {
        // The filter was run on the directory at m_FilterLevel and what lies below it, so the
        // parent holds entries it has not processed. The user either gives up the filter or stays
        // where he is.
        if (GetFilterActive() && static_cast<int>(m_Current->CalcLevel()) == m_FilterLevel) {
            QMessageBox::StandardButton answer = TRV_GuiPrompt::Current()->ShowMessage(
                this, QMessageBox::Information, "Message",
                "You have requested to go up beyond the level where you have\nactivated the file filter. Would "
                "you like to clear the file filter?",
                QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
            // Cleared ahead of the UpdateSizeView call at the end, which then shows the parent in
            // full and may classify it.
            SetFilterActive(0);
            m_Panel->GetClearButton()->setEnabled(false);
        }
        const char* name = m_Current->GetName();
        // Up from an input of several leads back to their list.
        m_Current = m_TopRows.IsRow(m_Current) ? m_Report->GetSizeTree() : m_Current->GetParentTree();
        if (IsAtTopRows()) {
            m_CurrentItem = nullptr;
        } else if (TRV_SizeTree* grandParent = m_Current->GetParentTree()) {
            // Looks in the grandparent's list for the entry that leads to the new directory, the
            // same entry EnterDirectory records on the way down.
            for (tagTRV_SIZE_LIST_ITEM* item = grandParent->GetItemList(); item; item = item->Next) {
                if (item->SubTree == m_Current) {
                    m_CurrentItem = item;
                    break;
                }
            }
        }
        (void)name;
    }
    m_Up->setEnabled(m_Current && m_Current->GetParentTree() != nullptr);
    UpdateSizeView();
    UpdateStatusString();
}

// This slot and the open and properties slots without arguments only name a verb; m_Verbs takes
// the paths from the callback it was given in the constructor.
void TRV_HbkSizeDlg::OpenDirLocation()
{
    m_Verbs->Run("OpenLocation");
}

void TRV_HbkSizeDlg::OpenFile()
{
    m_Verbs->Run("Open");
}

void TRV_HbkSizeDlg::OpenFileWith()
{
    m_Verbs->Run("OpenWith");
}

void TRV_HbkSizeDlg::DirProperties()
{
    m_Verbs->Run("Properties");
}

void TRV_HbkSizeDlg::FileProperties()
{
    m_Verbs->Run("Properties");
}

int TRV_HbkSizeDlg::FileProperties(const char* path)
{
    return ShowPathProperties(path, 0);
}

void TRV_HbkSizeDlg::OpenFileLocation()
{
    m_Verbs->Run("OpenLocation");
}

// Builds the menu anew for the current row, because directories and files get different opening
// entries. Returns 0 without showing a menu when no row is selected.
int TRV_HbkSizeDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    tagTRV_SIZE_LIST_ITEM* item = CurrentItem();
    if (!item)
        return 0;
    QMenu menu(this);
    if (item->SubTree) {
        // OpenDirectory also exists with a name argument, so qOverload has to pick the version
        // without arguments.
        menu.addAction("Open Directory ...", this, qOverload<>(&TRV_HbkSizeDlg::OpenDirectory));
        m_Verbs->AddTo(&menu, {{"OpenLocation", "Open Directory in File Manager ...", ":/images/folder_16px.png"}});
    } else {
        m_Verbs->AddTo(&menu, {"Open",
                               {"OpenWith", "Open File With ...", ":/images/filter_all_16px.png"},
                               {"OpenLocation", "Open File Location in File Manager ...", ":/images/folder_16px.png"}});
    }
    using W = TRV_HbkSizeDlg;
    // The last column is 1 for the rows whose handlers refuse to run in a read-only window and 0
    // for classifying and searching, which do not. A new row has to follow the same rule.
    static const TRV_ResultMenuRow<W> kRows[] = {
        {nullptr, nullptr, nullptr, 0},
        {":/images/classify_16px.png", "Classify Files ...", &W::ClassifyFiles, 0},
        {":/images/search_files_16px.png", "Search Files ...", &W::SearchFiles, 0},
        {nullptr, nullptr, nullptr, 0},
        {":/images/file_copy_16px.png", "Copy To Directory ...", &W::CopyFiles, 1},
        {":/images/file_move_16px.png", "Move To Directory ...", &W::MoveFiles, 1},
        {nullptr, nullptr, nullptr, 0},
        {":/images/gzip_file_16px.png", "File Compression ...", &W::FileCompression, 1},
        {":/images/gzip_folder_16px.png", "Compression Preview ...", &W::CompressionPreview, 1},
        {nullptr, nullptr, nullptr, 0},
        {":/images/file_delete_16px.png", "Delete ...", &W::DeleteFiles, 1},
        {nullptr, nullptr, nullptr, 0},
    };
    static const TRV_ResultMenuRow<W> kReportRows[] = {
        {nullptr, nullptr, nullptr, 0},
        {nullptr, "View Report Details ...", &W::ViewReportInfo, 0},
    };
    TRV_AddResultMenuRows(&menu, this, kRows, IsReadOnly());
    m_Verbs->AddTo(&menu, {"ExportToDatabase", "CopyNames", "CopyDetails"});
    TRV_AddResultMenuRows(&menu, this, kReportRows, IsReadOnly());
    m_Verbs->AddTo(&menu, {"Properties"});
    menu.exec(event->globalPos());
    return 1;
}

void TRV_HbkSizeDlg::SaveReport()
{
    TRV_ResultDlgFrame::SaveReport<TRV_SizeReporter, TRV_SizeSaveReportDlg>(m_Report, m_Report->GetTotalFiles() != 0,
                                                                           kSaveTexts, ConfigureReporter);
}

int TRV_HbkSizeDlg::SaveReportAs(uint32_t format, uint32_t type, const char* path, uint32_t levels,
                                 uint32_t itemsPerLevel, int compress, const char* title)
{
    // The empty braces zero the whole structure, so fields not set below have a defined value.
    tagTRV_HBK_REPORT_OPTIONS options{};
    TRV_StrnCpy(options.Title, title ? title : "", sizeof(options.Title));
    options.Levels = levels;
    options.ItemsPerLevel = itemsPerLevel;
    options.Compress = compress;
    // Passes the same texts and ConfigureReporter as the interactive and the database save, so the
    // three ways of saving set up their reporter alike.
    return SaveReportFile<TRV_SizeReporter>(m_Report, format, type, path, options, kSaveTexts, ConfigureReporter);
}

int TRV_HbkSizeDlg::DoSaveToDatabase(uint32_t levels, uint32_t itemsPerLevel)
{
    tagTRV_HBK_REPORT_OPTIONS options{};
    options.Levels = levels;
    options.ItemsPerLevel = itemsPerLevel;
    return StoreReport<TRV_SizeReporter>(m_Report, options, kSaveTexts, ConfigureReporter);
}

// Carries the chosen options over to the reporter. Zero levels are raised to 1 except for the
// database format: 0 becomes 1 for a file, stays 0 for TRV_REPORT_FORMAT_ODBC, and 3 stays 3 for
// both.
void TRV_HbkSizeDlg::ConfigureReporter(TRV_SizeReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options,
                                       uint32_t format)
{
    const uint32_t levels = options.Levels;
    reporter.SetExportLevels(levels == 0 && format != TRV_REPORT_FORMAT_ODBC ? 1 : levels);
    reporter.SetFilesPerDir(options.ItemsPerLevel);
}

void TRV_HbkSizeDlg::TopFilesMenuTriggered(QAction* action)
{
    const unsigned long mode = action->data().toULongLong();
    // Mode 0 stands for the list of directories; the other modes are turned into rules for a list
    // of files.
    if (mode == 0) {
        ViewTopDirs();
        return;
    }
    TRV_SearchRuleList rules;
    rules.SetRuleLogic(1);
    // If no rules could be made for the mode, null is passed in place of the rule list. The local
    // list lives long enough, because ViewTopFiles returns only after its dialog has closed.
    ViewTopFiles(TRV_HbkInitTopFilesRules(GetUserConfig(), &rules, mode) ? &rules : nullptr, mode);
}

int TRV_HbkSizeDlg::ViewTopDirs()
{
    TRV_SizeDirsDlg dialog(this, GetConfig(), GetUserConfig(), GetProfile());
    if (!dialog.Init(m_Report, m_Current))
        return 0;
    dialog.exec();
    return 1;
}

int TRV_HbkSizeDlg::ViewTopFiles(TRV_SearchRuleList* rules, unsigned long mode)
{
    TRV_SizeFilesDlg dialog(this, GetConfig(), GetUserConfig(), GetProfile(), GetPixmapFactory(),
                            TRV_HbkGetTopFilesModeDescr(static_cast<uint32_t>(mode)));
    if (!dialog.Init(m_Report, m_Current, GetFilterActive(), rules))
        return 0;
    dialog.exec();
    return 1;
}

// Gives all selected paths or none: if one row cannot be resolved the result is empty, so a verb
// does not act on part of the selection.
std::vector<std::string> TRV_HbkSizeDlg::SelectedPaths() const
{
    std::vector<std::string> paths;
    std::vector<tagTRV_SIZE_LIST_ITEM*> items;
    if (!CurrentItem() || !SelectedItems(&items))
        return paths;
    for (const tagTRV_SIZE_LIST_ITEM* item : items)
        paths.push_back(m_Model->ItemPath(item));
    return paths;
}

// Appends the selected items to the list in row order. Returns 0 at the first row without an item,
// with the rows before it already appended. An empty selection adds nothing and still returns 1,
// so callers that need one check CurrentItem or the list itself.
int TRV_HbkSizeDlg::SelectedItems(std::vector<tagTRV_SIZE_LIST_ITEM*>* items) const
{
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    // selectedRows promises no particular order; sorting makes exports, copies and file operations
    // follow the order on screen.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        tagTRV_SIZE_LIST_ITEM* item = m_Model->GetItem(index.row());
        if (!item) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access item - %s", index.siblingAtColumn(1).data().toString().toUtf8().constData());
            return 0;
        }
        items->push_back(item);
    }
    return 1;
}

namespace {

// The owner of an item as the exports write it: "---" when unknown.
std::string OwnerText(TRV_SizeReport* report, const tagTRV_SIZE_LIST_ITEM* item)
{
    // The name is looked up only if the report shows users and the item has an owner id; a failed
    // lookup falls through to "---".
    TRV_UserInfo* user = nullptr;
    if (report->GetShowUsers() && item->UserId && report->GetUserList()->GetUserInfo(item->UserId, &user) && user)
        return user->GetUserName();
    return "---";
}

double Share(uint64_t part, uint64_t whole)
{
    // 1 of 4 gives 25.0. A zero on either side gives 0.0, which also keeps an empty directory from
    // causing a division by zero.
    return part && whole ? static_cast<double>(part) / static_cast<double>(whole) * 100.0 : 0.0;
}

}  // namespace

// Copies one line per selected item: its path, "12 Files" for a directory or "File" for a file,
// its size, and its share of the current directory, separated by tabs. The clipboard is left
// untouched when nothing is selected or a row cannot be resolved.
void TRV_HbkSizeDlg::CopyDetailsToClipboard()
{
    if (!m_Current)
        return;
    if (!CurrentItem()) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message",
                                              "Select one or more items to copy to the clipboard.", QMessageBox::Ok);
        return;
    }
    std::vector<tagTRV_SIZE_LIST_ITEM*> items;
    if (!SelectedItems(&items))
        return;
    std::string text;
    for (const tagTRV_SIZE_LIST_ITEM* item : items) {
        char path[TRV_MAX_PATH];
        TRV_NormalizePath(m_Model->ItemPath(item).c_str(), path, sizeof(path), 1);
        const uint32_t files = m_Model->FileCount(item);
        char size[64];
        char percent[64];
        TRV_FormatSize(m_Model->ByteCount(item), size, sizeof(size));
        TRV_FormatPercent(Share(m_Model->ByteCount(item), m_Model->DirectoryBytes()), percent, sizeof(percent));
        text += path;
        text += item->SubTree
                    ? TRV_FormatString("\t%lu File%s", static_cast<unsigned long>(files), files == 1 ? "" : "s")
                    : std::string("\tFile");
        text += std::string("\t") + size + "\t" + percent + "\n";
    }
    if (text.empty()) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Warning, "Message",
                                              "No information to copy to the clipboard.", QMessageBox::Ok);
        return;
    }
    QApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
    TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message",
                                          "Selected information copied to the clipboard.", QMessageBox::Ok);
}

void TRV_HbkSizeDlg::CopyFileNamesToClipboard()
{
    m_Verbs->Run("CopyNames");
}

void TRV_HbkSizeDlg::ExportToDatabase()
{
    if (!m_Current)
        return;
    if (!CurrentItem()) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message",
                                              "Select one or more files or directories.", QMessageBox::Ok);
        return;
    }
    std::vector<tagTRV_SIZE_LIST_ITEM*> items;
    if (!SelectedItems(&items))
        return;
    // The nine columns are spelled out three times: with their types, by name, and as the Bind
    // positions 1 to 9 in the loop. All three have to be changed together and keep the same order.
    TRV_UserTableWriter writer(GetConfig(), GetUserConfig(),
                               "type VARCHAR(16), cdt DATETIME, mdt DATETIME, adt DATETIME, files INT, space BIGINT, "
                               "spercent FLOAT, owner VARCHAR(256), name VARCHAR(4096)",
                               "type, cdt, mdt, adt, files, space, spercent, owner, name", 9);
    if (!TRV_UserTableExportBegin(this, &writer))
        return;
    for (const tagTRV_SIZE_LIST_ITEM* item : items) {
        char path[TRV_MAX_PATH];
        TRV_NormalizePath(m_Model->ItemPath(item).c_str(), path, sizeof(path), 1);
        const uint64_t space = m_Model->ByteCount(item);
        // Rounds the share to two decimals: 12.3456 times 100 plus 0.5 is 1235.06, the cast cuts
        // it to 1235, and dividing by 100 gives 12.35.
        const double share = static_cast<double>(static_cast<int64_t>(Share(space, m_Model->DirectoryBytes()) * 100.0 + 0.5)) / 100.0;
        writer.Bind(1, item->SubTree ? "DIR" : "FILE");
        writer.Bind(2, TRV_UserTableDateTime(item->CreationDate).c_str());
        writer.Bind(3, TRV_UserTableDateTime(item->ModificationDate).c_str());
        writer.Bind(4, TRV_UserTableDateTime(item->LastAccessDate).c_str());
        writer.Bind(5, m_Model->FileCount(item));
        writer.Bind(6, space);
        writer.Bind(7, share);
        writer.Bind(8, OwnerText(m_Report, item).c_str());
        writer.Bind(9, path);
        // The first row that cannot be added ends the loop, but the finishing call below still
        // runs for the export that was begun.
        if (!writer.AddRow())
            break;
    }
    TRV_UserTableExportFinish(this, &writer, "%lu Item%s Exported to SQL Database");
}

void TRV_HbkSizeDlg::PreviewActions()
{
    if (!m_Report)
        return;
    // Nothing is executed unless the preview is accepted; closing it in another way leaves the
    // actions for a later call.
    TRV_SizeActionsPreviewDlg preview(this, m_Report);
    preview.UpdateDialog();
    if (preview.exec() != QDialog::Accepted)
        return;
    TRV_ActionCtrlGui controller(this, nullptr, m_Detached);
    RunSelectedActions(&controller);
}

// Runs the report's pending actions and sums up the outcome in one message. Returns 1 when all
// went well or nothing was pending, the latter without a message, and 0 without a report or after
// a failure.
int TRV_HbkSizeDlg::RunSelectedActions(TRV_ActionCtrl* controller)
{
    if (!m_Report)
        return 0;
    // Collected before the run, because executing an action changes its status and afterwards it
    // could no longer be told which ones had been pending.
    std::vector<TRV_SizeActionResult*> selected;
    for (auto* node = m_Report->GetActionsResultList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetProcessStatus() == TRV_SIZE_RESULT_PENDING)
            selected.push_back(node->m_Item);
    }
    if (selected.empty())
        return 1;
    TRV_SizeActionCtrl actions(GetConfig(), GetUserConfig(), GetProfile());
    TRV_SizeActionResult* failed = nullptr;
    const int ok = actions.ExecuteActions(m_Report, controller, nullptr, &failed);
    size_t done = 0;
    size_t notRun = 0;
    // The failed action counts neither as done nor as not run, as it gets a line of its own. With
    // five selected, the third failing and the last two untouched, the message says 2 of 5
    // executed, names the failed one and reports 2 not run.
    for (TRV_SizeActionResult* result : selected) {
        if (result == failed)
            continue;
        if (result->GetProcessStatus() == TRV_SIZE_RESULT_EXECUTED)
            ++done;
        else
            ++notRun;
    }
    QString text = QString::asprintf("%zu of %zu Selected Action%s Executed.", done, selected.size(),
                                     selected.size() == 1 ? "" : "s");
    // Both values matter: a run can fail without naming an action, in which case failed stays null
    // and the general text below is used.
    if (ok && !failed) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Disk Space Analysis Actions", text,
                                              QMessageBox::Ok);
        return 1;
    }
    if (failed) {
        char description[260] = "";
        failed->BuildDescription(description, sizeof(description));
        text += "\n\nFailed: " + QString::fromUtf8(description);
    } else {
        text += "\n\nThe actions could not be run.";
    }
    if (notRun)
        text += QString::asprintf("\n\n%zu Action%s Not Run.", notRun, notRun == 1 ? "" : "s");
    TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Critical, "Disk Space Analysis Actions", text,
                                          QMessageBox::Ok);
    return 0;
}

// Common gate for copy, move and delete, which tells the user why it refuses. Input rows are shown
// only at the root, so these operations are refused for them as well. The verb completes the
// sentence, as in "Select one or more files to copy."
int TRV_HbkSizeDlg::CheckFileOperation(const char* verb)
{
    if (!m_Current || m_Current == m_Report->GetSizeTree()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "The operation is not allowed in the root location.");
        return 0;
    }
    if (!CurrentItem()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               QString::asprintf("Select one or more files to %s.", verb));
        return 0;
    }
    return 1;
}

// Splits the selection into the two lists the file operations expect. Returns 0 if a row cannot be
// resolved or both lists are empty, so a caller that goes on has at least one path.
int TRV_HbkSizeDlg::SelectedPaths(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files) const
{
    std::vector<tagTRV_SIZE_LIST_ITEM*> items;
    if (!SelectedItems(&items))
        return 0;
    for (const tagTRV_SIZE_LIST_ITEM* item : items)
        TRV_ResultFileOps::AddPath(item->SubTree ? dirs : files, m_Model->ItemPath(item).c_str());
    return dirs->Count() || files->Count() ? 1 : 0;
}

// The four copy and move slots differ only in the verb and the two flags passed on: first move,
// then compressed.
void TRV_HbkSizeDlg::CopyFiles()
{
    if (CheckFileOperation("copy"))
        DoCopyProcess("Copy", 0, 0);
}

void TRV_HbkSizeDlg::MoveFiles()
{
    if (CheckFileOperation("move"))
        DoCopyProcess("Move", 1, 0);
}

void TRV_HbkSizeDlg::CopyCompressed()
{
    if (CheckFileOperation("copy"))
        DoCopyProcess("Copy", 0, 1);
}

void TRV_HbkSizeDlg::MoveCompressed()
{
    if (CheckFileOperation("move"))
        DoCopyProcess("Move", 1, 1);
}

int TRV_HbkSizeDlg::DoCopyProcess(const char* verb, int move, int compressed)
{
    if (IsReadOnly() || !CheckReportValid())
        return 0;
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!SelectedPaths(&dirs, &files))
        return 0;
    tagTRV_FILE_OP options;
    options.Title = verb;
    options.TabMask = 1;
    // The two flags select one of four operations; move 1 with compressed 0, for instance, gives
    // TRV_FILE_OP_MOVE.
    const uint32_t operation = compressed ? (move ? TRV_FILE_OP_MOVE_ZIP : TRV_FILE_OP_COPY_ZIP)
                                          : (move ? TRV_FILE_OP_MOVE : TRV_FILE_OP_COPY);
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    if (!operations.Run(operation, &dirs, &files, options))
        return 0;
    // A move takes from the tree only the paths reported as gone, so a source left behind stays
    // listed. A copy changes nothing in the report, and only the selection is cleared.
    if (move)
        ItemsRemoved(operations.GetGonePaths());
    else
        m_View->clearSelection();
    return 1;
}

void TRV_HbkSizeDlg::DeleteFiles()
{
    // The read-only test comes first, so such a window does not even show the prompts of
    // CheckFileOperation.
    if (IsReadOnly() || !CheckFileOperation("delete") || !CheckReportValid())
        return;
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!SelectedPaths(&dirs, &files))
        return;
    tagTRV_FILE_OP options;
    options.Title = "Delete Analysis Results";
    options.DeleteDialogTabs = 15;
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    if (operations.Run(TRV_FILE_OP_DELETE, &dirs, &files, options))
        ItemsRemoved(operations.GetGonePaths());
}

// Brings the window in line with files that have left the disk. DeleteSelectedItems reads the
// selection, so it has to run before clearSelection; it also leaves the model empty, which
// UpdateSizeView then repairs. The report is marked as changed at the end.
void TRV_HbkSizeDlg::ItemsRemoved(const std::vector<std::string>& gone)
{
    DeleteSelectedItems(gone);
    m_View->clearSelection();
    UpdateSizeView();
    UpdateStatusString();
    m_Report->SetChanged(1);
}

// Removes the selected items whose paths are in gone and corrects the totals above them. The
// result tells whether the selection could be read, not whether something was removed.
int TRV_HbkSizeDlg::DeleteSelectedItems(const std::vector<std::string>& gone)
{
    std::vector<tagTRV_SIZE_LIST_ITEM*> items;
    const int found = SelectedItems(&items);
    // Names first: the model's rows point into the lists being changed. An
    // item is in the current directory's list; a top row in its input's
    // parent directory's.
    struct Gone {
        TRV_SizeTree* Holder;
        std::string Name;
        uint64_t Space;
        uint32_t Count;
    };
    std::vector<Gone> names;
    // Copy, move and delete are barred at the root, but FileCompression is not, so input rows can
    // get here and need their own holder.
    const bool top = IsAtTopRows();
    uint64_t space = 0;
    uint32_t count = 0;
    for (const tagTRV_SIZE_LIST_ITEM* item : items) {
        // An item the run could not take away stays.
        if (std::find(gone.begin(), gone.end(), m_Model->ItemPath(item)) == gone.end() || !item->Name)
            continue;
        TRV_SizeTree* holder = top && item->SubTree ? item->SubTree->GetParentTree() : m_Current;
        if (!holder)
            continue;
        // Space and count are noted now, while the item still exists. A directory brings the
        // totals of its whole subtree, a file its own size and a count of 1.
        const uint64_t itemSpace = item->SubTree ? item->SubTree->GetTotalSpace() : item->Size;
        const uint32_t itemCount = item->SubTree ? item->SubTree->GetTotalFiles() : 1;
        names.push_back({holder, item->Name, itemSpace, itemCount});
        space += itemSpace;
        count += itemCount;
        // The input row has to go before DeleteItem takes its directory out of the tree, or
        // m_TopRows would keep referring to it.
        if (top)
            m_TopRows.Forget(item->SubTree);
    }
    // Detaches the model from the tree. Until UpdateSizeView runs again the view has no rows, so
    // none can refer to an item deleted below.
    m_Model->SetDirectory(nullptr, m_SortingMode, GetFilterActive());
    for (const Gone& entry : names) {
        entry.Holder->DeleteItem(entry.Name.c_str());
        // The item each directory was entered through, up to the root, and
        // the ancestors' own totals.
        for (TRV_SizeTree* node = entry.Holder; node; node = node->GetParentTree()) {
            // For a 300-byte file deleted from C:\Data\Logs, the first pass takes 300 off the Logs
            // entry in Data's list, the second off Data's own total and its entry in the list of
            // C:, and so on up to the root, which has no parent list to correct.
            TRV_SizeTree* parent = node->GetParentTree();
            if (node != entry.Holder) {
                // Taking off at most what is there keeps the unsigned total from wrapping: with
                // 100 left and 120 to remove the result is 0.
                node->SetTotalSpace(node->GetTotalSpace() - std::min(node->GetTotalSpace(), entry.Space));
                node->SetTotalFiles(node->GetTotalFiles() - std::min(node->GetTotalFiles(), entry.Count));
            }
            for (tagTRV_SIZE_LIST_ITEM* item = parent ? parent->GetItemList() : nullptr; item; item = item->Next) {
                if (item->SubTree == node) {
                    item->Size -= std::min(item->Size, entry.Space);
                    break;
                }
            }
        }
    }
    // The report keeps totals of its own, reduced once by the sums over all removed items.
    m_Report->DelTotals(count, space);
    return found;
}

// Works in three steps: the user picks the chart kinds, a worker builds the charts behind a
// progress dialog, and the slides are shown. A cancelled selection, a failed start or a failed run
// ends it before the slides open.
void TRV_HbkSizeDlg::ViewSlides()
{
    if (!m_Current || !m_Report || m_Report->GetTotalFiles() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No analysis slides to display.");
        return;
    }
    // The kinds the disk space window offers, in the order shown.
    static constexpr uint32_t kSlideKinds[] = {0, 1, 16, 2, 4, 5, 6, 7, 8, 9, 18, 19, 20, 3};
    // Used twice: it first carries the kinds on offer into the dialog and then brings the chosen
    // ones back for the worker.
    TRV_List<uint32_t> kinds;
    for (uint32_t kind : kSlideKinds)
        kinds.AddItemToTail(kind);
    // Code may close this window under each of its dialogs: then it returns
    // at once.
    TRV_OwnedDialog<TRV_SlidesSelectDlg> select(this);
    select->FillDialog(&kinds, 0);
    if (select.Exec() != QDialog::Accepted || !select->GetReportData(&kinds))
        return;
    // Declared ahead of the worker and the slides view, both of which use it; locals are destroyed
    // in reverse order, so the charts outlive them.
    TRV_ChartList charts;
    TRV_HbkReportWorker worker(GetConfig(), GetUserConfig(), GetProfile(), nullptr);
    worker.SetStatusString("%s", "Processing Analysis Report ...");
    if (!worker.BuildChartList(m_Report, &kinds, &charts)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeGui::ViewSlides: Cannot build chart list");
        return;
    }
    {
        // The inner scope removes the progress dialog before the status is examined, so a message
        // that follows does not share the screen with it.
        TRV_OwnedDialog<TRV_HbkProgressDlg> progress(this, &worker);
        if (!progress->StartProcess()) {
            worker.StopAll();
            return;
        }
        // After kGone this window may no longer exist, so only locals such as the worker may be
        // touched before returning.
        if (progress.Exec() == progress.kGone) {
            worker.StopAll();
            return;
        }
    }
    // Status 11 is treated as a cancelled run and 1 as a finished one; anything else is reported
    // with the worker's own code.
    const uint32_t status = worker.GetProcessStatus();
    if (status == 11) {
        worker.StopAll();
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Operation Canceled");
        return;
    }
    if (status != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeGui::ViewSlides: Cannot build chart list (ERR:%lu)",
                   static_cast<unsigned long>(worker.GetStatusCode()));
        return;
    }
    TRV_OwnedDialog<TRV_SlidesView> show(this, GetConfig(), GetUserConfig(), &charts);
    if (show->Fill())
        show.Exec();
}

void TRV_HbkSizeDlg::SearchFiles()
{
    TRV_SearchReport results(GetConfig(), GetUserConfig(), GetProfile());
    TRV_SearchOperation operation(GetUserConfig());
    if (!m_Report->GetTotalFiles() || !m_Current) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No data to search.");
        return;
    }
    // Selected directories narrow the search. With no selection, or with only files selected, the
    // whole current directory is searched.
    TRV_List<TRV_SizeTree*> nodes;
    std::vector<tagTRV_SIZE_LIST_ITEM*> items;
    SelectedItems(&items);
    for (tagTRV_SIZE_LIST_ITEM* item : items) {
        if (item->SubTree)
            nodes.AddItemToTail(item->SubTree);
    }
    if (!nodes.Count())
        nodes.AddItemToTail(m_Current);
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    if (!operations.AskSearch(&operation, "Search Disk Space Analysis Results", m_Report->GetInputs()))
        return;
    TRV_SizeFinder finder(GetConfig(), GetUserConfig(), GetProfile());
    // The search starts while the arguments are evaluated, so ShowSearchResults is handed the
    // outcome of the start together with the finder.
    operations.ShowSearchResults(&finder, finder.StartSearch(m_Report, &nodes, &operation, &results), &operation,
                                 &results, GetRuleSet(), "TRV_SizeGui::SearchFiles: Cannot search files (ERR:%lu)");
}

void TRV_HbkSizeDlg::ClassifyFiles()
{
    if (!CurrentItem()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more files to classify.");
        return;
    }
    TRV_ClsOperation operation(GetUserConfig());
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    // The report is checked before the paths are collected, so paths from a report that fails the
    // check do not reach the dialog or the run.
    if (!CheckReportValid() || !SelectedPaths(&dirs, &files))
        return;
    operation.InitDefaultOptions();
    operation.SetCommandName("File Classification");
    {
        // The scope ends the dialog before the run shows its own progress. The operation and the
        // path lists live outside it, because the run needs them afterwards.
        TRV_ClsDlg dialog(this, GetConfig(), GetUserConfig(), GetProfile(), &operation, &dirs, &files, 0);
        dialog.FillDialog();
        if (dialog.exec() != QDialog::Accepted) {
            m_View->clearSelection();
            return;
        }
        dialog.UpdateClsOperation();
    }
    // The dialogs work on lists of unsigned long and the managers on lists of uint32_t. Converting
    // after the dialog has closed means the run gets the lists as the dialog left them.
    TRV_List<uint32_t> runDirs;
    TRV_List<uint32_t> runFiles;
    TRV_ResultFileOps::ToManagerList(&dirs, &runDirs);
    TRV_ResultFileOps::ToManagerList(&files, &runFiles);
    TRV_ClsManager manager(GetConfig(), GetUserConfig(), GetProfile());
    // If Init or StartProcess fails, no result window opens, and the selection is still cleared at
    // the end.
    if (manager.Init(&operation, {&runDirs, &runFiles, 0}) && manager.StartProcess()) {
        TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
        const uint32_t status = operations.FollowManager(&manager, "File Classification", 1);
        // A run stopped before its end has no report worth showing.
        if (status == TRV_STATUS_COMPLETED || status == TRV_STATUS_COMPLETED_WITH_ERRORS) {
            TRV_ResultWindowCall call{this, GetConfig(), GetUserConfig(), GetProfile(), GetRuleSet()};
            call.Report = manager.GetClsReport();
            TRV_ResultWindowOpener::OpenWindow(TRV_REPORT_TYPE_CLASSIFICATION, call);
        }
    }
    m_View->clearSelection();
}

// Follows the same path as ClassifyFiles, from choosing options through a managed run to a result
// window of its own. It does not touch this window's tree afterwards.
void TRV_HbkSizeDlg::CompressionPreview()
{
    if (IsReadOnly())
        return;
    if (!CurrentItem()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more files or directories to compress.");
        return;
    }
    TRV_PZipOperation operation(GetUserConfig());
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!CheckReportValid() || !SelectedPaths(&dirs, &files))
        return;
    {
        TRV_PZipOperationDlg dialog(this, GetConfig(), GetUserConfig(), GetProfile(), &operation, &dirs, &files,
                                    "Compression Preview", 14, 0);
        dialog.FillDialog();
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.UpdateOperation();
    }
    operation.SetCommandName("Compression Preview");
    TRV_List<uint32_t> runDirs;
    TRV_List<uint32_t> runFiles;
    TRV_ResultFileOps::ToManagerList(&dirs, &runDirs);
    TRV_ResultFileOps::ToManagerList(&files, &runFiles);
    TRV_PZipManager manager(GetConfig(), GetUserConfig(), GetProfile());
    if (!manager.Init(&operation, {&runDirs, &runFiles, 0}) || !manager.StartProcess())
        return;
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    const uint32_t status = operations.FollowManager(&manager, "Compression Preview", 1);
    // A run that was stopped or failed opens no result window; one that completed with errors
    // still does.
    if (status != TRV_STATUS_COMPLETED && status != TRV_STATUS_COMPLETED_WITH_ERRORS)
        return;
    TRV_ResultWindowCall call{this, GetConfig(), GetUserConfig(), GetProfile(),
                              GetUserConfig() ? GetUserConfig()->GetCustomRules() : nullptr};
    call.Report = manager.GetPZipReport();
    TRV_ResultWindowOpener::OpenWindow(TRV_REPORT_TYPE_COMPRESSION_PREVIEW, call);
}

// Compresses the selected items and, if the user chose to move them into the archive, takes the
// sources that have vanished out of the tree. Unlike copy and move, it can also be started on the
// rows at the root.
void TRV_HbkSizeDlg::FileCompression()
{
    if (IsReadOnly())
        return;
    if (!CurrentItem()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more files or directories to compress.");
        return;
    }
    TRV_ZipOperation operation(GetUserConfig());
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!CheckReportValid() || !SelectedPaths(&dirs, &files))
        return;
    // The paths are copied before the dialog and the run get hold of the lists, so the check at
    // the end uses exactly what was selected. An entry without a name becomes an empty string.
    std::vector<std::string> chosen;
    for (const TRV_List<unsigned long>* list : {&dirs, &files}) {
        for (auto* node = list->GetHead(); node; node = node->m_Next)
            chosen.emplace_back(node->m_Name ? node->m_Name : "");
    }
    {
        TRV_ZipOperationDlg dialog(this, GetConfig(), GetUserConfig(), GetProfile(), &operation, &dirs, &files,
                                   "File Compression", 14, 0);
        dialog.FillDialog();
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.UpdateOperation();
    }
    operation.SetCommandName("File Compression");
    TRV_List<uint32_t> runDirs;
    TRV_List<uint32_t> runFiles;
    TRV_ResultFileOps::ToManagerList(&dirs, &runDirs);
    TRV_ResultFileOps::ToManagerList(&files, &runFiles);
    TRV_ZipManager manager(GetConfig(), GetUserConfig(), GetProfile());
    if (!manager.Init(&operation, {&runDirs, &runFiles, 0}) || !manager.StartProcess())
        return;
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    operations.FollowManager(&manager, "compress", 0);
    // Without the move option the sources stay where they are, so the tree and the selection are
    // left alone. The flag is read after the dialog has written the user's choice into the
    // operation.
    if (!operation.GetProcessOptions()->GetDoMove())
        return;
    // The archives replaced their sources: what is gone leaves the tree.
    std::vector<std::string> gone;
    // The disk decides what is gone, not the status of the run: a source that a stopped or partly
    // failed run left behind still exists and stays in the list.
    for (const std::string& path : chosen) {
        if (!TRV_IsPathExists(path.c_str()))
            gone.push_back(path);
    }
    // ItemsRemoved matches these paths against the rows still selected in the view, so the
    // selection must not be cleared before this call.
    ItemsRemoved(gone);
}
