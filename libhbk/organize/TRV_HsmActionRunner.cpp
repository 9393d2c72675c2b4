#include "organize/TRV_HsmActionRunner.h"

#include <cerrno>
#include <memory>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkFileDelete.h"
#include "fs/TRV_AbsolutePath.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_CompressedFile.h"
#include "fs/TRV_FileLink.h"
#include "fs/TRV_FileMetaData.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_GZFileEx.h"
#include "fs/TRV_Privileges.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_RawFile.h"
#include "fs/TRV_SafeCopy.h"
#include "fs/TRV_Xattrs.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"
#include "options/TRV_ProcessOptions.h"
#include "organize/TRV_HsmBlockCopy.h"
#include "organize/TRV_HsmDestTable.h"
#include "process/TRV_CommandLine.h"
#include "process/TRV_Process.h"
#include "rules/TRV_SearchRule.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

// What is known of a source: its identity as the scan saw it (where a scan
// found it) and its size.
tagTRV_TREE_FILE_CHECK SourceCheck(const tagTRV_HSM_SOURCE& source)
{
    tagTRV_TREE_FILE_CHECK check = source.Check;
    check.Size = source.Size;
    return check;
}

// The metadata bits TRV_CopyFileMetaData takes (attributes, owner, times,
// permissions, auditing).
constexpr uint32_t kMetaDataBits = TRV_COPY_META_ATTRIBUTES | TRV_COPY_META_OWNER | TRV_COPY_META_FILE_TIMES |
                                   TRV_COPY_META_DACL | TRV_COPY_META_SACL;
// Rounds of the wait for a program.
constexpr uint32_t kProcessWait = 100;
// Numbered names tried again when another writer took the chosen one first.
constexpr uint32_t kNameRetries = 64;

bool IsMoving(uint32_t type)
{
    return type == TRV_HSM_ACTION_MOVE_TO || type == TRV_HSM_ACTION_MOVE_AND_LINK;
}

}  // namespace

TRV_HsmActionRunner::TRV_HsmActionRunner(tagTRV_HSM_ACTION_CONTEXT context)
    : m_Context(std::move(context)),
      m_Blocks(std::make_unique<TRV_HsmBlockCopy>(m_Context.ClassName, m_Context.StopEvent))
{
    if (m_Context.AddSpace)
        m_Blocks->SetWrittenHook(m_Context.AddSpace);
}

TRV_HsmActionRunner::~TRV_HsmActionRunner() = default;

int TRV_HsmActionRunner::IsValid() const
{
    return m_Blocks->IsValid();
}

void TRV_HsmActionRunner::End()
{
    m_Blocks->End();
}

int TRV_HsmActionRunner::Fail(tagTRV_HSM_OUTCOME* outcome, uint32_t code, const char* message,
                              const std::string& object, int destError)
{
    char description[TRV_MAX_NAME] = {};
    TRV_GetErrorDescr(code, description, sizeof(description));
    outcome->StatusCode = code;
    outcome->Description = TRV_FormatString("%s (%s)", message, description);
    outcome->ErrorObject = object;
    outcome->DestError = destError;
    return 0;
}

int TRV_HsmActionRunner::FailText(tagTRV_HSM_OUTCOME* outcome, uint32_t code, const char* text,
                                  const std::string& object, int destError)
{
    outcome->StatusCode = code;
    outcome->Description = text;
    outcome->ErrorObject = object;
    outcome->DestError = destError;
    return 0;
}

const TRV_HsmCommand* TRV_HsmActionRunner::FindCommand(TRV_HsmOperation* operation, TRV_FileTask* task,
                                                       TRV_Event* stopEvent)
{
    // A writer's temporary (of a run at work or of one killed, which the
    // next writer in its directory removes) is no user's file.
    if (TRV_AtomicFile::WriterOfTempName(task->GetFileName()))
        return nullptr;
    for (auto* node = operation->GetCommandList()->GetHead(); node; node = node->m_Next) {
        TRV_HsmCommand* command = node->m_Item;
        if (!command)
            continue;
        tagTRV_SEARCH_RESULT result{};
        result.State = TRV_SEARCH_STATE_NO_MATCH;
        result.Status = TRV_STATUS_IDLE;
        if (command->GetSearchRules()->DoProcess(task, stopEvent, 0, &result) &&
            result.State == TRV_SEARCH_STATE_MATCH)
            return command;
    }
    return nullptr;
}

