// TRV_CopyRoutines: the file copy routines that the synchronization workers
// and the copy workers share - buffered, unbuffered (O_DIRECT, with the
// page cache where the file system refuses it) for large files, bit-level
// (only changed blocks written), fault-tolerant, the kernel's copy
// (copy_file_range, blocks shared where the file system can), gzip and ZIP
// archives - with verification by signature, the carrying over of times,
// permission bits, owner and ACLs, and the stop test and block delay
// between blocks.
//
// Every routine writes into a temporary file beside its target
// (".<name>.<pid>-<run>-<worker>.hbkftc", a name no other run uses; the
// kernel's copy and a bit-level update, which starts from a clone of the
// old file, use the safe copy's temporary) and gives it
// the target's name only when complete and verified: replacing the target,
// or, with unique names, under a name nobody holds (a rename that never
// replaces; a name taken meanwhile asks for the next one). A failed read of
// the source, a stop, a kill at any moment leave the old file as it was and
// no temporary of this attempt behind, and the first copy of an object into
// a directory removes what killed runs left there (every temporary name of
// this system whose writer is gone, TRV_AtomicFile::RemoveStaleTemps), so
// that the next run of a command leaves none. A failure that concerns only
// metadata (times, attributes, owner, ACLs, the source's access time) keeps
// the verified copy and is logged as a warning.
//
// The worker that derives says where copied bytes are counted and where a
// failure goes (AddCopiedBytes, ReportFileError). One thread per object: the
// worker's own; each object owns its buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/TRV_Types.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_CopyBuffer.h"
#include "fs/TRV_FileSystem.h"
#include "threads/TRV_ThreadObj.h"

class TRV_CopyRunState;
class TRV_Digest;
class TRV_ProcessLog;
class TRV_RawFile;
class TRV_AsideJournal;
class TRV_TreeWalker;

constexpr uint32_t TRV_COPY_BIT_LEVEL_BLOCK = 65536;
constexpr uint32_t TRV_COPY_SIGNATURE_BLOCK = 262144;

// What a worker's routines are set up with.
struct tagTRV_COPY_ROUTINE_SETUP {
    uint32_t OpTag;       // process-log operation of the warnings
    uint32_t Flags;       // the copy-metadata word
    uint32_t BlockDelay;  // milliseconds waited for a stop between blocks
    uint32_t CopyMode;
    uint32_t VerifyMode;
    uint32_t BufferSize;
};

class TRV_CopyRoutines : public TRV_ThreadObj {
public:
    // A name for a copy whose chosen name was taken meanwhile: the next
    // candidate, or "" when there is none.
    using NextName = std::function<std::string(const std::string& taken)>;

    TRV_CopyRoutines(TRV_ProcessLog* processLog, const tagTRV_COPY_ROUTINE_SETUP& setup);
    ~TRV_CopyRoutines() override;
    TRV_CopyRoutines(const TRV_CopyRoutines&) = delete;
    TRV_CopyRoutines& operator=(const TRV_CopyRoutines&) = delete;

    int GetInitState() const { return m_InitState; }
    uint64_t GetLargeFileThreshold() const { return m_LargeFileThreshold; }
    int InitBuffers();
    int ReleaseBuffers();

