/*
 * Passes over the whole list from GetHead along m_Next; every node must hold a share, as m_Item is
 * used untested. An empty list counts 0, and the setters still give 1.
 */
#include "net/TRV_NetShareList.h"

uint32_t TRV_NetShareList::GetAutoConnectShareCount() const
{
    uint32_t count = 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetAutoConnect())
            ++count;
    }
    return count;
}

int TRV_NetShareList::RemoveAssignedLetters()
{
    for (auto* node = GetHead(); node; node = node->m_Next) {
        node->m_Item->SetAssignDriveLetter(0);
        node->m_Item->SetDriveLetter("");
    }
    return 1;
}

int TRV_NetShareList::SetSharesStatus(uint32_t status)
{
    for (auto* node = GetHead(); node; node = node->m_Next)
        node->m_Item->SetStatus(status);
    return 1;
}