int TRV_HsmActionRunner::ElevatePermissions(TRV_HsmOperation* operation, TRV_ProcessLog* processLog)
{
    constexpr uint32_t kPrivileged = TRV_COPY_META_OWNER | TRV_COPY_META_DACL | TRV_COPY_META_SACL;
    uint32_t flags = 0;
    for (auto* node = operation->GetCommandList()->GetHead(); node; node = node->m_Next) {
        const uint32_t metaData = node->m_Item->GetProcessOptions()->GetCopyMetaData();
        if (metaData & kPrivileged)
            flags |= metaData;
    }
    uint32_t error = 0;
    if (flags && !TRV_EnableBackupPrivileges(&error) && processLog) {
        char description[TRV_MAX_NAME] = {};
        TRV_GetErrorDescr(error, description, sizeof(description));
        processLog->AddError(TRV_PROCESS_OP_SYNC, error, "NA", "Cannot Enable Backup Privileges (%s)", description);
    }
    return 1;
}

int TRV_HsmActionRunner::IsStopped() const
{
    return m_Context.StopEvent && m_Context.StopEvent->Wait(0) == TRV_WAIT_OBJECT ? 1 : 0;
}

int TRV_HsmActionRunner::BlockDelay(const TRV_ProcessOptions* options)
{
    const uint32_t delay = options ? options->GetBlockDelay() : 0;
    if (!m_Context.StopEvent)
        return 1;
    return m_Context.StopEvent->Wait(delay) == TRV_WAIT_OBJECT ? 0 : 1;
}

int TRV_HsmActionRunner::Run(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                             tagTRV_HSM_OUTCOME* outcome)
{
    *outcome = tagTRV_HSM_OUTCOME();
    const int done = RunAction(source, command, outcome);
    // What was written through the target's open directory is told by its
    // path as a person reads it.
    outcome->Destination = m_Beside.ShownPath(m_Target.ShownPath(outcome->Destination));
    outcome->ErrorObject = m_Beside.ShownPath(m_Target.ShownPath(outcome->ErrorObject));
    m_Target.Close();
    return done;
}

int TRV_HsmActionRunner::RunAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                                   tagTRV_HSM_OUTCOME* outcome)
{
    const uint32_t type = command->GetActionType();
    switch (type) {
    case TRV_HSM_ACTION_COPY_TO:
    case TRV_HSM_ACTION_MOVE_TO:
    case TRV_HSM_ACTION_MOVE_AND_LINK:
        return DoCopyAction(source, command, type, outcome);
    case TRV_HSM_ACTION_DELETE:
        return DoDeleteAction(source, command, outcome);
    case TRV_HSM_ACTION_EXECUTE:
        return DoExecuteAction(source, command, outcome);
    case TRV_HSM_ACTION_COMPRESS:
        return DoCompressAction(source, command, outcome);
    case TRV_HSM_ACTION_COMPRESSED_COPY:
    case TRV_HSM_ACTION_COMPRESSED_MOVE:
        return DoCompressedCopyAction(source, command, type, outcome);
    default: {
        // The file is failed and handed back: the run goes on and ends.
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::ThreadFunc: Invalid HSM Action Type - %ld", m_Context.ClassName,
                   static_cast<long>(type));
        return FailText(outcome, TRV_ERR_INVALID_PARAM,
                        TRV_FormatString("Invalid HSM Action Type - %ld", static_cast<long>(type)).c_str(),
                        source.FullName, 0);
    }
    }
}

