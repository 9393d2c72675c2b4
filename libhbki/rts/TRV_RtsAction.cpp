/*
 * Resets an action, names its index key, works out its next retry and writes its record. The
 * action manager files queued and postponed actions under GetKey, calls Postpone when a worker
 * hands one back, and uses Serialize for the postponed ones. Nothing here locks, so the action's
 * current owner must be the only one changing it.
 */
#include "rts/TRV_RtsAction.h"

#include <algorithm>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Types.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;

}  // namespace

void TRV_RtsAction::Clear()
{
    ActionId = 0;
    // Lies outside the types 1 to 6 that the sync log has words for, so a cleared action yields no
    // log line.
    ActionType = TRV_RTS_ACTION_CLEARED;
    ActionStatus = TRV_STATUS_IDLE;
    RetryTime = 0;
    RetryCount = 0;
    RetryDelay = 0;
    Postponed = 0;
    PostponeCode = 0;
    PostponeTime = 0;
    SourceName.clear();
    DestName.clear();
    FileSize = 0;
    ProcessTime = 0;
    TransferRate = 0;
}

const std::string& TRV_RtsAction::GetKey() const
{
    return ActionType == TRV_RTS_ACTION_RENAME_FILE || ActionType == TRV_RTS_ACTION_RENAME_DIR ? SourceName
                                                                                               : DestName;
}

void TRV_RtsAction::Postpone(uint64_t now, uint32_t defaultDelay, uint32_t maximumDelay, uint32_t code)
{
    // Counted before the delay is worked out: with a default of 5 and a maximum of 12 the waits
    // are 5, 10, 12, 12 seconds.
    ++RetryCount;
    Postponed = 1;
    PostponeTime = now;
    // Seconds; the stored delay keeps the unit of the absolute times.
    const uint64_t seconds = std::min<uint64_t>(static_cast<uint64_t>(defaultDelay) * RetryCount, maximumDelay);
    const uint64_t ticks = seconds * kTicksPerSecond;
    // Only the stored delay is capped to 32 bits: 500 seconds are 5,000,000,000 ticks, kept as
    // 4,294,967,295, while RetryTime gets the full value.
    RetryDelay = static_cast<uint32_t>(std::min<uint64_t>(ticks, 0xFFFFFFFFu));
    RetryTime = now + ticks;
    PostponeCode = code;
}

int TRV_RtsAction::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // The chain stops at the first field that fails, leaving the later ones unwritten.
    return object->AddField("ActionId", ActionId, 0) && object->AddField("ActionType", ActionType, 0) &&
           object->AddField("SourceName", SourceName.c_str(), 0) && object->AddField("DestName", DestName.c_str(), 0) &&
           object->AddField("FileSize", FileSize, 0) && object->AddField("RetryCount", RetryCount, 0) &&
           object->AddField("RetryDelay", RetryDelay, 0) && object->AddField("RetryTime", RetryTime, 0) &&
           object->AddField("Postponed", Postponed, 0) && object->AddField("PostponeCode", PostponeCode, 0) &&
           object->AddField("PostponeTime", PostponeTime, 0);
}
