// Makes compression preview reports (type 215) creatable by the report manager.
#include "reportstore/TRV_HbkReportRegistry.h"
#include "zip/TRV_PZipReport.h"

namespace {

const TRV_HbkReportRegistrar<TRV_PZipReport> kPZipReportRegistrar(TRV_PZipReport::kType);

}  // namespace