    // The copy routines: 1 with the bytes, or 0 (reported).
    int CopyFileBuffered(const std::string& from, const std::string& to, uint64_t* bytes);
    int CopyFileUnbuffered(const std::string& from, const std::string& to, uint64_t* bytes);
    int CopyFileBitLevel(const std::string& from, const std::string& to, uint64_t* bytes);
    int CopyFileTemp(const std::string& from, const std::string& to, uint64_t* bytes);
    int CopyFileSystem(const std::string& from, const std::string& to, uint64_t* bytes);
    int CopyFileCompressed(const std::string& from, const std::string& to, uint64_t* bytes);
    // The source as the one member of a ZIP archive (the entry name is
    // the source's path without its leading "/"); the archive is verified
    // by reading the member back when verification is on.
    int CopyFileZip(const std::string& from, const std::string& to, uint64_t* bytes);
    // A source that is a symbolic link is copied as a link (as "cp -a" and
    // "rsync -a" keep one), never as what it points at: the same target
    // text and times, under a temporary name and then renamed over the
    // target (or, with unique names, to a name nobody holds). No bytes are
    // counted.
    int CopyLink(const std::string& from, const std::string& to);
    // What the entry at from is, looked at once without following a link,
    // chooses how it is copied to to, as "cp -a" copies it: a symbolic
    // link as a link (CopyLink), a FIFO, socket or device made as what it
    // is (CopySpecial) or, without SetMakeSpecial, left out, named in the
    // log and counted; a file with several names copied once per run and
    // destination, its other names linked to that copy (with a run state);
    // any other file by copyFile. 1 copied, 2 left out (nothing written,
    // nothing failed), 0 failed (reported).
    int CopyEntry(const std::string& from, const std::string& to, const std::function<int()>& copyFile);
    // After a copy (copied 1): a copy made as root without the owner flag
    // whose owner or group is not its source's is counted in the run
    // state. Gives copied.
    int NoteOwner(const tagTRV_FILE_INFO& source, int copied);
    // A FIFO, socket or device as what it is (mknod), with its permission
    // bits, times and, with the owner flag, owner; no bytes.
    int CopySpecial(const std::string& from, const std::string& to);
    // The run's shared state (hard links, counts; nullptr: none, every
    // name copied on its own) and the group of the next copies (their
    // destination root).
    void SetRunState(TRV_CopyRunState* state) { m_RunState = state; }
    void SetLinkGroup(const std::string& group) { m_LinkGroup = group; }
    // Whether the sources are removed once copied (a move): a file met
    // under one name keeps the claim of its copy for its other names, whose
    // link count drops as the names before them go.
    void SetSourcesRemoved(int removed) { m_SourcesRemoved = removed ? 1 : 0; }
    // What the next copy's target must still be when the copy takes its
    // name (an edit made there since the scan is never written over):
    // absent, or present with that size and modification time. The
    // commit fails with TRV_ERR_FILE_CHANGED otherwise. The window between
    // that check and the commit is closed: an absent target is taken only
    // where nothing is, and a present one is replaced only while it is
    // still the file checked (device, inode, size, times): exchanged for
    // the copy, looked at again and then removed, or, when an edit landed
    // meanwhile, put back as it is (TRV_ReplaceUnchangedAt). device, inode
    // and change (0: not known, as in a stored plan) are what the scan saw
    // of the target as well: the first look compares them too, and the
    // replacement checks the file against the scan's values, not against a
    // look of its own.
    void ExpectTarget(int exists, uint64_t size, uint64_t time, uint64_t device = 0, uint64_t inode = 0,
                      uint64_t change = 0)
    {
        m_Expect = exists ? 2 : 1;
        m_ExpectSize = size;
        m_ExpectTime = time;
        m_ExpectDevice = device;
        m_ExpectInode = inode;
        m_ExpectChange = change;
        m_TargetChanged = 0;
    }
    void ClearExpectedTarget()
    {
        m_Expect = 0;
        m_TargetChanged = 0;
    }
    // 1 when the last commit was refused because the target had changed.
    int IsTargetChanged() const { return m_TargetChanged; }
    // Called (tests only) once a commit has checked its expected target,
    // before the copy takes its place: the target's path as a person reads
    // it. Null: none.
    static void SetTargetCheckedHookForTest(void (*hook)(const std::string& target));
    // Whether FIFOs, sockets and devices are made (else left out).
    void SetMakeSpecial(int make) { m_MakeSpecial = make ? 1 : 0; }
    // The copy mode's routine for a file of that size (active mode:
    // buffered below the large-file threshold, unbuffered from it on; the
    // bit-level update of an existing target when that flag is set).
    int CopyByMode(const std::string& from, const std::string& to, uint64_t size, int targetExists,
                   uint64_t* bytes);
    // The verify-mode signature of a whole file as text.
    int CalcFileSignature(const std::string& path, std::string* signature, uint32_t* error);