int TRV_HsmActionRunner::PrepareDestination(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                                            const char* suffix, std::string* destination,
                                            tagTRV_HSM_OUTCOME* outcome)
{
    const TRV_ProcessOptions* options = command->GetProcessOptions();
    const uint32_t mode = options->GetOverwriteMode();
    const char* actionDir = command->GetActionValue();
    if (mode == TRV_OVERWRITE_GEN_NAME) {
        // Flat: every file lands in the action directory itself (the
        // command's validation made it), opened as any target's directory.
        *destination = TRV_HsmDestNames::FlatDestFileName(actionDir, source.FileName, suffix);
        const int same = *destination == source.FullName;
        if (!OpenTarget(source, actionDir, destination, outcome))
            return 0;
        if (same || TRV_IsPathExists(destination->c_str())) {
            if (!TRV_HsmDestNames::GenerateUniqueDestName(destination)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoCopyAction: error generating unique dest name.",
                           m_Context.ClassName);
                return FailText(outcome, TRV_ERR_ALREADY_EXISTS, "Cannot Generate Unique Destination File Name",
                                source.FullName, 1);
            }
        }
        return 1;
    }
    std::string built;
    const std::string caller = std::string(m_Context.ClassName) + "::BuildDestFileName";
    // Files of one directory come one after another: whether it is a disk
    // root is asked once for them.
    if (source.DirName != m_LastDir) {
        m_LastDir = source.DirName;
        m_LastDirIsRoot = TRV_IsDiskRoot(source.DirName.c_str()) ? 1 : 0;
    }
    if (!TRV_HsmDestNames::BuildDestFileName(source, actionDir, caller.c_str(), &built, m_LastDirIsRoot))
        return FailText(outcome, TRV_ERR_INVALID_PARAM, "Source And Destination File Names Are Equal",
                        source.FullName, 0);
    *destination = built + (suffix ? suffix : "");
    if (*destination == source.FullName)
        return FailText(outcome, TRV_ERR_INVALID_PARAM, "Source And Destination File Names Are Equal",
                        source.FullName, 0);
    if (!OpenTarget(source, actionDir, destination, outcome))
        return 0;
    if ((mode == TRV_OVERWRITE_SKIP || mode == TRV_OVERWRITE_IF_NEWER) && TRV_IsPathExists(destination->c_str())) {
        if (mode == TRV_OVERWRITE_SKIP ||
            !TRV_HsmDestNames::IsSourceNewer(source.FullName.c_str(), destination->c_str())) {
            AddSpace(source.Size);
            return 2;
        }
    }
    return 1;
}

int TRV_HsmActionRunner::OpenTarget(const tagTRV_HSM_SOURCE& source, const char* actionDir, std::string* destination,
                                    tagTRV_HSM_OUTCOME* outcome)
{
    // The target's directory is made and opened below the action directory
    // without following a link, and everything of this action that touches
    // the target goes through it, so that a link planted inside the
    // destination (before the run or during it) is no way out of it.
    uint32_t error = 0;
    if (!m_Context.DestTable ||
        !m_Context.DestTable->ValidateDestPath(actionDir, *destination, m_Context.ProcessLog, &error, &m_Target))
        return Fail(outcome, error ? error : TRV_ERR_INVALID_PARAM, "Cannot Create Directory", source.FullName, 0);
    *destination = m_Target.EntryPath(TRV_GetFileName(destination->c_str()));
    return 1;
}

