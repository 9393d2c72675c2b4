// The names a run makes aside in a directory while it deletes or replaces
// (TRV_TreeWalker::RemoveScannedUnchanged's aside file, RemoveTreeAside's
// aside tree, the temporary that holds the old file after
// TRV_ReplaceUnchangedAt's exchange), as a journal records them before the
// rename that makes them, and the one way a later run, reading that record,
// finishes what a stopped run began or puts it back (TRV_SettleAside).
// Free functions, any thread.
#pragma once

#include <cstdint>
#include <string>

// How every aside name of this system starts: ".hbk-deleting-<pid>-<n>"
// (the process that made it, a number of its own).
constexpr char TRV_ASIDE_PREFIX[] = ".hbk-deleting-";

// What an aside name stands for.
enum TRV_ASIDE_KIND : char {
    TRV_ASIDE_FILE = 'F',     // a file on its way to its removal
    TRV_ASIDE_TREE = 'T',     // a directory emptied before its removal
    TRV_ASIDE_EXCHANGE = 'X'  // the new copy beside the file it replaces, the old file once exchanged
};

// One aside name: the directory both names are entries of (its device and
// inode; its path as the run reached it, for the next run and for people),
// the aside name and the original one, and what the aside name holds once
// made: the file as the scan saw it (device, inode, size, and its
// modification and status change times in 100 ns units since 1601; 0: not
// checked) and, for an exchange, the new copy (device and inode).
struct tagTRV_ASIDE {
    char Kind = TRV_ASIDE_FILE;
    uint64_t DirDevice = 0;
    uint64_t DirInode = 0;
    std::string Directory;
    std::string Aside;
    std::string Name;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    uint64_t Modification = 0;
    uint64_t Change = 0;
    uint64_t CopyDevice = 0;
    uint64_t CopyInode = 0;
};

// Where the names made aside are written down, before each is made.
class TRV_AsideJournal {
public:
    virtual ~TRV_AsideJournal() = default;
    // Before the rename that makes the aside name: 1 once the record is
    // written (the rename may go), 0 with the error (nothing is renamed).
    virtual int Recording(const tagTRV_ASIDE& aside, uint32_t* error) = 0;
    // The aside name is gone again: removed, or put back under its name.
    virtual void Settled(const tagTRV_ASIDE& aside) = 0;
};

// Renames the entry from of dirFd to to, never over an entry: renameat2
// with RENAME_NOREPLACE, and where the file system has no such flag (EINVAL,
// ENOSYS: FUSE, bindfs) the name to is looked at first and the entry renamed
// only while it is free. 1, or 0 with the error (TRV_ERR_ALREADY_EXISTS for
// an entry in the way).
int TRV_RenameNoReplaceAt(int dirFd, const char* from, const char* to, uint32_t* error);

// What TRV_SettleAside did.
enum TRV_ASIDE_SETTLED {
    TRV_ASIDE_NOT_REACHED = 0,  // the directory is not at its path (moved, gone): nothing done
    TRV_ASIDE_GONE,             // nothing under the aside name
    TRV_ASIDE_FINISHED,         // the deletion or the replacement done: the aside name removed
    TRV_ASIDE_PUT_BACK,         // back under its original name
    TRV_ASIDE_CONFLICT,         // the original name taken: under the conflict name given
    TRV_ASIDE_LEFT              // still under the aside name (the error says why)
};

// Settles an aside name a stopped run left, in its directory: dirFd, or
// (-1) the directory at its path, which must still have the recorded
// device and inode. A file on its way to its removal is removed where it is
// still the file the scan saw (device, inode, size, modification time),
// else put back under its name. A tree set aside is put back under its name
// (what it still holds is the next removal's). An exchange's temporary is
// removed where it holds the new copy (never exchanged, or exchanged back)
// or the old file as the scan saw it; an old file changed since (an edit
// through a descriptor opened before) goes back under its name, the new
// copy there removed, or stays beside it under conflictName when the name
// holds something else. A rename back never goes over an entry
// (TRV_RenameNoReplaceAt); where the original name is taken, the entry goes
// under conflictName (empty: left). The outcome, and the error with
// TRV_ASIDE_LEFT.
int TRV_SettleAside(int dirFd, const tagTRV_ASIDE& aside, const std::string& conflictName, uint32_t* error);
