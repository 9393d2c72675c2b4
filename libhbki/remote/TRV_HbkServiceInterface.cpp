#include "remote/TRV_HbkServiceInterface.h"

#include <memory>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "logs/TRV_HbkLog.h"
#include "monitors/TRV_SmartReport.h"

TRV_HbkServiceInterface::TRV_HbkServiceInterface()
{
    SetObjectValid(1);
}

TRV_HbkServiceInterface::TRV_HbkServiceInterface(const TRV_NetSettings& settings) : TRV_HbkServiceClient(settings)
{
    SetObjectValid(1);
}

TRV_HbkServiceInterface::~TRV_HbkServiceInterface() = default;

int TRV_HbkServiceInterface::GetDebugLog(uint32_t count, TRV_HbkLog* log)
{
    TRV_ConfigObj* received = nullptr;
    int ok = GetDebugLog(count, &received);
    std::unique_ptr<TRV_ConfigObj> object(received);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access remote debug log");
        return 0;
    }
    return log && log->Deserialize(object.get()) ? 1 : 0;
}

int TRV_HbkServiceInterface::GetSmartReport(TRV_SmartReport* report)
{
    TRV_ConfigObj* received = nullptr;
    int ok = GetSmartReportObj(&received);
    std::unique_ptr<TRV_ConfigObj> object(received);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get SMART report object");
        return 0;
    }
    return report && report->Deserialize(object.get()) ? 1 : 0;
}