int TRV_HsmActionRunner::CopyContent(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, int gzip,
                                     int replace, int numbered, int removesSource, std::string* destination,
                                     tagTRV_HSM_OUTCOME* outcome)
{
    const TRV_ProcessOptions* options = command->GetProcessOptions();
    const char* openMessage = gzip ? "Cannot Open Source File" : "Cannot Open File";
    const char* readMessage = gzip ? "Cannot Read Source File" : "Cannot Read File";
    const char* createMessage = gzip ? "Cannot Create Dest File" : "Cannot Create File";
    const char* writeMessage = gzip ? "Cannot Write Dest File" : "Cannot Write File";
    uint32_t error = 0;
    // A move reads its source through the directory the scan listed it
    // from, reached from its input without following a link: what is
    // copied is what the move removes afterwards.
    std::string reading = source.FullName;
    if (removesSource) {
        const tagTRV_TREE_FILE_CHECK check = SourceCheck(source);
        if (!m_Source.OpenParent(TRV_TreeWalker::RootOf(source.ScanRoot.c_str(), source.FullName.c_str(), 0).c_str(),
                                 source.FullName.c_str(), &check, &error))
            return Fail(outcome, error, openMessage, source.FullName, 0);
        const std::string held = m_Source.EntryPath(source.FileName.c_str());
        if (!held.empty())
            reading = held;
    }
    TRV_RawFile input;
    TRV_SafeCopy copy;
    if (gzip ? !input.OpenRead(reading.c_str(), 0, &error) : !copy.OpenSource(reading.c_str(), &error))
        return Fail(outcome, error, openMessage, source.FullName, 0);
    char directory[TRV_MAX_PATH] = {};
    const std::string shown = m_Beside.ShownPath(m_Target.ShownPath(*destination));
    if (m_Context.DestTable && TRV_GetDirName(shown.c_str(), directory, sizeof(directory)))
        copy.SetRemoveStaleTemps(m_Context.DestTable->IsFirstWrite(directory));
    if (!copy.Create(destination->c_str(), &error))
        return Fail(outcome, error, createMessage, *destination, 1);
    uint64_t told = 0;
    int blocks = 0;
    if (gzip) {
        tagTRV_FILE_INFO info{};
        if (TRV_GetFileInfo(reading.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &info, &error))
            copy.SetMode(info.Mode);
        TRV_GZFileEx writer;
        // Through the descriptor the temporary was made with, never by its
        // name.
        if (!writer.OpenEmptyOf(copy.GetTempFd(), source.FileName.c_str(), &error))
            return Fail(outcome, error, createMessage, *destination, 1);
        uint8_t* buffer = m_Blocks->GetLocalBuffer()->GetDataBuffer();
        if (!buffer)
            return FailText(outcome, TRV_ERR_NO_MEMORY, "Cannot create TRV_CopyBuffer", *destination, 1);
        uint64_t position = 0;
        for (;;) {
            uint32_t count = 0;
            if (!input.ReadAt(buffer, TRV_HSM_BUFFER_SIZE, position, &count, &error))
                return Fail(outcome, error, readMessage, source.FullName, 0);
            if (count == 0)
                break;
            if (!writer.Write(buffer, count, &error))
                return Fail(outcome, error, writeMessage, *destination, 1);
            position += count;
            AddSpace(count);
            if (!BlockDelay(options))
                return FailText(outcome, TRV_ERR_STOPPED, "Operation Canceled", source.FullName, 0);
            if (count < TRV_HSM_BUFFER_SIZE)
                break;
        }
        if (!writer.Close(&error))
            return Fail(outcome, error, writeMessage, *destination, 1);
    } else if (copy.GetSourceSize() >= TRV_HSM_SMALL_FILE) {
        // Read ahead in blocks while the write thread writes them.
        tagTRV_HSM_BLOCK_JOB job;
        job.Source = reading;
        job.SourceName = source.FullName;
        job.WritePath = copy.GetHeldPath();
        job.Destination = *destination;
        job.Size = copy.GetSourceSize();
        job.Verify = m_Context.AllowVerify && options->GetDoVerify() ? 1 : 0;
        job.BlockDelay = options->GetBlockDelay();
        if (!m_Blocks->Copy(job, outcome))
            return 0;
        blocks = 1;
    } else {
        auto progress = [&](uint64_t copied) {
            AddSpace(copied - told);
            told = copied;
            return BlockDelay(options);
        };
        if (!copy.CopyFrom(reading.c_str(), &error, progress)) {
            if (error == TRV_ERR_STOPPED)
                return FailText(outcome, error, "Operation Canceled", source.FullName, 0);
            // Out of space or a failing destination is the destination's;
            // anything else the source's.
            if (error == TRV_ERR_DISK_FULL || error == TRV_TranslateOsError(EIO) ||
                error == TRV_TranslateOsError(EDQUOT) || error == TRV_TranslateOsError(EROFS))
                return Fail(outcome, error, writeMessage, *destination, 1);
            return Fail(outcome, error, readMessage, source.FullName, 0);
        }
    }
    // The source's metadata go to the copy through the descriptor it was
    // made with, before it gets its name (the commit then gives the
    // permission bits and times the same way): nothing is set by the name.
    if (!CopyMetaData(source, command, copy.GetTempFd(), *destination, outcome))
        return 0;
    // Extended attributes as -copy and "cp -a" keep them (a compressed copy
    // is another file: it has none of its own); those that cannot be set
    // are counted and said once for the run.
    if (!gzip) {
        uint32_t notSet = 0;
        uint32_t xattrError = 0;
        if (TRV_CopyXattrsTo(reading.c_str(), copy.GetTempFd(), &notSet, &xattrError) && notSet &&
            m_Context.XattrsNotSet)
            m_Context.XattrsNotSet->fetch_add(notSet, std::memory_order_relaxed);
    }
    uint32_t flags = replace ? TRV_SAFE_COPY_REPLACE : 0;
    if (!gzip && !blocks && m_Context.AllowVerify && options->GetDoVerify())
        flags |= TRV_SAFE_COPY_VERIFY;
    // A copy whose source stays and that replaces nothing needs no flush to
    // disk before its rename; a move or a replacement keeps it.
    if (!removesSource)
        flags |= TRV_SAFE_COPY_SYNC_REPLACED;
    for (uint32_t attempt = 0;; ++attempt) {
        if (copy.Commit(destination->c_str(), flags, &error))
            break;
        if (error == TRV_ERR_ALREADY_EXISTS && numbered && attempt < kNameRetries &&
            TRV_HsmDestNames::GenerateUniqueDestName(destination))
            continue;  // another writer took the name: the next number
        if (error == TRV_ERR_VERIFY_DIFFERENT)
            return FailText(outcome, error, "Verification Error", *destination, 1);
        if (error == TRV_ERR_ALREADY_EXISTS)
            return Fail(outcome, error, createMessage, *destination, 1);
        return Fail(outcome, error, writeMessage, *destination, 1);
    }
    if (copy.IsModeNotKept())
        outcome->ModeNotKept = 1;
    outcome->Destination = *destination;
    return 1;
}

