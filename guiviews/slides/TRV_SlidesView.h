// TRV_SlidesView: the chart slide show - the charts of a chart list one at a
// time in a frameless full-screen window on a dark background, a pie or a
// bar chart by the chart's kind, with Previous / Next (wrapping round, also
// Left / Right and Page Up / Page Down), Escape or Close Charts to end, and
// a "Save Chart" menu that writes the current chart's values in six
// formats. The chart list and its charts stay the caller's. Modal; GUI
// thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "containers/TRV_List.h"

class QFrame;
class QToolButton;
class TRV_BarsChartWidget2;
class TRV_ChartData;
class TRV_ChartList;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_PieChartWidget2;
class TRV_StackedWidget;

class TRV_SlidesView : public QDialog {
    Q_OBJECT
public:
    TRV_SlidesView(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ChartList* charts);

    // The first chart made current and shown; 0 for a missing or empty list.
    int Fill();
    // Shows and draws the current chart; 0 when there is none.
    int Update();

    TRV_ChartData* GetCurrentChart() const;
    int GetChartType() const { return m_ChartType; }
    TRV_StackedWidget* GetPages() const { return m_Pages; }
    TRV_PieChartWidget2* GetPieChart() const { return m_Pie; }
    TRV_BarsChartWidget2* GetBarsChart() const { return m_Bars; }
    QToolButton* GetSaveButton() const { return m_Save; }

public slots:
    void NextChart();
    void PrevChart();
    void SaveChartDataCsv() { SaveChartData(2); }
    void SaveChartDataText() { SaveChartData(1); }
    void SaveChartDataXml() { SaveChartData(5); }
    void SaveChartDataHtml() { SaveChartData(0); }
    void SaveChartDataPdf() { SaveChartData(6); }
    void SaveChartDataExcel() { SaveChartData(16); }

protected:
    int SaveChartData(unsigned long format);
    QToolButton* AddButton(const char* iconPath);
    void keyPressEvent(QKeyEvent* event) override;

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ChartList* m_Charts;
    TRV_ListItem<TRV_ChartData*>* m_Current = nullptr;
    int m_ChartType = -1;
    TRV_StackedWidget* m_Pages;
    TRV_PieChartWidget2* m_Pie;
    TRV_BarsChartWidget2* m_Bars;
    QFrame* m_ButtonBar;
    QToolButton* m_Save;
};
