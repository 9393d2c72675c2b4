// The service protocol's table: its eight commands in order with their
// request and reply fields (same form as the main protocol's table).
// Constant data, thread-safe.
#pragma once

#include <cstdint>

#include "remote/TRV_HarbrookProtocol.h"

enum TRV_HbkServiceOperationId : uint32_t {
    TRV_SVC_OP_IsCommandSupported = 0,
    TRV_SVC_OP_ExecuteSpecialCommand,
    TRV_SVC_OP_GetVersionInfo,
    TRV_SVC_OP_GetDebugLog,
    TRV_SVC_OP_GetStatus,
    TRV_SVC_OP_StopServer,
    TRV_SVC_OP_Suspend,
    TRV_SVC_OP_GetSmartReportObj,
    TRV_SVC_OP_COUNT
};

const tagTRV_HBK_OPERATION& TRV_GetHbkServiceOperation(uint32_t index);
