#include "sync/TRV_CopyRoutines.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_Digest.h"
#include "digest/TRV_Signature.h"
#include "docs/TRV_ZipFile.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_VolumeTurn.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileMetaData.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTimes.h"
#include "fs/TRV_GZFileEx.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_Users.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_RawFile.h"
#include "fs/TRV_ReplaceFile.h"
#include "fs/TRV_FileLink.h"
#include "fs/TRV_SafeCopy.h"
#include "fs/TRV_SparseBlockWriter.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeWalker.h"
#include "process/TRV_TestStop.h"
#include "fs/TRV_Xattrs.h"
#include "logs/TRV_ProcessLog.h"
#include "process/TRV_ProcessId.h"
#include "sync/TRV_CopyRunState.h"
#include "sync/TRV_SyncTypes.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kDirectUnit = TRV_RAW_DIRECT_MAX_ALIGN;  // the copy buffer is a multiple of it
constexpr uint32_t kCopySecurityFlags = TRV_SYNC_META_OWNER | TRV_SYNC_META_DACL | TRV_SYNC_META_SACL;

// The temporary file of one copy attempt beside its target:
// "<target>.<run tag>-<worker>.hbkftc", a name of this run's worker alone
// (the synchronization scanner never takes such a name for a file to
// synchronize and removes those of killed runs), or, for the routines that
// start from the kernel's copy or a clone of the old file, the safe copy's
// own temporary. Removed unless committed. No file is synced to disk per
// copy: a killed run leaves every target old or new all the same. The
// temporary is held open from its creation: it is written and finished
// through that descriptor (GetTempFd), and its name given to the target
// only while it still names that file.
class CopyTarget {
public:
    // tag: "" for "<target>.hbkftc", else "<target>.<tag>.hbkftc" (a worker
    // of its own, so that copies that run at once never share one).
    // removeStale: the target's directory is first rid of the temporaries
    // a killed run left there (TRV_AtomicFile::RemoveStaleTemps).
    CopyTarget(const std::string& target, int safeCopy, int removeStale, const std::string& tag = std::string())
        : m_Target(target), m_SafeCopy(safeCopy), m_RemoveStale(removeStale), m_Tag(tag)
    {
    }
    ~CopyTarget()
    {
        Abort();
        CloseTemp();
    }
    CopyTarget(const CopyTarget&) = delete;
    CopyTarget& operator=(const CopyTarget&) = delete;

    // Whether the safe copy's commit flushes it to disk first (on unless
    // turned off before Create).
    void SetFlush(int flush) { m_Flush = flush ? 1 : 0; }

    int Create(uint32_t* error)
    {
        // The read-only gate is asked for the target before any temporary
        // is made beside it: a refused copy leaves nothing behind.
        if (TRV_GateRefuses(TRV_GATE_WRITE, m_Target.c_str(), error))
            return 0;
        if (m_SafeCopy) {
            m_Copy.SetRemoveStaleTemps(m_RemoveStale);
            m_Copy.SetWriteBackAhead(m_Flush);
            if (!m_Copy.Create(m_Target.c_str(), error))
                return 0;
            m_Temp = m_Copy.GetTempPath();
            m_Open = 1;
            return 1;
        }
        m_Temp = TRV_CopyRoutines::TempName(m_Target, m_Tag);
        if (m_Temp.size() >= TRV_MAX_PATH || strlen(TRV_GetFileName(m_Temp.c_str())) > TRV_SYNC_MAX_NAME) {
            if (error)
                *error = TRV_ERR_PATH_TOO_LONG;
            return 0;
        }
        const size_t slash = m_Target.rfind('/');
        const std::string directory =
            slash == std::string::npos ? std::string(".") : m_Target.substr(0, slash ? slash : 1);
        // On a FUSE volume the run's workers write one after another.
        m_Turn.Take(-1, directory.c_str());
        if (m_RemoveStale)
            TRV_AtomicFile::RemoveStaleTemps(directory);
        if (TRV_IsPathExists(m_Temp.c_str()))
            TRV_DeleteFile(m_Temp.c_str(), nullptr);
        // Private while it is written (the copy of a 0600 file is read by
        // nobody else): the permission bits are given before the commit.
        // Never over an entry put there meanwhile, never through a link.
        CloseTemp();
        if (!m_File.CreateNew(m_Temp.c_str(), error, 0600)) {
            m_Turn.Release();
            return 0;
        }
        m_Open = 1;
        return 1;
    }
    // The safe copy checks the copy's size against this source at the end.
    int SetSource(const std::string& source, uint32_t* error)
    {
        return m_SafeCopy ? m_Copy.SetSource(source.c_str(), error) : 1;
    }
    // The old target's content as the start of the temporary (a reflink
    // where the file system allows).
    int CloneTarget(uint32_t* error) { return m_SafeCopy ? m_Copy.CopyFrom(m_Target.c_str(), error) : 0; }
    // The source's content by the kernel's copy, the progress told per step.
    int CopyFrom(const std::string& source, uint32_t* error, const TRV_SafeCopy::Progress& progress,
                 uint64_t* copied)
    {
        return m_SafeCopy ? m_Copy.CopyFrom(source.c_str(), error, progress, copied) : 0;
    }
    // The temporary under the name: over an existing entry (replace), or
    // only where nothing is (TRV_ERR_ALREADY_EXISTS keeps the temporary for
    // another name).
    int Commit(const std::string& name, int replace, uint32_t* error)
    {
        if (!m_Open)
            return 0;
        int result = 0;
        if (!m_SafeCopy) {
            if (!TRV_NamesOpenFile(m_Temp.c_str(), m_File.GetFd(), error)) {
                Abort();
                return 0;
            }
            // Relative to the held directory where both names are its
            // entries.
            std::string tempName;
            std::string targetName;
            const int dirFd = TRV_HeldDirOf(m_Temp, &tempName);
            const int held = dirFd >= 0 && TRV_HeldDirOf(name, &targetName) == dirFd;
            if (replace) {
                // Over whatever entry but a directory stands at the name (a
                // link, dangling or to a directory, a FIFO), never followed,
                // as the safe copy's commit replaces it.
                result = held ? TRV_RenameOverAt(dirFd, tempName.c_str(), dirFd, targetName.c_str(), error)
                              : TRV_RenameOver(m_Temp.c_str(), name.c_str(), error);
                // The name given is the file written, not one put at the
                // temporary's name meanwhile.
                if (result)
                    result = held ? TRV_CheckPlacedAt(m_File.GetFd(), dirFd, targetName.c_str(), dirFd,
                                                      tempName.c_str(), error)
                                  : TRV_CheckPlaced(m_File.GetFd(), name.c_str(), m_Temp.c_str(), error);
                if (!result)
                    TRV_DeleteFile(m_Temp.c_str(), nullptr);
                m_Open = 0;  // renamed, or removed by the failure
                CloseTemp();
                m_Turn.Release();
                return result;
            }
            result = held ? TRV_RenameHeldFileAt(m_File.GetFd(), dirFd, tempName.c_str(), dirFd, targetName.c_str(),
                                                 error)
                          : TRV_RenameHeldFile(m_File.GetFd(), m_Temp.c_str(), name.c_str(), error);
            if (result) {
                CloseTemp();
                m_Turn.Release();
            }
        } else {
            result = m_Copy.Commit(name.c_str(),
                                   (replace ? TRV_SAFE_COPY_REPLACE : 0) | TRV_SAFE_COPY_KEEP_META |
                                       (m_Flush ? 0 : TRV_SAFE_COPY_NO_SYNC),
                                   error);
        }
        if (result)
            m_Open = 0;
        return result;
    }
    void Abort()
    {
        if (!m_Open)
            return;
        if (!m_SafeCopy)
            TRV_DeleteFile(m_Temp.c_str(), nullptr);
        else
            m_Copy.Abort();
        m_Open = 0;
        CloseTemp();
        m_Turn.Release();
    }
    const std::string& GetTemp() const { return m_Temp; }
    // The descriptor the temporary was made with (read and write).
    int GetTempFd() const { return m_SafeCopy ? m_Copy.GetTempFd() : m_File.GetFd(); }

private:
    std::string m_Target;
    int m_SafeCopy;
    int m_RemoveStale;
    std::string m_Tag;
    TRV_SafeCopy m_Copy;
    void CloseTemp() { m_File.Close(); }

