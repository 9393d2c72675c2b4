// Makes synchronization reports (type 205) creatable by the report manager.
#include "reportstore/TRV_HbkReportRegistry.h"
#include "sync/TRV_SyncReport.h"

namespace {

const TRV_HbkReportRegistrar<TRV_SyncReport> kSyncReportRegistrar(TRV_SyncReport::kType);

}  // namespace
