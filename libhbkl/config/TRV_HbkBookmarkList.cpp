#include "config/TRV_HbkBookmarkList.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

TRV_HbkBookmarkList::TRV_HbkBookmarkList() = default;

TRV_HbkBookmarkList::~TRV_HbkBookmarkList()
{
    ClearBookmarks();
}

int TRV_HbkBookmarkList::AddBookmark(const char* name, const char* address, const char* shortcut)
{
    if (!name || m_NextBookmarkId == INT32_MAX)
        return 0;
    if (GetListItem(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::AddBookmark: Duplicate bookmark name - %s", name);
        return 0;
    }
    auto* bookmark = new (std::nothrow) TRV_HbkBookmark();
    if (!bookmark || !bookmark->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::AddBookmark: Cannot create bookmark - %s", name);
        delete bookmark;
        return 0;
    }
    bookmark->SetName(name);
    if (!bookmark->SetAddress(address)) {
        delete bookmark;
        return 0;
    }
    if (shortcut && *shortcut)
        bookmark->SetShortcut(shortcut);
    const uint32_t id = static_cast<uint32_t>(m_NextBookmarkId);
    bookmark->SetId(id);
    // The node carries the name as stored (cut to its field), so that the
    // duplicate test and name look-ups see what the bookmark shows.
    if (!AddItemToTail(bookmark, bookmark->GetName(), id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::AddBookmark: Cannot create bookmark - %s", name);
        delete bookmark;
        return 0;
    }
    ++m_NextBookmarkId;
    return 1;
}

int TRV_HbkBookmarkList::AddBookmarkSeparator()
{
    if (m_NextBookmarkId == INT32_MAX)
        return 0;
    auto* bookmark = new (std::nothrow) TRV_HbkBookmark();
    const uint32_t id = static_cast<uint32_t>(m_NextBookmarkId);
    if (bookmark) {
        bookmark->SetType(TRV_BOOKMARK_SEPARATOR);
        bookmark->SetName(TRV_BOOKMARK_SEPARATOR_TEXT);
        bookmark->SetAddress(TRV_BOOKMARK_SEPARATOR_TEXT);
        bookmark->SetId(id);
    }
    if (!bookmark || !AddItemToTail(bookmark, id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create bookmark separator");
        delete bookmark;
        return 0;
    }
    ++m_NextBookmarkId;
    return 1;
}

int TRV_HbkBookmarkList::DeleteBookmark(uint32_t id)
{
    TRV_HbkBookmark* bookmark = nullptr;
    if (!DeleteItem(id, &bookmark)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid bookmark id - %" PRId32, static_cast<int32_t>(id));
        return 0;
    }
    delete bookmark;
    return 1;
}

int TRV_HbkBookmarkList::ClearBookmarks()
{
    TRV_HbkBookmark* bookmark = nullptr;
    while (GetHeadItem(&bookmark)) {
        DeleteHeadItem();
        delete bookmark;
    }
    Clear();
    m_NextBookmarkId = 0;
    return 1;
}

int TRV_HbkBookmarkList::GetBookmark(const char* name, TRV_HbkBookmark** bookmark) const
{
    return name ? GetItem(name, bookmark) : 0;
}

int TRV_HbkBookmarkList::IsBookmarkExists(const char* name) const
{
    return name && GetListItem(name) ? 1 : 0;
}

int TRV_HbkBookmarkList::GetBookmarkByKey(const char* keys, TRV_HbkBookmark** bookmark) const
{
    if (!keys || !*keys)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (strcmp(node->m_Item->GetShortcut(), keys) == 0) {
            if (bookmark)
                *bookmark = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_HbkBookmarkList::SerializeBookmarks(TRV_ConfigObj* parent) const
{
    TRV_ConfigObj* list = parent ? parent->AddConfigObj("Bookmarks") : nullptr;
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Bookmark list");
        return 0;
    }
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRId32, static_cast<int32_t>(node->m_Item->GetId()));
        TRV_ConfigObj* child = list->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Bookmark");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_HbkBookmarkList::DeserializeBookmarks(const TRV_ConfigObj* parent)
{
    ClearBookmarks();
    const TRV_ConfigObj* list = parent ? parent->GetConfigObj("Bookmarks") : nullptr;
    if (!list)
        return 1;
    int64_t largest = -1;
    int ok = 1;
    for (uint32_t i = 0; i < list->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!list->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        auto* bookmark = new (std::nothrow) TRV_HbkBookmark();
        if (!bookmark || !bookmark->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::DeserializeBookmarks: Cannot create bookmark object");
            delete bookmark;
            ok = 0;
            break;
        }
        if (!bookmark->Deserialize(static_cast<TRV_ConfigObj*>(field))) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_HbkConfigUser::DeserializeBookmarks: Cannot deserialize bookmark object");
            delete bookmark;
            ok = 0;
            break;
        }
        // Separators stay nameless here as when added, so a separator never
        // blocks a bookmark name nor is found by name.
        const char* name = bookmark->GetType() != TRV_BOOKMARK_SEPARATOR && bookmark->GetName()[0]
                               ? bookmark->GetName()
                               : nullptr;
        if (!AddItemToTail(bookmark, name, bookmark->GetId())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::DeserializeBookmarks: Cannot create bookmark object");
            delete bookmark;
            ok = 0;
            break;
        }
        const uint32_t id = bookmark->GetId();
        if (id != TRV_NO_ID && static_cast<int64_t>(id) > largest)
            largest = id;
    }
    // One more than the largest stored id, at least 1 once a bookmark was
    // read; clamped so that the signed counter never wraps.
    if (Count() > 0) {
        int64_t next = largest + 1 < 1 ? 1 : largest + 1;
        m_NextBookmarkId = next > INT32_MAX ? INT32_MAX : static_cast<int32_t>(next);
    }
    return ok;
}