    // Where the next copies go: with a function, under a name not held by
    // anything (the target itself first), else over the target. The name a
    // copy got is GetCommittedName() afterwards.
    void SetUniqueNames(NextName next) { m_NextName = std::move(next); }
    // The name the last copy got, as a person reads it.
    std::string GetCommittedName() const { return Shown(m_Committed); }
    // The file the last copy committed, looked at by the name it took
    // (without following a link). 1, or 0 with the error.
    int CommittedInfo(tagTRV_FILE_INFO* info, uint32_t* error) const { return TargetInfo(m_Committed, info, error); }
    // The directory the next copies write into, held open below its tree's
    // root (nullptr: none). The worker hands the routines the target's
    // name through it (TRV_BeneathDir::EntryPath), unique names are taken
    // through it as well, and messages show the plain paths.
    void SetTargetDir(const TRV_BeneathDir* dir);
    const TRV_BeneathDir* GetTargetDir() const { return m_TargetDir; }
    // Holds open the directory dir below the tree's root (TRV_BeneathDir::
    // Open, made with create) as the target directory of the next copies;
    // the one held already serves when it is the same. 1, or 0 with the
    // error (nothing held then).
    int HoldTargetDir(const std::string& root, const std::string& dir, int create, uint32_t* error);
    // Holds open the directory of the next copies' sources (by its path,
    // as the sources' paths reach it): a source named "dir/name" is then
    // read by (descriptor, name) calls; device and inode (0 and 0: not
    // checked) are what a scan listed there. 1, or 0 with the error
    // (TRV_ERR_DIR_CHANGED for a directory that is another one now).
    int HoldSourceDir(const std::string& dir, uint32_t* error, uint64_t device = 0, uint64_t inode = 0);
    // The source's directory held by someone else (a walker's descriptor)
    // and the prefix of the paths that name its entries; -1: none.
    void SetSourceDir(int fd, const std::string& prefix);
    // Closes what HoldTargetDir and HoldSourceDir hold (after a failure, so
    // that the next copy opens them again).
    void ReleaseHeldDirs();
    // The walker that holds the source's directory (nullptr: none): the
    // worker hands the routines the source's name through it
    // (TRV_TreeWalker::EntryPath), and messages show the plain path.
    void SetSourceWalker(const TRV_TreeWalker* walker) { m_SourceWalker = walker; }
    // The temporaries of this object's copies, hidden names beside the
    // target: ".<name>.<tag>.hbkftc" with a tag (a run's tag and the
    // worker's number, "<pid>-<run>-<worker>"), ".<name>.hbkftc" without. A
    // target name too long for the tag is cut in the temporary's name.
    void SetTempTag(const std::string& tag) { m_TempTag = tag; }
    const std::string& GetTempTag() const { return m_TempTag; }
    // 0: the copies leave the temporaries other writers left where they are
    // (a synchronization removes only those its pair's runs recorded,
    // TRV_SyncTempJournal). On by default.
    void SetRemoveStaleTemps(int remove) { m_RemoveStaleTemps = remove ? 1 : 0; }
    // Where a replacement records the temporary that holds the old file
    // after its exchange, before the exchange (TRV_ReplaceUnchangedAt);
    // null: not recorded.
    void SetAsideJournal(TRV_AsideJournal* journal) { m_AsideJournal = journal; }

    // A tag no other run of any process uses while this one lives:
    // "<pid>-<number of the run in this process>".
    static std::string NewRunTag();
    // The temporary's name of a copy to the target with the tag (as above).
    static std::string TempName(const std::string& target, const std::string& tag);
    // 1 when the file name is one of a run's temporaries
    // (".<name>.<pid>-<run>[-<worker>].hbkftc", or an older build's name
    // without the '.'), with the writer's process id and the run's tag
    // ("<pid>-<run>"); 0 for any other name.
    static int ParseTempName(const char* name, int32_t* writer, std::string* runTag);
    // Verification forced on (a move verifies every copy before the source
    // goes) or left to the flags.
    void ForceVerify(int force) { m_Verify = force || (m_Flags & kVerifyFlag) ? 1 : 0; }
    int IsVerifying() const { return m_Verify; }

