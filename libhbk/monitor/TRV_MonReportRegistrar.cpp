// Makes change monitor reports (type 204) creatable by the report manager.
#include "monitor/TRV_MonReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

const TRV_HbkReportRegistrar<TRV_MonReport> kMonReportRegistrar(TRV_MonReport::kType);

}  // namespace
