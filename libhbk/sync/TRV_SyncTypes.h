// The vocabulary of a synchronization run shared by its manager, scanners,
// workers, directory time restorer and report: the action record that
// travels scanner -> manager -> workers, the action list of a preview, the
// scanner's view of one directory pair and the parallel scanner's scan
// request, and the codes of action types, process modes and errors.
//
// An action names its directories by path id (the report's path hash) and
// carries the file name alone. For the copy types 1 and 4 SourceDirId is
// always the side copied from and DestDirId the side copied to; type 2
// copies from the DestDirId side to the SourceDirId side. Records and their
// names live in the report's memory pool.
#pragma once

#include <cstdint>
#include <string>

// Action types.
constexpr int32_t TRV_SYNC_ACTION_FREE = -1;        // free or freshly handed out
constexpr int32_t TRV_SYNC_ACTION_CANCEL = 0;       // end marker
constexpr int32_t TRV_SYNC_ACTION_COPY_TO_DEST = 1; // update or create the destination file
constexpr int32_t TRV_SYNC_ACTION_COPY_TO_SRC = 2;  // update or create the source file
constexpr int32_t TRV_SYNC_ACTION_CREATE_SRC_DIR = 3;
constexpr int32_t TRV_SYNC_ACTION_CREATE_DEST_DIR = 4;
constexpr int32_t TRV_SYNC_ACTION_DELETE_SRC_FILE = 5;  // never produced, refused when carried out
constexpr int32_t TRV_SYNC_ACTION_DELETE_DEST_FILE = 6;
constexpr int32_t TRV_SYNC_ACTION_UNUSED = 7;           // never produced, refused when carried out
constexpr int32_t TRV_SYNC_ACTION_DELETE_DEST_DIR = 8;
// A file changed on both sides since the last two-way run: both edits are
// kept. The older one (the source's when SourceTime is below DestTime, else
// the destination's) is copied to both sides under its conflict name
// (TRV_SyncReport::GetConflictName), then the newer one is copied over the
// older one's name. A worker carries it out.
constexpr int32_t TRV_SYNC_ACTION_KEEP_CONFLICT = 9;

// Process modes' names.
constexpr const char* TRV_SYNC_PROCESS_NAMES[] = {"Preview Scan", "Preview Sync", "Stream Sync"};
constexpr const char* TRV_SYNC_PROCESS_INVALID = "INV";

// Error numbers of the engine (besides core/TRV_Errors.h).
constexpr uint32_t TRV_SYNC_MAX_PATH = 4096;  // a path of this length or more is refused
constexpr uint32_t TRV_SYNC_MAX_NAME = 255;   // longest file name
// The extension of the temporaries of the fault-tolerant copy mode.
constexpr const char* TRV_SYNC_TEMP_EXTENSION = "hbkftc";
// Copy modes.
constexpr uint32_t TRV_SYNC_COPY_ACTIVE = 0;
constexpr uint32_t TRV_SYNC_COPY_BUFFERED = 1;
constexpr uint32_t TRV_SYNC_COPY_FAULT_TOLERANT = 2;
constexpr uint32_t TRV_SYNC_COPY_SYSTEM = 3;
// Copy-metadata flags the engine reads.
constexpr uint32_t TRV_SYNC_META_ATTRIBUTES = 0x1;
constexpr uint32_t TRV_SYNC_META_OWNER = 0x2;
constexpr uint32_t TRV_SYNC_META_TIMES = 0x4;
constexpr uint32_t TRV_SYNC_META_DACL = 0x8;
constexpr uint32_t TRV_SYNC_META_DIRECTORY = 0x10;
constexpr uint32_t TRV_SYNC_META_SACL = 0x20;
constexpr uint32_t TRV_SYNC_META_VERIFY = 0x80;
constexpr uint32_t TRV_SYNC_META_DIR_TIMES = 0x100;
constexpr uint32_t TRV_SYNC_META_BIT_LEVEL = 0x800;
constexpr uint32_t TRV_SYNC_META_WRITE_THROUGH = 0x80000;
constexpr uint32_t TRV_SYNC_META_NO_BUFFERING = 0x100000;
constexpr uint32_t TRV_SYNC_META_KEEP_ACCESS = 0x200000;
// On a file system that keeps times to 2 seconds (FAT, exFAT) two file
// times closer than this (whole seconds counted) are equal; elsewhere times
// are compared exactly.
constexpr uint64_t TRV_SYNC_TIME_SECONDS = 2;
// Bits of an action's Flags. Its pair's times are compared within the
// 2-second window.
constexpr int32_t TRV_SYNC_FLAG_COARSE_TIMES = 0x1;
// A conflict's edit kept under the conflict name, when not the older one:
// the source's or the destination's (a link never takes a file's name).
constexpr int32_t TRV_SYNC_FLAG_CONFLICT_SOURCE = 0x2;
constexpr int32_t TRV_SYNC_FLAG_CONFLICT_DEST = 0x4;
// A directory made where the other side's link of its name stands (two-way
// modes): the link is kept under its conflict name (the link's time is the
// action's DestTime, the name's number in Flags >> 8), never removed.
constexpr int32_t TRV_SYNC_FLAG_KEEP_LINK = 0x8;
// A conflict name's number (Flags >> 8; 0 and 1: none), the first free one.
constexpr int32_t TRV_SYNC_FLAG_NUMBER_SHIFT = 8;

