/*
 * Shows the files of a compression preview report with their sizes and savings, beside a panel
 * that groups the same files by category. Two workers read the report: m_Display queues file
 * records, which UpdateTick moves into the tree in portions, and m_Classifier counts the
 * categories. A filter restarts m_Display with the panel's mode. After a delete or a compression
 * that moves files, RemoveGoneItems takes the vanished files out of the list and the report, and
 * FullReset then renews the categories. ShowChart uses a classifier of its own, so the panel's
 * result stays as it is.
 */
#include "zip/TRV_PZipResultsDlg.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTime>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "charts/TRV_ChartDlg.h"
#include "charts/TRV_ChartFrame.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "zip/TRV_PZipClsModel.h"
#include "zip/TRV_PZipResultsView.h"
#include "zip/TRV_PZipSaveReportDlg.h"
#include "controls/TRV_HbkStatusList.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_FilterProgressDlg.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "dialogs/TRV_ReportJobRun.h"
#include "engine/TRV_CategoryRuleBuilder.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapFactory.h"
#include "reportdocs/TRV_ChartData.h"
#include "results/TRV_FileVerbs.h"
#include "results/TRV_ResultFileOps.h"
#include "settings/TRV_ZipOperation.h"
#include "opdialogs/zip/TRV_ZipOperationDlg.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "zip/TRV_PZipReport.h"
#include "zip/TRV_PZipReporter.h"
#include "zip/TRV_ZipManager.h"

namespace {

const tagTRV_RESULT_FRAME kPZipFrame = {"TRV_PZipResultsDlg", 800, 520, 100, "Scanning Files User Names ...",
                                        "Report Info", 508, 508};

constexpr const char* kResultSheet =
    "QTreeWidget { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }";

// The categorize modes in the selector's order; custom rules only with a
// rule set.
constexpr uint32_t kModesWithRules[] = {0, 2, 4, 5, 6, 7, 8, 9, 18, 19, 20, 1, 13, 3};
// The same order without mode 13, which moves mode 3 from index 12 + 1 to index 12. An icon set by
// place from index 12 on would therefore belong to different modes in the two lists.
constexpr uint32_t kModesWithoutRules[] = {0, 2, 4, 5, 6, 7, 8, 9, 18, 19, 20, 1, 3};
// The selector's icons (both mode lists start with the extension): the
// panel's own but for the extension entry.
const char* const kSelectorIcons[] = {":/images/profiles_16px.png", nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr};

struct ChartEntry {
    uint32_t Mode;  // TRV_CLS_PANEL_SEPARATOR: a separator
    const char* Icon;
    const char* Text;
};
const ChartEntry kChartEntries[] = {
    {0, ":/images/profiles_16px.png", "Saved Disk Space Per Extension ..."},
    {1, ":/images/plugin_16px.png", "Saved Disk Space Per File Type ..."},
    {TRV_CLS_PANEL_SEPARATOR, nullptr, nullptr},
    {3, ":/images/user_16px.png", "Saved Disk Space Per User Name ..."},
    {25, ":/images/user_16px.png", "Saved Disk Space Per User Group ..."},
};

struct CompressEntry {
    // Null marks a separator; InitCompressMenu tests this field before it touches the other two.
    const char* Text;
    const char* Icon;
    void (TRV_PZipResultsDlg::*Slot)();
};
const CompressEntry kCompressEntries[] = {
    {"Compress Files in Place ...", ":/images/gzip_file_16px.png", &TRV_PZipResultsDlg::CompressFiles},
    {nullptr, nullptr, nullptr},
    {"Compress and Copy To ...", ":/images/gzip_copy_16px.png", &TRV_PZipResultsDlg::CompressCopy},
    {"Compress and Move To ...", ":/images/gzip_move_16px.png", &TRV_PZipResultsDlg::CompressMove},
};

// Keeps the raw number behind a formatted cell, apart from Qt::UserRole, which holds the record's
// id in column 0.
constexpr int kSortRole = Qt::UserRole + 1;

// A row that sorts by the values it keeps for each column.
class PZipItem : public TRV_SortTreeItem {
public:
    // Columns 2 to 5 carry a raw number and compare by it, so 900 bytes come before 1000 bytes
    // whatever their texts look like. Column 1 has no such number and compares as text. A new
    // numeric column needs its value stored as qulonglong, or the type test fails and the text
    // decides. An item outside a tree compares by column 1.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 1;
        const QVariant mine = data(column, kSortRole);
        const QVariant theirs = other.data(column, kSortRole);
        if (mine.typeId() == QMetaType::ULongLong)
            return mine.toULongLong() < theirs.toULongLong();
        return text(column) < other.text(column);
    }
};

QString BytesText(uint64_t bytes)
{
    char text[260] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return QString::fromUtf8(text);
}

}  // namespace

