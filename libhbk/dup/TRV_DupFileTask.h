// TRV_DupFileTask: the file task of a file stored in a duplicate report, as
// the file-matching rules expect it, rebuilt from the report's records
// without touching the disk - the full path (the directory of the file's
// path id, "/", the name), the name, the directory (in both directory
// fields), the extension, the size (also as the allocated size), the three
// times, the attributes and the owner's name ("Unknown" when the report's
// owner list lacks the id). Match runs a rule list on it. Used by the
// duplicate filter, the finder and the classifier's rule and plug-in modes,
// and (for the file entries of result trees) by the classification filter
// and finder.
// Static functions; the report must not change while they run.
#pragma once

#include <cstdint>

class TRV_DupFile;
class TRV_Event;
class TRV_FileTask;
class TRV_HbkPathHash;
class TRV_SearchRuleList;
class TRV_UserList;
struct tagTRV_HBK_FILE_EX;
struct tagTRV_SEARCH_RESULT;

constexpr const char* TRV_DUP_UNKNOWN_OWNER = "Unknown";

class TRV_DupFileTask {
public:
    // 0 when the file's directory is not in the path table or the path does
    // not fit.
    static int Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users, const TRV_DupFile* file);
    // The same for a file entry of a report's file pool.
    static int Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users,
                    const tagTRV_HBK_FILE_EX* entry);
    // The owner name of an id in the list, "Unknown" when it is not there.
    static const char* GetOwnerName(TRV_UserList* users, uint32_t userId);
    // Evaluates the rule list on the task (result reset to "no match"
    // first). 1 when the evaluation ran, with *matched set; 0 on a rule
    // error.
    static int Match(const TRV_SearchRuleList* rules, TRV_FileTask* task, TRV_Event* stopEvent,
                     tagTRV_SEARCH_RESULT* result, int* matched);

private:
    static int Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users, uint32_t pathId,
                    const char* name, uint64_t size, uint64_t creation, uint64_t modification, uint64_t access,
                    uint32_t attributes, uint32_t userId);
};
