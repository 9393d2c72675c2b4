// TRV_ChartList: the charts of one view, kept under chart ids (0, 1, 2 ...
// in order of adding; the list item id is the chart's id). The list owns
// its charts. AddChart builds a chart from a classifier's category report:
// one value per category (files or bytes by the chart mode), its title
// "<heading> Per <mode text>", its footer the report's date, time, host and
// title, its values ordered as the mode's chart wants them (by amount; by
// name for years and hours; the classifier's order for modification week
// days) and their shares computed.
//
// Use (the report worker's chart lists, the chart dialogs): AddChart per
// mode and chart kind, then read the charts by id (GetChart) or walk the
// list. One thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "reportdocs/TRV_ChartData.h"

class TRV_CatReport;
struct tagTRV_DATE;

class TRV_ChartList : public TRV_List<TRV_ChartData*> {
public:
    TRV_ChartList();
    TRV_ChartList(const TRV_ChartList&) = delete;
    TRV_ChartList& operator=(const TRV_ChartList&) = delete;
    ~TRV_ChartList() override;

    // A chart of the categories; nothing is added (1) for a report without
    // categories. 0 when the chart cannot be made (nothing is added).
    int AddChart(uint32_t mode, const char* name, const char* date, const char* time, const char* host,
                 const char* title, TRV_CatReport* categories, const char* modeText, uint32_t chartMode,
                 const char* heading);
    // Appends the chart under the next id, which it also takes; 1 or 0.
    int AddChart(TRV_ChartData* chart, uint32_t* id);
    int GetChart(uint32_t id, TRV_ChartData** chart) const;
    // Unlinks and deletes the chart of that id; 0 for an unknown id.
    int DeleteChart(uint32_t id);
    // Deletes every chart; ids start again at 0. 1.
    int ClearAll();

    // "Y/M/D" split at '/' into the date's year, month and day (zeroed
    // first); 0 when fewer than three parts are found.
    static int ExtractDate(const char* text, tagTRV_DATE* date);

    uint32_t GetNextChartId() const { return m_NextChartId; }

private:
    uint32_t m_NextChartId = 0;
};
