// "Disk Space Usage Per Host": one chart value per host of the stored
// reports of one report type (file classification, disk space analysis or
// duplicate files), the disk space or the number of files of each host's
// newest report per input, as a pie or a bars chart (TRV_SqlChartPainter).
// The chart is narrowed by host (the check list), by input and label (the
// selection dialogs) and, for classification reports, by one file category
// (TRV_SqlClassDlg); hosts get display names for the chart. Everything is
// read from the analyzer's lists (AnalyzeHosts), which also keep the
// selections and display names while the analyzer lives; only a chosen
// category loads classification reports from the database. The per-user
// window (TRV_SqlUsersDlg) is this window with a users list.
//
// The report database window constructs it over its analyzer, calls
// FillDialog, exec() and destroys it before the analyzer. GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "core/TRV_Types.h"
#include "reportdb/TRV_SqlCheckList.h"
#include "reportdocs/TRV_ChartData.h"

class QBoxLayout;
class QComboBox;
class QContextMenuEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SqlAnalyzer;
class TRV_SqlReportHost;
class TRV_SqlReportListEx;
class TRV_SqlTreeView;
class TRV_ToolButton;

class TRV_SqlHostsDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SqlHostsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                    TRV_SqlAnalyzer* analyzer);
    ~TRV_SqlHostsDlg() override;
    TRV_SqlHostsDlg(const TRV_SqlHostsDlg&) = delete;
    TRV_SqlHostsDlg& operator=(const TRV_SqlHostsDlg&) = delete;

    // The operation box (a type per list with more than one host or user),
    // the lists and the chart. 1.
    int FillDialog();
    // Recomputes (lists and chart data) when asked, then draws the image;
    // 0 when the label is too small to draw.
    int UpdateChartView(int reload);
    int UpdateHostList();
    virtual void BuildChartData();
    int SetHostSelection(int selected, int all);
    void HostsContextMenuEvent(QContextMenuEvent* event);

    // The chart into a painter of the size (the chart type box chooses).
    int DrawChart(QPainter* painter, uint32_t width, uint32_t height, const QColor& background);
    // What an empty chart says in place of "NO DATA TO DISPLAY" (nullptr
    // for that).
    virtual const char* EmptyChartText() const;

    // The current report type (the operation box's item data), -1 for none.
    uint32_t CurrentType() const;
    TRV_SqlReportListEx* CurrentList() const;
    TRV_ChartData* GetChartData() { return &m_Chart; }
    QLabel* GetChartLabel() const { return m_ChartLabel; }
    TRV_SqlTreeView* GetHostList() const { return m_HostList; }
    QComboBox* GetOperationBox() const { return m_Operation; }
    QComboBox* GetChartTypeBox() const { return m_ChartType; }
    QComboBox* GetChartModeBox() const { return m_ChartMode; }
    QLineEdit* GetInputsLine() const { return m_InputsLine; }
    QLineEdit* GetLabelsLine() const { return m_LabelsLine; }
    QLineEdit* GetCategoryLine() const { return m_CategoryLine; }
    TRV_ToolButton* GetInputsButton() const { return m_InputsButton; }
    TRV_ToolButton* GetLabelsButton() const { return m_LabelsButton; }
    TRV_ToolButton* GetCategoryButton() const { return m_CategoryButton; }
    const char* GetCategoryPlugin() const { return m_CategoryPlugin; }
    const char* GetCategoryGroup() const { return m_CategoryGroup; }
    const char* GetCategoryClass() const { return m_CategoryClass; }
    const char* GetCategoryName() const { return m_CategoryName; }
    // Sets the chosen file category (as the category dialog would).
    void SetCategory(const char* plugin, const char* group, const char* className, const char* name);

public slots:
    void HostClicked(QTreeWidgetItem* item, int column);
    void HostSelected(QTreeWidgetItem* item, int column);
    void SelectHosts();
    void UnselectHosts();
    void SelectAllHosts();
    void UnselectAllHosts();
    void SetHostDisplayName();
    void ChartOptions();
    void CopyToClipboard();
    void PrintChart();
    void OperationChanged(int index);
    void ChartModeChanged(int index);
    void ChartTypeChanged(int index);
    void SelectInputs();
    void SelectLabels();
    void SelectCategory();

protected:
    // The window texts of one kind of window.
    struct Texts {
        const char* Title;           // the window's first title
        const char* Per;             // "Host" or "User" in the chart titles
        const char* HostNameEntry;   // the host display name entry's label
        const char* HostNameRefusal; // the refusal of an empty host display name
    };
    TRV_SqlHostsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                    TRV_SqlAnalyzer* analyzer, const Texts& texts);

    // The lists refreshed before a recomputation.
    virtual void UpdateLists();
    // The entries a report list needs to get into the operation box.
    virtual uint32_t EntryCount(TRV_SqlReportListEx* list) const;
    // Empties the chart data and sets its texts for the current type and mode.
    void SetChartTexts();
    // A category chosen for counting: type 203 with plug-in and group path.
    int IsCategoryCounted() const;
    // The host of a row in the current list, or null.
    TRV_SqlReportHost* FindHost(QTreeWidgetItem* item) const;
    // Asks for a display name (title, label, current name) into the buffer;
    // 1 when a non-empty one was given, else the refusal is shown.
    int AskDisplayName(const char* title, const char* label, const char* refusal, const char* current, char* name,
                       uint32_t capacity);

    void resizeEvent(QResizeEvent* event) override;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_SqlAnalyzer* m_Analyzer;
    Texts m_Texts;
    int m_Initialized = 0;
    TRV_ChartData m_Chart;
    QVBoxLayout* m_Layout;
    QVBoxLayout* m_Column;
    QLabel* m_ChartLabel;
    TRV_SqlTreeView* m_HostList;
    TRV_SqlCheckList m_HostChecks;
    QComboBox* m_Operation;
    QComboBox* m_ChartType;
    QComboBox* m_ChartMode;
    QLineEdit* m_InputsLine;
    QLineEdit* m_LabelsLine;
    QLineEdit* m_CategoryLine;
    TRV_ToolButton* m_InputsButton;
    TRV_ToolButton* m_LabelsButton;
    TRV_ToolButton* m_CategoryButton;
    TRV_ToolButton* m_OptionsButton;
    TRV_ToolButton* m_CopyButton;
    TRV_ToolButton* m_PrintButton;
    TRV_ToolButton* m_Close;
    char m_CategoryPlugin[TRV_MAX_NAME] = {};
    char m_CategoryGroup[TRV_MAX_NAME] = {};
    char m_CategoryClass[TRV_MAX_NAME] = {};
    char m_CategoryName[TRV_MAX_NAME] = {};
};
