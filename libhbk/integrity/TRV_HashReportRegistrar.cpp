// Makes hash signatures reports (type 207) creatable by the report manager.
#include "integrity/TRV_HashReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

const TRV_HbkReportRegistrar<TRV_HashReport> kHashReportRegistrar(TRV_HashReport::kType);

}  // namespace
