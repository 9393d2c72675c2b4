// TRV_SyncExporterCsv: the synchronization plan as CSV (see
// TRV_SyncExporterText): comma-separated fields quoted per RFC 4180.
#pragma once

#include "sync/export/TRV_SyncExporterText.h"

class TRV_SyncExporterCsv : public TRV_SyncExporterText {
public:
    explicit TRV_SyncExporterCsv(TRV_SyncExporter* exporter) : TRV_SyncExporterText(exporter, 1) {}
};
