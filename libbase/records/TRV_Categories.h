// Categories of a classification: the record the classifiers fill (one per
// category name, kept in a TRV_NameHashTable<tagTRV_CLS_CATEGORY*>) and the
// sort that orders an array of them for display and export. The records
// belong to whoever made them (a classifier's memory pool, a category
// report); arrays of pointers to them are only views. Plain data and a
// function on the caller's array: thread-safe as long as the records do not
// change meanwhile.
#pragma once

#include <cstdint>

// One category. Fields a classifier does not fill stay zero.
struct tagTRV_CLS_CATEGORY {
    char* Name;        // category name, the key of the category hash
    char* IconName;    // icon, or the path of the file that created the category; may be null
    uint32_t Value;    // a value of the classifier's own (for example a change type)
    uint32_t Files;    // files counted into the category
    uint64_t Space;    // total size of those files in bytes
    int32_t Selected;  // non-zero when the user selected the category in a result view
};

// Sort keys of TRV_SortCategories.
constexpr uint32_t TRV_CAT_SORT_SPACE = 0;  // total size, largest first
constexpr uint32_t TRV_CAT_SORT_FILES = 1;  // file count, largest first

// Sorts the array in place by the key; categories that compare equal keep
// their order. Another key leaves the array as it is. Null entries are not
// allowed.
void TRV_SortCategories(tagTRV_CLS_CATEGORY** categories, uint32_t count, uint32_t mode);
