// TRV_SummaryCharts: the chart list of the summary reports of the
// duplicate and search reports - one record per classification mode that
// the summary classifies the report by, with the chart's name, in the
// order the summary writes them: "File Extension", "File Category", "Top
// Directory", the three age bands, the three years, "File Attribute", and
// "User Name" last when the report holds owner names (the classification
// summary adds its own charts one by one). The list owns its records
// (Clear frees them). One writer thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "engine/TRV_ExportValueList.h"

class TRV_SummaryCharts {
public:
    // Clears the list and adds the standard charts (the owner chart only
    // with withOwners). A chart that cannot be made is reported under
    // className and left out. 1.
    static int Init(TRV_List<tagTRV_SUMMARY_REPORT_CHART*>* charts, int withOwners, const char* className);
    // Appends one chart; 0 (reported) when it cannot be made.
    static int Add(TRV_List<tagTRV_SUMMARY_REPORT_CHART*>* charts, uint32_t mode, const char* title,
                   const char* className);
    // Frees every record and empties the list.
    static void Clear(TRV_List<tagTRV_SUMMARY_REPORT_CHART*>* charts);
};