    std::string m_Temp;
    // The temporary as it was made (O_EXCL, no link followed), held until
    // the commit: its name is renamed to the target only while it still
    // names this file.
    TRV_RawFile m_File;
    // A FUSE volume's turn (one writer at a time) while the temporary is there
    // (the safe copy takes its own).
    TRV_VolumeTurn m_Turn;
    int m_Open = 0;
    int m_Flush = 1;
};

std::atomic<void (*)(const std::string&)> g_TargetCheckedHook{nullptr};

int ZipProgress(uint64_t bytes, void* data)
{
    return static_cast<std::function<int(uint64_t)>*>(data)->operator()(bytes);
}

}  // namespace

std::string TRV_CopyRoutines::NewRunTag()
{
    static std::atomic<uint32_t> runs{0};
    return std::to_string(TRV_GetCurrentProcessId()) + "-" + std::to_string(runs.fetch_add(1) + 1);
}

std::string TRV_CopyRoutines::TempName(const std::string& target, const std::string& tag)
{
    // A hidden name: "." + the target's name + the suffix.
    const std::string suffix = "." + (tag.empty() ? std::string() : tag + ".") + TRV_SYNC_TEMP_EXTENSION;
    const size_t slash = target.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t nameLength = target.size() - nameStart;
    // A long name is cut (at a whole UTF-8 character) so that the tag fits.
    if (!tag.empty() && 1 + nameLength + suffix.size() > TRV_SYNC_MAX_NAME && suffix.size() + 1 < TRV_SYNC_MAX_NAME) {
        nameLength = TRV_SYNC_MAX_NAME - suffix.size() - 1;
        while (nameLength > 1 && (static_cast<unsigned char>(target[nameStart + nameLength]) & 0xC0) == 0x80)
            --nameLength;
    }
    return target.substr(0, nameStart) + "." + target.substr(nameStart, nameLength) + suffix;
}

int TRV_CopyRoutines::ParseTempName(const char* name, int32_t* writer, std::string* runTag)
{
    return TRV_AtomicFile::ParseCopyTempName(name, writer, runTag);
}

uint64_t TRV_CopyRoutines::CalcLargeFileThreshold(uint32_t bufferSize)
{
    const uint64_t b = bufferSize;
    uint64_t threshold = 0;
    if (b < 1048576)
        threshold = 8 * b;
    else if (b < 2097152)
        threshold = 6 * b;
    else if (b < 4194304)
        threshold = 4 * b;
    else
        threshold = 2 * b;
    return std::min<uint64_t>(std::max<uint64_t>(threshold, 2097152), 8388608);
}


TRV_CopyRoutines::TRV_CopyRoutines(TRV_ProcessLog* processLog, const tagTRV_COPY_ROUTINE_SETUP& setup)
    : m_ProcessLog(processLog),
      m_OpTag(setup.OpTag),
      m_Flags(setup.Flags),
      m_CopyMode(setup.CopyMode),
      m_VerifyMode(setup.VerifyMode),
      m_BufferSize(setup.BufferSize),
      m_LargeFileThreshold(CalcLargeFileThreshold(setup.BufferSize)),
      m_Verify(setup.Flags & kVerifyFlag ? 1 : 0),
      m_CopySecurity(setup.Flags & kCopySecurityFlags ? 1 : 0),
      m_BitLevel(setup.Flags & TRV_SYNC_META_BIT_LEVEL ? 1 : 0),
      m_BlockDelay(setup.BlockDelay)
{
    m_InitState = InitBuffers();
}

TRV_CopyRoutines::~TRV_CopyRoutines()
{
    ReleaseBuffers();
}

