/*
 * Runs a classifier for a result window and turns its categories into a selectable list, a file
 * filter, exports and charts. CreateClsPanel and CreateClsView build the widgets, and both must
 * have run before a classification starts. A mode change resets the panel and calls Classify;
 * repeated calls of Poll then show the progress and refresh the rows at the end. The selected rows
 * feed the filter, clipboard and database commands, while a report export takes the whole category
 * table. Charts use a classifier of their own, so they leave the rows alone.
 */
#include "catpanel/TRV_ClsSidePanel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include "catpanel/TRV_ClsCategoryModel.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsPanelHost.h"
#include "charts/TRV_BarsChartDlg.h"
#include "charts/TRV_ChartDlg.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_HbkDescrTables.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_FilterProgressDlg.h"
#include "engine/TRV_CategoryClassifier.h"
#include "engine/TRV_CategoryRuleBuilder.h"
#include "controls/TRV_DialogRows.h"
#include "ruleeditors/TRV_SearchRulesSetDlg.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdocs/TRV_CatExporter.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkNames.h"
#include "results/TRV_ResultDlgFrame.h"
#include "results/TRV_UserTableWriter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "status/TRV_StatusLabel.h"

namespace {

struct ModeRow {
    uint32_t Mode;
    const char* Entry;
    const char* Icon;
};

// The mode numbers have gaps (10 to 12 are absent, for example), so rows are found by searching
// with FindMode and not by index. The order here does not matter to the selector, which follows
// the panel's mode list.
constexpr ModeRow kModeRows[] = {
    {0, "Categorize By Extension", ":/images/filter_all_16px.png"},
    {1, "Categorize By File Type", ":/images/plugin_16px.png"},
    {2, "Categorize By File Size", ":/images/size_16px.png"},
    {3, "Categorize By User Name", ":/images/user_16px.png"},
    {4, "Categorize By Creation Time", ":/images/time_16px.png"},
    {5, "Categorize By Modification Time", ":/images/time_16px.png"},
    {6, "Categorize By Last Access Time", ":/images/time_16px.png"},
    {7, "Categorize By Creation Date", ":/images/date_16px.png"},
    {8, "Categorize By Modification Date", ":/images/date_16px.png"},
    {9, "Categorize By Last Access Date", ":/images/date_16px.png"},
    {13, "Categorize By Custom Rules", ":/images/profile_16px.png"},
    {14, "Categorize By Change Type", ":/images/perf_16px.png"},
    {15, "Categorize By Rule Name", ":/images/select_16px.png"},
    {16, "Categorize By File Attributes", ":/images/file_attr_16px.png"},
    {17, "Categorize By Top Directory", ":/images/folder_16px.png"},
    {18, "Categorize By Creation Year", ":/images/year_16px.png"},
    {19, "Categorize By Modification Year", ":/images/year_16px.png"},
    {20, "Categorize By Last Access Year", ":/images/year_16px.png"},
    {22, "Categorize By Creation Hour", ":/images/time_16px.png"},
    {23, "Categorize By Modification Hour", ":/images/time_16px.png"},
    {24, "Categorize By Last Access Hour", ":/images/time_16px.png"},
    {36, "Categorize By File Name Length", ":/images/file_diff_16px.png"},
};

const ModeRow* FindMode(uint32_t mode)
{
    for (const ModeRow& row : kModeRows) {
        if (row.Mode == mode)
            return &row;
    }
    return nullptr;
}

struct FormatRow {
    uint32_t Format;
    const char* Extension;
    const char* Filter;
};

// A null filter means the text comes from the panel's CsvFilter; ExportFileCategories makes that
// substitution.
constexpr FormatRow kFormatRows[] = {
    {0, "html", "HTML Files (*.html)"}, {1, "txt", "Text Files (*.txt)"},    {2, "csv", nullptr},
    {5, "xml", "XML Files (*.xml)"},    {6, "pdf", "PDF Files (*.pdf)"},     {16, "xlsx", "Excel Files (*.xlsx)"},
    {21, "json", "JSON Files (*.json)"},
};

QFrame* SeparatorLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(18);
    return line;
}

}  // namespace

TRV_ClsSidePanel::TRV_ClsSidePanel(TRV_ResultDlgFrame* window, TRV_ClsPanelHost* host,
                                   TRV_CategoryClassifier* classifier, const tagTRV_CLS_PANEL& panel)
    : QObject(window), m_Window(window), m_Host(host), m_Classifier(classifier), m_Panel(panel)
{
}

TRV_ClsSidePanel::~TRV_ClsSidePanel() = default;

void TRV_ClsSidePanel::SetColumnWidths(const int* widths, int count)
{
    // The count is clamped to 0 through 8: 12 keeps the first 8 widths, and -1 keeps none. An
    // empty list makes CreateClsView fall back to the panel's own widths, so this must be called
    // before the view is created to have an effect.
    m_Widths.assign(widths, widths + std::max(0, std::min(count, 8)));
}

const char* TRV_ClsSidePanel::ModeEntry(uint32_t mode)
{
    const ModeRow* row = FindMode(mode);
    return row ? row->Entry : "";
}

