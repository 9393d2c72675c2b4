/*
 * Walks the list once, skipping disabled actions; a trigger of 100 counts for 100, not for 101.
 */
#include "settings/actions/TRV_SearchActionList.h"

uint32_t TRV_SearchActionList::GetTriggeredActionCount(uint32_t count) const
{
    uint32_t triggered = 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetEnable() && node->m_Item->GetActionTrigger() >= count)
            ++triggered;
    }
    return triggered;
}