int TRV_CopyRoutines::InitBuffers()
{
    uint32_t error = 0;
    const uint32_t size = std::max<uint32_t>(m_BufferSize, kDirectUnit) / kDirectUnit * kDirectUnit;
    if (!m_Buffer.Init(size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyRoutines::InitBuffers: cannot init copy buffer");
        return 0;
    }
    if (m_BitLevel) {
        m_SourceBlock.resize(TRV_COPY_BIT_LEVEL_BLOCK);
        m_DestBlock.resize(TRV_COPY_BIT_LEVEL_BLOCK);
    }
    return 1;
}

int TRV_CopyRoutines::ReleaseBuffers()
{
    m_Buffer.Release();
    m_SourceBlock.clear();
    m_SourceBlock.shrink_to_fit();
    m_DestBlock.clear();
    m_DestBlock.shrink_to_fit();
    return 1;
}

int TRV_CopyRoutines::CopyByMode(const std::string& from, const std::string& to, uint64_t size, int targetExists,
                                 uint64_t* bytes)
{
    switch (m_CopyMode) {
    case TRV_SYNC_COPY_ACTIVE:
        if (m_BitLevel && targetExists && !m_NextName)
            return CopyFileBitLevel(from, to, bytes);
        if (size < m_LargeFileThreshold) {
            // Without verification the kernel copies a small file between
            // the held directories: no block of it passes through here.
            const char* sourceName = m_Verify ? nullptr : HeldSourceName(from);
            const char* targetName = sourceName ? HeldTargetName(to) : nullptr;
            if (targetName)
                return CopyFileHeld(from, sourceName, to, targetName, 0, bytes);
            return CopyFileBuffered(from, to, bytes);
        }
        return CopyFileUnbuffered(from, to, bytes);
    case TRV_SYNC_COPY_BUFFERED:
        return CopyFileBuffered(from, to, bytes);
    case TRV_SYNC_COPY_FAULT_TOLERANT:
        return CopyFileTemp(from, to, bytes);
    case TRV_SYNC_COPY_SYSTEM:
        return CopyFileSystem(from, to, bytes);
    default:
        return 0;
    }
}

int TRV_CopyRoutines::CopyLink(const std::string& from, const std::string& to)
{
    uint32_t error = 0;
    const int copied = CommitName(
        to,
        [&](const std::string& name, int replace, uint32_t* out) {
            return TRV_CopyLinkTo(from.c_str(), name.c_str(), replace, out);
        },
        &error);
    if (!copied) {
        ReportFileError("Cannot Copy File", from, error, error == TRV_ERR_INVALID_FILE ? 0 : 1);
        return 0;
    }
    return 1;
}

int TRV_CopyRoutines::CopySpecial(const std::string& from, const std::string& to)
{
    uint32_t error = 0;
    if (!CommitName(
            to,
            [&](const std::string& name, int replace, uint32_t* out) {
                return TRV_CopySpecialTo(from.c_str(), name.c_str(), replace, out);
            },
            &error)) {
        ReportFileError("Cannot Create Special File", from, error, 1);
        return 0;
    }
    if ((m_Flags & TRV_SYNC_META_OWNER) &&
        !TRV_CopyFileMetaData(from.c_str(), m_Committed.c_str(), TRV_SYNC_META_OWNER, &error))
        AddWarning("Cannot Copy Security Attributes", m_Committed, error);
    return 1;
}

int TRV_CopyRoutines::CopyEntry(const std::string& from, const std::string& to, const std::function<int()>& copyFile)
{
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    m_EntryPath.clear();
    m_MadeKnown = 0;
    if (!SourceInfo(from, &info, &error)) {
        ReportFileError("Cannot Open File", from, error, 0);
        return 0;
    }
    // The routines below take what was looked at here rather than look
    // again.
    struct EntryScope {
        std::string* Path;
        ~EntryScope() { Path->clear(); }
    } scope{&m_EntryPath};
    m_Entry = info;
    m_EntryPath = from;
    if (info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT)
        return NoteOwner(info, CopyLink(from, to));
    if (info.Attributes & TRV_FILE_ATTRIBUTE_SYSTEM) {  // a FIFO, socket or device
        if (m_MakeSpecial)
            return NoteOwner(info, CopySpecial(from, to));
        if (m_RunState)
            m_RunState->AddSpecialLeftOut();
        m_ProcessLog->AddError(m_OpTag, TRV_ERR_INVALID_FILE, Shown(from).c_str(), "%s",
                               "Special File Left Out (FIFO, Socket or Device)");
        return 2;
    }
    if (!m_RunState || (info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY))
        return copyFile();
    if (info.HardLinks < 2 &&
        (!m_SourcesRemoved || !m_RunState->IsClaimed(m_LinkGroup, info.Device, info.Inode)))
        return NoteOwner(info, copyFile());
    // A file of several names: one copy per run and destination, and its
    // other names linked to it.
    std::string first;
    uint64_t device = 0;
    uint64_t inode = 0;
    if (m_RunState->ClaimFile(m_LinkGroup, info.Device, info.Inode, &first, &device, &inode) ==
        TRV_CopyRunState::kLink) {
        if (CommitName(
                to,
                [&](const std::string& name, int replace, uint32_t* out) {
                    return TRV_HardLinkTo(first.c_str(), name.c_str(), replace, device, inode, out);
                },
                &error)) {
            m_RunState->AddHardLink();
            return 1;
        }
        // The copy is gone or another file meanwhile: this name is copied.
        return NoteOwner(info, copyFile());
    }
    const int copied = NoteOwner(info, copyFile());
    tagTRV_FILE_INFO made{};
    if (copied && TargetInfo(m_Committed, &made, nullptr))
        m_RunState->Copied(m_LinkGroup, info.Device, info.Inode, Shown(m_Committed), made.Device, made.Inode);
    else
        m_RunState->Failed(m_LinkGroup, info.Device, info.Inode);
    return copied;
}

int TRV_CopyRoutines::NoteOwner(const tagTRV_FILE_INFO& source, int copied)
{
    if (copied != 1 || !m_RunState || (m_Flags & TRV_SYNC_META_OWNER) || !m_RunState->IsSuperUser())
        return copied;
    // What the copy got: the process's owner, and its group or that of a
    // setgid directory.
    tagTRV_FILE_INFO made{};
    if (m_MadeKnown) {
        made.Uid = m_MadeUid;
        made.Gid = m_MadeGid;
    } else if (!TargetInfo(m_Committed, &made, nullptr)) {
        return copied;
    }
    if (made.Uid != source.Uid || made.Gid != source.Gid)
        m_RunState->AddOwnerNotKept();
    return copied;
}

int TRV_CopyRoutines::IsFirstCopyInto(const std::string& target)
{
    if (!m_RemoveStaleTemps)
        return 0;
    // By the plain path: the descriptor a target is reached through may be
    // another directory's next time.
    // Once per run and directory, whichever worker copies into it first
    // (this worker's own set spares it the run's lock after that).
    const std::string path = Shown(target);
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    try {
        if (!m_CopiedInto.insert(directory).second)
            return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return m_RunState ? m_RunState->IsFirstCopyInto(directory) : 1;
}

void TRV_CopyRoutines::SetTargetCheckedHookForTest(void (*hook)(const std::string& target))
{
    g_TargetCheckedHook.store(hook);
}

int TRV_CopyRoutines::CommitName(const std::string& to, const Placer& place, uint32_t* error)
{
    TRV_TestStopAt("commit");
    // Only a call of this commit is named in its error.
    TRV_SetFailedRenameCall("");
    // The directory held for the target must still lie where it was opened:
    // one moved away or covered by a mount since the copy began is given
    // nothing.
    if (m_TargetDir == &m_HeldTarget && !m_HeldTarget.LiesBelow(m_TargetRoot, error))
        return 0;
    std::string name = to;
    if (m_Expect) {
        tagTRV_FILE_INFO now{};
        uint32_t infoError = 0;
        bool there = TargetInfo(name, &now, &infoError) != 0;
        // The scan's values where it gave them: what only the kernel sets
        // tells an edit that put the old time back, or another file.
        if (m_Expect == 2 && there && (m_ExpectDevice || m_ExpectInode)) {
            if (now.Device != m_ExpectDevice || now.Inode != m_ExpectInode)
                there = false;
        }
        if (m_Expect == 2 && there && m_ExpectChange) {
            if (now.ChangeDate != m_ExpectChange)
                there = false;
            now.ChangeDate = m_ExpectChange;
        }
        const bool same = m_Expect == 1 ? !there
                                        : there && now.Size == m_ExpectSize &&
                                              now.FileDate.ModificationDate == m_ExpectTime;
        if (!same) {
            m_TargetChanged = 1;
            *error = TRV_ERR_FILE_CHANGED;
            return 0;
        }
        if (void (*hook)(const std::string&) = g_TargetCheckedHook.load())
            hook(Shown(name));
        if (!m_NextName) {
            // What was checked is what the copy replaces: a file put at a
            // free name since is never written over, and an edit of the
            // target since is kept (TRV_ReplaceUnchangedAt).
            const int placed = m_Expect == 1 ? place(name, 0, error) : ReplaceChecked(name, now, place, error);
            if (placed) {
                m_Committed = name;
                return 1;
            }
            if ((m_Expect == 1 && *error == TRV_ERR_ALREADY_EXISTS) || *error == TRV_ERR_FILE_CHANGED) {
                m_TargetChanged = 1;
                *error = TRV_ERR_FILE_CHANGED;
            }
            return 0;
        }
    }
    for (;;) {
        if (place(name, m_NextName ? 0 : 1, error)) {
            m_Committed = name;
            return 1;
        }
        if (!m_NextName || *error != TRV_ERR_ALREADY_EXISTS)
            return 0;
        name = m_NextName(Shown(name));
        if (name.empty())
            return 0;
        // The next name is in the same directory: reached the same way.
        if (m_TargetDir)
            name = m_TargetDir->EntryPath(TRV_GetFileName(name.c_str()));
    }
}

int TRV_CopyRoutines::ReplaceChecked(const std::string& name, const tagTRV_FILE_INFO& checked, const Placer& place,
                                     uint32_t* error)
{
    // The copy first takes a free name of this worker's own beside the
    // target (a temporary's name: a killed run's is removed as one), then
    // the place of the file checked.
    const std::string shown = Shown(name);
    const size_t slash = shown.rfind('/');
    const std::string staged = TempName(shown.substr(0, slash + 1) + "~" + shown.substr(slash + 1), m_TempTag);
    const char* targetName = HeldTargetName(name);
    const std::string stagedPath = targetName ? m_TargetDir->EntryPath(TRV_GetFileName(staged.c_str())) : staged;
    const char* stagedName = targetName ? HeldTargetName(stagedPath) : nullptr;
    if (targetName && !stagedName) {
        *error = TRV_ERR_PATH_TOO_LONG;
        return 0;
    }
    if (!place(stagedPath, 0, error))
        return 0;
    const tagTRV_TREE_FILE_CHECK check{checked.Device, checked.Inode, checked.Size, 0, 0};
    const tagTRV_TREE_FILE_TIMES times{checked.FileDate.ModificationDate, checked.ChangeDate};
    const std::string directory = shown.substr(0, slash == std::string::npos ? 0 : slash);
    if (targetName)
        return TRV_ReplaceUnchangedAt(m_TargetDir->GetFd(), stagedName, targetName, &check, &times, error,
                                      m_AsideJournal, directory.c_str());
    return TRV_ReplaceUnchangedAt(-1, staged.c_str(), name.c_str(), &check, &times, error, m_AsideJournal,
                                  directory.c_str());
}

void TRV_CopyRoutines::AddWarning(const char* message, const std::string& path, uint32_t error)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    const std::string shown = Shown(path);
    m_ProcessLog->AddError(m_OpTag, error, shown.c_str(), "%s (%s)", message, description);
    TRV_REPORT(TRV_LEVEL_WARNING, "%s (%s) - %s", message, description, shown.c_str());
}

std::string TRV_CopyRoutines::Shown(const std::string& path) const
{
    const std::string shown = m_TargetDir ? m_TargetDir->ShownPath(path) : path;
    return m_SourceWalker ? m_SourceWalker->ShownPath(shown) : shown;
}

void TRV_CopyRoutines::SetTargetDir(const TRV_BeneathDir* dir)
{
    m_TargetDir = dir;
    if (dir && dir->IsOpen())
        m_TargetPrefix = dir->EntryPath(std::string());
    else
        m_TargetPrefix.clear();
}

int TRV_CopyRoutines::HoldTargetDir(const std::string& root, const std::string& dir, int create, uint32_t* error)
{
    // Files of one directory come one after another: the directory is
    // walked to once for all of them.
    if (!m_HeldTarget.IsOpen() || m_TargetRoot.GetPath() != root || m_HeldTarget.GetPath() != dir) {
        // The root too stays open: each directory is reached from it. It
        // is opened from its parent, without following a link: a root
        // exchanged for a link since the run began is not written through.
        if ((!m_TargetRoot.IsOpen() || m_TargetRoot.GetPath() != root) &&
            !m_TargetRoot.Open(TRV_GetWalkRoot(root), root, 0, error)) {
            m_HeldTarget.Close();
            SetTargetDir(nullptr);
            return 0;
        }
        if (!m_HeldTarget.OpenFrom(m_TargetRoot, dir, create, error)) {
            SetTargetDir(nullptr);
            return 0;
        }
    } else if (!m_HeldTarget.LiesBelow(m_TargetRoot, error)) {
        // Moved away (out of the tree or within it) or covered by a mount
        // since its last file: nothing more is written in it.
        m_HeldTarget.Close();
        SetTargetDir(nullptr);
        return 0;
    }
    SetTargetDir(&m_HeldTarget);
    return 1;
}

int TRV_CopyRoutines::HoldSourceDir(const std::string& dir, uint32_t* error, uint64_t device, uint64_t inode)
{
    // Reached as the sources' paths reach it: an input given as a link is
    // read through it, as before.
    if ((!m_HeldSource.IsOpen() || m_HeldSource.GetPath() != dir) && !m_HeldSource.Open(dir, dir, 0, error)) {
        SetSourceDir(-1, std::string());
        return 0;
    }
    if (!m_HeldSource.IsListed(device, inode, error)) {
        m_HeldSource.Close();
        SetSourceDir(-1, std::string());
        return 0;
    }
    SetSourceDir(m_HeldSource.GetFd(), dir == "/" ? dir : dir + "/");
    return 1;
}

void TRV_CopyRoutines::SetSourceDir(int fd, const std::string& prefix)
{
    m_SourceDirFd = fd;
    m_SourcePrefix = fd >= 0 ? prefix : std::string();
}

void TRV_CopyRoutines::ReleaseHeldDirs()
{
    if (m_TargetDir == &m_HeldTarget)
        SetTargetDir(nullptr);
    m_HeldTarget.Close();
    m_TargetRoot.Close();
    if (m_HeldSource.IsOpen() && m_SourceDirFd == m_HeldSource.GetFd())
        SetSourceDir(-1, std::string());
    m_HeldSource.Close();
}

namespace {

// The entry name that path gives below prefix, or nullptr when it names
// no entry of that directory.
const char* NameBelow(const std::string& prefix, const std::string& path)
{
    if (prefix.empty() || path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    const char* name = path.c_str() + prefix.size();
    return strchr(name, '/') || strcmp(name, ".") == 0 || strcmp(name, "..") == 0 ? nullptr : name;
}

}  // namespace

const char* TRV_CopyRoutines::HeldSourceName(const std::string& path) const
{
    return m_SourceDirFd >= 0 ? NameBelow(m_SourcePrefix, path) : nullptr;
}

const char* TRV_CopyRoutines::HeldTargetName(const std::string& path) const
{
    return m_TargetDir && m_TargetDir->GetFd() >= 0 ? NameBelow(m_TargetPrefix, path) : nullptr;
}

int TRV_CopyRoutines::TargetInfo(const std::string& to, tagTRV_FILE_INFO* info, uint32_t* error) const
{
    if (const char* name = HeldTargetName(to))
        return TRV_GetFileInfoAt(m_TargetDir->GetFd(), name, 0, info, error);
    return TRV_GetFileInfo(to.c_str(), 0, info, error);
}

int TRV_CopyRoutines::SourceInfo(const std::string& from, tagTRV_FILE_INFO* info, uint32_t* error)
{
    if (!m_EntryPath.empty() && m_EntryPath == from) {
        *info = m_Entry;
        return 1;
    }
    if (const char* name = HeldSourceName(from))
        return TRV_GetFileInfoAt(m_SourceDirFd, name, 0, info, error);
    return TRV_GetFileInfo(from.c_str(), 0, info, error);
}

int TRV_CopyRoutines::Throttle()
{
    TRV_Event* stop = GetStopEvent();
    if (m_BlockDelay)
        return stop->Wait(m_BlockDelay) == 1 ? 0 : 1;
    return stop->Wait(0) == 1 ? 0 : 1;
}

int TRV_CopyRoutines::StartDigest(TRV_Digest* digest, uint64_t size)
{
    return !m_Verify || !size || digest->Init(m_VerifyMode);
}

std::string TRV_CopyRoutines::DigestText(TRV_Digest* digest)
{
    uint8_t bytes[TRV_SIG_MAX_LENGTH];
    uint32_t length = 0;
    char text[2 * TRV_SIG_MAX_LENGTH + 1];
    if (!digest->Finish(bytes, &length) || !TRV_FormatSignature(bytes, length, text, sizeof(text)))
        return std::string();
    return text;
}

int TRV_CopyRoutines::CalcFileSignature(const std::string& path, std::string* signature, uint32_t* error)
{
    TRV_Digest digest;
    if (!digest.Init(m_VerifyMode)) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    std::vector<uint8_t> block;
    try {
        block.resize(TRV_COPY_SIGNATURE_BLOCK);
    } catch (...) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyRoutines::CalcFileSignature: Cannot alloc %" PRIu32 " bytes of memory",
                   TRV_COPY_SIGNATURE_BLOCK);
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    TRV_RawFile file;
    uint64_t size = 0;
    if (!file.OpenRead(path.c_str(), 0, error) || !file.GetSize(&size, error))
        return 0;
    if (!size) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    uint64_t position = 0;
    while (position < size) {
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(size - position, block.size()));
        uint32_t got = 0;
        if (!file.ReadAt(block.data(), want, position, &got, error))
            return 0;
        if (got != want) {
            *error = TRV_ERR_INVALID_FILE;
            return 0;
        }
        if (!digest.Update(block.data(), got)) {
            *error = TRV_ERR_INVALID;
            return 0;
        }
        if (GetStopEvent()->Wait(0) == 1) {
            *error = TRV_ERR_STOPPED;
            return 0;
        }
        position += got;
    }
    *signature = DigestText(&digest);
    if (signature->empty()) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    return 1;
}