void TRV_HsmActionRunner::RemoveWritten(const tagTRV_HSM_SOURCE& source, const std::string& destination)
{
    if (!destination.empty() && TRV_IsPathExists(source.FullName.c_str()))
        TRV_DeleteFile(destination.c_str());
}

int TRV_HsmActionRunner::CopyMetaData(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, int copy,
                                      const std::string& destination, tagTRV_HSM_OUTCOME* outcome)
{
    const uint32_t flags = command->GetProcessOptions()->GetCopyMetaData() & kMetaDataBits;
    if (!flags)
        return 1;
    uint32_t error = 0;
    // A file system without permission bits (FAT, exFAT) keeps the rest.
    if (TRV_CopyFileMetaDataTo(source.FullName.c_str(), copy, flags | TRV_COPY_META_MODE_IF_KEPT, &error)) {
        if ((flags & TRV_COPY_META_ATTRIBUTES) && TRV_IsModeNotKeptError(error))
            outcome->ModeNotKept = 1;
        return 1;
    }
    return Fail(outcome, error, "Cannot Copy Meta Data", destination, 1);
}

int TRV_HsmActionRunner::CreateLink(const tagTRV_HSM_SOURCE& source, const std::string& destination,
                                    tagTRV_HSM_OUTCOME* outcome)
{
    // The link names the destination as a person reads it, never the
    // open directory it was written through.
    const std::string shown = m_Target.ShownPath(destination);
    char absolute[TRV_MAX_PATH] = {};
    const char* target =
        TRV_GetAbsolutePath(shown.c_str(), absolute, sizeof(absolute)) ? absolute : shown.c_str();
    // In the source's directory as the move reached it (m_Source holds it
    // still): where the plain path leads by now may be out of the tree.
    const std::string held = m_Source.EntryPath(source.FileName.c_str());
    uint32_t error = 0;
    if (TRV_CreateSymbolicLink(target, held.empty() ? source.FullName.c_str() : held.c_str(), &error))
        return 1;
    return Fail(outcome, error, "Cannot Create Link File", source.FullName, 1);
}

int TRV_HsmActionRunner::FinishMove(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, int moving,
                                    int link, const std::string& destination, const char* deleteMessage,
                                    tagTRV_HSM_OUTCOME* outcome)
{
    if (!moving)
        return 1;
    uint32_t error = 0;
    if (!link && m_Context.SettleRemoval) {
        const size_t slash = destination.rfind('/');
        tagTRV_FILE_SYSTEM_INFO volume{};
        if (slash != std::string::npos &&
            TRV_GetFileSystemInfo(destination.substr(0, slash ? slash : 1).c_str(), &volume, &error) &&
            volume.Kind == TRV_FILE_SYSTEM_FUSE) {
            m_Context.SettleRemoval(source, command, m_Target.ShownPath(destination));
            return 1;
        }
        error = 0;
    }
    if (!DeleteSource(source, command, &error)) {
        // The file would be there twice: the copy goes again.
        RemoveWritten(source, destination);
        return Fail(outcome, error, deleteMessage, source.FullName, 0);
    }
    return link ? CreateLink(source, destination, outcome) : 1;
}

