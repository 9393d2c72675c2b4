// TRV_HsmActionRunner: carries out one organizing action on one file - copy
// to, move to, move and leave a link, delete, run a program, compress in
// place, compressed copy or move - for the organizing workers and the
// preview execution's workers alike. The destination comes from the
// command's action directory and overwrite mode (TRV_HsmDestNames); its
// directory is made once per run (TRV_HsmDestTable).
//
// Nothing is lost on the way:
// - every copy and gzip file is written under a temporary name beside its
//   destination and gets its name only when complete (and verified): a
//   failure removes the temporary file, never the file it was to replace;
// - a numbered name ("name_copy(N).ext") never replaces a file: the final
//   rename refuses an existing entry and the next number is tried;
// - compressing in place never touches an existing "name.gz";
// - a move removes its source only after the copy is complete; a source
//   that cannot be removed fails the action and the copy is removed again,
//   as is a copy whose metadata cannot be set;
// - a move and link leaves a symbolic link to the absolute destination;
// - the target's directory is reached from the action directory without
//   following a link (a link standing where one of its levels belongs is
//   replaced by a directory, as rsync -a does) and the target is written,
//   renamed and given its metadata through that open directory: a link
//   inside the destination is never a way out of it;
// - a program runs without a shell, the file's path one argument of its
//   own; a non-zero exit status fails the action.
// Large files (1 MiB and more) are read ahead in blocks while the worker's
// write thread writes them (TRV_HsmBlockCopy), verified by SHA-256 of what
// was read against the written copy when the command asks.
// A failure is described in the outcome (error number, the message with the
// error's description, the path it concerns, whether the destination was at
// fault) for the caller to log. One object per worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_TreeWalker.h"
#include "organize/TRV_HsmDestNames.h"

class TRV_Event;
class TRV_FileTask;
class TRV_HsmBlockCopy;
class TRV_HsmCommand;
class TRV_HsmOperation;
class TRV_HsmDestTable;
class TRV_ProcessLog;
class TRV_ProcessOptions;

// Files below this size (when opened) are copied in one pass, in the
// kernel where it can; larger ones in blocks by the worker's thread and its
// write thread (TRV_HsmBlockCopy).
constexpr uint64_t TRV_HSM_SMALL_FILE = 1048576;
// Bytes of one read of the gzip copy.
constexpr uint32_t TRV_HSM_BUFFER_SIZE = 262144;

struct tagTRV_HSM_ACTION_CONTEXT {
    TRV_Event* StopEvent = nullptr;       // a set event stops a copy or program
    TRV_HsmDestTable* DestTable = nullptr;
    TRV_ProcessLog* ProcessLog = nullptr;  // entries of directories that cannot be made
    const char* ClassName = "TRV_HsmWorker";  // of the reporter's messages
    int AllowVerify = 1;                  // the command's verify flag is honoured
    int ExecuteErrorNamesCommand = 0;     // a program's failure names its command line
    std::function<void(uint64_t)> AddSpace;  // bytes handled, told as they go (may be empty)
    // Extended attributes of a source that a copy could not be given (not
    // permitted, or not kept by the destination's file system), counted
    // for the run to say once (may be null).
    std::atomic<uint32_t>* XattrsNotSet = nullptr;
    // A move onto a FUSE volume (a stick's driver may garble a directory's
    // entries as its files are renamed) hands its source here instead of
    // removing it: removed at the run's end, once every copy is renamed,
    // by RemoveSettled (may be empty: removed at once).
    std::function<void(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                       const std::string& destination)>
        SettleRemoval;
};

struct tagTRV_HSM_OUTCOME {
    uint32_t StatusCode = 0;
    std::string Description;
    std::string ErrorObject;
    int DestError = 0;
    std::string Destination;  // where the file went (empty when nowhere)
    int ModeNotKept = 0;      // its copy's permission bits: the destination keeps none
};

class TRV_HsmActionRunner {
public:
    explicit TRV_HsmActionRunner(tagTRV_HSM_ACTION_CONTEXT context);
    ~TRV_HsmActionRunner();
    TRV_HsmActionRunner(const TRV_HsmActionRunner&) = delete;
    TRV_HsmActionRunner& operator=(const TRV_HsmActionRunner&) = delete;

    // The copy buffers were made.
    int IsValid() const;
    // Ends the large-file write thread (the worker's thread, when it ends).
    void End();
    TRV_HsmBlockCopy* GetBlockCopy() { return m_Blocks.get(); }

    // Performs the command's action on the file. 1 when it succeeded or was
    // skipped by the overwrite mode, 0 with the outcome described.
    int Run(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, tagTRV_HSM_OUTCOME* outcome);