const char* TRV_ClsSidePanel::ModeIcon(uint32_t mode)
{
    // A mode without a row gets the icon of the extension mode, whereas ModeEntry answers such a
    // mode with an empty text.
    const ModeRow* row = FindMode(mode);
    return row ? row->Icon : ":/images/filter_all_16px.png";
}

QFrame* TRV_ClsSidePanel::CreateClsPanel()
{
    auto* strip = new QFrame(m_Window);
    strip->setFixedHeight(24);
    auto* layout = new QHBoxLayout(strip);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_Mode = new QComboBox(strip);
    m_Mode->setMaxVisibleItems(20);
    for (uint32_t i = 0; i < m_Panel.ModeCount; ++i) {
        uint32_t mode = m_Panel.Modes[i];
        // Entry and icon overrides are arrays parallel to Modes, indexed by position and not by
        // mode number. If the entry array is set it supplies the text for each position, while a
        // null icon falls back to the table.
        const char* entry = m_ModeEntries ? m_ModeEntries[i] : ModeEntry(mode);
        const char* icon = m_Panel.ModeIcons && m_Panel.ModeIcons[i] ? m_Panel.ModeIcons[i] : ModeIcon(mode);
        // The mode travels as item data. GetMode and SetMode work with that value, so the entries
        // may stand in any order.
        m_Mode->addItem(QIcon(icon), QString::fromUtf8(entry), QVariant::fromValue(mode));
    }
    TRV_FixComboSize(m_Mode, 200, 22);
    layout->addWidget(m_Mode, 0);
    layout->addSpacing(10);
    layout->addWidget(SeparatorLine(strip), 1);
    layout->addSpacing(10);

    m_Status = new TRV_StatusLabel(strip, 13);
    m_Status->setFixedHeight(20);
    m_Status->setFixedWidth(220);
    QFont font = m_Status->font();
    font.setPixelSize(11);
    font.setBold(false);
    m_Status->setFont(font);
    m_Status->setAlignment(Qt::AlignCenter);
    m_Status->SetStatusString(0, "File Categories");
    layout->addWidget(m_Status, 0);
    layout->addSpacing(10);
    layout->addWidget(SeparatorLine(strip), 1);
    layout->addSpacing(10);

    m_Progress = new QProgressBar(strip);
    m_Progress->setFixedHeight(18);
    m_Progress->setFixedWidth(m_Panel.ProgressWidth);
    m_Progress->setRange(0, 100);
    // A window that drives the bar starts it full.
    m_Progress->setValue(m_Look & TRV_CLS_PANEL_HOST_PROGRESS ? 100 : 0);
    m_Progress->setTextVisible(true);
    m_Progress->setStyleSheet(TRV_ResultDlgFrame::IdleStyleSheet());
    layout->addWidget(m_Progress, 0);
    layout->addSpacing(4);

    m_Clear = new QToolButton(strip);
    m_Clear->setAutoRaise(true);
    m_Clear->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_Clear->setIconSize(QSize(16, 16));
    m_Clear->setIcon(QIcon(":/images/clear_16px.png"));
    m_Clear->setToolTip("Clear File Filter");
    m_Clear->setEnabled(false);
    connect(m_Clear, &QToolButton::clicked, this, &TRV_ClsSidePanel::ClsClearFilters);
    layout->addWidget(m_Clear, 0);
    layout->addSpacing(3);

    // Connected last on purpose: adding the first entry to an empty combo box makes it current and
    // emits this signal. ClsModeChanged would then run ResetCls, which needs the status label, bar
    // and button made above as well as the model from CreateClsView. As a result, building the
    // strip starts no classification.
    connect(m_Mode, &QComboBox::currentIndexChanged, this, &TRV_ClsSidePanel::ClsModeChanged);
    return strip;
}

TRV_ClsCategoryView* TRV_ClsSidePanel::CreateClsView()
{
    m_View = new TRV_ClsCategoryView(m_Window, this);
    // The host may supply a model with other columns. The rest of the panel reaches it only
    // through the TRV_CategoryRows interface, so either kind works. Both are made with the view as
    // their Qt parent.
    m_Model = m_Host->ClsNewCategoryModel(m_View);
    if (!m_Model)
        m_Model = new TRV_ClsCategoryModel(m_View, m_Window->GetPixmapFactory());
    m_View->setModel(m_Model->GetItemModel());
    // The panel description must hold at least four widths; the last column is stretched below and
    // needs none.
    if (m_Widths.empty())
        m_Widths.assign(m_Panel.Widths, m_Panel.Widths + 4);
    TRV_ResultDlgFrame::SetupResultView(m_View, m_Widths.data(), static_cast<int>(m_Widths.size()));
    m_View->header()->setHidden(true);
    m_View->header()->setStretchLastSection(true);
    connect(m_View, &QAbstractItemView::doubleClicked, this, &TRV_ClsSidePanel::ClsItemClicked);
    return m_View;
}

QAbstractItemModel* TRV_ClsSidePanel::GetModel() const
{
    return m_Model ? m_Model->GetItemModel() : nullptr;
}

uint32_t TRV_ClsSidePanel::GetMode() const
{
    // Before the selector exists, or while it has no current entry, the panel's first mode stands
    // in, or 0 for an empty mode list.
    if (!m_Mode || m_Mode->currentIndex() < 0)
        return m_Panel.ModeCount ? m_Panel.Modes[0] : 0;
    return m_Mode->currentData(Qt::UserRole).toUInt();
}

