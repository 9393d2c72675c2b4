// TRV_SlidesSelectDlg: "Select Charts" - the check list of the chart kinds
// a slide show can show (a kind is a classification mode number); the
// caller fills it from a list of kinds, runs it, and reads the checked
// kinds back into the same list. Also the caption and icon of every chart
// kind. Modal; GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "summary/TRV_ChartCheckTree.h"

#include "containers/TRV_List.h"

class QTreeWidgetItem;
class TRV_ToolButton;

class TRV_SlidesSelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRV_SlidesSelectDlg(QWidget* parent);

    // One row per kind of the list, in list order; all checked, but the
    // user name and user group kinds only with flag 1. 1.
    int FillDialog(TRV_List<uint32_t>* kinds, int flag);
    // The list's content replaced by the checked kinds, top to bottom; 1
    // when any was checked.
    int GetReportData(TRV_List<uint32_t>* kinds);

    static const char* GetChartIcon(unsigned long kind);
    static const char* GetChartName(unsigned long kind);

    TRV_ChartCheckTree* GetChartsView() const { return m_Charts; }
    TRV_ToolButton* GetButton(const char* text) const;

public slots:
    void ChartClicked(QTreeWidgetItem* item, int column);
    void SelectAll() { UpdateSelection(1, 1); }
    void UnselectAll() { UpdateSelection(1, 0); }
    void Accept();

protected:
    int UpdateChartsView(TRV_List<uint32_t>* kinds, int flag);
    int AddChart(unsigned long kind, int checked);
    int GetSelectedCharts(TRV_List<uint32_t>* kinds);
    unsigned long GetSelectedChartCount() const;
    int UpdateSelection(int allRows, int check);
    int CreateChartsView();

private:
    TRV_ChartCheckTree* m_Charts = nullptr;
    TRV_ToolButton* m_Buttons[4] = {};
};