    // A moved file's source handed to SettleRemoval, at the run's end: it
    // goes while its copy, read by its name, holds its bytes. 1; else 0
    // with the message and error for the process log (the source kept).
    int RemoveSettled(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, const std::string& destination,
                      std::string* message, uint32_t* error);

    // The first command of the operation whose rules match the scanned
    // file (only that one acts on it); null when none does.
    static const TRV_HsmCommand* FindCommand(TRV_HsmOperation* operation, TRV_FileTask* task, TRV_Event* stopEvent);
    // When a rule copies owners, permissions or auditing data, the
    // capability to do so is made effective where the process holds it;
    // otherwise the process log gets "Cannot Enable Backup Privileges (%s)"
    // (operation 10, "NA") and the run goes on. 1.
    static int ElevatePermissions(TRV_HsmOperation* operation, TRV_ProcessLog* processLog);

    // A failed file's outcome (also the block copy's): "%s (%s)", the
    // message and the error's description; 0.
    static int Fail(tagTRV_HSM_OUTCOME* outcome, uint32_t code, const char* message, const std::string& object,
                    int destError);
    // The same with a fixed text.
    static int FailText(tagTRV_HSM_OUTCOME* outcome, uint32_t code, const char* text, const std::string& object,
                        int destError);

private:
    int RunAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, tagTRV_HSM_OUTCOME* outcome);
    int DoCopyAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, uint32_t type,
                     tagTRV_HSM_OUTCOME* outcome);
    int DoDeleteAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, tagTRV_HSM_OUTCOME* outcome);
    // A copy into the target's directory: the directory and its levels up
    // to the scan root's copy take their sources' times at the run's end
    // (TRV_HsmDestTable::NoteCopiedDir).
    void NoteCopiedDir(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command);
    // Wipes (as the command says) and removes the source through m_Source;
    // 0 with the error.
    int DeleteSource(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, uint32_t* error);
    int DoExecuteAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                        tagTRV_HSM_OUTCOME* outcome);
    int DoCompressAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                         tagTRV_HSM_OUTCOME* outcome);
    int DoCompressedCopyAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, uint32_t type,
                               tagTRV_HSM_OUTCOME* outcome);

    // The destination by the overwrite mode, named through the target's
    // open directory (OpenTarget); 2 when the mode skips the file, 1 when
    // it is ready, 0 on failure.
    int PrepareDestination(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, const char* suffix,
                           std::string* destination, tagTRV_HSM_OUTCOME* outcome);
    // Makes and opens the directory of destination below the action
    // directory (TRV_HsmDestTable::ValidateDestPath) and names destination
    // through it (TRV_BeneathDir::EntryPath). 0 with the outcome described.
    int OpenTarget(const tagTRV_HSM_SOURCE& source, const char* actionDir, std::string* destination,
                   tagTRV_HSM_OUTCOME* outcome);
    // The content copy (plain, or gzip) into a temporary file committed as
    // the destination; numbered names move on to the next free number.
    int CopyContent(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, int gzip, int replace,
                    int numbered, int removesSource, std::string* destination, tagTRV_HSM_OUTCOME* outcome);
    // The removal of a moved source and the link, after the content
    // reached the destination (written: this action made it).
    int FinishMove(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, int moving, int link,
                   const std::string& destination, const char* deleteMessage, tagTRV_HSM_OUTCOME* outcome);
    // The source's metadata the command asks for, onto the copy held open
    // (copy: its descriptor) before it gets its name; destination names
    // it in a failure.
    int CopyMetaData(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, int copy,
                     const std::string& destination, tagTRV_HSM_OUTCOME* outcome);
    int CreateLink(const tagTRV_HSM_SOURCE& source, const std::string& destination, tagTRV_HSM_OUTCOME* outcome);
    // Removes a destination this action wrote while the source is still there.
    void RemoveWritten(const tagTRV_HSM_SOURCE& source, const std::string& destination);
    // Waits the block delay on the stop event: 0 when it is set.
    int BlockDelay(const TRV_ProcessOptions* options);
    int IsStopped() const;
    void AddSpace(uint64_t bytes) const
    {
        if (m_Context.AddSpace)
            m_Context.AddSpace(bytes);
    }

    tagTRV_HSM_ACTION_CONTEXT m_Context;
    std::unique_ptr<TRV_HsmBlockCopy> m_Blocks;
    // The open directory of the current action's target below its action
    // directory (closed when the target is beside the source).
    TRV_BeneathDir m_Target;
    // The sources, reached from their inputs (moves, removals).
    TRV_TreeWalker m_Source;
    // A source's directory once more, for a target beside the source
    // (compress in place): held apart from m_Source, whose removal may walk
    // again.
    TRV_TreeWalker m_Beside;
    // The directory of the last file and whether it is a disk root.
    std::string m_LastDir;
    int m_LastDirIsRoot = 0;
};
