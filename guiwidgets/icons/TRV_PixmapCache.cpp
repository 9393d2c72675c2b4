/*
 * Holds raw pixmap pointers in the inherited list, so clearing and evicting delete the pixmap
 * first and then drop its node.
 */
#include "icons/TRV_PixmapCache.h"

TRV_PixmapCache::TRV_PixmapCache(unsigned long maxCount) : m_MaxCount(static_cast<uint32_t>(maxCount)) {}

TRV_PixmapCache::~TRV_PixmapCache()
{
    ClearAll();
}

int TRV_PixmapCache::ClearAll()
{
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    return 1;
}

int TRV_PixmapCache::AddPixmap(unsigned long session, TRV_Pixmap* pixmap, const char* key)
{
    if (!pixmap)
        return 0;
    if (!AddItemToTail(pixmap, key)) {
        delete pixmap;
        return 0;
    }
    if (Count() <= m_MaxCount)
        return 1;
    // The walk starts at the oldest entry and stops after one eviction, because the node it stands
    // on is gone by then.
    for (Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item && node->m_Item->GetSession() != static_cast<int>(session)) {
            delete node->m_Item;
            DeleteListItem(node);
            break;
        }
    }
    return 1;
}

TRV_Pixmap* TRV_PixmapCache::FindPixmap(const char* key) const
{
    Node* node = GetListItem(key);
    return node ? node->m_Item : nullptr;
}
