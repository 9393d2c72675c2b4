// TRV_ConsReportDlg: "Save Consolidated Report" - the charts a consolidated
// disk space report over several analyses holds (one per classification
// mode, ticked in a list) and, through its options, the report's title and
// the largest number of categories one chart shows. It only collects the
// choices: the caller fills it with the chart kinds it offers, runs it and,
// when accepted, reads them back with GetReportData before destroying it.
// GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "containers/TRV_List.h"

class QHBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_ConsReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRV_ConsReportDlg(QWidget* parent);

    // The title and the maximum, then one row per kind in list order, only
    // the first one ticked. 1.
    int FillDialog(TRV_List<unsigned long>* kinds, unsigned long maxCategories, const char* title);
    // The ticked kinds in row order into the list, the maximum and the
    // title (at most length bytes); 0, with nothing changed but the list,
    // when no row is ticked.
    int GetReportData(TRV_List<unsigned long>* kinds, unsigned long* maxCategories, char* title,
                      unsigned long length);

    static const char* GetChartName(unsigned long kind);
    static const char* GetChartIcon(unsigned long kind);

    static constexpr const char* kNoChart = "Select at least one chart type.";

    QTreeWidget* GetChartsView() const { return m_Charts; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    const char* GetTitle() const { return m_Title; }
    unsigned long GetMaxCategories() const { return m_MaxCategories; }
    TRV_ToolButton* GetButton(const char* text) const;

public slots:
    void ChartClicked(QTreeWidgetItem* item, int column);
    void SelectAll();
    void UnselectAll();
    void ViewOptions();
    void Accept();

protected:
    void CreateChartsView();
    int AddChart(unsigned long kind, int checked);
    int UpdateChartsView(TRV_List<unsigned long>* kinds);
    int UpdateSelection(int allRows, int checked);
    unsigned long GetSelectedChartCount();
    int GetSelectedCharts(TRV_List<unsigned long>* kinds);

private:
    char m_Title[260] = {};
    unsigned long m_MaxCategories = 45;
    QTreeWidget* m_Charts = nullptr;
    TRV_StatusLabel* m_Status;
    QVBoxLayout* m_Layout;
    QHBoxLayout* m_Buttons;
};