int TRV_CopyRoutines::VerifyCopy(const std::string& from, const std::string& to, const std::string& temp,
                                 const std::string& sourceSignature, int verifySource)
{
    uint32_t error = 0;
    std::string expected = sourceSignature;
    if (verifySource && !CalcFileSignature(from, &expected, &error)) {
        ReportFileError("Cannot Calc Source File Signature", from, error, 0);
        return 0;
    }
    std::string written;
    if (!CalcFileSignature(temp, &written, &error)) {
        ReportFileError("Cannot Calc Dest File Signature", to, error, 1);
        return 0;
    }
    if (written != expected) {
        ReportFileError("Cannot Verify Destination File", to, TRV_ERR_VERIFY_DIFFERENT, 1);
        return 0;
    }
    return 1;
}

void TRV_CopyRoutines::KeepAccessAndSecurity(const std::string& from, const tagTRV_FILE_INFO& source,
                                             const std::function<int(uint32_t flags, uint32_t* error)>& copySecurity)
{
    uint32_t error = 0;
    if (m_CopySecurity && !copySecurity(m_Flags & kCopySecurityFlags, &error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog->AddError(m_OpTag, error, from.c_str(), "Cannot Copy Security Attributes (%s)", description);
    }
    if ((m_Flags & TRV_SYNC_META_KEEP_ACCESS) &&
        !TRV_SetFileTimes(from.c_str(), source.FileDate.LastAccessDate, source.FileDate.ModificationDate, &error))
        AddWarning("Cannot Restore File Access Time", from, error);
}

std::string TRV_CopyRoutines::RenameFailure()
{
    // The call that failed, named: on a file system without some of the
    // rename's ways it tells which one the volume refused.
    const char* call = TRV_GetFailedRenameCall();
    return call && *call ? std::string("Cannot Rename Dest File - ") + call : std::string("Cannot Rename Dest File");
}

int TRV_CopyRoutines::CommitRefused(const std::string& to, uint32_t error)
{
    // A file bind-mounted at the target (the kernel renames nothing over a
    // mount point): what it shows is kept and listed as a mount point is.
    if (m_RunState && TRV_IsMountPointKept(error)) {
        std::string name;
        const int dirFd = TRV_HeldDirOf(to, &name);
        const size_t slash = to.rfind('/');
        const int mounted = dirFd >= 0 ? TRV_IsMountRootAt(dirFd, name.c_str())
                                       : slash != std::string::npos && TRV_IsMountRoot(to.c_str());
        if (mounted) {
            m_RunState->GetMountPointsLeft()->Add(Shown(to));
            return 2;
        }
    }
    ReportFileError(RenameFailure().c_str(), to, error, 1);
    return 0;
}

int TRV_CopyRoutines::NoteModeNotKept(uint32_t error)
{
    // The temporary is the run's own file: a refusal is the file system's,
    // which keeps no permission bits.
    if (!TRV_IsModeNotKeptError(error))
        return 0;
    if (m_RunState)
        m_RunState->AddModeNotKept();
    return 1;
}

int TRV_CopyRoutines::Complete(const std::string& from, const std::string& to, int temp,
                             const tagTRV_FILE_INFO& source, const std::string& sourceSignature, int verifyDest,
                             int verifySource, uint64_t size)
{
    uint32_t error = 0;
    // Read back through the descriptor's entry in /proc: the file itself.
    const std::string held = "/proc/self/fd/" + std::to_string(temp);
    if (verifyDest && size && !VerifyCopy(from, to, held, sourceSignature, verifySource))
        return 0;
    KeepAccessAndSecurity(from, source, [&](uint32_t flags, uint32_t* out) {
        return TRV_CopyFileMetaDataTo(from.c_str(), temp, flags, out);
    });
    // The permission bits always: the temporary file was made private.
    if (!TRV_SetFileModeFd(temp, source.Mode, &error) && !NoteModeNotKept(error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog->AddError(m_OpTag, error, to.c_str(), "Cannot Set File Attributes (%s)", description);
    }
    // Extended attributes as "cp -a" keeps them; those that cannot be set
    // are counted and said once per run.
    uint32_t notSet = 0;
    if (TRV_CopyXattrsTo(from.c_str(), temp, &notSet, &error) && notSet && m_RunState)
        m_RunState->AddXattrsNotSet(notSet);
    // To the nanosecond.
    if (!TRV_SetFileTimesOfFd(temp, source, &error))
        AddWarning("Cannot Set File Date", to, error);
    return 1;
}

int TRV_CopyRoutines::PumpBlocks(TRV_RawFile* in, const std::string& from, const std::string& to, uint64_t size,
                                 uint32_t unit, uint64_t* position, const BlockWriter& write)
{
    uint8_t* buffer = m_Buffer.GetDataBuffer();
    const uint32_t capacity = m_Buffer.GetBufferLength();
    while (*position < size) {
        const uint32_t block = static_cast<uint32_t>(std::min<uint64_t>(size - *position, capacity));
        if (block % unit)
            return 1;
        uint32_t got = 0;
        uint32_t error = 0;
        if (!in->ReadAt(buffer, block, *position, &got, &error) || got != block) {
            ReportFileError("Error Reading File", from, got != block && !error ? TRV_ERR_INVALID_FILE : error, 0);
            return 0;
        }
        if (!write(buffer, got, *position, &error)) {
            ReportFileError("Error Writing File", to, error, 1);
            return 0;
        }
        AddCopiedBytes(got);
        *position += got;
        if (!Throttle())
            return 0;
    }
    return 1;
}

int TRV_CopyRoutines::CopyBlocks(const std::string& from, const std::string& to, int direct, uint64_t* bytes)
{
    uint32_t error = 0;
    tagTRV_FILE_INFO source{};
    if (!SourceInfo(from, &source, &error)) {
        ReportFileError("Cannot Get File Date", from, error, 0);
        return 0;
    }
    // A sparse file goes through the kernel's copy, which keeps its holes.
    if (source.Attributes & TRV_FILE_ATTRIBUTE_SPARSE_FILE)
        return CopyFileSystem(from, to, bytes);
    CopyTarget target(to, 0, IsFirstCopyInto(to), m_TempTag);
    TRV_RawFile in;
    if (!in.OpenRead(from.c_str(), direct ? TRV_RAW_DIRECT : 0, &error)) {
        ReportFileError("Cannot Open File", from, error, 0);
        return 0;
    }
    uint64_t size = 0;
    if (!in.GetSize(&size, &error)) {
        ReportFileError("Cannot Get File Size", from, error, 0);
        return 0;
    }
    if (!target.Create(&error) || !target.SetSource(from, &error)) {
        ReportFileError("Cannot Create File", to, error, 1);
        return 0;
    }
    // Write-through goes with the unbuffered copy: the data of a large file
    // is on the device, not in the cache, when the copy renames it.
    const int writeThrough = direct && (m_Flags & TRV_SYNC_META_WRITE_THROUGH) ? TRV_RAW_WRITE_THROUGH : 0;
    TRV_RawFile out;
    if (!out.OpenWriteOf(target.GetTempFd(), (direct ? TRV_RAW_DIRECT : 0) | writeThrough, &error)) {
        ReportFileError("Cannot Create File", to, error, 1);
        return 0;
    }
    TRV_Digest digest;
    if (!StartDigest(&digest, size)) {
        ReportFileError("Cannot Calc Dest File Signature", to, TRV_ERR_INVALID, 1);
        return 0;
    }
    uint64_t position = 0;
    auto write = [&](const uint8_t* data, uint32_t length, uint64_t at, uint32_t* writeError) {
        if (m_Verify && size)
            digest.Update(data, length);
        return out.WriteAt(data, length, at, writeError);
    };
    // Unbuffered: whole multiples of the files' direct-I/O unit only (the
    // kernel's alignment, 4096 where it does not tell); the tail goes
    // through the cache. A file system without unbuffered access (tmpfs)
    // gave buffered descriptors, and the whole file goes in one pass.
    const uint32_t unit = std::max(in.GetDirectAlign(), out.GetDirectAlign());
    if (!PumpBlocks(&in, from, to, size, unit, &position, write))
        return 0;
    if (position < size) {
        in.Close();
        out.Close();
        if (!in.OpenRead(from.c_str(), 0, &error)) {
            ReportFileError("Cannot Open File", from, error, 0);
            return 0;
        }
        if (!out.OpenWriteOf(target.GetTempFd(), writeThrough, &error)) {
            ReportFileError("Cannot Create File", to, error, 1);
            return 0;
        }
        if (!PumpBlocks(&in, from, to, size, 1, &position, write))
            return 0;
    }
    in.Close();
    if (!out.Close(&error)) {
        ReportFileError("Error Writing File", to, error, 1);
        return 0;
    }
    const std::string signature = m_Verify && size ? DigestText(&digest) : std::string();
    if (!Complete(from, to, target.GetTempFd(), source, signature, m_Verify, 0, size))
        return 0;
    if (!CommitName(
            to, [&](const std::string& name, int replace, uint32_t* e) { return target.Commit(name, replace, e); },
            &error)) {
        return CommitRefused(to, error);
    }
    *bytes = size;
    return 1;
}

int TRV_CopyRoutines::CopyFileBuffered(const std::string& from, const std::string& to, uint64_t* bytes)
{
    return CopyBlocks(from, to, 0, bytes);
}

int TRV_CopyRoutines::CopyFileUnbuffered(const std::string& from, const std::string& to, uint64_t* bytes)
{
    return CopyBlocks(from, to, 1, bytes);
}

int TRV_CopyRoutines::CopyFileTemp(const std::string& from, const std::string& to, uint64_t* bytes)
{
    return CopyBlocks(from, to, 0, bytes);
}

int TRV_CopyRoutines::CopyFileBitLevel(const std::string& from, const std::string& to, uint64_t* bytes)
{
    uint32_t error = 0;
    tagTRV_FILE_INFO source{};
    if (!SourceInfo(from, &source, &error)) {
        ReportFileError("Cannot Get File Date", from, error, 0);
        return 0;
    }
    TRV_RawFile in;
    uint64_t size = 0;
    if (!in.OpenRead(from.c_str(), 0, &error)) {
        ReportFileError("Cannot Open File", from, error, 0);
        return 0;
    }
    if (!in.GetSize(&size, &error)) {
        ReportFileError("Cannot Get File Size", from, error, 0);
        return 0;
    }
    // The update patches a clone of the old file; the old file itself is
    // only read.
    CopyTarget target(to, 1, IsFirstCopyInto(to));
    if (!target.Create(&error)) {
        ReportFileError("Cannot Create File", to, error, 1);
        return 0;
    }
    if (!target.CloneTarget(&error) || !target.SetSource(from, &error)) {
        ReportFileError("Cannot Create File", to, error, 1);
        return 0;
    }
    TRV_RawFile old;
    if (!old.OpenRead(to.c_str(), 0, &error)) {
        ReportFileError("Error Reading File", to, error, 1);
        return 0;
    }
    TRV_RawFile out;
    if (!out.OpenWriteOf(target.GetTempFd(), 0, &error) || !out.Truncate(size, &error)) {
        ReportFileError("Cannot Set File Size", to, error, 1);
        return 0;
    }
    TRV_Digest digest;
    if (!StartDigest(&digest, size)) {
        ReportFileError("Cannot Calc Dest File Signature", to, TRV_ERR_INVALID, 1);
        return 0;
    }
    // The holes of a sparse source stay holes in the update.
    TRV_SparseBlockWriter writer(&in, &out);
    uint64_t position = 0;
    while (position < size) {
        const uint32_t block = static_cast<uint32_t>(std::min<uint64_t>(size - position, TRV_COPY_BIT_LEVEL_BLOCK));
        uint32_t got = 0;
        uint32_t oldGot = 0;
        if (!in.ReadAt(m_SourceBlock.data(), block, position, &got, &error) || got != block) {
            ReportFileError("Error Reading File", from, got != block && !error ? TRV_ERR_INVALID_FILE : error, 0);
            return 0;
        }
        if (!old.ReadAt(m_DestBlock.data(), block, position, &oldGot, &error)) {
            ReportFileError("Error Reading File", to, error, 1);
            return 0;
        }
        if (m_Verify)
            digest.Update(m_SourceBlock.data(), got);
        const int changed = oldGot != got || memcmp(m_SourceBlock.data(), m_DestBlock.data(), got) != 0;
        if (!writer.Block(m_SourceBlock.data(), got, position, changed, &error)) {
            ReportFileError("Error Writing File", to, error, 1);
            return 0;
        }
        if (changed)
            AddCopiedBytes(got);
        position += got;
        if (!Throttle())
            return 0;
    }
    writer.Finish();
    in.Close();
    old.Close();
    if (!out.Close(&error)) {
        ReportFileError("Error Writing File", to, error, 1);
        return 0;
    }
    const std::string signature = m_Verify && size ? DigestText(&digest) : std::string();
    if (!Complete(from, to, target.GetTempFd(), source, signature, m_Verify, 0, size))
        return 0;
    if (!CommitName(
            to, [&](const std::string& name, int replace, uint32_t* e) { return target.Commit(name, replace, e); },
            &error)) {
        return CommitRefused(to, error);
    }
    *bytes = size;
    return 1;
}

int TRV_CopyRoutines::CopyFileSystem(const std::string& from, const std::string& to, uint64_t* bytes)
{
    const char* sourceName = HeldSourceName(from);
    const char* targetName = sourceName ? HeldTargetName(to) : nullptr;
    // As the operating system's copy, nothing is flushed to disk unless
    // write-through is asked for: a kill still leaves the target old or new
    // and whole, and the kernel writes the data back in its own time.
    const int flush = m_Flags & TRV_SYNC_META_WRITE_THROUGH ? 1 : 0;
    if (targetName)
        return CopyFileHeld(from, sourceName, to, targetName, flush, bytes);
    uint32_t error = 0;
    tagTRV_FILE_INFO source{};
    if (!SourceInfo(from, &source, &error)) {
        ReportFileError("Cannot Get File Date", from, error, 0);
        return 0;
    }
    // The kernel copies (a reflink where it can); between chunks the stop
    // event and the block delay are looked at.
    uint64_t transferred = 0;
    uint64_t copied = 0;
    CopyTarget target(to, 1, IsFirstCopyInto(to));
    target.SetFlush(flush);
    if (!target.Create(&error)) {
        ReportFileError("Cannot Create File", to, error, 1);
        return 0;
    }
    const int ok = target.CopyFrom(from, &error, KernelCopyProgress(&transferred), &copied);
    if (!ok) {
        if (error != TRV_ERR_STOPPED)
            ReportFileError("Cannot Copy File", from, error, 0);
        return 0;
    }
    if (!Complete(from, to, target.GetTempFd(), source, std::string(), m_Verify && transferred, 1, copied))
        return 0;
    if (!CommitName(
            to, [&](const std::string& name, int replace, uint32_t* e) { return target.Commit(name, replace, e); },
            &error)) {
        ReportFileError("Cannot Copy File", from, error, 0);
        return 0;
    }
    *bytes = transferred;
    return 1;
}

std::function<int(uint64_t)> TRV_CopyRoutines::KernelCopyProgress(uint64_t* transferred)
{
    return [this, transferred](uint64_t done) {
        if (done > *transferred) {
            AddCopiedBytes(done - *transferred);
            *transferred = done;
        }
        return Throttle();
    };
}

int TRV_CopyRoutines::CopyFileHeld(const std::string& from, const char* sourceName, const std::string& to,
                                   const char* targetName, int flush, uint64_t* bytes)
{
    uint32_t error = 0;
    // The access time to keep is the one before the copy read the file.
    tagTRV_FILE_INFO source{};
    if ((m_Flags & TRV_SYNC_META_KEEP_ACCESS) && !SourceInfo(from, &source, &error)) {
        ReportFileError("Cannot Get File Date", from, error, 0);
        return 0;
    }
    TRV_SafeCopy copy;
    if (!copy.OpenSourceAt(m_SourceDirFd, sourceName, &error)) {
        ReportFileError("Cannot Open File", from, error, 0);
        return 0;
    }
    copy.SetRemoveStaleTemps(IsFirstCopyInto(to));
    copy.SetWriteBackAhead(flush);
    const std::string directory =
        m_TargetPrefix.size() > 1 ? m_TargetPrefix.substr(0, m_TargetPrefix.size() - 1) : m_TargetPrefix;
    if (!copy.CreateAt(m_TargetDir->GetFd(), directory.c_str(), targetName, &error)) {
        ReportFileError("Cannot Create File", to, error, 1);
        return 0;
    }
    uint64_t transferred = 0;
    uint64_t copied = 0;
    const int ok = copy.CopyOpenSource(&error, KernelCopyProgress(&transferred), &copied);
    if (!ok) {
        if (error != TRV_ERR_STOPPED)
            ReportFileError("Cannot Copy File", from, error, 0);
        return 0;
    }
    if (m_Verify && transferred && !VerifyCopy(from, to, copy.GetTempPath(), std::string(), 1))
        return 0;
    // What the source carries besides its bytes, from the open source to
    // the open copy; the permission bits and the times (to the nanosecond)
    // are given by the commit, from what the open source said of itself.
    const int in = copy.GetSourceFd();
    const int out = copy.GetTempFd();
    KeepAccessAndSecurity(from, source, [&](uint32_t flags, uint32_t* e) {
        return TRV_CopyFileMetaDataFd(in, out, flags, e);
    });
    uint32_t notSet = 0;
    if (TRV_CopyXattrsFd(in, out, &notSet, &error) && notSet && m_RunState)
        m_RunState->AddXattrsNotSet(notSet);
    // The owner the copy got, for NoteOwner: the commit links or renames
    // this very file into place and changes neither.
    tagTRV_FILE_INFO made{};
    if (m_RunState && !(m_Flags & TRV_SYNC_META_OWNER) && m_RunState->IsSuperUser() &&
        TRV_GetOpenFileInfo(out, targetName, &made, nullptr)) {
        m_MadeKnown = 1;
        m_MadeUid = made.Uid;
        m_MadeGid = made.Gid;
    }
    const uint32_t flags = flush ? 0 : TRV_SAFE_COPY_NO_SYNC;
    if (!CommitName(
            to,
            [&](const std::string& name, int replace, uint32_t* e) {
                return copy.Commit(name.c_str(), flags | (replace ? TRV_SAFE_COPY_REPLACE : 0), e);
            },
            &error)) {
        return CommitRefused(to, error);
    }
    if (copy.IsModeNotKept() && m_RunState)
        m_RunState->AddModeNotKept();
    *bytes = transferred;
    return 1;
}

int TRV_CopyRoutines::CopyFileCompressed(const std::string& from, const std::string& to, uint64_t* bytes)
{
    uint32_t error = 0;
    tagTRV_FILE_INFO source{};
    if (!SourceInfo(from, &source, &error)) {
        ReportFileError("Cannot Get File Access Time", from, error, 0);
        return 0;
    }
    TRV_RawFile in;
    uint64_t size = 0;
    if (!in.OpenRead(from.c_str(), 0, &error) || !in.GetSize(&size, &error)) {
        ReportFileError("Cannot Open File", from, error, 0);
        return 0;
    }
    CopyTarget target(to, 0, IsFirstCopyInto(to), m_TempTag);
    TRV_GZFileEx gz;
    if (!target.Create(&error) || !gz.OpenEmptyOf(target.GetTempFd(), TRV_GetFileName(from.c_str()), &error)) {
        ReportFileError("Cannot Create File", to, error, 1);
        return 0;
    }
    uint64_t position = 0;
    if (!PumpBlocks(&in, from, to, size, 1, &position,
                    [&](const uint8_t* data, uint32_t length, uint64_t, uint32_t* writeError) {
                        return gz.Write(data, length, writeError);
                    }))
        return 0;
    in.Close();
    if (!gz.Close(&error)) {
        ReportFileError("Error Writing File", to, error, 1);
        return 0;
    }
    if ((m_Flags & TRV_SYNC_META_KEEP_ACCESS) &&
        !TRV_SetFileTimes(from.c_str(), source.FileDate.LastAccessDate, source.FileDate.ModificationDate, &error))
        AddWarning("Cannot Restore File Access Time", from, error);
    const uint32_t metaFlags = (m_Flags & (kCopySecurityFlags | TRV_SYNC_META_TIMES)) | TRV_SYNC_META_ATTRIBUTES;
    if (!TRV_CopyFileMetaDataTo(from.c_str(), target.GetTempFd(), metaFlags, &error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog->AddError(m_OpTag, error, from.c_str(), "Cannot Copy File Meta Data (%s)", description);
    }
    if (!CommitName(
            to, [&](const std::string& name, int replace, uint32_t* e) { return target.Commit(name, replace, e); },
            &error)) {
        return CommitRefused(to, error);
    }
    *bytes = size;
    return 1;
}

int TRV_CopyRoutines::CopyFileZip(const std::string& from, const std::string& to, uint64_t* bytes)
{
    uint32_t error = 0;
    tagTRV_FILE_INFO source{};
    if (!SourceInfo(from, &source, &error)) {
        ReportFileError("Cannot Open File", from, error, 0);
        return 0;
    }
    // The entry is the source's path without the leading "/".
    const char* member = from.c_str();
    while (*member == '/')
        ++member;
    if (!*member) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyWorker::DoFileCopyZip: Cannot split file name - %s", from.c_str());
        ReportFileError("Cannot Create ZIP Archive", to, TRV_ERR_INVALID_PARAM, 1);
        return 0;
    }
    // With unique names the archive is finished under a temporary name and
    // then given a free one; otherwise the archive replaces the target when
    // complete.
    if (TRV_GateRefuses(TRV_GATE_WRITE, to.c_str(), &error)) {
        ReportFileError("Cannot Create ZIP Archive", to, error, 1);
        return 0;
    }
    const std::string path = m_NextName ? TempName(to, m_TempTag) : to;
    TRV_ZipFile zip(TRV_ZIP_DEFAULT_LEVEL, TRV_ZIP_DEFAULT_BUFFER, 0);
    // The metadata go to the finished archive through the descriptor it
    // was written by, before it gets its name.
    const uint32_t metaFlags = m_Flags & (kCopySecurityFlags | TRV_SYNC_META_TIMES | TRV_SYNC_META_ATTRIBUTES);
    uint32_t metaError = 0;
    // Which file the archive is: its temporary name is given the target's
    // only while it names that file.
    tagTRV_FILE_INFO written{};
    zip.SetFinish([&](int fd, uint32_t* finishError) {
        if (metaFlags && !TRV_CopyFileMetaDataTo(from.c_str(), fd, metaFlags, &metaError) && !metaError)
            metaError = TRV_ERR_INVALID;
        return TRV_GetOpenFileInfo(fd, path.c_str(), &written, finishError);
    });
    if (!zip.Create(path.c_str(), &error)) {
        ReportFileError("Cannot Create ZIP Archive", to, error, 1);
        return 0;
    }
    std::function<int(uint64_t)> progress = [this](uint64_t chunk) {
        AddCopiedBytes(chunk);
        return Throttle();
    };
    uint32_t crc = 0;
    uint64_t size = 0;
    if (!zip.AddFile(from.c_str(), member, GetStopEvent(), ZipProgress, &progress, &crc, &size, &error)) {
        if (error != TRV_ERR_STOPPED)
            ReportFileError("Cannot Add File to ZIP Archive", to, error, 1);
        return 0;
    }
    if (!zip.Close(&error)) {
        ReportFileError("Cannot Close ZIP File", to, error, 1);
        return 0;
    }
    auto dropTemp = [&]() {
        if (path != to)
            TRV_DeleteFile(path.c_str(), nullptr);
    };
    if (m_Verify && !TRV_ZipFile::VerifyMember(path.c_str(), member, size, crc, &error)) {
        ReportFileError("Cannot Verify Destination File", to, error, 1);
        dropTemp();
        return 0;
    }
    if (metaError)
        AddWarning("Cannot Copy Meta Data", to, metaError);
    if (path != to) {
        auto stillWritten = [&](uint32_t* e) {
            tagTRV_FILE_INFO named{};
            if (!TRV_GetFileInfo(path.c_str(), 0, &named, e))
                return 0;
            if (named.Device == written.Device && named.Inode == written.Inode)
                return 1;
            *e = TRV_ERR_FILE_CHANGED;
            return 0;
        };
        if (!CommitName(
                to,
                [&](const std::string& name, int, uint32_t* e) {
                    return stillWritten(e) && TRV_RenameFile(path.c_str(), name.c_str(), e);
                },
                &error)) {
            dropTemp();
            return CommitRefused(to, error);
        }
    } else {
        m_Committed = to;
    }
    *bytes = size;
    return 1;
}
