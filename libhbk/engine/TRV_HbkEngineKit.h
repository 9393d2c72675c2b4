// TRV_HbkEngineKit: the set-up steps every engine manager runs the same way
// on its scanner - the input directories and files of a run, the excluded
// directories, the delays of a performance mode. Static functions, called on
// the thread that initializes or tunes the engine; the scanner and the
// lists are the engine's own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "containers/TRV_List.h"

class TRV_ConfigObj;
class TRV_FileScanner;
class TRV_HbkConfigUser;
class TRV_ProcessLog;
class TRV_ProcessOptions;

// "The specified exclude directory (%s) does not exist".
constexpr const char* TRV_HBK_MSG_NO_EXCLUDE_DIR = "The specified exclude directory (%s) does not exist";
// The run parameter of the excluded directories.
constexpr const char* TRV_HBK_PARAM_EXCLUDE_DIR = "exclude_dir";
// The results field of the engines that keep links as links (copy, move,
// synchronization): the links to directories they left out (an input
// given as a link that a move leaves), shown when there was one.
constexpr const char* TRV_HBK_FIELD_SKIPPED_LINKS = "Skipped Links";
// Result fields of the engines that copy: special files (FIFOs, sockets,
// devices) left out, and extended attributes that could not be set.
constexpr const char* TRV_HBK_FIELD_SPECIAL_LEFT_OUT = "Special Files Left Out";
// Links to directories a copy or sync followed: their number, and one
// field "link -> directory" for each.
constexpr const char* TRV_HBK_FIELD_LINKS_FOLLOWED = "Links Followed";
constexpr const char* TRV_HBK_FIELD_LINK_FOLLOWED = "Link Followed";
constexpr const char* TRV_HBK_FIELD_XATTRS_NOT_SET = "Extended Attributes Not Set";
// Copies whose permission bits the destination's file system keeps not
// (FAT, exFAT): "N entries; the destination's file system keeps no
// permission bits".
constexpr const char* TRV_HBK_FIELD_MODES_NOT_KEPT = "Modes Not Kept";
constexpr const char* TRV_HBK_TEXT_MODES_NOT_KEPT = "the destination's file system keeps no permission bits";

// The process options a scanner takes beside its directory-scan threads
// (SetScanOptions): the directory-scan mode, the maximum input list.
constexpr uint32_t TRV_HBK_SCAN_MODE = 0x1;
constexpr uint32_t TRV_HBK_SCAN_INPUT_LIST = 0x2;

// The delays of one performance mode (milliseconds after each file, and
// after each block an engine reads).
struct TRV_HbkPerformanceMode {
    uint32_t FileDelay;
    uint32_t BlockDelay;
};
// The modes of the engines that read files at most once per file (disk
// space analysis, classification, search): full speed, low, lowest.
constexpr TRV_HbkPerformanceMode TRV_HBK_PERFORMANCE_MODES[] = {{0, 0}, {1, 1}, {10, 20}};

class TRV_HbkEngineKit {
public:
    // The extended attributes a run could not set on its copies, said once:
    // the results field with their count, and one line in the process log
    // (operation opTag). Nothing when there were none; either may be null.
    static void SayXattrsNotSet(uint32_t notSet, uint32_t opTag, TRV_ConfigObj* results, TRV_ProcessLog* log);
    // The run's inputs on the scanner: the input directories expanded
    // (bookmarks, network locations, the input mode's flags) and added one
    // by one, also to inputList (cleared first, TRV_INPUT_DIRECTORY items),
    // then the input files. 0 when there is no input at all (noInputsText
    // reported) or the scanner refuses one.
    static int SetupInputs(TRV_HbkConfigUser* userConfig, TRV_FileScanner* scanner,
                           const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles, uint32_t flags,
                           const char* noInputsText, TRV_List<uint32_t>* inputList);

    // The paths of one "exclude_dir" value. Paths are separated by blanks;
    // a path in double quotes may hold blanks, and a double quote written
    // twice inside the quotes stands for one ("a ""b"" c" is the path
    // a "b" c). A value that names an existing directory as a whole is
    // that one path, blanks and quotes and all.
    static std::vector<std::string> SplitExcludeDirs(const char* text);
    // 1 when params holds an "exclude_dir" parameter.
    static int HasExcludeParam(const TRV_ConfigObj* params);
    // Every "exclude_dir" parameter of params (it may be given more than
    // once) on the scanner's exclude list: each path must be an existing
    // directory, else TRV_HBK_MSG_NO_EXCLUDE_DIR is reported and the
    // result is 0.
    static int AddExcludeParams(const TRV_ConfigObj* params, TRV_FileScanner* scanner);
    // The excluded directories of a run: the "exclude_dir" parameters when
    // there is one (AddExcludeParams), otherwise the settings' list (an
    // entry the list refuses - empty, or too long for a path - is left
    // out).
    static int InitExcludeDirs(const TRV_ConfigObj* params, TRV_FileScanner* scanner,
                               const TRV_ConfigObj* settingsExcludes);

    // The scanner's directory-scan threads from the options, and the other
    // scan settings the parts name (TRV_HBK_SCAN_*): each engine's run
    // sets its scanner through here, so the configured value reaches every
    // scan the same way.
    static void SetScanOptions(TRV_FileScanner* scanner, const TRV_ProcessOptions* options, uint32_t parts);
    // From a cold cache a scanner waits for a directory's blocks most of
    // the time: up to three more threads a directory-scan thread (64 in all
    // at most) keep more of those reads going at once. They join a run only
    // then (the engines that scan a tree for its metadata set them).
    static void SetDiskWaitThreads(TRV_FileScanner* scanner, const TRV_ProcessOptions* options);

    // The delays of a mode of the table into the options (with the mode
    // itself) and the options' file delay to the scanner (when there is a
    // scanner): the mode's row, or null for a mode outside the table
    // ("<className>::SetPerformanceMode: invalid performance mode - N"
    // reported, nothing changed). The mode the options already carry (an
    // engine's start) keeps their delays where they are longer than its
    // pair: a saved command's own delays, -file_delay and -block_delay. A
    // change to another mode (during a run) takes the mode's pair. The
    // engine reads the delays from the options afterwards.
    static const TRV_HbkPerformanceMode* ApplyPerformanceMode(std::span<const TRV_HbkPerformanceMode> modes,
                                                              uint32_t mode, const char* className,
                                                              TRV_ProcessOptions* options, TRV_FileScanner* scanner);
};
