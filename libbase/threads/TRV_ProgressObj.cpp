#include "threads/TRV_ProgressObj.h"

#include "core/TRV_Types.h"

TRV_ProgressObj::~TRV_ProgressObj() = default;

uint32_t TRV_ProgressObj::GetRepStatus()
{
    switch (GetProcessStatus()) {
    case TRV_STATUS_COMPLETED:
        return 1;
    case TRV_STATUS_IDLE:
        return 3;
    case TRV_STATUS_RUNNING:
    case TRV_STATUS_CANCELED:
    case TRV_STATUS_COMPLETED_WITH_ERRORS:
        return 4;
    default:
        return 5;
    }
}

const char* TRV_GetProcessStatusText(uint32_t status)
{
    switch (status) {
    case TRV_STATUS_FAILED:
        return "Failed";
    case TRV_STATUS_COMPLETED:
        return "Completed";
    case TRV_STATUS_IDLE:
        return "Idle";
    case TRV_STATUS_RUNNING:
        return "Running";
    case TRV_STATUS_PENDING:
        return "Pending";
    case TRV_STATUS_CANCELED:
        return "Canceled";
    case TRV_STATUS_COMPLETED_WITH_ERRORS:
        return "Completed With Errors";
    case TRV_STATUS_ABORTED:
        return "Aborted";
    default:
        return "INV";
    }
}