TRV_PZipResultsDlg::TRV_PZipResultsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* params, TRV_PZipReport* report, TRV_SearchRuleSet* ruleSet)
    : TRV_ResultDlgFrame(parent, config, userConfig, params, ruleSet, report, 0, kPZipFrame),
      m_Report(report),
      m_Display(config, userConfig, params),
      m_Classifier(config, userConfig, params, ruleSet)
{
    m_Classifier.Init();
    // The list is gathered when the lambda is called, not here, and is empty when the current row
    // is not selected. The lambda reads m_View, which is made further down, so it must not be
    // called before CreateResultsView has run.
    m_Verbs = new TRV_FileVerbs(
        this, [this] { return CurrentRecord() ? SelectedPaths() : std::vector<std::string>(); }, config, userConfig,
        params);
    m_Verbs->SetLocalCheck([this] { return CheckReportValid(); });
    const char* title = report->GetReportTitle();
    setWindowTitle(QString::fromUtf8(title && *title ? title : TRV_PZIP_REPORT_TITLE));

    QToolButton* compress = AddToolBarButton("Compress", ":/images/gzip_file_32px.png", 60);
    compress->setToolTip("Compress Selected Files");
    m_CompressMenu = new QMenu(this);
    InitCompressMenu(m_CompressMenu);
    SetButtonMenu(compress, m_CompressMenu);
    // Set once for the toolbar button. DoCompressProcess asks CanActOnFiles again, so the rule
    // does not hang on the state of the button.
    compress->setEnabled(CanActOnFiles());
    AddToolBarSeparator();
    QToolButton* save = AddToolBarButton("Save", ":/images/floppy_disk.png", 60);
    save->setToolTip("Save Compression Preview Report");
    connect(save, &QToolButton::clicked, this, &TRV_PZipResultsDlg::SaveReport);
    AddToolBarSpacing(4);
    m_Header = new TRV_StatusLabel(this, 13);
    m_Header->setFixedHeight(44);
    m_Header->SetStatusString(3, TRV_PZIP_REPORT_TITLE);
    AddToolBarWidget(m_Header, 1);
    AddToolBarSpacing(4);
    QToolButton* charts = AddToolBarButton("Charts", ":/images/chart_32px.png", 60);
    charts->setToolTip("Saved Disk Space Charts");
    m_ChartsMenu = new QMenu(this);
    InitChartsMenu(m_ChartsMenu);
    SetButtonMenu(charts, m_ChartsMenu);
    AddToolBarSeparator();
    QToolButton* close = AddToolBarButton("Close", ":/images/close.png", 60);
    close->setToolTip("Close");
    connect(close, &QToolButton::clicked, this, &TRV_PZipResultsDlg::CloseDialog);

    CreateResultsView();
    static const tagTRV_CLS_PANEL kPanel = {kModesWithRules,
                                            sizeof(kModesWithRules) / sizeof(kModesWithRules[0]),
                                            120,
                                            {24, 292, 132, 108},
                                            "Compression Preview Categories",
                                            "Save Compression Preview Categories",
                                            "CSV Files (*.csv)",
                                            nullptr,
                                            0,
                                            "Saved Disk Space Per",
                                            "Saved Disk Space Per %s",
                                            "Saved Disk Space",
                                            "Number of Files Per %s",
                                            "Number Of Files"};
    // The shared constant cannot be changed, so a copy takes the icons and, without a rule set,
    // the shorter mode list. The copy ends with the constructor, but the arrays it points to have
    // static storage.
    tagTRV_CLS_PANEL panel = kPanel;
    panel.ModeIcons = kSelectorIcons;
    if (!ruleSet) {
        panel.Modes = kModesWithoutRules;
        panel.ModeCount = sizeof(kModesWithoutRules) / sizeof(kModesWithoutRules[0]);
    }
    m_Panel = new TRV_ClsSidePanel(this, this, &m_Classifier, panel);
    m_Panel->SetPanelLook(TRV_CLS_PANEL_FILTER_MENU | TRV_CLS_PANEL_HOST_PROGRESS | TRV_CLS_PANEL_WINDOW_KEYS);
    const int widths[] = {24, 292, 132, 108, 108, 80};
    m_Panel->SetColumnWidths(widths, 6);
    QFrame* strip = m_Panel->CreateClsPanel();
    // The bar starts out full because nothing is running yet; UpdateTick moves it from then on.
    m_Panel->GetProgressBar()->setValue(100);
    TRV_ClsCategoryView* categories = m_Panel->CreateClsView();
    // Takes the three views made above, so it has to follow the calls that create them.
    SetSplitterViews(m_View, strip, categories);

    m_Fields[0] = AddStatusLabel(140, "Files:");
    m_Fields[1] = AddStatusLabel(200, "Disk Space:");
    m_Fields[2] = AddStatusLabel(200, "Compressed:");
    m_Fields[3] = AddStatusLabel(0, "Saved:");
    for (QLabel* field : m_Fields)
        field->setIndent(4);
}