int TRV_HsmActionRunner::RemoveSettled(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                                       const std::string& destination, std::string* message, uint32_t* error)
{
    if (!TRV_FilesReadSame(source.FullName.c_str(), destination.c_str(), error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(*error, description, sizeof(description));
        *message = std::string("Cannot Verify Destination File (") + description + ": the source is kept)";
        return 0;
    }
    if (DeleteSource(source, command, error))
        return 1;
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(*error, description, sizeof(description));
    *message = std::string("Cannot Delete File (") + description + ")";
    return 0;
}

int TRV_HsmActionRunner::DoCopyAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command, uint32_t type,
                                      tagTRV_HSM_OUTCOME* outcome)
{
    std::string destination;
    const int prepared = PrepareDestination(source, command, nullptr, &destination, outcome);
    if (prepared && type == TRV_HSM_ACTION_COPY_TO)
        NoteCopiedDir(source, command);
    if (prepared != 1)
        return prepared == 2 ? 1 : 0;
    const uint32_t mode = command->GetProcessOptions()->GetOverwriteMode();
    const int numbered = mode == TRV_OVERWRITE_GEN_NAME;
    const int replace = mode == TRV_OVERWRITE_ALWAYS || mode == TRV_OVERWRITE_IF_NEWER;
    const int moving = IsMoving(type);
    const int link = type == TRV_HSM_ACTION_MOVE_AND_LINK;
    if (moving) {
        // A rename where source and destination share a file system; a
        // numbered name is never renamed over.
        uint32_t error = 0;
        for (uint32_t attempt = 0; attempt <= kNameRetries; ++attempt) {
            // Renamed out of the directory the scan saw, reached without
            // following a link.
            const tagTRV_TREE_FILE_CHECK check = SourceCheck(source);
            const int renamed =
                m_Source.RenameScanned(TRV_TreeWalker::RootOf(source.ScanRoot.c_str(), source.FullName.c_str(), 0).c_str(),
                                       source.FullName.c_str(), &check, destination.c_str(), replace, &error);
            if (!renamed && (error == TRV_ERR_DIR_CHANGED || error == TRV_ERR_INVALID_FILE))
                return Fail(outcome, error, "Cannot Move File", source.FullName, 0);
            if (renamed) {
                // A rename keeps the file's own metadata.
                AddSpace(source.Size);
                outcome->Destination = destination;
                return link ? CreateLink(source, destination, outcome) : 1;
            }
            if (!(error == TRV_ERR_ALREADY_EXISTS && numbered &&
                  TRV_HsmDestNames::GenerateUniqueDestName(&destination)))
                break;
        }
        // Another file system (or a refused rename): the move goes on as a
        // copy.
    }
    if (!CopyContent(source, command, 0, replace, numbered, moving, &destination, outcome))
        return 0;
    return FinishMove(source, command, moving, link, destination, "Cannot Delete File", outcome);
}

void TRV_HsmActionRunner::NoteCopiedDir(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command)
{
    // Only where the copy keeps the tree's shape below the action
    // directory (not flat, not the files of a disk root or a direct scan).
    if (!m_Context.DestTable || !m_Target.IsOpen() ||
        command->GetProcessOptions()->GetOverwriteMode() == TRV_OVERWRITE_GEN_NAME || source.DirectScan ||
        m_LastDirIsRoot)
        return;
    m_Context.DestTable->NoteCopiedDir(command->GetActionValue(), source.DirName, source.ScanRoot, m_Target.GetPath());
}

int TRV_HsmActionRunner::DeleteSource(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                                      uint32_t* error)
{
    return TRV_HbkDeleteScanned(&m_Source, source.ScanRoot.c_str(), source.FullName.c_str(), SourceCheck(source),
                                source.Attributes, command->GetProcessOptions(), m_Context.StopEvent, error);
}