int TRV_ClsSidePanel::SetMode(uint32_t mode)
{
    int index = m_Mode ? m_Mode->findData(QVariant::fromValue(mode)) : -1;
    if (index < 0)
        return 0;
    // Moving to another entry emits the index signal and so resets and classifies through
    // ClsModeChanged. Choosing the entry that is already current emits nothing, yet still returns
    // 1.
    m_Mode->setCurrentIndex(index);
    return 1;
}

// Picks the label by precedence: a running update hides an active filter, and an active filter
// hides the idle text. The filter state is read from the window, so callers must change that flag
// before they call this.
void TRV_ClsSidePanel::ShowLook(int updating)
{
    QFont font = m_Status->font();
    font.setBold(updating != 0);
    m_Status->setFont(font);
    // When the window drives the progress bar itself, the panel changes only the label.
    const int ownBar = !(m_Look & TRV_CLS_PANEL_HOST_PROGRESS);
    if (updating) {
        m_Status->SetStatusString(4, "Updating File Categories ...");
        if (ownBar)
            TRV_ResultDlgFrame::SetProgressBusy(m_Progress, 0);
    } else if (m_Window->GetFilterActive()) {
        font.setBold(true);
        m_Status->setFont(font);
        m_Status->SetStatusString(3, "File Filter is Active");
    } else {
        m_Status->SetStatusString(0, "File Categories");
        if (ownBar)
            TRV_ResultDlgFrame::SetProgressIdle(m_Progress);
    }
}

// Starts a fresh run in the selected mode. The old rows are dropped first because they point at
// records that ClearAll discards, and the classifier is stopped before its table is emptied so
// that no worker is still filling it.
int TRV_ClsSidePanel::Classify()
{
    uint32_t mode = GetMode();
    m_Model->ClearCategories();
    if (m_Classifier->GetProcessStatus() != 10)
        m_Classifier->StopProcess();
    m_Classifier->ClearAll();
    // In the continuous look the label and bar stay as they are. The view is refreshed at once
    // from the emptied table, and Poll leaves the run alone.
    if (m_Look & TRV_CLS_PANEL_CONTINUOUS) {
        ClsUpdateView();
        m_Classifying = m_Host->ClsStartClassifier(mode) ? 1 : 0;
        return m_Classifying;
    }
    ShowLook(1);
    m_Classifying = 1;
    return m_Host->ClsStartClassifier(mode);
}

// Advances a pending run by one step and is meant to be called repeatedly. Without a pending run
// it does nothing and returns 1.
int TRV_ClsSidePanel::Poll()
{
    if (!m_Classifying || (m_Look & TRV_CLS_PANEL_CONTINUOUS))
        return 1;
    // Status 11 moves the bar, while 0, 1 and 17 end the run. Any other status leaves everything
    // unchanged until the next call.
    uint32_t status = m_Classifier->GetProcessStatus();
    if (status == 11)
        return ClsUpdateProgress();
    if (status == 1 || status == 0 || status == 17)
        return ClsUpdateCompleted();
    return 1;
}

int TRV_ClsSidePanel::ClsUpdateProgress()
{
    if (m_Look & TRV_CLS_PANEL_HOST_PROGRESS)
        return 1;
    m_Progress->setValue(static_cast<int>(m_Classifier->GetProgress()));
    return 1;
}

int TRV_ClsSidePanel::ClsUpdateCompleted()
{
    // Cleared first, so later polls do not complete the same run again. The label is reset before
    // the rows are refilled.
    m_Classifying = 0;
    ShowLook(0);
    return ClsUpdateView();
}

int TRV_ClsSidePanel::ClsUpdateView()
{
    // By name: a rebuilt table may hold new records at freed addresses.
    const std::vector<std::string> selected = SelectedCategoryNames();
    m_View->clearSelection();
    // The rows carry the icon the selector shows for the mode.
    const int entry = m_Mode->findData(QVariant::fromValue(m_Classifier->GetClsMode()));
    // The mode is asked of the classifier and not of the selector, because the rows belong to the
    // mode that was actually classified. A mode the selector does not list takes its icon from
    // ModeIcon.
    const QIcon icon = entry >= 0 ? m_Mode->itemIcon(entry) : QIcon(ModeIcon(m_Classifier->GetClsMode()));
    int done = m_Model->RefreshCategories(m_Classifier, icon);
    QItemSelectionModel* selection = m_View->selectionModel();
    QAbstractItemModel* rows = m_Model->GetItemModel();
    // The refill resets the model and loses the selection, so it is rebuilt by comparing names.
    // Categories that have disappeared simply drop out, and the loop is skipped when nothing was
    // selected.
    for (int row = 0; row < rows->rowCount() && !selected.empty(); ++row) {
        const tagTRV_CLS_CATEGORY* category = m_Model->GetCategory(row);
        const std::string name = category && category->Name ? category->Name : "";
        if (std::find(selected.begin(), selected.end(), name) != selected.end())
            selection->select(rows->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return done;
}

// Returns the panel to its idle state without starting anything. It switches the window's filter
// flag off but does not tell the host, so a caller that needs the main view refreshed must call
// ClsFilterRemoved itself, as ClsModeChanged does.
int TRV_ClsSidePanel::ResetCls()
{
    m_Model->ClearCategories();
    m_Classifier->StopProcess();
    m_Classifier->ClearAll();
    m_Classifying = 0;
    m_Window->SetFilterActive(0);
    m_Clear->setEnabled(false);
    ShowLook(0);
    if (!(m_Look & TRV_CLS_PANEL_HOST_PROGRESS))
        m_Progress->setValue(0);
    return 1;
}

// The index argument is ignored and the mode is read through GetMode, which lets
// ClsEditCustomRules call this with 0 just to classify again.
void TRV_ClsSidePanel::ClsModeChanged(int)
{
    // Read before ResetCls, which sets the flag to 0. Asked afterwards, the answer would be lost
    // and the main view would keep showing the filtered files.
    const int wasFiltered = m_Window->GetFilterActive();
    ResetCls();
    if (wasFiltered)
        m_Host->ClsFilterRemoved();
    uint32_t mode = GetMode();
    // Owner names have to be loaded before files are grouped by owner. If that fails, the panel
    // stays reset with an empty list.
    if (mode == TRV_CLS_MODE_USER && !m_Host->ClsLoadUserNames())
        return;
    if (m_Host->ClsHasFiles())
        Classify();
}

// Returns 1 for a key that was used and 0 to let the tree view handle it. Esc removes an active
// filter first, so a second press is needed to clear a selection made since then.
int TRV_ClsSidePanel::KeyPressEventCls(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_Window->GetFilterActive())
            ClsClearFilters();
        else
            m_View->clearSelection();
        return 1;
    }
    // Moving through the list stays the view's.
    return 0;
}