TRV_PZipResultsDlg::~TRV_PZipResultsDlg()
{
    // The timer stops first, so that no tick polls a worker that is being shut down. Both workers
    // are then stopped while the members they use still exist.
    StopUpdateTimer();
    m_Classifier.StopProcess();
    m_Display.StopProcess(1);
}

int TRV_PZipResultsDlg::CreateResultsView()
{
    m_View = new TRV_PZipResultsView(this, this);
    m_View->setStyleSheet(kResultSheet);
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    TRV_RowSort::EnableOn(m_View);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_View->setIconSize(QSize(16, 16));
    m_View->setColumnCount(6);
    // The column order is also built into the widths below, the texts and sort values in
    // AddResultItem, and the rule in ViewSectionClicked that columns from 2 on begin with the
    // largest value.
    m_View->setHeaderLabels({"", "File Name", "Last Modified", "Size", "Compressed", "Saved"});
    m_View->header()->setSectionsMovable(false);
    m_View->header()->setSectionsClickable(true);
    const int widths[] = {24, 292, 150, 108, 108, 100};
    for (int column = 0; column < 6; ++column)
        m_View->header()->resizeSection(column, widths[column]);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_PZipResultsDlg::ResultClicked);
    connect(m_View->header(), &QHeaderView::sectionClicked, this, &TRV_PZipResultsDlg::ViewSectionClicked);
    return 1;
}

// Looks through the window's direct child buttons by their visible text, so a renamed button is no
// longer found under its old name. Null when no button matches.
QToolButton* TRV_PZipResultsDlg::GetButton(const char* text) const
{
    for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->text() == QString::fromUtf8(text))
            return button;
    }
    return nullptr;
}

// Compressing and deleting both change files on disk, so the report must be local and the window
// not read only.
int TRV_PZipResultsDlg::CanActOnFiles() const
{
    return m_Report->IsLocal() && !IsReadOnly() ? 1 : 0;
}

// ---- display and list

int TRV_PZipResultsDlg::UpdateDialog()
{
    UpdateStatusBar();
    // The return value tells whether the timer started; the result of DoStartUpdate is not passed
    // on. Rows appear later, as ticks take them from the queue.
    int started = StartUpdateTimer();
    DoStartUpdate();
    return started;
}

// Starts the display and then the category pass. A return of 0 can come from either: if the
// display fails, no pass is started, but if the pass fails, the display is already running.
int TRV_PZipResultsDlg::DoStartUpdate()
{
    m_View->clear();
    if (!m_Display.StartProcess(m_Report, GetFilterActive(), m_Panel->GetMode()))
        return 0;
    // Cleared so that a run that queues nothing still has its bar set to 100 by the next tick.
    m_ProgressComplete = 0;
    if (!m_Panel->Classify())
        return 0;
    UpdateStatusBar();
    return 1;
}

int TRV_PZipResultsDlg::DoStopUpdate()
{
    m_Panel->ResetCls();
    m_Display.StopProcess(1);
    m_Panel->GetView()->clearSelection();
    m_Panel->GetView()->clearFocus();
    m_View->clear();
    return 1;
}

// Used after files have left the report. The categories were counted with the old files, so they
// are dropped together with the filters, and a new pass starts only if a file is left. The header
// and the status bar are refreshed last.
int TRV_PZipResultsDlg::FullReset()
{
    m_Panel->ResetCls();
    m_Panel->ClsClearFilters();
    if (ClsHasFiles())
        m_Panel->Classify();
    ShowDisplayStatus();
    UpdateStatusBar();
    return 1;
}

// Clears the rows and starts the display without stopping one first; ResetDisplay is the way to
// restart a display that may be running.
int TRV_PZipResultsDlg::StartDisplay()
{
    m_View->clear();
    int started = m_Display.StartProcess(m_Report, GetFilterActive(), m_Panel->GetMode());
    m_ProgressComplete = 0;
    UpdateStatusBar();
    return started;
}

// With clearList 0 the rows already shown stay in the list.
int TRV_PZipResultsDlg::StopDisplay(int clearList)
{
    m_Display.StopProcess(0);
    if (clearList)
        m_View->clear();
    return 1;
}

int TRV_PZipResultsDlg::ResetDisplay()
{
    StopDisplay(1);
    int started = m_Display.StartProcess(m_Report, GetFilterActive(), m_Panel->GetMode());
    m_ProgressComplete = 0;
    ShowDisplayStatus();
    UpdateStatusBar();
    return started;
}

void TRV_PZipResultsDlg::ShowDisplayStatus()
{
    char status[260] = {};
    m_Display.BuildStatusString(status, sizeof(status));
    m_Header->SetStatusString(3, status);
}

