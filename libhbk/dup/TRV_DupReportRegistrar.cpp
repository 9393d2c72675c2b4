// Makes duplicate reports (type 201) creatable by the report manager.
#include "dup/TRV_DupReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

const TRV_HbkReportRegistrar<TRV_DupReport> kDupReportRegistrar(TRV_REPORT_TYPE_DUPLICATES);

}  // namespace