// Offers the event to an installed handler first, then shows one of three menus: filters only,
// filters with saving, or the full one. The first that applies ends the method, so the filter-only
// look wins if both look flags are set.
int TRV_ClsSidePanel::ContextMenuEventCls(QContextMenuEvent* event)
{
    if (m_MenuHandler && m_MenuHandler(event))
        return 1;
    // Entries that need categories are enabled by the classifier's file total, and those that
    // clear a filter by the window's flag. Both are sampled once, just before the menu opens.
    int files = m_Classifier->GetTotalFiles() != 0;
    QMenu menu(m_Window);
    if (m_Look & TRV_CLS_PANEL_FILTER_MENU) {
        QAction* set = menu.addAction(QIcon(":/images/profiles_16px.png"), "Set Selected Filters ...", this,
                                      &TRV_ClsSidePanel::ClsSetFilters);
        set->setEnabled(files);
        QAction* clear =
            menu.addAction(QIcon(":/images/clear_16px.png"), "Clear Filters", this, &TRV_ClsSidePanel::ClsClearFilters);
        clear->setEnabled(m_Window->GetFilterActive());
        if (GetMode() == TRV_CLS_MODE_RULES && m_Host->ClsCustomRules()) {
            menu.addSeparator();
            menu.addAction(QIcon(":/images/options_16px.png"), "Edit Custom Filters ...", this,
                           &TRV_ClsSidePanel::ClsEditCustomRules);
        }
        menu.exec(event->globalPos());
        return 1;
    }
    if (m_Look & TRV_CLS_PANEL_FILTER_SAVE_MENU) {
        QAction* set = menu.addAction(QIcon(":/images/profiles_16px.png"), "Set Selected Filters", this,
                                      &TRV_ClsSidePanel::ClsSetFilters);
        set->setEnabled(files);
        QAction* clear =
            menu.addAction(QIcon(":/images/clear_16px.png"), "Clear Filters", this, &TRV_ClsSidePanel::ClsClearFilters);
        clear->setEnabled(m_Window->GetFilterActive());
        menu.addSeparator();
        if (GetMode() == TRV_CLS_MODE_RULES) {
            QAction* edit = menu.addAction(QIcon(":/images/profile_16px.png"), "Edit Custom Rules ...", this,
                                           &TRV_ClsSidePanel::ClsEditCustomRules);
            edit->setEnabled(files);
            menu.addSeparator();
        }
        AddSaveMenu(&menu, files);
        menu.exec(event->globalPos());
        return 1;
    }
    if (m_Host->ClsHasBatchExport()) {
        QAction* batch = menu.addAction(QIcon(":/images/folder_16px.png"), "Export Reports ...");
        batch->setEnabled(files);
        connect(batch, &QAction::triggered, m_Window, [this] { m_Host->ClsBatchExport(); });
        menu.addSeparator();
    }
    AddSaveMenu(&menu, files);
    menu.addSeparator();
    QAction* database = menu.addAction(QIcon(":/images/database_16px.png"), "Export To SQL Database ...", this,
                                       &TRV_ClsSidePanel::ClsExportToDatabase);
    database->setEnabled(files);
    QAction* copy = menu.addAction("Copy To Clipboard", this, &TRV_ClsSidePanel::ClsCopyToClipboard);
    copy->setEnabled(files);
    // A host without a filter list gets no filter entries at all, not merely disabled ones.
    if (m_Host->ClsFilterList()) {
        menu.addSeparator();
        if (GetMode() == TRV_CLS_MODE_RULES && m_Host->ClsCustomRules()) {
            QAction* edit = menu.addAction(QIcon(":/images/profile_16px.png"), "Edit Custom Rules ...", this,
                                           &TRV_ClsSidePanel::ClsEditCustomRules);
            edit->setEnabled(files);
        }
        QAction* apply = menu.addAction(QIcon(":/images/filter_all_16px.png"), "Apply Selected Filters ...", this,
                                        &TRV_ClsSidePanel::ClsSetFilters);
        apply->setEnabled(files);
        QAction* clear = menu.addAction(QIcon(":/images/clear_16px.png"), "Clear Selected Filters", this,
                                        &TRV_ClsSidePanel::ClsClearFilters);
        clear->setEnabled(m_Window->GetFilterActive());
    }
    menu.exec(event->globalPos());
    return 1;
}

