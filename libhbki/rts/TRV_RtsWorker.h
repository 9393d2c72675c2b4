// TRV_RtsWorker: one worker thread of a real-time sync. Takes actions from
// the engine's action manager and carries them out on the destination
// tree: a file copy goes to a temporary file beside the target, flushed and
// renamed over it only when complete (optionally verified against the
// source, and given the source's permission bits, times, owner and ACL as
// the operation's flags ask); a bit-level copy rewrites in place only the
// blocks of an existing destination that differ, and reports the file as
// damaged when it fails half-way; a link is copied as a link. Renames and
// deletes stay inside the destination tree. A copy whose destination is
// briefly unavailable (permission, read-only, busy) or whose source changed
// while it was read is postponed; after the operation's retries it fails
// with an error. Each outcome goes to the engine's counters and process log.
//
// Threads: its own; StartProcess and StopAll from the engine thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "threads/TRV_ThreadObj.h"

class TRV_BeneathDir;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_RtsAction;
class TRV_RtsActionManager;
class TRV_RtsManager;
class TRV_RtsOperation;
struct tagTRV_FILE_INFO;

// The operation's flag bits the worker reads.
constexpr uint32_t TRV_RTS_FLAG_VERIFY = 0x80;
constexpr uint32_t TRV_RTS_FLAG_BIT_LEVEL = 0x800;
constexpr uint32_t TRV_RTS_BLOCK_SIZE = 40960;

class TRV_RtsWorker : public TRV_ThreadObj {
public:
    TRV_RtsWorker(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_RtsManager* engine);
    ~TRV_RtsWorker() override;

    int StartProcess();
    int StopAll();
    uint32_t ThreadFunc() override;
    uint32_t GetWorkerId() const { return m_WorkerId; }
    void SetWorkerId(uint32_t id) { m_WorkerId = id; }

    // One action; 1 done, 0 failed (postpone set when a retry may help,
    // with the error code).
    int ExecuteSyncAction(TRV_RtsAction* action, int* postpone, uint32_t* error);

private:
        // A regular file: copied, or linked to the current copy of another of
    // its names; the other names are linked to a new copy.
    int DoCopyRegular(TRV_RtsAction* action, int* postpone, uint32_t* error);
    // The destination entry of another name of the source file, through
    // its directory (opened, never made): 0 when the directory is missing,
    // 2 when the entry is a current copy of source (copy: its details),
    // else 1.
    int CopyOf(const std::string& sourceName, const tagTRV_FILE_INFO& source, TRV_BeneathDir* directory,
               std::string* entry, tagTRV_FILE_INFO* copy);
    // target made (or found) a name of the current copy of one of others:
    // 1; 0 when none is current.
    int LinkToCurrentCopy(TRV_RtsAction* action, const tagTRV_FILE_INFO& source, const std::vector<std::string>& others,
                          const std::string& target);
    // The destinations of others made names of the copy at target.
    void LinkOtherNames(const std::string& target, const std::vector<std::string>& others);
    // target: the destination's name through its open directory.
    int DoCopyFile(TRV_RtsAction* action, const std::string& target, int* postpone, uint32_t* error,
                   uint64_t* written);
    int DoBitLevelCopy(TRV_RtsAction* action, const std::string& target, int* postpone, uint32_t* error,
                       uint64_t* written);
    int DoCopyLink(TRV_RtsAction* action, int* postpone, uint32_t* error);
    // A FIFO, socket or device made as what it is.
    int DoCopySpecial(TRV_RtsAction* action, int* postpone, uint32_t* error);
    static int IsSpecialFile(const char* path);
    // The extended attributes of source onto target; those not set are
    // counted for the run.
    void CopyXattrs(const char* source, const char* target);
    // The same onto the file held open that the copy made or rewrote.
    void CopyXattrsTo(const char* source, int target);
    // A copy made as root without the owner flag whose owner or group is
    // not its source's is counted for the run (dest: its name).
    void NoteOwner(const char* source, const char* target, const std::string& dest);
    // Opens the destination directory dir below the destination's root,
    // never through a link; with create made where missing, and a link
    // that stands where a directory belongs replaced by one. 1; or 0 with
    // a retry asked (the destination gone, a passing failure) or the
    // failure logged as message for object.
    int OpenDestDirectory(const std::string& dir, int create, const char* message, const std::string& object,
                          TRV_BeneathDir* directory, int* postpone, uint32_t* error);
    // Opens dir (the destination's root or below it) as OpenDestDirectory
    // does, the root reached without following a link; 1, or 0 with the
    // error (TRV_ERR_DIR_CHANGED for a root that is a link now).
    int OpenBelowDest(const std::string& dir, int create, TRV_BeneathDir* directory, uint32_t* code, uint32_t* made);
    // The directory that holds path, opened (and made) as above.
    int ValidateDestDirectory(const std::string& path, TRV_BeneathDir* directory, int* postpone, uint32_t* error);
    // A failure that waiting may cure: asks for a retry.
    int Retry(uint32_t code, int* postpone, uint32_t* error);
    static int IsTransient(uint32_t code);

    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    TRV_RtsManager* m_Engine;
    const TRV_RtsOperation* m_Operation;
    TRV_RtsActionManager* m_ActionManager;
    int m_VerifyFiles;
    int m_BitLevelSync;
    uint32_t m_MetaDataFlags;
    uint32_t m_WorkerId = 0;
    uint32_t m_Status = 10;
    std::unordered_set<std::string> m_CleanedDirs;
    std::vector<char> m_SourceBlock;
    std::vector<char> m_DestBlock;
    // The source file of the copy under way by the name that reaches it
    // through its held directory (TRV_BeneathDir::EntryPath).
    std::string m_Read;
};