// Takes a limited portion of rows per call, so that a long queue does not hold up the GUI; the
// rest waits for the next tick. An empty queue finishes the bar once. This matters under a filter:
// if 50 of 200 files pass, the count stops at 25 percent, and the empty queue then brings the bar
// to 100.
void TRV_PZipResultsDlg::UpdateTick()
{
    QProgressBar* bar = m_Panel->GetProgressBar();
    if (m_Display.GetDisplayQueue()->Count()) {
        UpdateResultsView(kRowsPerTick);
        const uint32_t total = m_Report->GetFileCount();
        // With 50 results ready out of 200 files this gives 25. The count is widened before the
        // multiplication, since a 32-bit product would overflow from 42,949,673 files on. A report
        // without files counts as 100, which also avoids a division by zero.
        const uint64_t progress =
            total ? static_cast<uint64_t>(m_Display.GetReadyResultCount()) * 100u / total : 100u;
        if (progress < 100) {
            bar->setStyleSheet(TRV_ResultDlgFrame::BusyStyleSheet());
            m_ProgressComplete = 0;
        } else {
            bar->setStyleSheet(TRV_ResultDlgFrame::IdleStyleSheet());
            m_ProgressComplete = 1;
        }
        // The value is capped while still 64 bits wide, so the cast to int cannot cut it off and
        // the bar gets at most 100.
        bar->setValue(static_cast<int>(std::min<uint64_t>(progress, 100)));
        ShowDisplayStatus();
    } else if (!m_ProgressComplete) {
        bar->setValue(100);
        bar->setStyleSheet(TRV_ResultDlgFrame::IdleStyleSheet());
        m_ProgressComplete = 1;
    }
    // Stands outside the branches because the category pass advances on its own and needs polling
    // even when no rows are waiting.
    m_Panel->Poll();
    ++m_Ticks;
}

int TRV_PZipResultsDlg::UpdateResultsView(uint32_t maxRows)
{
    QList<QTreeWidgetItem*> rows;
    TRV_DataQueue<tagTRV_PZIP_FILE*>* queue = m_Display.GetDisplayQueue();
    // The limit counts rows made, not records taken, so records without a path are skipped without
    // using it up. An empty queue ends the portion early.
    while (static_cast<uint32_t>(rows.size()) < maxRows) {
        tagTRV_PZIP_FILE* file = nullptr;
        if (!queue->PopItem(&file, 0))
            break;
        if (!file || !file->Path || !*file->Path)
            continue;
        rows.append(AddResultItem(file));
    }
    if (!rows.isEmpty()) {
        // The rows go in together and are sorted once, which is cheaper than sorting after each
        // row. With a negative m_SortColumn nothing is sorted and the rows keep the order in which
        // they arrived.
        TRV_RowSort::AddItems(m_View, rows);
        if (m_SortColumn >= 0)
            m_View->sortItems(m_SortColumn, m_SortOrder);
        UpdateStatusBar();
    }
    return 1;
}

// Builds the row without adding it to the tree; the caller has to do that. A file without a type
// icon gets the general file icon.
QTreeWidgetItem* TRV_PZipResultsDlg::AddResultItem(const tagTRV_PZIP_FILE* file)
{
    auto* item = new PZipItem();
    TRV_Pixmap* pixmap = nullptr;
    if (GetPixmapFactory()->CreateFileTypeIconSmall(file->Path, &pixmap) && pixmap)
        item->setIcon(0, QIcon(QPixmap::fromImage(pixmap->GetImage())));
    else
        item->setIcon(0, QIcon(":/images/file_16px.png"));
    char modified[260] = {};
    TRV_FormatAbsTime(file->ModificationTime, modified, sizeof(modified));
    item->setText(1, QString::fromUtf8(file->Path));
    item->setText(2, QString::fromUtf8(modified));
    item->setText(3, BytesText(file->FileSize));
    item->setText(4, BytesText(file->CompressedSize));
    item->setText(5, BytesText(file->SavedSize));
    // The row keeps the record's id and not its address, so a row cannot lead to a record that was
    // deleted. FindRecord turns the id back into the record.
    item->setData(0, Qt::UserRole, QVariant::fromValue(file->Id));
    // These must be qulonglong, as PZipItem compares numbers only for that type.
    item->setData(2, kSortRole, QVariant::fromValue<qulonglong>(file->ModificationTime));
    item->setData(3, kSortRole, QVariant::fromValue<qulonglong>(file->FileSize));
    item->setData(4, kSortRole, QVariant::fromValue<qulonglong>(file->CompressedSize));
    item->setData(5, kSortRole, QVariant::fromValue<qulonglong>(file->SavedSize));
    return item;
}

