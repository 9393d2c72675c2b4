/*
 * Holds one benchmark test and stores its three settings; the status and the result stay out of
 * the stored form.
 */
#include "records/TRV_PerfTask.h"

#include "configobj/TRV_ConfigObj.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kSelected = "Selected";
constexpr const char* kTaskType = "TaskType";
constexpr const char* kBlockSize = "BlockSize";

}  // namespace

TRV_PerfTask::TRV_PerfTask(const char* name, uint32_t type, uint32_t blockSize)
    : m_Selected(1), m_Type(type), m_BlockSize(blockSize), m_Status(TRV_STATUS_IDLE), m_Result(0.0)
{
    TRV_StrnCpy(m_Name, name ? name : "", sizeof(m_Name));
}

int TRV_PerfTask::Serialize(TRV_ConfigObj* object) const
{
    return object && object->AddField(kSelected, static_cast<int32_t>(m_Selected), 0) &&
           object->AddField(kTaskType, m_Type, 0) && object->AddField(kBlockSize, m_BlockSize, 0);
}

int TRV_PerfTask::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // The locals start with the current settings, so a missing key keeps its value. They reach the
    // members only after the check below, so a kind of 4 or a block size of 0 changes nothing, not
    // even the selection.
    int32_t selected = m_Selected;
    uint32_t type = m_Type;
    uint32_t blockSize = m_BlockSize;
    object->GetField(kSelected, &selected);
    object->GetField(kTaskType, &type);
    object->GetField(kBlockSize, &blockSize);
    if (type > TRV_PERF_RANDOM_READ || !blockSize)
        return 0;
    m_Selected = selected ? 1 : 0;
    m_Type = type;
    m_BlockSize = blockSize;
    return 1;
}
