// The way every engine that acts on files a scan found reaches them: the
// engines that delete, wipe, move, rename, organize, compress with move, act
// on duplicates or change attributes. From the tree's root (opened without
// following a link) each directory of a file's path is opened relative to
// the one before, without following a link (TRV_BeneathResolver's step:
// openat with O_NOFOLLOW and O_DIRECTORY, each held open for the next
// file), and the directory reached must be the one the scan listed
// the file from (its device and inode), as GNU rm's walk checks each
// directory it enters. The file itself is then acted on by name relative
// to that directory: removed (unlinkat), opened without following a link
// (for a wipe), renamed (renameat, never over an entry), its mode or times
// changed (through a descriptor opened without following it). A link
// planted or swapped in on the way, or a directory exchanged for another,
// is never a way out of the tree: such a directory is skipped with
// TRV_ERR_DIR_CHANGED ("The directory changed during the operation: not
// followed"). An action asked for a file is checked against what the scan
// saw of the file as well (tagTRV_TREE_FILE_CHECK).
//
// The directories of the last file's path stay open: the next file looks up
// only the part of its path that differs (openat for each new component),
// so that a directory of N files costs one walk and N pairs of calls. A
// descriptor keeps to the directory it opened, whatever is renamed later;
// an entry the open directories no longer lead to is looked for once more
// by a fresh walk from the root (a directory may have been replaced since
// it was opened).
//
// One thread at a time; each worker thread keeps its own.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TRV_AsideJournal;
class TRV_TreeRemovalCrew;

// What a file found by a scan was, for an action that happens later
// (TRV_TreeWalker, TRV_DeleteScannedInTree): its device and inode (0 and
// 0: not checked), its size, and the device and inode of the directory the
// scan listed it from (0 and 0: not checked).
struct tagTRV_TREE_FILE_CHECK {
    uint64_t Device;
    uint64_t Inode;
    uint64_t Size;
    uint64_t DirDevice;
    uint64_t DirInode;
};

// What else a scan saw of a file, for a removal that must not take an edit
// made since (TRV_TreeWalker::RemoveScannedUnchanged): its modification
// and status change times, 100 ns units since 1601 as a listing gives them
// (0: not checked).
struct tagTRV_TREE_FILE_TIMES {
    uint64_t Modification;
    uint64_t Change;
};

// Puts the file at newName in the place of the file at name, both entries
// of the directory dirFd (-1: paths), where name must still be the
// file check and times describe (device and inode, 0 and 0: not checked;
// the size of a regular file; the modification and status change times, 0:
// not checked), as another program may be writing to it. It is looked at
// first, and the window between that check and the replacement is closed
// (as TRV_TreeWalker::RemoveScannedUnchanged closes it): the two are exchanged
// in one step (renameat2 with RENAME_EXCHANGE), so that the name holds the
// old file or the new one, never nothing, and a program that opens it from
// then on finds the new one; the old file, under newName by then, is looked
// at by that name without following a link (device, inode, size,
// modification time; the exchange itself sets its change time) and only
// then removed by it. One that changed meanwhile (an edit through a
// descriptor opened before) is exchanged back and stays under its name as
// it is. Where the file system exchanges nothing (EINVAL, ENOSYS: some FUSE
// file systems, FAT), newName is renamed over name just after the first
// look, the window left open. 1 when replaced; 0 with TRV_ERR_FILE_CHANGED
// when name is gone, another file or changed, or with the error; on
// failure the new file is removed and name left as it was found. An edit
// that lands once the old file is checked, through a descriptor opened
// before the exchange, is the only one not seen.
// With a journal the temporary that holds the old file after the exchange
// is recorded there before the exchange (TRV_ASIDE_EXCHANGE: the old file
// as checked, the new copy; directory: the directory's path as a person
// reads it, else dirFd's own), so that a run stopped at any step leaves
// nothing the next run cannot settle (TRV_SettleAside); not recorded, not
// exchanged.
int TRV_ReplaceUnchangedAt(int dirFd, const char* newName, const char* name, const tagTRV_TREE_FILE_CHECK* check,
                           const tagTRV_TREE_FILE_TIMES* times, uint32_t* error, TRV_AsideJournal* journal = nullptr,
                           const char* directory = nullptr);

