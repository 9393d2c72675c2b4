// TRV_ClsSidePanel: the classification strip and category list at the
// bottom of the duplicates, disk space and classification windows. It sorts
// the files its window shows into categories by the mode chosen in its
// drop-down list, on the window's classifier thread (polled from the
// window's timer), lists the categories with their files, size and share,
// and saves them as a report file, copies them to the clipboard or writes
// them to a database table. The window supplies its scope through
// TRV_ClsPanelHost and its differences through tagTRV_CLS_PANEL.
//
// Owned by its window (a Qt child); the classifier is the window's and
// outlives the panel's use of it. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QObject>

#include "core/TRV_Object.h"

class QComboBox;
class QContextMenuEvent;
class QFrame;
class QAbstractItemModel;
class QAction;
class QKeyEvent;
class QMenu;
class QModelIndex;
class QProgressBar;
class QToolButton;
class TRV_CategoryClassifier;
class TRV_CategoryRows;
class TRV_ClsCategoryView;
class TRV_ClsPanelHost;
class TRV_ResultDlgFrame;
class TRV_SearchRuleSet;
class TRV_StatusLabel;
struct tagTRV_CLS_CATEGORY;

struct tagTRV_CLS_PANEL {
    const uint32_t* Modes;        // the selector's entries in order
    uint32_t ModeCount;
    int ProgressWidth;            // 122, 116 or 120
    int Widths[4];                // columns 0 to 3 of the category view
    const char* ExportTitle;      // "Duplicate Files Categories" / "File Categories"
    const char* ExportCaption;    // "Save Duplicate Files Categories" / "Save File Categories"
    const char* CsvFilter;        // "CSV Files (*.csv)"
    // The Charts menu: one entry per mode ("<ChartEntry> <caption> ...")
    // and the titles of its two charts ("%s": the mode's description).
    const uint32_t* ChartModes;   // TRV_CLS_PANEL_SEPARATOR between groups
    uint32_t ChartModeCount;
    const char* ChartEntry;       // "Duplicate Files Per" / "Disk Space Per"
    const char* SpaceTitle;       // "Duplicate Disk Space Per %s"
    const char* SpaceMeasure;     // "Duplicate Disk Space"
    const char* CountTitle;       // "Number of Duplicates Per %s"
    const char* CountMeasure;     // "Number Of Duplicate Files"
    // Optional: the selector's icons, one per entry of Modes (null: the
    // mode's own icon); the count chart before the space chart; the title
    // written into the exported categories (null: ExportTitle) and the
    // exporter's value and sort modes.
    const char* const* ModeIcons = nullptr;
    int CountChartFirst = 0;
    const char* ReportTitle = nullptr;
    uint32_t ExportValueMode = 0;
    uint32_t ExportSortMode = 0;
    // The caption of the top directory entry (null: "Top Directory").
    const char* DirectoryCaption = nullptr;
};

// How a panel differs beyond its row (SetPanelLook).
constexpr uint32_t TRV_CLS_PANEL_FILTER_MENU = 1;   // context menu: the filter entries only
constexpr uint32_t TRV_CLS_PANEL_HOST_PROGRESS = 2; // the window drives the progress bar
constexpr uint32_t TRV_CLS_PANEL_WINDOW_KEYS = 4;   // Esc in the view reaches the window
// The classifier follows the window's report until stopped: no updating
// look, and the window refreshes the view (ClsUpdateView) as it sees fit.
constexpr uint32_t TRV_CLS_PANEL_CONTINUOUS = 8;
// Context menu: the filter entries, custom rules and "Save Categories".
constexpr uint32_t TRV_CLS_PANEL_FILTER_SAVE_MENU = 16;

// A separator in the chart modes.
constexpr uint32_t TRV_CLS_PANEL_SEPARATOR = 0xFFFFFFFFu;

class TRV_ClsSidePanel : public QObject, public TRV_Object {
    Q_OBJECT
public:
    TRV_ClsSidePanel(TRV_ResultDlgFrame* window, TRV_ClsPanelHost* host, TRV_CategoryClassifier* classifier,
                     const tagTRV_CLS_PANEL& panel);
    ~TRV_ClsSidePanel() override;
    TRV_ClsSidePanel(const TRV_ClsSidePanel&) = delete;
    TRV_ClsSidePanel& operator=(const TRV_ClsSidePanel&) = delete;

    // The look flags (TRV_CLS_PANEL_*) and the widths of the category
    // view's columns (up to 8), before CreateClsView.
    void SetPanelLook(uint32_t flags) { m_Look = flags; }
    uint32_t GetPanelLook() const { return m_Look; }
    void SetColumnWidths(const int* widths, int count);
    // The selector's entries of the panel's modes in their order (null: the
    // shared texts), before CreateClsPanel.
    void SetModeEntries(const char* const* entries) { m_ModeEntries = entries; }
    // The category view's context menu of a window that has its own; the
    // handler returns 1 when it showed it.
    void SetContextMenuHandler(std::function<int(QContextMenuEvent*)> handler) { m_MenuHandler = std::move(handler); }

