// TRV_SizeFileTask: matching a file stored in a size report against a rule
// list, as if the scanner had just found it. Fill builds the platform file
// task of one tree entry from what the report stored - the full path (the
// node's full name, "/", the entry name), name, extension, the three times,
// size, attributes, the owner name ("Unknown" when the report's owner list
// lacks the id) and the directory path - and leaves every other field
// reset; nothing touches the disk. Match runs the list on it. Used by the
// size filter and the size finder, and by the classifier's rule steps.
// Static functions; the report must not change while they run.
#pragma once

#include <cstdint>

#include "size/TRV_SizeTree.h"

class TRV_Event;
class TRV_FileTask;
class TRV_SearchRuleList;
class TRV_SizeReport;
class TRV_UserList;
struct tagTRV_SEARCH_RESULT;

constexpr const char* TRV_SIZE_UNKNOWN_OWNER = "Unknown";

class TRV_SizeFileTask {
public:
    // 0 when the node's path cannot be built.
    static int Fill(TRV_FileTask* task, TRV_UserList* users, const TRV_SizeTree* node,
                    const tagTRV_SIZE_LIST_ITEM* item);
    // The owner name of an id in the list, "Unknown" when it is not there.
    static const char* GetOwnerName(TRV_UserList* users, uint32_t userId);
    // Evaluates the rule list on the task (result reset to "no match"
    // first). 1 when the evaluation ran, with *matched set; 0 on a rule
    // error (the result's status holds the error number).
    static int Match(const TRV_SearchRuleList* rules, TRV_FileTask* task, TRV_Event* stopEvent,
                     tagTRV_SEARCH_RESULT* result, int* matched);
};