// The file flag enables or disables the submenu as a whole, so its entries need no check of their
// own.
void TRV_ClsSidePanel::AddSaveMenu(QMenu* menu, int files)
{
    QMenu* save = menu->addMenu(QIcon(":/images/floppy_disk_16px.png"), "Save Categories");
    save->setEnabled(files);
    save->addAction(QIcon(":/images/file_html_16px.png"), "To HTML Report ...", this,
                    &TRV_ClsSidePanel::ClsExportCategoriesHtml);
    save->addAction(QIcon(":/images/file_pdf_16px.png"), "To PDF Report ...", this,
                    &TRV_ClsSidePanel::ClsExportCategoriesPdf);
    save->addAction(QIcon(":/images/file_excel_16px.png"), "To Excel Report ...", this,
                    &TRV_ClsSidePanel::ClsExportCategoriesXls);
    save->addAction(QIcon(":/images/file_text_16px.png"), "To Text Report ...", this,
                    &TRV_ClsSidePanel::ClsExportCategoriesText);
    save->addAction(QIcon(":/images/file_json_16px.png"), "To JSON Report ...", this,
                    &TRV_ClsSidePanel::ClsExportCategoriesJson);
    save->addAction(QIcon(":/images/file_csv_16px.png"), "To CSV Report ...", this,
                    &TRV_ClsSidePanel::ClsExportCategoriesCsv);
    save->addAction(QIcon(":/images/file_xml_16px.png"), "To XML Report ...", this,
                    &TRV_ClsSidePanel::ClsExportCategoriesXml);
}

// Writes all categories to a file the user picks, whatever the selection is. An empty classifier
// and a failed write show a message; an unknown format, a cancelled dialog and a path that cannot
// be normalized return 0 silently.
int TRV_ClsSidePanel::ExportFileCategories(uint32_t format)
{
    if (m_Classifier->GetTotalFiles() == 0) {
        TRV_GuiPrompt::Message(m_Window, QMessageBox::Information, "Message", "No file categories to export.");
        return 0;
    }
    const FormatRow* row = nullptr;
    for (const FormatRow& candidate : kFormatRows) {
        if (candidate.Format == format)
            row = &candidate;
    }
    if (!row)
        return 0;
    const char* filter = row->Filter ? row->Filter : m_Panel.CsvFilter;
    char directory[4096] = {};
    if (!TRV_GetUserDir(directory, sizeof(directory)))
        TRV_StrnCpy(directory, "/", sizeof(directory));
    // The stamp separates its parts with dashes, not colons, which some file systems refuse in
    // names. Proposals made in different seconds therefore differ.
    QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-HH-mm-ss");
    QString proposed = QString::fromUtf8(directory) + "/Harbrook " + QString::fromUtf8(m_Panel.ExportTitle) + " " +
                       stamp + "." + row->Extension;
    QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(m_Window, QString::fromUtf8(m_Panel.ExportCaption),
                                                               proposed, QString::fromUtf8(filter));
    if (chosen.isEmpty())
        return 0;
    char path[4096] = {};
    if (!TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1))
        return 0;
    TRV_CatExporter exporter(m_Window->GetConfig(), m_Window->GetUserConfig(), m_Panel.ExportValueMode,
                             m_Panel.ExportSortMode, m_Classifier->GetTotalFiles(), m_Classifier->GetTotalSpace());
    // The report's heading may differ from the title used in the file name; without a ReportTitle
    // both are the same.
    const char* title = m_Panel.ReportTitle ? m_Panel.ReportTitle : m_Panel.ExportTitle;
    if (!exporter.ExportCategories(m_Classifier->GetCatHash(), title, format, path)) {
        TRV_GuiPrompt::Message(m_Window, QMessageBox::Critical, "Error",
                               QString("Cannot save file categories - %1").arg(QString::fromUtf8(path)));
        return 0;
    }
    TRV_GuiPrompt::Message(m_Window, QMessageBox::Information, "Message", "Operation Successfully Completed");
    return 1;
}

// Gives one line per selected category in row order: name, file count, bytes and share, separated
// by tabs. A category \"Images\" with 12 files and 3000 of 12000 bytes gives 25.0000 in the last
// field. The result is empty when nothing is selected.
QString TRV_ClsSidePanel::BuildClipboardText() const
{
    QString text;
    for (const tagTRV_CLS_CATEGORY* category : SelectedCategories()) {
        text += QString::asprintf("%s\t%u\t%llu\t%.4f\n", category->Name ? category->Name : "", category->Files,
                                  static_cast<unsigned long long>(category->Space), m_Model->Share(category));
    }
    return text;
}

