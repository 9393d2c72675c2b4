// Makes disk benchmark reports (type 213) creatable by the report manager.
#include "perf/TRV_PerfReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

const TRV_HbkReportRegistrar<TRV_PerfReport> kPerfReportRegistrar(TRV_PerfReport::kType);

}  // namespace