// What a removal of a whole tree set aside (TRV_TreeWalker::RemoveTreeAside)
// asks and tells its caller, entry by entry (on the walker's thread, or
// one thread at a time among those Workers allows), with the paths the
// tree had before it was set aside: dir is the directory that holds the
// entry, entry what was looked at (without following a link) before it was
// removed or entered.
class TRV_TreeRemovalSink {
public:
    virtual ~TRV_TreeRemovalSink() = default;
    // Before an entry is removed, or a directory entered: 1 to go on, 0 to
    // keep it (and the directories that hold it), -1 to end the removal.
    virtual int Removing(const std::string& dir, const char* name, const struct stat& entry) = 0;
    // An entry removed (a directory once emptied): 1 to go on, -1 to end.
    virtual int Removed(const std::string& dir, const char* name, const struct stat& entry) = 0;
    // A mount point inside the tree (a directory, or a file bind-mounted
    // there): kept with all it shows.
    virtual void MountPointKept(const std::string& path) = 0;
    // An entry that could not be looked at or removed, or a directory not
    // listed (what, TRV_TREE_FAILED): kept. 1 to go on, -1 to end.
    virtual int Failed(const std::string& path, int what, uint32_t error) = 0;
    // How many threads may remove the tree side by side (1: the walker's
    // own only). With more the calls above come from several threads, one
    // at a time.
    virtual int Workers() const { return 1; }
};

// What TRV_TreeRemovalSink::Failed is told failed.
enum TRV_TREE_FAILED {
    TRV_TREE_FAILED_FILE = 0,  // a file, link ... not looked at or not removed
    TRV_TREE_FAILED_LIST,      // a directory not opened or not listed
    TRV_TREE_FAILED_DIR        // a directory not removed (or not put back under its name)
};

// What TRV_TreeWalker::RemoveTreeAside did.
enum TRV_TREE_ASIDE {
    TRV_TREE_ASIDE_NOT_SET = 0,  // nothing: the caller goes its usual way (the error says why)
    TRV_TREE_ASIDE_REMOVED,      // the tree is gone
    TRV_TREE_ASIDE_KEPT,         // what could not go is back under the tree's name (the sink was told)
    TRV_TREE_ASIDE_STOPPED       // the sink ended it; what is left is back under the tree's name
};

class TRV_TreeWalker {
public:
    TRV_TreeWalker();
    ~TRV_TreeWalker();

    TRV_TreeWalker(const TRV_TreeWalker&) = delete;
    TRV_TreeWalker& operator=(const TRV_TreeWalker&) = delete;

    // Holds open the directory that holds path (strictly below root), as
    // described above; check (may be null) names the directory the scan saw
    // (DirDevice, DirInode). 1, or 0 with the error: TRV_ERR_INVALID_PARAM
    // for a path outside the tree or not normalised, TRV_ERR_DIR_CHANGED
    // for a directory on the way that is a link, no directory or another
    // directory than the scan's, the system's error otherwise.
    int OpenParent(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, uint32_t* error);
    // Holds open the directory dir itself (root or below it); device and
    // inode (0 and 0: not checked) are what the scan saw of it. As
    // OpenParent otherwise.
    int OpenDirectory(const char* root, const char* dir, uint64_t device, uint64_t inode, uint32_t* error);
    // The directory the last OpenParent or OpenDirectory held (-1 when
    // none).
    int GetDirFd() const { return m_Open.empty() ? -1 : m_Open.back().Fd; }
    // A path naming the entry name of the held directory through its
    // descriptor (/proc/self/fd/N/name), so that a path-taking call on it
    // (a rename's target, a copy's source) reaches that directory whatever
    // happened above it since; empty when /proc does not name it.
    std::string EntryPath(const char* name) const;
    // A path given by EntryPath (or any other one) as a person reads it:
    // the held directory's plain path for its descriptor's name.
    std::string ShownPath(const std::string& path) const;

