// TRV_SummaryReportDlg: "Save Summary Report" - the choice of the charts a
// summary report over several stored reports holds (one check per chart
// type, a bit of the summary writer's chart flags each), and through
// Options the report title and the days the line charts cover. It only
// chooses: the caller reads GetReportData after it was accepted and runs
// the summary writer. GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "summary/TRV_ChartCheckTree.h"

class QTreeWidgetItem;
class TRV_ToolButton;

class TRV_SummaryReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRV_SummaryReportDlg(QWidget* parent);

    // The list with the charts of the flags checked. 1.
    int UpdateDialog(unsigned long flags);
    // The checked charts' flags, the days and the title (bounded by the
    // size). 1.
    int GetReportData(uint32_t* flags, uint32_t* historyDays, char* title, uint32_t size) const;

    static const char* GetChartIcon(unsigned long flag);
    static const char* GetChartType(unsigned long flag);
    // The name of a chart (the day count in the line charts' names). 1.
    int BuildChartName(unsigned long flag, char* buffer, uint32_t size) const;
    uint32_t GetSelectedFlags() const;

    TRV_ChartCheckTree* GetChartsView() const { return m_Charts; }
    TRV_ToolButton* GetButton(const char* text) const;
    uint32_t GetHistoryDays() const { return m_HistoryDays; }
    const char* GetTitle() const { return m_Title; }

public slots:
    void ChartClicked(QTreeWidgetItem* item, int column);
    void SelectAll() { UpdateSelection(1, 1); }
    void UnselectAll() { UpdateSelection(1, 0); }
    void OptionsClicked();
    void Accept();

protected:
    int AddChart(unsigned long flag, unsigned long checked);
    int UpdateChartsView(unsigned long checked);
    // Every row (allRows) or only the selected ones, checked or not. 1.
    int UpdateSelection(int allRows, int check);
    int CreateChartsView();

private:
    TRV_ChartCheckTree* m_Charts = nullptr;
    TRV_ToolButton* m_Buttons[5] = {};
    uint32_t m_HistoryDays = 30;
    char m_Title[260];
};
