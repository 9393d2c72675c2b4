// TRV_HbkBookmarkList: the user configuration's bookmarks, in insertion
// order, with the counter that gives new bookmarks their Id. Each node is
// listed under the bookmark's Id and, for bookmarks added by name, under its
// Name (separators have no node name, so they never collide as duplicates
// and are never found by name). The list owns its bookmarks. The user
// configuration holds one and forwards its bookmark operations here; the
// messages name those operations. Not thread-safe: the owner guards it.
//
// Stored form: the child "Bookmarks" of the parent object, with one child
// per bookmark in list order, named by its Id in decimal.
#pragma once

#include <cstdint>

#include "config/TRV_HbkBookmark.h"
#include "containers/TRV_List.h"

class TRV_ConfigObj;

// Name and address of a separator: 36 hyphens.
constexpr const char* TRV_BOOKMARK_SEPARATOR_TEXT = "------------------------------------";

class TRV_HbkBookmarkList : public TRV_List<TRV_HbkBookmark*> {
public:
    TRV_HbkBookmarkList();
    ~TRV_HbkBookmarkList() override;

    // Appends a bookmark (shortcut null or empty: none) under the next id.
    // 0 with "TRV_HbkConfigUser::AddBookmark: Duplicate bookmark name - %s"
    // when a bookmark is listed under that name, with "... Cannot create
    // bookmark - %s" when it cannot be made, and for a null name or an
    // address too long for a path (reported).
    int AddBookmark(const char* name, const char* address, const char* shortcut);
    // Appends a separator under the next id; 0 with "Cannot create bookmark
    // separator" when it cannot be made.
    int AddBookmarkSeparator();
    // 0 with "Invalid bookmark id - %ld" for an unknown id.
    int DeleteBookmark(uint32_t id);
    // Deletes every bookmark and sets the next bookmark id back to 0; 1.
    int ClearBookmarks();

    // First match, exact and case-sensitive; 0 for none, for a null name,
    // and for a null or empty key sequence.
    int GetBookmark(uint32_t id, TRV_HbkBookmark** bookmark) const { return GetItem(id, bookmark); }
    int GetBookmark(const char* name, TRV_HbkBookmark** bookmark) const;
    int IsBookmarkExists(const char* name) const;
    int GetBookmarkByKey(const char* keys, TRV_HbkBookmark** bookmark) const;

    int32_t GetNextBookmarkId() const { return m_NextBookmarkId; }

    // Adds the child "Bookmarks" to the parent ("Cannot create Bookmark
    // list") and one child per bookmark ("Cannot create Bookmark").
    int SerializeBookmarks(TRV_ConfigObj* parent) const;
    // Replaces the list with the parent's "Bookmarks" child (none: an empty
    // list, 1). The next bookmark id becomes one more than the largest stored
    // Id. 0 on a bookmark that cannot be made or read (the bookmarks before
    // it kept).
    int DeserializeBookmarks(const TRV_ConfigObj* parent);

private:
    int32_t m_NextBookmarkId = 0;
};