    // The first directory of the way the last OpenParent or OpenDirectory
    // held, below the root, that is the root of a mount (another file system
    // or a bind mount, TRV_IsMountRootAt), as a person reads its path; ""
    // when none is. What it shows is not the tree's to remove.
    std::string HeldMountPoint();

    // Removes the file path found by a scan strictly below root: the entry
    // must still have the device, inode and (for a regular file) the size
    // the scan saw, and an entry of a directory with the sticky bit (/tmp)
    // must belong to the process's own user. A directory is never removed,
    // nor an entry whose way from the root passes a mount point (another
    // file system or a bind mount), nor a file that is the root of a mount
    // itself (bind-mounted there from elsewhere): the system's EBUSY, which
    // OpenScanned and RenameScanned give for such a file as well.
    // 1 when removed; 0 with the error number (as OpenParent, and
    // TRV_ERR_INVALID_FILE when the entry is not the scanned file, EPERM
    // for another user's file in a sticky directory).
    int RemoveScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, uint32_t* error);
    // RemoveScanned for a file another program may be writing to: a regular
    // file must also have the times the scan saw, and the window between
    // that check and the removal is closed. A regular file is first renamed
    // aside in its own directory (".hbk-deleting-<pid>-<n>", never over an
    // entry), the aside name looked at without following a link, relative
    // to the held directory (a network file system asked for what it has
    // now, not what it cached), and checked (its device, inode, size,
    // modification time), and only then removed by that name;
    // one that changed meanwhile is put back under its
    // name (left under the aside name when its own name was taken since).
    // An edit that lands once the check is made, through a descriptor
    // opened before the rename, is the only one not seen. 0 with
    // TRV_ERR_FILE_CHANGED for a file that changed since the scan.
    int RemoveScannedUnchanged(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                               const tagTRV_TREE_FILE_TIMES* times, uint32_t* error);
    // Removes the directory path found by a scan strictly below root (its
    // device and inode as the listing of its parent saw them; 0 and 0: not
    // checked) with everything it holds, as a mirror removes a tree its
    // source no longer has. The window between looking and removing is
    // closed for the whole tree at once: the directory is first renamed
    // aside in its parent (".hbk-deleting-<pid>-<n>", never over an entry),
    // so that no program reaches it by its name from then on; what it holds
    // is then listed through descriptors (each directory opened without
    // following a link and checked to be the entry looked at), each entry
    // looked at once without following it and removed by name relative to
    // its directory: two calls a file. A mount point inside (a directory or
    // a bind-mounted file) is kept, as is another user's entry in a sticky
    // directory; a directory that keeps anything stays, and the tree is
    // then renamed back under its name (left under the aside name when that
    // name was taken since: the sink is told). TRV_TREE_ASIDE_NOT_SET when
    // nothing was done: the directory is a mount point, no directory,
    // another than the scan's, below a mount point, another user's in a
    // sticky directory, refused by the gate, or its file system renames
    // nothing aside; the error says which.
    int RemoveTreeAside(const char* root, const char* path, uint64_t device, uint64_t inode,
                        TRV_TreeRemovalSink* sink, uint32_t* error);
    // Where RemoveScannedUnchanged and RemoveTreeAside record each aside
    // name before they make it (TRV_ASIDE_FILE, TRV_ASIDE_TREE), and mark
    // it settled once it is gone again; a name left (its put back failed)
    // stays recorded for the next run. Null: not recorded.
    void SetAsideJournal(TRV_AsideJournal* journal) { m_Journal = journal; }
    // The path of the aside name the last RemoveScannedUnchanged left a
    // changed file under, its own name taken since or the rename back
    // refused (empty when none): the file is there, said with that name.
    const std::string& LeftAside() const { return m_LeftAside; }
    // Called (tests only) in RemoveScannedUnchanged once the file is renamed
    // aside, and in TRV_ReplaceUnchangedAt once the files are exchanged,
    // before the check: the directory's descriptor and the name the old
    // file has then. Null: none.
    static void SetAsideHookForTest(void (*hook)(int dirFd, const char* asideName));
    // Called (tests only) as an entry is taken up, with its path: by the
    // walker before it reaches the directory of a scanned entry (each
    // OpenParent and OpenDirectory, and so each verb above), and by a tree
    // removal before it looks at each entry (the path the tree had before
    // it was set aside); and by a scan's listing (TRV_Directory::Parse)
    // before it opens the directory. Null: none.
    static void SetTakeUpHookForTest(void (*hook)(const char* path));
    static void TakenUpForTest(const std::string& dir, const char* name);
    // Tests only: TRV_ReplaceUnchangedAt finds the exchange refused as a
    // file system without it refuses it (EINVAL), while on.
    static void SetNoExchangeForTest(int on);

    // Looks at the entry name of dirFd without following it (as fstatat
    // with AT_SYMLINK_NOFOLLOW) and says in one call whether it is the root
    // of a mount: a file bind-mounted into the tree is one (the mark where
    // the kernel gives it, else TRV_IsMountRootAt). 0 with errno.
    static int LookAtEntry(int dirFd, const char* name, struct stat* entry, int* mountRoot);
    // Whether the entry name of dirFd is still the directory device and
    // inode name (looked at without following a link), and no mount over
    // it (mountRoot: whether that directory is itself the root of a
    // mount; 0 no, 1 yes, -1 not known). 1 when it is.
    static int LiesAt(int dirFd, const char* name, uint64_t device, uint64_t inode, int mountRoot);
    // The error of a directory on the way that could not be opened: one
    // that is a link by now, or no directory, is not the one the scan saw.
    static uint32_t OpenError(int osError);
    // The error of a directory's removal that failed with osError.
    static uint32_t DirRemoveError(int osError);

    // Opens the regular file path found by a scan (as RemoveScanned finds
    // it) with the flags, O_NOFOLLOW and O_CLOEXEC added, relative to its
    // directory, and checks the open file against the scan (device and
    // inode, size). A symbolic link is refused with TRV_ERR_INVALID_PARAM,
    // a link to a directory with TRV_ERR_LINK_IN_PATH, another kind of entry
    // with TRV_ERR_NOT_REGULAR_FILE. The descriptor (the caller closes it),
    // or -1 with the error.
    int OpenScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, int flags,
                    uint32_t* error);

    // Renames the file path found by a scan (as RemoveScanned finds it) to
    // newPath (any path; a TRV_BeneathDir::EntryPath keeps it inside its
    // tree), never over an existing entry unless replace is set. 1, or 0
    // with the error (TRV_ERR_ALREADY_EXISTS for an entry in the way).
    int RenameScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, const char* newPath,
                      int replace, uint32_t* error);

    // Applies the attribute bits (TRV_SetFileAttributesAt) to the entry
    // path found by a scan (as RemoveScanned finds it), or with directory
    // set to the directory path itself (root or below it; check's DirDevice
    // and DirInode name the directory the scan saw, OpenDirectory). A
    // symbolic link is left alone. 1, or 0 with the error.
    int SetAttributesScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, int directory,
                             uint32_t attributes, uint32_t* error);
    // Sets the times (TRV_SetFileDatesAt; null leaves one) of the entry as
    // SetAttributesScanned reaches it, a link's own times for a link.
    int SetDatesScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, int directory,
                        const uint64_t* creation, const uint64_t* modification, const uint64_t* lastAccess,
                        uint32_t* error);

    // Removes the empty directory path strictly below root, as
    // TRV_DeleteInTree(root, path, 1) does. 1 when removed; 0 with the error
    // number (TRV_ERR_DIR_NOT_EMPTY for a directory still holding entries).
    int RemoveDirectory(const char* root, const char* path, uint32_t* error);

    // Closes the directories held open. The next call walks again.
    void Close();
    // 1 when the last call was refused (TRV_ERR_DIR_CHANGED) for a
    // directory this walker had found changed already (moved, covered by a
    // mount, not the scan's): its first refusal told it, so that an engine
    // counts the directory once toward its error limits.
    int RefusedForAKnownChange() const { return m_KnownChange ? 1 : 0; }
    // 1 while every held directory still lies where it was opened: its
    // parent's entry of its name names it, up to the root held open (no
    // move, no mount over it since). Any thread, while the holder waits.
    int HeldInPlace() const;

    // The root a scanned entry is reached from: the scan's root when path
    // lies below it (a directory: or is it), else the directory that holds
    // path (an input file's own); both normalised. Empty when path has no
    // directory.
    static std::string RootOf(const char* scanRoot, const char* path, int directory);

