// TRV_StoredFileTask: the file task of a file stored in a report, as the
// file-matching rules expect it, rebuilt from what the report kept without
// touching the disk - the full path (the file's directory, "/", the name),
// the name, the directory (in both directory fields), the extension, the
// size (also as the allocated size), the three times, the attributes and
// the owner's name ("Unknown" when the report's owner list lacks the id).
// Match runs a rule list on it. Every engine's filter, finder and
// classifier that evaluates rules on a stored report goes through it.
// Static functions; the report must not change while they run.
#pragma once

#include <cstdint>

class TRV_Event;
class TRV_FileTask;
class TRV_HbkPathHash;
class TRV_SearchRuleList;
class TRV_UserList;
struct tagTRV_HBK_FILE_EX;
struct tagTRV_SEARCH_RESULT;

// The owner name of a file whose owner the report does not list.
constexpr const char* TRV_HBK_UNKNOWN_OWNER = "Unknown";

// What a report stores of one file, besides its directory.
struct TRV_StoredFile {
    const char* Name;
    uint64_t Size;
    uint64_t CreationDate;
    uint64_t ModificationDate;
    uint64_t LastAccessDate;
    uint32_t Attributes;
    uint32_t UserId;
};

class TRV_StoredFileTask {
public:
    // A file of the directory: 0 when the full name does not fit.
    static int Fill(TRV_FileTask* task, TRV_UserList* users, const char* directory, const TRV_StoredFile& file);
    // A file of a path table's directory: 0 when the table lacks the
    // directory or the full name does not fit.
    static int Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users, uint32_t pathId,
                    const TRV_StoredFile& file);
    // A file entry of a report's file pool.
    static int Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users,
                    const tagTRV_HBK_FILE_EX* entry);
    // The owner name of an id in the list, "Unknown" when it is not there.
    static const char* GetOwnerName(TRV_UserList* users, uint32_t userId);
    // Evaluates the rule list on the task (result reset to "no match"
    // first). 1 when the evaluation ran, with *matched set; 0 on a rule
    // error (the result's status holds the error number).
    static int Match(const TRV_SearchRuleList* rules, TRV_FileTask* task, TRV_Event* stopEvent,
                     tagTRV_SEARCH_RESULT* result, int* matched);

private:
    static void Fill(TRV_FileTask* task, TRV_UserList* users, const char* directory, const char* fullName,
                     const TRV_StoredFile& file);
};
