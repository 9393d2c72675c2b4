// What the pie chart dialog (TRV_ChartDlg) and the bars chart dialog
// (TRV_BarsChartDlg) share beyond the frame of every chart dialog
// (TRV_ChartDlgFrame: label, Print, Options, selector, Close): the list of
// charts they own (looked up by the selector's text), the Save menu with
// seven data formats and three image formats and Copy. The caller
// constructs the dialog, adds charts, calls FillDialog, exec() and destroys
// it; the dialog then destroys every chart it holds. GUI thread only; the
// configuration objects are not owned.
#pragma once

#include "charts/TRV_ChartDlgFrame.h"

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"

class QComboBox;
class QPainter;
class TRV_ChartData;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

// One value of a chart a dialog builds: its label and its amount (bytes in
// disk space mode, files in file count mode).
struct tagTRV_CHART_ENTRY {
    std::string Name;
    uint64_t Amount;
};

// The texts of a chart a dialog builds and the messages of its failures.
struct tagTRV_CHART_TEXTS {
    const char* Date;
    const char* Time;
    const char* Host;
    const char* Title;
    const char* CreateFailure;
    const char* ListFailure;
};

class TRV_ChartDlgBase : public TRV_ChartDlgFrame {
    Q_OBJECT
public:
    ~TRV_ChartDlgBase() override;
    TRV_ChartDlgBase(const TRV_ChartDlgBase&) = delete;
    TRV_ChartDlgBase& operator=(const TRV_ChartDlgBase&) = delete;

    // Destroys every chart of the list. 1.
    int ClearAll();

    // The chart the selector shows (its UTF-8 text equal to a chart's name,
    // the first one wins), or null.
    TRV_ChartData* GetCurrentChart() const;
    TRV_List<TRV_ChartData*>* GetChartList() { return &m_Charts; }
    QComboBox* GetTypeSelector() const { return m_TypeSelector; }

public slots:
    void SaveChartDataCsv();
    void SaveChartDataText();
    void SaveChartDataXml();
    void SaveChartDataHtml();
    void SaveChartDataPdf();
    void SaveChartDataExcel();
    void SaveChartDataJson();
    void SaveChartImageBmp();
    void SaveChartImageJpg();
    void SaveChartImagePng();

public:
    int SaveChartData(unsigned long format);
    int SaveChartImage(unsigned long format);

protected:
    // className names the dialog in its messages; typeSelector adds the
    // "Pie Chart" / "Bar Chart" selector; the size is the minimum and
    // initial size.
    TRV_ChartDlgBase(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* className,
                     int typeSelector, QSize size);

    // The whole picture of a chart at a size on a background.
    virtual int PaintPicture(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                             const QColor& background) = 0;

    // Builds a chart (name, mode, title shortened to 70, footer, values),
    // computes its shares (sorted by name first, or by amount, or kept in
    // the order given) and appends it. 0 (reported) when it cannot be made.
    int AddBuiltChart(const char* name, uint32_t chartMode, const std::string& title, const tagTRV_CHART_TEXTS& texts,
                      const std::vector<tagTRV_CHART_ENTRY>& values, int sortByName, int sortByAmount);

    // Appends a built chart under its name and its name to the selector;
    // 0 (the caller keeps the chart) when the list refuses it.
    int AppendChart(const char* name, TRV_ChartData* chart);

    // ---- TRV_ChartDlgFrame
    const char* CurrentName() const override;
    // The pie and bars pictures count as painted.
    int PaintCurrent(QPainter* painter, uint32_t width, uint32_t height, const QColor& background) override;
    void FillOptions(TRV_ChartOptionsDlg* dialog) override;
    void TakeOptions(TRV_ChartOptionsDlg* dialog) override;

    TRV_HbkConfigUser* m_UserConfig;
    TRV_List<TRV_ChartData*> m_Charts;
    TRV_ToolButton* m_Save;
    TRV_ToolButton* m_Copy;
    QComboBox* m_TypeSelector = nullptr;

private:
    const char* m_ClassName;
};