private:
    struct OpenDir {
        std::string Name;  // the component (empty for the root)
        int Fd;
        int Sticky;  // the sticky bit, -1 until looked at
        uint64_t Device;
        uint64_t Inode;
        // /proc/self/fd/<Fd> leads to this directory: -1 until looked at
        // (once: the number names the descriptor while it is held).
        mutable int ViaProc;
        // The root of a mount (TRV_IsMountRootAt): -1 until looked at.
        int MountRoot = -1;
    };

    // Holds open the directories of rest's components (all of them, or
    // all but the last with parentOnly), reusing those already open.
    int OpenComponents(const char* root, const char* rest, int parentOnly, uint32_t* error);
    // OpenComponents, then the held directory checked against the device
    // and inode (0 and 0: not checked); once more from the root when held
    // directories led elsewhere.
    int OpenChecked(const char* root, const char* rest, int parentOnly, uint64_t device, uint64_t inode,
                    uint32_t* error);
    // The scanned entry's directory held and the entry looked at without
    // following it (st); 0 with the error. With refuseMountRoot a file that
    // is the root of a mount gives the system's EBUSY.
    int FindScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, struct stat* st,
                    uint32_t* error, int refuseMountRoot = 1);
    // The entry (or with directory the directory itself, as ".") relative
    // to the held directory, as SetAttributesScanned reaches it; 0 with the
    // error.
    int Reach(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, int directory,
              const char** name, uint32_t* error);
    // The held directory's entry may be removed: not below a mount point,
    // the process's own in a sticky directory. 0 with the error.
    int MayRemove(const struct stat& entry, uint32_t* error);
    // Closes the open directories from the depth on.
    void CloseFrom(size_t depth);
    // The first held directory, from depth 1 up to (not with) depth, that no
    // longer lies where it was opened: its parent's entry of its name is
    // gone or names another inode (or a mount over it); 0 when all do.
    size_t MovedAt(size_t depth) const;
    // The held directories from depth on found moved: remembered (their
    // device and inode), so that a later refusal of the scan's files of
    // them, on a walk from the root, is told as the same change.
    void NoteMoved(size_t depth);
    // A directory the scan saw (device, inode) remembered as changed.
    void NoteChanged(uint64_t device, uint64_t inode);
    int WasMoved(uint64_t device, uint64_t inode) const;
    // The device, inode and whether it is the root of a mount (-1: not
    // told) of the directory open as fd. 0 with errno.
    static int LookAtOpen(int fd, uint64_t* device, uint64_t* inode, int* mountRoot);

    std::string m_Root;
    std::vector<OpenDir> m_Open;
    // Held directories found moved (device, inode), the latest few; and
    // whether the current call found one.
    std::vector<std::pair<uint64_t, uint64_t>> m_Moved;
    bool m_SawMove = false;
    bool m_KnownChange = false;
    // What empties a tree set aside, made at the first.
    std::unique_ptr<TRV_TreeRemovalCrew> m_Crew;
    TRV_AsideJournal* m_Journal = nullptr;
    std::string m_LeftAside;
};