// The numbers are the counters of m_Display, not totals of the report, so they are read afresh
// after a start and after each portion of rows.
int TRV_PZipResultsDlg::UpdateStatusBar()
{
    m_Fields[0]->setText(QString::asprintf("Files: %lu", static_cast<unsigned long>(m_Display.GetSubmittedFiles())));
    m_Fields[1]->setText("Disk Space: " + BytesText(m_Display.GetSubmittedDiskSpace()));
    m_Fields[2]->setText("Compressed: " + BytesText(m_Display.GetCompressedDiskSpace()));
    m_Fields[3]->setText("Saved: " + BytesText(m_Display.GetSavedDiskSpace()));
    return 1;
}

void TRV_PZipResultsDlg::ViewSectionClicked(int column)
{
    // A click sorts by the column (the icon column keeps the list's
    // order); a second click on it turns the order round.
    if (column <= 0)
        return;
    // The first click on Size sorts the largest first and the second the smallest first; a click
    // on File Name after that starts at A again. Column and order are kept because
    // UpdateResultsView sorts later portions by them.
    if (m_SortColumn == column)
        m_SortOrder = m_SortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_SortOrder = column >= 2 ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_SortColumn = column;
    m_View->header()->setSortIndicatorShown(true);
    m_View->sortItems(column, m_SortOrder);
}

void TRV_PZipResultsDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Keys other than Escape end here and do not reach QDialog, where Enter would press the
    // default button.
    event->accept();
}

void TRV_PZipResultsDlg::closeEvent(QCloseEvent* event)
{
    event->accept();
}

void TRV_PZipResultsDlg::CloseDialog()
{
    accept();
}

// ---- side panel

int TRV_PZipResultsDlg::ClsStartClassifier(uint32_t mode)
{
    return m_Classifier.StartProcess(m_Report, mode, GetFilterActive());
}

int TRV_PZipResultsDlg::ClsHasFiles()
{
    return m_Report->GetFileCount() != 0;
}

TRV_CategoryRows* TRV_PZipResultsDlg::ClsNewCategoryModel(QObject* parent)
{
    // The model reads m_Classifier itself and not a copy, so it shows the panel's own pass.
    return new TRV_PZipClsModel(parent, GetPixmapFactory(), &m_Classifier);
}

int TRV_PZipResultsDlg::ClsCanFilter()
{
    // Status 11 turns the filter away even if the table already holds categories; DoSaveReport
    // makes the same test before it hands the table on.
    if (m_Classifier.GetProcessStatus() == 11 || m_Classifier.GetCatHash()->GetItemCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No file categories to filter.");
        return 0;
    }
    return 1;
}

void TRV_PZipResultsDlg::ClsPrepareFilter()
{
    // The display thread reads the rule list: it stops before the list is
    // refilled.
    m_Display.StopProcess(1);
    // Stays 0 until ClsApplyFilter has started the filtered display.
    SetFilterActive(0);
}

int TRV_PZipResultsDlg::ClsApplyFilter()
{
    const uint32_t mode = m_Panel->GetMode();
    // Owner mode filters by user names, so the names picked in the panel are first put into the
    // display's user filter. The display must be stopped while that list is written, which is why
    // ClsPrepareFilter has to come before. If the list cannot be built, the rows are left as they
    // are.
    if (mode == TRV_PZIP_DISPLAY_OWNER_MODE &&
        !TRV_CategoryRuleBuilder::ClsBuildFilterUserNames(m_Panel->SelectedCategoryNames(), m_Display.GetUserFilter()))
        return 0;
    m_View->clear();
    m_ProgressComplete = 0;
    // The filter flag is passed as a plain 1, because the window's own flag is set only once the
    // start has succeeded. After a failure it is 0.
    if (!m_Display.StartProcess(m_Report, 1, mode)) {
        SetFilterActive(0);
        UpdateStatusBar();
        return 0;
    }
    SetFilterActive(1);
    UpdateStatusBar();
    return 1;
}

// Stops the display before clearing the rows and starts it with a plain 0, whatever the window's
// filter flag says; this method does not change that flag.
void TRV_PZipResultsDlg::ClsFilterRemoved()
{
    m_Display.StopProcess(1);
    m_View->clear();
    m_ProgressComplete = 0;
    m_Display.StartProcess(m_Report, 0, m_Panel->GetMode());
    UpdateStatusBar();
}

// ---- charts

int TRV_PZipResultsDlg::InitChartsMenu(QMenu* menu)
{
    for (const ChartEntry& entry : kChartEntries) {
        if (entry.Mode == TRV_CLS_PANEL_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QIcon(entry.Icon), entry.Text);
        // The mode travels in the action's data, so one connection on the menu serves all the
        // entries.
        action->setData(QVariant::fromValue(entry.Mode));
    }
    connect(menu, &QMenu::triggered, this, &TRV_PZipResultsDlg::ChartsMenuTriggered);
    return 1;
}