    // The large-file threshold of a buffer size.
    static uint64_t CalcLargeFileThreshold(uint32_t bufferSize);

protected:
    // Bytes just written by a routine.
    virtual void AddCopiedBytes(uint64_t bytes) = 0;
    // A failed copy: message, the file it concerns, the error number, and
    // whether the failure was on the destination's side.
    virtual void ReportFileError(const char* message, const std::string& path, uint32_t error, int critical) = 0;
    // A metadata failure that keeps the copy.
    void AddWarning(const char* message, const std::string& path, uint32_t error);
    // A path of the target directory (or of the source's) as a person
    // reads it.
    std::string Shown(const std::string& path) const;
    // Waits the block delay; 0 when the run is stopped.
    int Throttle();

    TRV_ProcessLog* m_ProcessLog;
    uint32_t m_OpTag;
    uint32_t m_Flags;
    uint32_t m_CopyMode;
    uint32_t m_VerifyMode;
    uint32_t m_BufferSize;

private:
    static constexpr uint32_t kVerifyFlag = 0x80;
    // Writes one block where it goes: 1, or 0 with the error number.
    using BlockWriter = std::function<int(const uint8_t* data, uint32_t length, uint64_t position, uint32_t* error)>;
    // Reads the source from *position to size in buffer-sized blocks and
    // hands each to write (progress, block delay); it stops before the
    // first block that is not a whole multiple of unit (the direct-I/O
    // unit; 1 for buffered files). 1, or 0 (reported).
    int PumpBlocks(TRV_RawFile* in, const std::string& from, const std::string& to, uint64_t size, uint32_t unit,
                   uint64_t* position, const BlockWriter& write);
    int CopyBlocks(const std::string& from, const std::string& to, int direct, uint64_t* bytes);
    // The kernel's copy of a source and to a target both in held
    // directories, every step by (descriptor, name) or on the open files;
    // flush: the copy is synced to disk before its rename. 1, or 0
    // (reported).
    int CopyFileHeld(const std::string& from, const char* sourceName, const std::string& to, const char* targetName,
                     int flush, uint64_t* bytes);
    // The progress of a kernel copy: the bytes of each step counted (into
    // *transferred, the bytes counted so far), the throttle and the stop
    // event looked at between steps.
    std::function<int(uint64_t)> KernelCopyProgress(uint64_t* transferred);
    // The name of path in the held source directory, or of the target
    // directory; nullptr when it is not reached through it.
    const char* HeldSourceName(const std::string& path) const;
    const char* HeldTargetName(const std::string& path) const;
    // What the entry being copied is (looked at once by CopyEntry), or the
    // source looked at now.
    int SourceInfo(const std::string& from, tagTRV_FILE_INFO* info, uint32_t* error);
    // What stands at a target path: by name in the held destination
    // directory where it reaches one, else by the path.
    int TargetInfo(const std::string& to, tagTRV_FILE_INFO* info, uint32_t* error) const;
    // "Cannot Rename Dest File", with the call that failed when one did.
    static std::string RenameFailure();
    // The failed commit of a copy to `to`: 2 (left out, not an error) when a
    // file bind-mounted there refused it, listed among the run's mount
    // points left; else the rename's error reported, 0.
    int CommitRefused(const std::string& to, uint32_t error);
    // 1 when the error of giving a copy its mode says the destination keeps
    // none: counted for the run ("Modes Not Kept"), no error of its own.
    int NoteModeNotKept(uint32_t error);
    // Verification and metadata of a finished temporary file, through the
    // descriptor it was made with (temp): nothing is set by its name.
    int Complete(const std::string& from, const std::string& to, int temp,
                 const tagTRV_FILE_INFO& source, const std::string& sourceSignature, int verifyDest,
                 int verifySource, uint64_t size);
    // The verification of Complete: the copy's signature against the
    // source's (given, or with verifySource read again). 1, or 0 (reported).
    int VerifyCopy(const std::string& from, const std::string& to, const std::string& temp,
                   const std::string& sourceSignature, int verifySource);
    // The steps of Complete that keep the source's access time and its
    // security attributes (owner, ACL) as the flags ask.
    void KeepAccessAndSecurity(const std::string& from, const tagTRV_FILE_INFO& source,
                               const std::function<int(uint32_t flags, uint32_t* error)>& copySecurity);
    int StartDigest(TRV_Digest* digest, uint64_t size);
    static std::string DigestText(TRV_Digest* digest);
    // Gives a routine's finished file a name: over an entry there with
    // replace, else only where nothing is (TRV_ERR_ALREADY_EXISTS keeps the
    // file for another name); 1, or 0 with the error number.
    using Placer = std::function<int(const std::string& name, int replace, uint32_t* error)>;
    // The finished file gets its name (the target, or a unique one); 1, or
    // 0 with the error number.
    int CommitName(const std::string& to, const Placer& place, uint32_t* error);
    // The finished file in the place of the expected target, which must
    // still be the file checked (TRV_ReplaceUnchangedAt); 1, or 0 with the
    // error number.
    int ReplaceChecked(const std::string& name, const tagTRV_FILE_INFO& checked, const Placer& place,
                       uint32_t* error);
    // 1 for this object's first copy into the target's directory.
    int IsFirstCopyInto(const std::string& target);

