// TRV_SearchResultTask: the file task of a result stored in a file search
// report, as the file-matching rules and the plug-in expect it, rebuilt from
// the record without touching the disk: the full path (the directory of the
// record's DirId, "/", the name), the name, the directory, the extension,
// the size, the three times, the attributes, the task type (a directory
// result is a directory task, so that file/directory and attribute rules
// judge it as the search did) and the owner's name ("Unknown" when the
// report's owner list lacks the id). Used by the result filter, the display
// feeder and the classifier. Static functions; the report must not change
// while they run.
#pragma once

#include <cstdint>

class TRV_Event;
class TRV_FileTask;
class TRV_HbkPathHash;
class TRV_SearchRuleList;
class TRV_UserList;
struct tagTRV_FILE_FIND_RESULT;

constexpr const char* TRV_SEARCH_UNKNOWN_OWNER = "Unknown";
// Key of a result without a matching rule name.
constexpr const char* TRV_SEARCH_NO_RULE_NAME = "NA";

class TRV_SearchResultTask {
public:
    // 0 when the record's directory is not in the path table or the path
    // does not fit.
    static int Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users,
                    const tagTRV_FILE_FIND_RESULT* record);
    // The owner name of an id in the list, "Unknown" when it is not there.
    static const char* GetOwnerName(TRV_UserList* users, uint32_t userId);
    // The record's matching rule name, "NA" when it has none.
    static const char* GetRuleName(const tagTRV_FILE_FIND_RESULT* record);
    // Evaluates the rule list on the task; 1 when the evaluation ran and the
    // task matched.
    static int Matches(const TRV_SearchRuleList* rules, TRV_FileTask* task, TRV_Event* stopEvent);
};
