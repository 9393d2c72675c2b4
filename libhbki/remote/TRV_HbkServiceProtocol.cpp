#include "remote/TRV_HbkServiceProtocol.h"

namespace {

using K = TRV_HbkFieldKind;

const tagTRV_HBK_FIELD kIsCommandSupported[] = {{"Command", K::Text}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kExecuteSpecialCommand[] = {{"Command", K::Text}, {"Params", K::Text}, {"Result", K::OutText}};
const tagTRV_HBK_FIELD kGetVersionInfo[] = {{"VersionInfo", K::OutText}};
const tagTRV_HBK_FIELD kGetDebugLog[] = {{"Count", K::UInt32}, {"DebugLogObj", K::OutObject}};
const tagTRV_HBK_FIELD kGetStatus[] = {{"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetSmartReportObj[] = {{"ReportObj", K::OutObject}};

const tagTRV_HBK_OPERATION kOperations[TRV_SVC_OP_COUNT] = {
    {"IsCommandSupported", "IsCommandSupported", kIsCommandSupported, 2},
    {"ExecuteSpecialCommand", "ExecuteSpecialCommand", kExecuteSpecialCommand, 3},
    {"GetVersionInfo", "GetVersionInfo", kGetVersionInfo, 1},
    {"GetDebugLog", "GetDebugLog", kGetDebugLog, 2},
    {"GetStatus", "GetStatus", kGetStatus, 1},
    {"StopServer", "StopServer", nullptr, 0},
    {"Suspend", "Suspend", nullptr, 0},
    {"GetSmartReportObj", "GetSmartReportObj", kGetSmartReportObj, 1},
};

}  // namespace

const tagTRV_HBK_OPERATION& TRV_GetHbkServiceOperation(uint32_t index)
{
    return kOperations[index < TRV_SVC_OP_COUNT ? index : 0];
}
