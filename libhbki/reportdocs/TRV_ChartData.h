// TRV_ChartData: the data behind one chart - a title, a footer, a name (the
// PDF document's title), the classification mode and the chart mode (0 disk
// space, any other file count) and the list of values (category name,
// amount, share of the total in per cent). Callers add values (or let
// TRV_ChartList::AddChart fill a chart from a classifier's category
// report), then CalcChartData computes the shares (optionally sorting and
// folding the smallest values into "Other"), InitDisplayList builds the list
// a chart widget draws (small values merged into "Other (n)"), and
// SaveReport writes the values as HTML, text, CSV, XML, PDF, XLSX or JSON
// (every file through a temporary renamed over the target; outside texts
// escaped for each format).
//
// The chart owns its value and display records. One thread fills, draws or
// saves a chart.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ExportSink;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

// One value of a chart.
struct tagTRV_CHART_VALUE {
    uint64_t Value;         // bytes (chart mode 0) or files
    double Percent;         // share of the chart total, set by CalcChartData
    double Correction;      // display correction of the percent (pie widgets)
    char Name[TRV_MAX_NAME];
};

// The longest value name AddValue keeps.
constexpr uint32_t TRV_CHART_NAME_LENGTH = 64;
// No folding by CalcChartData.
constexpr uint32_t TRV_CHART_ALL_VALUES = 0xFFFFFFFF;

class TRV_ChartData : public TRV_Object {
public:
    TRV_ChartData();
    TRV_ChartData(const TRV_ChartData&) = delete;
    TRV_ChartData& operator=(const TRV_ChartData&) = delete;
    ~TRV_ChartData() override;

    // Appends a value (its name shortened to 64 bytes) and adds it to the
    // total. 1, or 0 when it cannot be added (nothing changes).
    int AddValue(const char* name, uint64_t value, double percent);
    // Shares of the total (0 for every value when the total is 0); with
    // sort the values are ordered largest first; with fewer than all, the
    // values past maxCount are folded into one "Other" value (none when they
    // add up to 0), which does not change the total. 1 or 0.
    int CalcChartData(uint32_t maxCount, int sort);
    // Orders the values by amount, largest first (equal ones in no defined
    // order). 1.
    int SortValueList();
    // The display list: the first count non-zero values (count + 1 when
    // that leaves a single one over), the rest folded into "Other (n)".
    int InitDisplayList(uint32_t count);
    // The display list: every value, zero ones included.
    int InitDisplayList();
    int ClearDisplayList();
    // Frees every value and display record; the total becomes 0. 1.
    int ClearAll();

    // Format 0 HTML, 1 text, 2 CSV, 5 XML, 6 PDF, 16 XLSX, 21 JSON; 1 when the
    // file was written.
    int SaveReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* path, uint32_t format);

    const char* GetName() const { return m_Name; }
    void SetName(const char* name);
    const char* GetTitle() const { return m_Title; }
    void SetTitle(const char* title);
    const char* GetFooter() const { return m_Footer; }
    void SetFooter(const char* footer);
    TRV_List<tagTRV_CHART_VALUE*>* GetValueList() { return &m_ValueList; }
    TRV_List<tagTRV_CHART_VALUE*>* GetDisplayList() { return &m_DisplayList; }
    uint64_t GetTotal() const { return m_Total; }
    uint32_t GetChartId() const { return m_ChartId; }
    void SetChartId(uint32_t id) { m_ChartId = id; }
    uint32_t GetClsMode() const { return m_ClsMode; }
    void SetClsMode(uint32_t mode) { m_ClsMode = mode; }
    uint32_t GetChartMode() const { return m_ChartMode; }
    void SetChartMode(uint32_t mode) { m_ChartMode = mode; }

protected:
    int SaveReportHtml(TRV_HbkConfig* config, const char* path);
    int SaveReportText(TRV_HbkConfig* config, const char* path);
    int SaveReportCsv(TRV_HbkConfig* config, const char* path);
    int SaveReportXml(TRV_HbkConfig* config, const char* path);
    int SaveReportPdf(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* path);
    int SaveReportExcel(TRV_HbkConfig* config, const char* path);
    int SaveReportJson(TRV_HbkConfig* config, const char* path);
    int AddHtmlHeader(TRV_HbkConfig* config, TRV_ExportSink* sink, const char* title);

private:
    // Writes one plain file through a temporary renamed over the path.
    int SavePlain(const char* path, const char* method, int (TRV_ChartData::*body)(TRV_HbkConfig*, TRV_ExportSink*),
                  TRV_HbkConfig* config);
    int WriteHtml(TRV_HbkConfig* config, TRV_ExportSink* sink);
    int WriteText(TRV_HbkConfig* config, TRV_ExportSink* sink);
    int WriteCsv(TRV_HbkConfig* config, TRV_ExportSink* sink);
    int WriteXml(TRV_HbkConfig* config, TRV_ExportSink* sink);
    int WriteJson(TRV_HbkConfig* config, TRV_ExportSink* sink);
    std::string AmountText(uint64_t amount) const;
    int AppendDisplay(const tagTRV_CHART_VALUE& value);

    char m_Name[TRV_MAX_NAME] = {};
    char m_Title[TRV_MAX_NAME] = {};
    char m_Footer[TRV_MAX_NAME] = {};
    TRV_List<tagTRV_CHART_VALUE*> m_ValueList;
    TRV_List<tagTRV_CHART_VALUE*> m_DisplayList;
    uint64_t m_Total = 0;
    uint32_t m_ChartId = 0;
    uint32_t m_ClsMode = 0;
    uint32_t m_ChartMode = 0;
};