void TRV_ClsSidePanel::ClsCopyToClipboard()
{
    if (!HasSelectedRow("Select one or more categories to copy to the clipboard."))
        return;
    QString text = BuildClipboardText();
    if (text.isEmpty()) {
        TRV_GuiPrompt::Message(m_Window, QMessageBox::Warning, "Message", "No information to copy to the clipboard.");
        return;
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
    TRV_GuiPrompt::Message(m_Window, QMessageBox::Information, "Message", "Selected categories copied to the clipboard.");
}

// Tests the current row, which must also be selected. When it returns 1, SelectedCategories
// therefore has at least that row to work on; otherwise the given message has already been shown.
int TRV_ClsSidePanel::HasSelectedRow(const char* message)
{
    QModelIndex current = m_View->currentIndex();
    if (current.isValid() && m_View->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return 1;
    TRV_GuiPrompt::Message(m_Window, QMessageBox::Information, "Message", message);
    return 0;
}

void TRV_ClsSidePanel::ClsExportToDatabase()
{
    if (!HasSelectedRow("Select one or more categories to copy to the SQL database."))
        return;
    // The column definitions, the column names, the count of 4 and the Bind positions below
    // describe the same table, so a change to one has to be made in all of them.
    TRV_UserTableWriter writer(m_Window->GetConfig(), m_Window->GetUserConfig(),
                               "category VARCHAR(256), fcount INT, dspace BIGINT, spercent FLOAT",
                               "category, fcount, dspace, spercent", 4);
    if (!writer.OpenForUser(m_Window))
        return;
    for (const tagTRV_CLS_CATEGORY* category : SelectedCategories()) {
        // Rounds the share to two decimals by adding a half and cutting off: 66.6667 becomes
        // 6666.67, then 6667.17, is cut to 6667 and ends as 66.67. Shares are not negative, so the
        // half can always be added.
        double share = static_cast<double>(static_cast<int64_t>(m_Model->Share(category) * 100.0 + 0.5)) / 100.0;
        writer.Bind(1, category->Name ? category->Name : "");
        writer.Bind(2, category->Files);
        writer.Bind(3, category->Space);
        writer.Bind(4, share);
        if (!writer.AddRow())
            break;
    }
    if (!writer.Commit()) {
        TRV_GuiPrompt::Message(m_Window, QMessageBox::Critical, "Error", QString::fromUtf8(writer.GetError()));
        return;
    }
    TRV_GuiPrompt::Message(m_Window, QMessageBox::Information, "Message",
                           "Selected categories exported to the SQL database.");
}

namespace {

// The caption and icon of a chart entry by mode ("Extension" ...).
struct ChartRow {
    uint32_t Mode;
    const char* Caption;
    const char* Icon;
};

// Modes are looked up here by number; the order of the menu comes from the panel's ChartModes.
constexpr ChartRow kChartRows[] = {
    {1, "Category", ":/images/plugin_16px.png"},        {0, "Extension", ":/images/profiles_16px.png"},
    {2, "File Size", ":/images/size_16px.png"},         {16, "Attributes", ":/images/file_attr_16px.png"},
    {17, "Top Directory", ":/images/folder_16px.png"},  {3, "User Name", ":/images/user_16px.png"},
    {4, "Creation Time", ":/images/time_16px.png"},     {5, "Modification Time", ":/images/time_16px.png"},
    {6, "Last Access Time", ":/images/time_16px.png"},  {7, "Creation Date", ":/images/date_16px.png"},
    {8, "Modification Date", ":/images/date_16px.png"}, {9, "Last Access Date", ":/images/date_16px.png"},
    {31, "Creation Week Day", ":/images/date_16px.png"}, {32, "Modification Week Day", ":/images/date_16px.png"},
    {33, "Last Access Week Day", ":/images/date_16px.png"}, {18, "Creation Year", ":/images/year_16px.png"},
    {19, "Modification Year", ":/images/year_16px.png"}, {20, "Last Access Year", ":/images/year_16px.png"},
    {22, "Creation Hour", ":/images/time_16px.png"},    {23, "Modification Hour", ":/images/time_16px.png"},
    {24, "Last Access Hour", ":/images/time_16px.png"},  {26, "User Domain", ":/images/user_16px.png"},
    {25, "Group Name", ":/images/user_16px.png"},        {27, "Group Domain", ":/images/user_16px.png"},
};

}  // namespace

// Adds one entry per chart mode of the panel. Call it once per menu, since a second call would
// connect the signal again and open each chart twice.
int TRV_ClsSidePanel::InitChartsMenu(QMenu* menu)
{
    for (uint32_t i = 0; i < m_Panel.ChartModeCount; ++i) {
        uint32_t mode = m_Panel.ChartModes[i];
        if (mode == TRV_CLS_PANEL_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        // A mode without a row in the table adds no entry and raises no error.
        for (const ChartRow& row : kChartRows) {
            if (row.Mode != mode)
                continue;
            const char* caption =
                mode == TRV_CLS_MODE_DIRECTORY && m_Panel.DirectoryCaption ? m_Panel.DirectoryCaption : row.Caption;
            QAction* action =
                menu->addAction(QIcon(row.Icon), QString("%1 %2 ...").arg(m_Panel.ChartEntry, caption));
            // ChartsMenuTriggered reads the mode back from here. An action without this data would
            // read as 0, the extension mode, so the menu should hold no unrelated actions.
            action->setData(QVariant::fromValue(mode));
        }
    }
    connect(menu, &QMenu::triggered, this, &TRV_ClsSidePanel::ChartsMenuTriggered);
    return 1;
}

void TRV_ClsSidePanel::ChartsMenuTriggered(QAction* action)
{
    if (action)
        ShowCharts(action->data().toUInt());
}

// Classifies the window's files anew in the given mode and shows two charts of the result, one by
// space and one by count. The temporary classifier lives until the method returns, because the
// chart dialogs are given its category table.
int TRV_ClsSidePanel::ShowCharts(uint32_t mode)
{
    std::unique_ptr<TRV_CategoryClassifier> classifier(m_Host->ClsNewChartClassifier());
    if (!classifier)
        return 0;
    if (!m_Host->ClsHasChartData()) {
        TRV_GuiPrompt::Message(m_Window, QMessageBox::Information, "Message", "No data to display.");
        return 0;
    }
    // Zero or more means the host dealt with the mode, successfully or not, and its answer is
    // passed on. Only -1 continues with a classifier.
    if (int own = m_Host->ClsShowOwnChart(mode); own >= 0)
        return own;
    if (mode == TRV_CLS_MODE_USER && !m_Host->ClsLoadUserNames())
        return 0;
    int bars = TRV_HbkGetClsModeChartType(mode) == 1;
    // These options are set before Init. The year modes also get limits 15 years apart: with a
    // current year of 2030 the minimum is 2015 and the maximum 2030.
    if (bars) {
        classifier->SetBuildShortNames(1);
        classifier->SetPreBuildCategories(1);
        if (mode >= TRV_CLS_MODE_CYEAR && mode <= TRV_CLS_MODE_AYEAR) {
            tagTRV_DATE today{};
            TRV_GetCurrentDate(&today);
            classifier->SetMinYear(static_cast<uint32_t>(today.Year) - 15);
            classifier->SetMaxYear(static_cast<uint32_t>(today.Year));
        }
    }
    if (!classifier->Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::ChartsMenuTriggered: Cannot init classifier", m_Window->GetFrame().ClassName);
        return 0;
    }
    if (!m_Host->ClsStartChartClassifier(classifier.get(), mode))
        return 0;
    {
        // The block destroys the progress dialog before a chart dialog opens, while the classifier
        // it watches is still alive.
        TRV_FilterProgressDlg progress(m_Window, classifier.get());
        progress.exec();
    }
    // The dialog can end while the run is still at status 11. Stopping the run here keeps the
    // table from changing while the charts read it.
    if (classifier->GetProcessStatus() == 11)
        classifier->StopProcess();
    const TRV_HbkReportInfo* report = m_Host->ClsChartReport();
    const char* date = report ? report->GetDate() : "";
    const char* time = report ? report->GetTime() : "";
    const char* host = report ? report->GetHostName() : "";
    const char* title = report ? report->GetReportTitle() : "";
    const char* per = TRV_HbkGetClsModeDescription(mode);
    // The panel's titles serve as printf formats and receive one string, the mode's description.
    // The byte arrays must stay in scope as long as the charts do, because the Chart entries keep
    // only pointers into them.
    QByteArray spaceName = QString::asprintf(m_Panel.SpaceTitle, per).toUtf8();
    QByteArray countName = QString::asprintf(m_Panel.CountTitle, per).toUtf8();
    auto* categories = classifier->GetCatHash();
    // Zero just for the week day modes, where an order by name would put Friday before Monday. The
    // value is passed to the bar charts only.
    int byName = !(mode >= TRV_CLS_MODE_CWDAY && mode <= TRV_CLS_MODE_AWDAY);
    // The two charts: space (value 0) and count (value 1), in the panel's order.
    struct Chart {
        const char* Name;
        uint32_t Value;
        const char* Measure;
    };
    const Chart space{spaceName.constData(), 0, m_Panel.SpaceMeasure};
    const Chart count{countName.constData(), 1, m_Panel.CountMeasure};
    // Swaps whole entries, so each name stays with its value number and measure whichever chart
    // comes first.
    const Chart charts[2] = {m_Panel.CountChartFirst ? count : space, m_Panel.CountChartFirst ? space : count};
    if (bars) {
        TRV_BarsChartDlg dialog(m_Window, m_Window->GetConfig(), m_Window->GetUserConfig());
        for (const Chart& chart : charts) {
            if (!dialog.AddChart(chart.Name, "", date, time, host, title, categories, per, chart.Value, chart.Measure,
                                 byName))
                return 0;
        }
        dialog.FillDialog();
        dialog.exec();
        return 1;
    }
    TRV_ChartDlg dialog(m_Window, m_Window->GetConfig(), m_Window->GetUserConfig());
    for (const Chart& chart : charts) {
        if (!dialog.AddChart(chart.Name, "", date, time, host, title, categories, per, chart.Value, chart.Measure))
            return 0;
    }
    dialog.FillDialog();
    dialog.exec();
    return 1;
}

std::vector<tagTRV_CLS_CATEGORY*> TRV_ClsSidePanel::SelectedCategories() const
{
    std::vector<tagTRV_CLS_CATEGORY*> categories;
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    // Qt returns selected rows in the order of its selection ranges, which can follow the clicks.
    // Sorting by row makes the clipboard, the database and the filter names follow the displayed
    // order.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        if (tagTRV_CLS_CATEGORY* category = m_Model->GetCategory(index.row()))
            categories.push_back(category);
    }
    return categories;
}

// Copies the names into strings, so the list stays usable after the records behind the rows are
// gone. A category without a name becomes an empty string.
std::vector<std::string> TRV_ClsSidePanel::SelectedCategoryNames() const
{
    std::vector<std::string> names;
    for (const tagTRV_CLS_CATEGORY* category : SelectedCategories())
        names.emplace_back(category->Name ? category->Name : "");
    return names;
}

// Turns the selected categories into rules in the host's filter list. The host's own filter is
// tried first; on -1 the rule builder takes over, provided it supports the mode.
int TRV_ClsSidePanel::ClsBuildFilters(TRV_SearchRuleSet* output)
{
    TRV_SearchRuleList* filter = m_Host->ClsFilterList();
    if (!filter)
        return 0;
    // The mode comes from the classifier because the selected names are categories of the mode it
    // last ran, which keeps names and mode matched.
    const uint32_t mode = m_Classifier->GetClsMode();
    const int own = m_Host->ClsBuildOwnFilter(mode, SelectedCategoryNames());
    if (own >= 0)
        return own;
    if (!TRV_CategoryRuleBuilder::HasBuilder(mode))
        return 0;
    TRV_CategoryRuleBuilder builder(m_Window->GetUserConfig(), filter, m_Host->ClsCustomRules());
    return builder.Build(mode, SelectedCategoryNames(), output);
}

// Applies the selected categories as a file filter and returns 1 only if the window confirms it as
// active. Both host checks come before the filter list is touched, so a refusal there leaves an
// existing filter alone.
int TRV_ClsSidePanel::ClsSetFiltersResult()
{
    TRV_SearchRuleList* filter = m_Host->ClsFilterList();
    if (!filter || !m_Host->ClsCanFilter())
        return 0;
    m_Host->ClsPrepareFilter();
    filter->ClearAll();
    // With OR a file passes when it fits one of the selected categories. Under AND, selecting the
    // extensions txt and pdf would ask for files that are both.
    filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    if (!ClsBuildFilters(nullptr))
        return 0;
    // Records are marked only once the rules have been built, and the list is initialized after it
    // has been filled.
    ClsFilterSelectCategories();
    if (!filter->Init(m_Window->GetConfig(), m_Window->GetUserConfig(), m_Window->GetProfile(), nullptr))
        return 0;
    if (!m_Host->ClsApplyFilter() || !m_Window->GetFilterActive())
        return 0;
    // The window's flag is set by now, so this shows the active-filter text.
    ShowLook(0);
    m_Clear->setEnabled(true);
    return 1;
}

// The flag is lowered before ShowLook, which reads it to choose the label. The host is told last,
// when the button, the selection and the marks on the records already show the unfiltered state.
void TRV_ClsSidePanel::ClsClearFilters()
{
    m_Window->SetFilterActive(0);
    m_Clear->setEnabled(false);
    ShowLook(0);
    m_View->clearSelection();
    // Clearing the selection does not reset the current row, so that is done separately.
    m_View->setCurrentIndex(QModelIndex());
    ClsFilterUnselectCategories();
    m_Host->ClsFilterRemoved();
}

// Connected to the double click signal. The index is not needed, since the filter works from the
// view's selection.
void TRV_ClsSidePanel::ClsItemClicked(const QModelIndex&)
{
    ClsSetFilters();
}

int TRV_ClsSidePanel::ClsFilterSelectCategories()
{
    QItemSelectionModel* selection = m_View->selectionModel();
    for (int row = 0; row < m_Model->GetItemModel()->rowCount(); ++row) {
        // Unselected rows are written as well, so marks left by an earlier filter do not survive.
        if (tagTRV_CLS_CATEGORY* category = m_Model->GetCategory(row))
            category->Selected = selection->isRowSelected(row, QModelIndex()) ? 1 : 0;
    }
    return 1;
}

int TRV_ClsSidePanel::ClsFilterUnselectCategories()
{
    for (int row = 0; row < m_Model->GetItemModel()->rowCount(); ++row) {
        if (tagTRV_CLS_CATEGORY* category = m_Model->GetCategory(row))
            category->Selected = 0;
    }
    return 1;
}

// Lets the user edit the host's rule set in a dialog. The set is updated only after the dialog is
// accepted, so cancelling keeps both the rules and the current categories.
void TRV_ClsSidePanel::ClsEditCustomRules()
{
    TRV_SearchRuleSet* rules = m_Host->ClsCustomRules();
    if (!rules)
        return;
    TRV_SearchRulesSetDlg dialog(m_Window, m_Window->GetConfig(), m_Window->GetUserConfig(), "Custom Rules",
                                 "Custom Rule");
    if (!dialog.FillDialog(rules))
        return;
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!dialog.UpdateSet(rules))
        return;
    // Changed rules can change the categories, so the panel is reset and classified again. This
    // also removes an active filter, which was built from the old rules.
    ClsModeChanged(0);
}