void TRV_PZipResultsDlg::ChartsMenuTriggered(QAction* action)
{
    // Asks whether data is present and not whether it is nonzero, since 0 is the mode of the
    // extension chart. Actions without data are ignored.
    if (action && action->data().isValid())
        ShowChart(action->data().toUInt());
}

int TRV_PZipResultsDlg::ShowChart(uint32_t mode)
{
    // A separate classifier lets the chart use any mode of the menu while the panel keeps its
    // categories. No rule set is passed, and the menu has no entry for mode 13, the one
    // kModesWithRules adds for custom rules.
    TRV_PZipClassifier classifier(GetConfig(), GetUserConfig(), GetProfile(), nullptr);
    if (!m_Report->GetFileCount()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No data to display.");
        return 0;
    }
    if (!classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsGui::ChartsMenuTriggered: Cannot init classifier");
        return 0;
    }
    if (!classifier.StartProcess(m_Report, mode, GetFilterActive()))
        return 0;
    {
        // Blocks until the progress dialog closes. The inner scope destroys the dialog, which
        // refers to the classifier, before the classifier is stopped and read.
        TRV_FilterProgressDlg progress(this, &classifier);
        progress.exec();
    }
    // The dialog can return with the status still at 11; the pass is then stopped before its table
    // is read.
    if (classifier.GetProcessStatus() == 11)
        classifier.StopProcess();
    if (classifier.GetCatHash()->GetItemCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No data to display.");
        return 0;
    }
    std::unique_ptr<TRV_ChartData> chart(new (std::nothrow) TRV_ChartData());
    if (!chart || !chart->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipResultsDlg::ChartsMenuTriggered: Cannot create chart data object");
        return 0;
    }
    std::vector<std::pair<std::string, uint64_t>> values;
    if (!classifier.InitChart(&values, 0))
        return 0;
    for (const auto& value : values) {
        if (!chart->AddValue(value.first.c_str(), value.second, 0))
            return 0;
    }
    if (!chart->CalcChartData(TRV_CHART_ALL_VALUES, 1))
        return 0;
    chart->SetChartMode(0);
    chart->SetClsMode(mode);
    const std::string title =
        QString::asprintf("Saved Disk Space Per %s", classifier.GetClsModeDescription()).toStdString();
    TRV_ChartSetTitle(chart.get(), title);
    char date[260] = {};
    char host[260] = {};
    TRV_GetDateStringEx("/", date, sizeof(date));
    TRV_GetHostName(host, sizeof(host));
    const QByteArray time = QTime::currentTime().toString("HH:mm:ss").toUtf8();
    TRV_ChartSetFooter(chart.get(), GetUserConfig(), date, time.constData(), host, title.c_str());
    TRV_ChartDlg dialog(this, GetConfig(), GetUserConfig());
    if (!dialog.AddChart(title.c_str(), chart.get()))
        return 0;
    // On success the dialog takes over the chart, so the pointer is released to avoid a second
    // delete. If AddChart fails, the return above leaves the chart to the unique_ptr, which frees
    // it.
    chart.release();
    dialog.FillDialog();
    dialog.exec();
    return 1;
}

// ---- file actions

tagTRV_PZIP_FILE* TRV_PZipResultsDlg::FindRecord(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    // Walks the report's file list for the id stored by AddResultItem; null when no record has it
    // any more. The pointer is good until DeleteResult removes the record, so callers should not
    // keep it.
    const uint32_t id = item->data(0, Qt::UserRole).toUInt();
    for (auto* node = m_Report->GetFiles()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item && node->m_Item->Id == id)
            return node->m_Item;
    }
    return nullptr;
}

tagTRV_PZIP_FILE* TRV_PZipResultsDlg::CurrentRecord() const
{
    QTreeWidgetItem* current = m_View->currentItem();
    // Qt can keep a row current after it was deselected, for example by a Ctrl click, and such a
    // row does not count.
    return current && current->isSelected() ? FindRecord(current) : nullptr;
}

// Fills the toolbar menu and the context menu alike. The entries take their enabled state while
// the menu is built: once for the toolbar, but at each opening for the context menu.
int TRV_PZipResultsDlg::InitCompressMenu(QMenu* menu)
{
    for (const CompressEntry& entry : kCompressEntries) {
        if (!entry.Text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QIcon(entry.Icon), entry.Text, this, entry.Slot);
        action->setEnabled(CanActOnFiles());
    }
    return 1;
}

// Returns 0 without showing a menu when the current row is not selected. The capital C makes this
// a method of its own and not an override of Qt's contextMenuEvent.
int TRV_PZipResultsDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected())
        return 0;
    QMenu menu(this);
    m_Verbs->AddTo(&menu,
                   {{"OpenWith", "Open File With ...", ":/images/advanced_options_16px.png"}, "OpenLocation", "-"});
    InitCompressMenu(&menu);
    menu.addSeparator();
    QAction* remove = menu.addAction(QIcon(":/images/file_delete_16px.png"), "Delete Files ...", this,
                                     &TRV_PZipResultsDlg::DeleteFiles);
    remove->setEnabled(CanActOnFiles());
    m_Verbs->AddTo(&menu, {"-", "Properties"});
    menu.exec(event->globalPos());
    return 1;
}

