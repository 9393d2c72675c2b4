// The service protocol's client with two conveniences over the proxy: the
// service's debug log loaded into a message log, and its disk-health report
// loaded into a report. The fetched objects are deleted on every path. One
// thread uses an object at a time, like the client it extends.
#pragma once

#include <cstdint>

#include "remote/TRV_HbkServiceClient.h"

class TRV_HbkLog;
class TRV_SmartReport;

class TRV_HbkServiceInterface : public TRV_HbkServiceClient {
public:
    TRV_HbkServiceInterface();
    explicit TRV_HbkServiceInterface(const TRV_NetSettings& settings);
    ~TRV_HbkServiceInterface() override;

    using TRV_HbkServiceClient::GetDebugLog;
    // The service's last count messages into the log (its Deserialize).
    // 0 when the command fails ("Cannot access remote debug log") or the
    // log cannot read the object (no message).
    int GetDebugLog(uint32_t count, TRV_HbkLog* log);
    // The service's disk-health report into the report. 0 when the command
    // fails ("Cannot get SMART report object") or the report cannot read
    // the object.
    int GetSmartReport(TRV_SmartReport* report);
};
