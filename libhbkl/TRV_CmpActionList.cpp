#include "TRV_CmpActionList.h"

uint32_t TRV_CmpActionList::GetEnabledActions() const
{
    uint32_t enabled = 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetEnable())
            ++enabled;
    }
    return enabled;
}