    // The strip (mode selector, status, progress, clear button) and the
    // category view; the window puts both into its splitter.
    QFrame* CreateClsPanel();
    TRV_ClsCategoryView* CreateClsView();

    // Starts a classification in the selector's mode: stops and clears the
    // classifier, empties the view, shows the updating look. 1 when the
    // classifier started.
    int Classify();
    // One poll from the window's timer: progress while running, the list
    // when done.
    int Poll();
    int ClsUpdateProgress();
    int ClsUpdateCompleted();
    // Refills the model from the classifier; the selected categories stay
    // selected (found again by name).
    int ClsUpdateView();
    // Back to the empty panel (classifier stopped and cleared).
    int ResetCls();
    uint32_t GetMode() const;
    // Selects the selector's entry of the mode; 0 when it has none.
    int SetMode(uint32_t mode);

    // Esc clears the selection (1); other keys are left to the view (0).
    int KeyPressEventCls(QKeyEvent* event);
    int ContextMenuEventCls(QContextMenuEvent* event);
    // Saves every category in the format (0, 1, 2, 5, 6, 16, 21) to a file
    // the user picks. 1 when written.
    int ExportFileCategories(uint32_t format);
    // The window's Charts menu; its entries carry their mode.
    int InitChartsMenu(QMenu* menu);
    // The charts of a mode: a classifier of the window's kind under a
    // progress dialog, then a pie or bar chart dialog with the space and
    // the count chart. 1 when a chart dialog was shown.
    int ShowCharts(uint32_t mode);

    // The category filter: the selected rows' categories made into rules
    // of the window's filter list (all rows of a builder or none) and
    // applied by the window; 1 when the filter became active.
    int ClsSetFiltersResult();
    // The rules of the selected categories added to the filter list, and
    // with an output set one named rule list per category; 0 when the
    // mode has no builder or a name cannot be read.
    int ClsBuildFilters(TRV_SearchRuleSet* output);
    // The selected category names in view order.
    std::vector<std::string> SelectedCategoryNames() const;
    int ClsFilterSelectCategories();
    int ClsFilterUnselectCategories();

    // The clipboard text of the selected rows: one line per category, name,
    // files, size in bytes and share separated by tabs.
    QString BuildClipboardText() const;

    QComboBox* GetModeBox() const { return m_Mode; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    QProgressBar* GetProgressBar() const { return m_Progress; }
    QToolButton* GetClearButton() const { return m_Clear; }
    TRV_ClsCategoryView* GetView() const { return m_View; }
    // The category rows and the item model the view shows of them.
    TRV_CategoryRows* GetRows() const { return m_Model; }
    QAbstractItemModel* GetModel() const;
    TRV_CategoryClassifier* GetClassifier() const { return m_Classifier; }

    // The description and selector entry of a mode ("File Extension",
    // "Categorize By Extension"), its icon path.
    static const char* ModeEntry(uint32_t mode);
    static const char* ModeIcon(uint32_t mode);

public slots:
    void ClsModeChanged(int index);
    void ClsSetFilters() { ClsSetFiltersResult(); }
    void ClsClearFilters();
    void ClsItemClicked(const QModelIndex& index);
    // Edits the window's custom rule set and classifies again.
    void ClsEditCustomRules();
    void ChartsMenuTriggered(QAction* action);
    void ClsExportCategoriesPdf() { ExportFileCategories(6); }
    void ClsExportCategoriesCsv() { ExportFileCategories(2); }
    void ClsExportCategoriesJson() { ExportFileCategories(21); }
    void ClsExportCategoriesText() { ExportFileCategories(1); }
    void ClsExportCategoriesHtml() { ExportFileCategories(0); }
    void ClsExportCategoriesXml() { ExportFileCategories(5); }
    void ClsExportCategoriesXls() { ExportFileCategories(16); }
    void ClsCopyToClipboard();
    // The selected categories into a table of the user's ODBC data source.
    void ClsExportToDatabase();

private:
    void ShowLook(int updating);
    // The "Save Categories" submenu, enabled when there are categories.
    void AddSaveMenu(QMenu* menu, int files);
    // The categories of the selected rows in view order.
    std::vector<tagTRV_CLS_CATEGORY*> SelectedCategories() const;
    // 1 when the current row is selected, else the message is shown.
    int HasSelectedRow(const char* message);

    TRV_ResultDlgFrame* m_Window;
    TRV_ClsPanelHost* m_Host;
    TRV_CategoryClassifier* m_Classifier;
    tagTRV_CLS_PANEL m_Panel;
    QComboBox* m_Mode = nullptr;
    TRV_StatusLabel* m_Status = nullptr;
    QProgressBar* m_Progress = nullptr;
    QToolButton* m_Clear = nullptr;
    TRV_ClsCategoryView* m_View = nullptr;
    TRV_CategoryRows* m_Model = nullptr;
    int m_Classifying = 0;
    uint32_t m_Look = 0;
    std::vector<int> m_Widths;
    const char* const* m_ModeEntries = nullptr;
    std::function<int(QContextMenuEvent*)> m_MenuHandler;
};