    int m_InitState = 0;
    TRV_CopyBuffer m_Buffer;
    std::vector<uint8_t> m_SourceBlock;
    std::vector<uint8_t> m_DestBlock;
    uint64_t m_LargeFileThreshold;
    int m_Verify;
    int m_CopySecurity;
    int m_BitLevel;
    uint32_t m_BlockDelay;
    NextName m_NextName;
    const TRV_BeneathDir* m_TargetDir = nullptr;
    // What m_TargetDir's EntryPath puts before a name.
    std::string m_TargetPrefix;
    const TRV_TreeWalker* m_SourceWalker = nullptr;
    // The directories HoldTargetDir and HoldSourceDir hold.
    TRV_BeneathDir m_TargetRoot;
    TRV_BeneathDir m_HeldTarget;
    TRV_BeneathDir m_HeldSource;
    // The source's directory: its descriptor (-1: none) and the prefix of
    // the source paths it reaches.
    int m_SourceDirFd = -1;
    std::string m_SourcePrefix;
    // The entry CopyEntry looked at (m_EntryPath empty: none).
    std::string m_EntryPath;
    tagTRV_FILE_INFO m_Entry{};
    // The owner and group of the copy a routine just made, looked at
    // through its descriptor before the commit (m_MadeKnown 0: not looked
    // at; NoteOwner then looks the committed name up).
    int m_MadeKnown = 0;
    uint32_t m_MadeUid = 0;
    uint32_t m_MadeGid = 0;
    std::string m_Committed;
    std::string m_TempTag;
    int m_RemoveStaleTemps = 1;
    TRV_AsideJournal* m_AsideJournal = nullptr;
    std::unordered_set<std::string> m_CopiedInto;
    TRV_CopyRunState* m_RunState = nullptr;
    std::string m_LinkGroup;
    int m_MakeSpecial = 0;
    int m_SourcesRemoved = 0;
    int m_Expect = 0;  // 0 nothing expected, 1 no target, 2 the target below
    uint64_t m_ExpectSize = 0;
    uint64_t m_ExpectTime = 0;
    uint64_t m_ExpectDevice = 0;
    uint64_t m_ExpectInode = 0;
    uint64_t m_ExpectChange = 0;
    int m_TargetChanged = 0;
};