struct tagTRV_SYNC_ACTION {
    uint32_t ActionId;
    int32_t ActionType;
    int32_t Selected;
    int32_t SourceDirId;
    int32_t DestDirId;
    int32_t Compress;
    int32_t DestExists;
    int32_t Flags;  // TRV_SYNC_FLAG_...
    char* FileName;
    uint64_t SourceSize;
    uint64_t DestSize;
    uint64_t SourceTime;
    uint64_t DestTime;
    // What the scan listed (0 and 0: not known, not checked): the
    // directory of each side (the one named by SourceDirId, the one named
    // by DestDirId), and the file of a deletion, or the file at the name a
    // copy writes over (a conflict's: the older edit's).
    uint64_t SourceDirDevice;
    uint64_t SourceDirInode;
    uint64_t DestDirDevice;
    uint64_t DestDirInode;
    uint64_t FileDevice;
    uint64_t FileInode;
    // The status change time the scan saw of that file (100 ns units since
    // 1601; 0: not known, as in a stored preview).
    uint64_t FileChangeTime;
    tagTRV_SYNC_ACTION* Next;
};

struct tagTRV_SYNC_LIST {
    tagTRV_SYNC_ACTION* Head;
    tagTRV_SYNC_ACTION* Tail;
    uint32_t Count;
};

// One directory pair being compared. For a tree copied back from the
// destination into the source SourcePath is the destination-side
// directory. Pair is the index of the synchronization pair it belongs to;
// Reversed is 1 while SourcePath lies on the destination side.
struct tagTRV_SYNC_CONTEXT {
    tagTRV_SYNC_CONTEXT* Parent;
    uint32_t Depth;
    uint32_t Pair;
    int32_t Reversed;
    std::string SourcePath;
    std::string DestPath;
    // The directory's path below its pair's roots ("" at the roots).
    std::string Relative;
    // Inside a destination-only tree being deleted: 1 once the source-side
    // counterpart has been asked for (a two-way copy back needs it).
    int32_t SourceMade;
    int32_t InDeletedTree;
    // Each side's directory as the listing of its parent saw it (device
    // and inode; 0 and 0 at the roots, or where nothing was listed), then
    // as its own listing found it: a directory exchanged since its parent
    // was listed is not listed through.
    uint64_t SourceDevice;
    uint64_t SourceInode;
    uint64_t DestDevice;
    uint64_t DestInode;
};

// What the scan listed for an action (TRV_SyncScanner::Emit): the
// directories it is copied from and to (device, inode) and its file.
struct tagTRV_SYNC_SEEN {
    uint64_t FromDevice;
    uint64_t FromInode;
    uint64_t ToDevice;
    uint64_t ToInode;
    uint64_t FileDevice;
    uint64_t FileInode;
    uint64_t FileChangeTime;
};

// One directory pair waiting in the parallel scanner's queue.
struct tagTRV_SYNC_REQUEST {
    uint32_t Depth;
    uint32_t Pair;
    int32_t Reversed;
    std::string SourcePath;
    std::string DestPath;
    std::string Relative;
    uint64_t SourceDevice;  // as tagTRV_SYNC_CONTEXT's
    uint64_t SourceInode;
    uint64_t DestDevice;
    uint64_t DestInode;
};
