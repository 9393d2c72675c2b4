// Sorting of the lists of a classification result tree (classes and
// groups) by size or file count, of the totals or of the filter counters.
// The lists are re-linked with one item per object, named after the object
// and carrying its id; their next-id counter is unchanged. One thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;

// Sort modes: 0 size, largest first; 1 file count, most first; 2 size,
// smallest first; 3 file count, fewest first. With byFilter non-zero the
// filter space and filter files are the keys.
constexpr uint32_t TRV_CLS_SORT_SIZE_DESC = 0;
constexpr uint32_t TRV_CLS_SORT_FILES_DESC = 1;
constexpr uint32_t TRV_CLS_SORT_SIZE_ASC = 2;
constexpr uint32_t TRV_CLS_SORT_FILES_ASC = 3;

// 1, or 0 (reported, list unchanged) for an unknown mode or when memory
// runs out. Lists of fewer than two items stay as they are (1).
int TRV_ClsSortClassList(TRV_List<TRV_ClsResultsClass*>* list, uint32_t mode, int byFilter);
int TRV_ClsSortGroupList(TRV_List<TRV_ClsResultsGroup*>* list, uint32_t mode, int byFilter);
