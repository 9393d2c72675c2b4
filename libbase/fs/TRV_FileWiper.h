// TRV_FileWiper: overwrites the content of a file in place before it is
// deleted, by the wipe method of an operation's process options (its wipe
// mode): a number of passes, each writing one pattern or random bytes over
// the whole file and flushing it to the device. The caller deletes the file
// afterwards. Built by the caller for one file or a run of files on the
// caller's thread; the options and the stop event are not owned.
//
// Overwriting in place destroys the old data only where the file system
// writes a file's blocks where they were. On copy-on-write file systems
// (btrfs, ZFS, and files with shared extents), on log-structured ones, and
// on SSDs and other flash devices (whose controllers remap blocks) the old
// blocks may survive the wipe; snapshots and backups keep their copies in
// any case. Whole-device encryption is the reliable protection there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/TRV_Object.h"

class TRV_Event;
class TRV_ProcessOptions;
class TRV_TreeWalker;
struct tagTRV_TREE_FILE_CHECK;
struct tagTRV_WIPE_VOLUME;

// Wipe modes (TRV_ProcessOptions::GetWipeMode); another value wipes as 0.
constexpr uint32_t TRV_WIPE_SINGLE_PASS = 0;    // 1 pass: zeros
constexpr uint32_t TRV_WIPE_TWO_PASSES = 1;     // zeros, ones
constexpr uint32_t TRV_WIPE_THREE_PASSES = 2;   // zeros, ones, random
constexpr uint32_t TRV_WIPE_FOUR_PASSES = 3;    // zeros, ones, zeros, ones
constexpr uint32_t TRV_WIPE_FIVE_PASSES = 4;    // zeros, ones, zeros, ones, random
constexpr uint32_t TRV_WIPE_DOD = 5;            // DoD 5220.22-M (ECE), 7 passes
constexpr uint32_t TRV_WIPE_SCHNEIER = 6;       // 7 passes
constexpr uint32_t TRV_WIPE_GUTMANN = 7;        // 35 passes
constexpr uint32_t TRV_WIPE_RCMP = 8;           // RCMP TSSIT OPS-II, 7 passes

class TRV_FileWiper : public TRV_Object {
public:
    // Null options wipe by mode 0; a null stop event never stops.
    TRV_FileWiper(const TRV_ProcessOptions* options, TRV_Event* stopEvent);
    TRV_FileWiper(const TRV_FileWiper&) = default;
    TRV_FileWiper& operator=(const TRV_FileWiper&) = default;
    ~TRV_FileWiper() override;

    // Overwrites the regular file (a symbolic link or another kind of entry
    // is refused with TRV_ERR_INVALID_PARAM, a file with more than one hard
    // link with TRV_ERR_ACTION_FAILED, a file that is the root of a mount,
    // bind-mounted there from elsewhere, with the system's EBUSY, as a
    // deletion refuses it) pass by pass, keeping its size. A set stop event ends the wipe with TRV_ERR_STOPPED. 0 with the
    // error number on failure; the file is never removed here.
    int WipeFile(const char* path, uint32_t* error);
    // The same for a file already open for writing (TRV_TreeWalker::
    // OpenScanned reaches one without leaving its tree); the descriptor is
    // closed here.
    int WipeOpenFile(int fd, uint32_t* error);
    // Overwrites the regular file path found by a scan below root, reached
    // through the walker (TRV_TreeWalker::OpenScanned: never through a
    // link, only in the directory the scan listed it from). With volumeOf
    // the file is overwritten only where that works in place
    // (TRV_IsWipeInPlace on the volume it gives for a path) and only with a
    // single hard link; otherwise 0 with TRV_ERR_ACTION_FAILED and the
    // reason. 1 when wiped; 2 for an entry without data of its own to wipe
    // (a symbolic link to a file, a pipe, socket or device node); 0 with
    // the error (TRV_ERR_LINK_IN_PATH for a link to a directory,
    // TRV_ERR_DIR_CHANGED for a directory that is not the scan's).
    int WipeScanned(TRV_TreeWalker* walker, const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                    const std::function<const tagTRV_WIPE_VOLUME*(const char* path)>& volumeOf, std::string* reason,
                    uint32_t* error);

    // The number of passes of a wipe mode.
    static uint32_t GetPassCount(uint32_t wipeMode);

private:
    const TRV_ProcessOptions* m_Options;
    TRV_Event* m_StopEvent;
};

// The name of a wipe mode for reports ("1 Pass (Zeros)", "DoD 5220.22-M
// (7 Passes)" ...); a mode outside the table is named as mode 0.
const char* TRV_GetWipeModeDescr(uint32_t wipeMode);
