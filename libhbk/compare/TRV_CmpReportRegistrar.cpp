// Makes compare reports (type 214) creatable by the report manager.
#include "compare/TRV_CmpReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

const TRV_HbkReportRegistrar<TRV_CmpReport> kCmpReportRegistrar(TRV_CmpReport::kType);

}  // namespace