// Goes through the rows from top to bottom, so the paths follow the order on screen. They are
// copied as strings because RemoveGoneItems still needs them while it deletes the records they
// came from.
std::vector<std::string> TRV_PZipResultsDlg::SelectedPaths() const
{
    std::vector<std::string> paths;
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        if (!item->isSelected())
            continue;
        const tagTRV_PZIP_FILE* file = FindRecord(item);
        if (file && file->Path && *file->Path)
            paths.emplace_back(file->Path);
    }
    return paths;
}

int TRV_PZipResultsDlg::InitSelection(std::vector<std::string>* paths, const char* verb)
{
    *paths = SelectedPaths();
    if (paths->empty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               QString::asprintf("Select one or more files to %s.", verb));
        return 0;
    }
    return 1;
}

// Goes by the disk and not by what an operation reported: a path that still exists keeps its row
// and its record. The result counts rows, not records. If 3 of 5 paths are gone and 2 of those
// have rows, it returns 2, though all 3 leave the report.
uint32_t TRV_PZipResultsDlg::RemoveGoneItems(const std::vector<std::string>& paths)
{
    std::unordered_set<std::string> gone;
    for (const std::string& path : paths) {
        if (!TRV_IsPathExists(path.c_str()))
            gone.insert(path);
    }
    uint32_t removed = 0;
    // Runs backwards so that taking out a row does not shift the rows still to be visited.
    for (int row = m_View->topLevelItemCount() - 1; row >= 0 && !gone.empty(); --row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        const tagTRV_PZIP_FILE* file = FindRecord(item);
        if (!file || !file->Path || !gone.count(file->Path))
            continue;
        const uint32_t id = file->Id;
        // takeTopLevelItem gives the row back to the caller, so it has to be deleted here. The id
        // was copied beforehand and is used after the row is gone.
        delete m_View->takeTopLevelItem(row);
        m_Report->DeleteResult(id);
        ++removed;
    }
    // Files gone whose rows the list did not show (filtered out) leave the
    // report too.
    for (auto* node = m_Report->GetFiles()->GetHead(); node;) {
        // Read before the deletion, since the node may go away with its record.
        auto* next = node->m_Next;
        if (node->m_Item && node->m_Item->Path && gone.count(node->m_Item->Path))
            m_Report->DeleteResult(node->m_Item->Id);
        node = next;
    }
    return removed;
}

// Works in fixed stages: selection, options dialog, item lists, destination, run. It returns 0 if
// a stage ends it early, such as a cancelled dialog. A return of 1 means that the run took place,
// not that each file was compressed.
int TRV_PZipResultsDlg::DoCompressProcess(uint32_t destMode, int move)
{
    if (!CanActOnFiles())
        return 0;
    std::vector<std::string> paths;
    if (!InitSelection(&paths, "compress") || !CheckReportValid())
        return 0;
    TRV_ZipOperation operation(GetUserConfig());
    operation.SetDestMode(destMode);
    operation.GetProcessOptions()->SetDoMove(move ? 1u : 0u);
    operation.GetProcessOptions()->SetShowProgress(1);
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    for (const std::string& path : paths)
        TRV_ResultFileOps::AddPath(&files, path.c_str());
    {
        TRV_ZipOperationDlg dialog(this, GetConfig(), GetUserConfig(), GetProfile(), &operation, &dirs, &files,
                                   "File Compression", 14, 0);
        dialog.FillDialog();
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        // Copies the dialog's settings into the operation, so it has to happen before the dialog
        // goes out of scope.
        dialog.UpdateOperation();
    }
    // The entry decides whether the sources go; the options pages may have
    // changed the rest.
    operation.GetProcessOptions()->SetDoMove(move ? 1u : 0u);
    operation.SetCommandName("File Compression");
    TRV_List<uint32_t> runDirs;
    TRV_List<uint32_t> runFiles;
    std::vector<std::string> chosen;
    // The dialog was given both lists by address, so they may differ from the selection by now.
    // The strings in chosen record what really goes into the run, and that list, not paths, is
    // checked for vanished files afterwards.
    for (auto* node = dirs.GetHead(); node; node = node->m_Next) {
        runDirs.AddItemToTail(1u, node->m_Name);
        chosen.emplace_back(node->m_Name ? node->m_Name : "");
    }
    for (auto* node = files.GetHead(); node; node = node->m_Next) {
        runFiles.AddItemToTail(1u, node->m_Name);
        chosen.emplace_back(node->m_Name ? node->m_Name : "");
    }
    if (chosen.empty())
        return 0;
    // Archives made beside their files still need an existing destination.
    const char* destination = operation.GetDestName();
    // A destination that is already set is kept. Otherwise the folder of the first chosen item is
    // used, even if the others lie elsewhere; if no folder can be derived, the run does not start.
    if (operation.GetDestMode() == TRV_ZIP_DEST_PER_FILE && (!destination || !*destination)) {
        char directory[TRV_MAX_PATH] = {};
        if (!TRV_GetDirName(chosen.front().c_str(), directory, sizeof(directory)) ||
            !operation.SetDestName(directory))
            return 0;
    }
    TRV_ZipManager manager(GetConfig(), GetUserConfig(), GetProfile());
    // The operation and both lists are handed over by address. They are declared before the
    // manager and so are destroyed after it.
    if (!manager.Init(&operation, {&runDirs, &runFiles, 0}) || !manager.StartProcess())
        return 0;
    {
        TRV_HbkProcessDlg dialog(this, GetUserConfig(), &manager, "compress");
        dialog.GetStatusList()->Init(&manager);
        dialog.StartProcess();
        dialog.exec();
    }
    // The run is brought to an end before the disk is checked for vanished files.
    manager.StopProcess(0);
    // A copy leaves the sources where they are, so the rows, the report and the categories need no
    // renewal.
    if (move) {
        RemoveGoneItems(chosen);
        FullReset();
    }
    return 1;
}

