// A bounded cache of pixmaps keyed by the node names of a named list, oldest
// first. Adding past the maximum evicts the oldest pixmap of another session
// (at most one per addition; none while every entry belongs to the adding
// session). Owns its pixmaps. GUI thread only.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "icons/TRV_Pixmap.h"

class TRV_PixmapCache : public TRV_List<TRV_Pixmap*> {
public:
    explicit TRV_PixmapCache(unsigned long maxCount);
    ~TRV_PixmapCache() override;
    TRV_PixmapCache(const TRV_PixmapCache&) = delete;
    TRV_PixmapCache& operator=(const TRV_PixmapCache&) = delete;

    // Removes every entry and deletes its pixmap. 1.
    int ClearAll();
    // Appends the pixmap under the key (the cache owns it from then on, also
    // when the node cannot be made: it is then deleted and 0 returned), then
    // evicts as told above. 1.
    int AddPixmap(unsigned long session, TRV_Pixmap* pixmap, const char* key);
    // The pixmap of the key (exact bytes, first from the oldest), or null.
    TRV_Pixmap* FindPixmap(const char* key) const;

    uint32_t GetMaxCount() const { return m_MaxCount; }

private:
    uint32_t m_MaxCount;
};
