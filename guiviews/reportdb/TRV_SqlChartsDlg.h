// "History Charts": how the stored reports of one series (one report type,
// host, input and label; TRV_SqlHistoryChart, built by the analyzer) develop
// over time, drawn as a line chart of their disk space or file counts, or of
// one file category's for classification series. The series are listed and
// filtered by operation, input, label and host; categories are added
// through the file category dialog and loaded by the analyzer. The chart
// is copied, printed and its header and footer edited. The charts and
// their categories stay the analyzer's; the window only lists and draws
// them. The report database window constructs it over its analyzer (which
// holds at least one chart), calls FillDialog, exec() and destroys it
// before the analyzer. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include <QDialog>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"

class QComboBox;
class QContextMenuEvent;
class QHBoxLayout;
class QLabel;
class QPainter;
class QTreeWidgetItem;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SqlAnalyzer;
class TRV_SqlHistoryChart;
class TRV_SqlTreeView;
class TRV_ToolButton;

struct tagTRV_CHART_HOST {
    char HostName[TRV_MAX_NAME];
    uint32_t Id;
    int Checked;
};

struct tagTRV_CHART_LABEL {
    uint32_t Id;
    char Label[TRV_MAX_NAME];
};

struct tagTRV_CHART_INPUT {
    uint32_t Id;
    char Description[TRV_MAX_NAME];
    char Signature[TRV_MAX_NAME];
};

class TRV_SqlChartsDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SqlChartsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                     TRV_SqlAnalyzer* analyzer, uint32_t reportType);
    ~TRV_SqlChartsDlg() override;
    TRV_SqlChartsDlg(const TRV_SqlChartsDlg&) = delete;
    TRV_SqlChartsDlg& operator=(const TRV_SqlChartsDlg&) = delete;

    int FillDialog();
    int BuildHostList();
    int BuildLabelList();
    int BuildInputList();
    int ClearLists();
    int FillHostList();
    int FillLabelList();
    int FillInputList();
    int FillCategoryList(uint32_t categoryId);
    int FillChartList();
    int UpdateChartList();
    int UpdateChart();
    int AddFileCategory();
    int SetHostsChecked(int checked, int all);
    void ContextMenuEvent(QContextMenuEvent* event);

    // The drawing: the whole image for the selected chart; its frame; the
    // line, axes and legend.
    int DrawChart(QPainter* painter, uint32_t width, uint32_t height, const QColor& background);
    int DrawChartFrame(TRV_SqlHistoryChart* chart, QPainter* painter, uint32_t width, uint32_t height,
                       uint32_t titleHeight, uint32_t footerHeight, const QColor& background);
    int DrawLineChart(TRV_SqlHistoryChart* chart, QPainter* painter, uint32_t width, uint32_t height,
                      uint32_t margin, uint32_t top, uint32_t bottom, uint32_t base);

    // The selected chart, or null.
    TRV_SqlHistoryChart* SelectedChart() const;

    TRV_SqlTreeView* GetChartList() const { return m_Charts; }
    TRV_SqlTreeView* GetHostList() const { return m_Hosts; }
    QLabel* GetChartLabel() const { return m_ChartLabel; }
    QComboBox* GetOperationBox() const { return m_Operation; }
    QComboBox* GetInputBox() const { return m_Input; }
    QComboBox* GetLabelBox() const { return m_Label; }
    QComboBox* GetCategoryBox() const { return m_Category; }
    QComboBox* GetChartModeBox() const { return m_ChartMode; }
    TRV_List<tagTRV_CHART_HOST*>* GetHostEntries() { return &m_HostList; }

public slots:
    void ChartClicked(QTreeWidgetItem* item, int column);
    void ChartSelected(QTreeWidgetItem* item, int column);
    void HostClicked(QTreeWidgetItem* item, int column);
    void HostSelected(QTreeWidgetItem* item, int column);
    void SelectHosts();
    void UnselectHosts();
    void SelectAllHosts();
    void UnselectAllHosts();
    void ChartOptions();
    void CopyToClipboard();
    void PrintChart();
    void OperationChanged(int index);
    void InputChanged(int index);
    void ReportLabelChanged(int index);
    void ChartModeChanged(int index);
    void FileCategoryChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<int(uint32_t, int)> HostFlag();
    void ToggleHost(QTreeWidgetItem* item);
    static uint32_t BoxData(const QComboBox* box);

    int m_Initialized = 0;
    int m_FillingCategories = 0;
    uint32_t m_ReportType;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_SqlAnalyzer* m_Analyzer;
    TRV_List<tagTRV_CHART_HOST*> m_HostList;
    TRV_List<tagTRV_CHART_LABEL*> m_LabelList;
    TRV_List<tagTRV_CHART_INPUT*> m_InputList;
    QHBoxLayout* m_Layout;
    QLabel* m_ChartLabel;
    TRV_SqlTreeView* m_Charts;
    TRV_SqlTreeView* m_Hosts;
    TRV_ToolButton* m_Options;
    TRV_ToolButton* m_Copy;
    TRV_ToolButton* m_Print;
    TRV_ToolButton* m_Close;
    QComboBox* m_Operation = nullptr;
    QComboBox* m_Input;
    QComboBox* m_Label;
    QComboBox* m_Category = nullptr;
    QComboBox* m_ChartMode;
};