// In place means a separate destination for each file and the sources removed, hence the move flag
// of 1.
void TRV_PZipResultsDlg::CompressFiles()
{
    DoCompressProcess(TRV_ZIP_DEST_PER_FILE, 1);
}

void TRV_PZipResultsDlg::CompressCopy()
{
    DoCompressProcess(TRV_ZIP_DEST_ONE_ARCHIVE, 0);
}

void TRV_PZipResultsDlg::CompressMove()
{
    DoCompressProcess(TRV_ZIP_DEST_ONE_ARCHIVE, 1);
}

void TRV_PZipResultsDlg::DeleteFiles()
{
    if (!CanActOnFiles())
        return;
    std::vector<std::string> paths;
    // The check for an empty selection comes first, so CheckReportValid is not reached when there
    // is nothing to delete.
    if (!InitSelection(&paths, "delete") || !CheckReportValid())
        return;
    TRV_ResultFileOps operations(this, GetConfig(), GetUserConfig(), GetProfile());
    tagTRV_FILE_OP options;
    options.Title = "Delete Files";
    options.AutoClose = 0;
    options.DeleteDialogTabs = 1;
    if (!operations.Run(TRV_FILE_OP_DELETE, paths, options))
        return;
    // Only files that really left the disk leave the list.
    RemoveGoneItems(paths);
    FullReset();
}

void TRV_PZipResultsDlg::OpenFileWith()
{
    m_Verbs->Run("OpenWith");
}

void TRV_PZipResultsDlg::OpenFileLocation()
{
    m_Verbs->Run("OpenLocation");
}

void TRV_PZipResultsDlg::FileProperties()
{
    m_Verbs->Run("Properties");
}

// The double clicked item is not used: the verb gets its paths from the lambda set in the
// constructor, so it acts on the whole selection.
void TRV_PZipResultsDlg::ResultClicked(QTreeWidgetItem*, int)
{
    FileProperties();
}

// ---- saving

void TRV_PZipResultsDlg::SaveReport()
{
    if (!m_Report->GetFileCount()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "No data to save a compression preview report.");
        return;
    }
    uint32_t format = 0;
    uint32_t type = 0;
    char path[TRV_MAX_PATH] = {};
    {
        // The scope closes the dialog before the export starts, while format, type and path live
        // on outside it. GetData is asked only after an accepted dialog.
        TRV_PZipSaveReportDlg dialog(this, GetConfig(), GetUserConfig());
        if (!dialog.InitDialog(m_Report))
            return;
        if (dialog.exec() != QDialog::Accepted || !dialog.GetData(&format, &type, path, sizeof(path)))
            return;
    }
    DoSaveReport(format, type, path);
}

int TRV_PZipResultsDlg::DoSaveReport(uint32_t format, uint32_t type, const char* path)
{
    TRV_PZipReporter reporter(GetConfig(), GetUserConfig(), GetProfile());
    reporter.SetFilterActive(GetFilterActive());
    // The panel's current categories go along with the report. With status 11 the table is held
    // back and the export starts without it.
    if (m_Classifier.GetProcessStatus() != 11)
        reporter.SetCategories(m_Classifier.GetCatHash());
    // The arguments are evaluated before the call, so the export has already been started, or has
    // failed to start, when TRV_RunReportJob receives the result.
    return TRV_RunReportJob(this, &reporter, reporter.StartExport(m_Report, format, type, path),
                            TRV_ReportFileFailure(path));
}