int TRV_HsmActionRunner::DoDeleteAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                                        tagTRV_HSM_OUTCOME* outcome)
{
    uint32_t error = 0;
    if (!DeleteSource(source, command, &error))
        return Fail(outcome, error, "Cannot Delete File", source.FullName, 0);
    AddSpace(source.Size);
    return 1;
}

int TRV_HsmActionRunner::DoExecuteAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                                         tagTRV_HSM_OUTCOME* outcome)
{
    std::vector<std::string> argv;
    char reason[TRV_MAX_NAME] = {};
    const int split = TRV_SplitCommandLine(command->GetActionValue(), &argv, reason, sizeof(reason));
    argv.push_back(source.FullName);
    const std::string commandLine = TRV_JoinCommandLine(argv);
    const std::string& object = m_Context.ExecuteErrorNamesCommand ? commandLine : source.FullName;
    if (!split || argv.size() < 2)
        return Fail(outcome, TRV_ERR_INVALID_PARAM, "Cannot Execute Command", object, 0);
    TRV_Process process;
    uint32_t error = 0;
    if (!process.Execute(argv, nullptr, 0, &error))
        return Fail(outcome, error, "Cannot Execute Command", object, 0);
    while (process.Wait(kProcessWait) == TRV_WAIT_TIMEOUT) {
        if (IsStopped()) {
            process.Terminate();
            return FailText(outcome, TRV_ERR_STOPPED, "Operation Canceled", object, 0);
        }
    }
    int32_t status = 0;
    if (!process.GetExitCode(&status))
        return Fail(outcome, TRV_ERR_GENERIC, "Cannot Execute Command", object, 0);
    if (status != 0) {
        outcome->StatusCode = TRV_ERR_GENERIC;
        outcome->Description = TRV_FormatString("Command Failed (exit status %d)", status);
        outcome->ErrorObject = object;
        return 0;
    }
    AddSpace(source.Size);
    return 1;
}

int TRV_HsmActionRunner::DoCompressAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                                          tagTRV_HSM_OUTCOME* outcome)
{
    if (TRV_IsCompressedFile(source.FileName.c_str())) {
        AddSpace(source.Size);
        return 1;
    }
    // Beside the source, in its directory reached from its input without
    // following a link (the plain path may lead out of the tree by now);
    // an existing "name.gz" is never replaced.
    uint32_t error = 0;
    const tagTRV_TREE_FILE_CHECK check = SourceCheck(source);
    if (!m_Beside.OpenParent(TRV_TreeWalker::RootOf(source.ScanRoot.c_str(), source.FullName.c_str(), 0).c_str(),
                             source.FullName.c_str(), &check, &error))
        return Fail(outcome, error, "Cannot Open Source File", source.FullName, 0);
    std::string destination = m_Beside.EntryPath((source.FileName + ".gz").c_str());
    if (destination.empty())
        return FailText(outcome, TRV_ERR_INVALID, "Cannot Create Dest File", source.FullName + ".gz", 1);
    if (!CopyContent(source, command, 1, 0, 0, 1, &destination, outcome))
        return 0;
    return FinishMove(source, command, 1, 0, destination, "Cannot Delete Source File", outcome);
}

int TRV_HsmActionRunner::DoCompressedCopyAction(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                                                uint32_t type, tagTRV_HSM_OUTCOME* outcome)
{
    if (TRV_IsCompressedFile(source.FileName.c_str()))
        return DoCopyAction(source, command,
                            type == TRV_HSM_ACTION_COMPRESSED_COPY ? TRV_HSM_ACTION_COPY_TO : TRV_HSM_ACTION_MOVE_TO,
                            outcome);
    std::string destination;
    const int prepared = PrepareDestination(source, command, ".gz", &destination, outcome);
    if (prepared != 1)
        return prepared == 2 ? 1 : 0;
    const uint32_t mode = command->GetProcessOptions()->GetOverwriteMode();
    const int replace = mode == TRV_OVERWRITE_ALWAYS || mode == TRV_OVERWRITE_IF_NEWER;
    if (!CopyContent(source, command, 1, replace, mode == TRV_OVERWRITE_GEN_NAME,
                     type == TRV_HSM_ACTION_COMPRESSED_MOVE, &destination, outcome))
        return 0;
    return FinishMove(source, command, type == TRV_HSM_ACTION_COMPRESSED_MOVE, 0, destination,
                      "Cannot Delete Source File", outcome);
}
