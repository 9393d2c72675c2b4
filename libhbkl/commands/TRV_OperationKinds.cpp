/*
 * Holds a constant table of operation kinds and answers questions about a type number from it. The
 * table's order is checked at build time, so a type number doubles as an array index and a lookup
 * needs one bounds check instead of a search. TRV_OperationHas goes through TRV_FindOperationKind,
 * so a number past the end of the table simply has no flags. The web interface's list is worked
 * out from the rows on each call. The table never changes at run time, so the functions can be
 * called in any order and from several threads.
 */
#include "commands/TRV_OperationKinds.h"

#include <algorithm>

namespace {

// The base for a type that saved commands can have but that a command group does not create with
// default settings: the group member bit is missing on purpose, as for the monitor, compare and
// zip rows.
constexpr uint32_t kCommand = TRV_OP_COMMAND;
// Comes to 0x4D (0x1, 0x4, 0x8 and 0x40). The hash row leaves it out and adds TRV_OP_HAS_RESULTS
// to kMember instead, so it shows results without counting as a batch analysis.
constexpr uint32_t kAnalysis = TRV_OP_COMMAND | TRV_OP_BATCH_ANALYSIS | TRV_OP_HAS_RESULTS | TRV_OP_GROUP_MEMBER;
constexpr uint32_t kMember = TRV_OP_COMMAND | TRV_OP_GROUP_MEMBER;
// Has no TRV_OP_COMMAND bit, so the task-only rows can use it alone (types 11, 13 and 16) and the
// command rows join it to kCommand or kMember.
constexpr uint32_t kChanges = TRV_OP_CHANGES_FILES;
// Keeps TRV_OP_CHANGES_FILES beside the overwrite bit, so a test for file changes alone still
// matches the copy, move and scopy rows; the second bit only refines the answer.
constexpr uint32_t kCopies = TRV_OP_CHANGES_FILES | TRV_OP_CHANGES_BY_OVERWRITE;

// A new kind is its number and its row here, and one row in each of the
// settings table (TRV_CommandSettings.cpp), the task kinds
// (libhbki/tasks/TRV_TaskKinds.cpp), the utility's commands
// (cli/tool/TRV_HbkCommandTable.cpp), the desktop client's kinds
// (guiclient/commands/TRV_ClientOperationKinds.cpp) and its result windows
// (guiviews/results/TRV_ResultWindowOpener.cpp); the whole count is at the
// top of docs/adding-an-operation.md.
constexpr TRV_OperationKind kKinds[] = {
    {TRV_CMD_SEARCH, "search", "File Search", "File Search Command", ":/images/search_files_16px.png",
     "File Search", "search", kAnalysis | TRV_OP_CREATABLE, 4},
    {TRV_CMD_ORGANIZE, "organize", "File Organizing", "File Organizing Command", ":/images/organize_16px.png",
     "File Organize", "organize", kMember | kChanges | TRV_OP_CREATABLE, 9},
    {TRV_CMD_CLASSIFY, "classify", "File Classification", "File Classification Command",
     ":/images/classify_16px.png", "File Classification", "classify", kAnalysis | TRV_OP_PROCESS_MODE | TRV_OP_CREATABLE, 2},
    {TRV_CMD_ANALYZE, "analyze", "Disk Space Analysis", "Disk Space Analysis Command", ":/images/analyze_16px.png",
     "Disk Space Analysis", "analyze", kAnalysis | TRV_OP_CREATABLE, 1},
    {TRV_CMD_DUPLICATES, "duplicates", "Duplicate Files Search", "Duplicate Files Search Command",
     ":/images/duplicates_16px.png", "Duplicate Files Search", "duplicates",
     kAnalysis | TRV_OP_PROCESS_MODE | TRV_OP_CHANGES_BY_ACTIONS | TRV_OP_CREATABLE, 3},
    {TRV_CMD_HASH, "hash", "Hash Signatures", "Hash Signatures Command", ":/images/signatures_16px.png",
     "File Hash Signature", "hash", kMember | TRV_OP_HAS_RESULTS | TRV_OP_CREATABLE, 0},
    {TRV_CMD_COPY, "copy", "File Copy", "File Copy Command", ":/images/file_copy_16px.png", "File Copy", "copy",
     kMember | kCopies | TRV_OP_CREATABLE, 6},
    {TRV_CMD_MOVE, "move", "File Move", "File Move Command", ":/images/file_move_16px.png", "File Move", "move",
     kMember | kCopies | TRV_OP_MOVES | TRV_OP_CREATABLE, 7},
    {TRV_CMD_DELETE, "delete", "File Delete", "File Delete Command", ":/images/file_delete_16px.png", "File Delete",
     "delete", kMember | kChanges | TRV_OP_CREATABLE, 8},
    {TRV_CMD_SYNC, "sync", "File Synchronization", "File Synchronization Command", ":/images/synchronize_16px.png",
     "File Synchronization", "sync", kMember | TRV_OP_NO_INPUTS | TRV_OP_PROCESS_MODE | kChanges | TRV_OP_CREATABLE, 5},
    {TRV_CMD_MONITOR, "monitor", "Disk Change Monitoring", "Disk Change Monitoring Command",
     ":/images/monitor_16px.png", "Disk Change Monitor", "monitor",
     kCommand | TRV_OP_HAS_RESULTS | TRV_OP_HAS_REPORT_STATE | TRV_OP_NOT_IN_GROUP | TRV_OP_NOT_CANCELABLE |
         TRV_OP_CONTINUOUS | TRV_OP_NOT_PICKED | TRV_OP_CREATABLE, 10},
    {TRV_CMD_DUPLICATES_REMOVAL, nullptr, nullptr, nullptr, nullptr, "Duplicate Files Removal", "duplicates", kChanges, 0},
    {TRV_CMD_ORGANIZE_SCAN, nullptr, nullptr, nullptr, nullptr, "File Organize Preview Scan", "organize", 0, 0},
    {TRV_CMD_ORGANIZE_PROCESS, nullptr, nullptr, nullptr, nullptr, "File Organize Preview Process", "organize", kChanges, 0},
    {TRV_CMD_FIM, "fim", "File Integrity Monitoring", "File Integrity Monitoring Command", ":/images/fim_16px.png",
     "File Integrity Monitor", "fim", kCommand | TRV_OP_HAS_RESULTS | TRV_OP_NOT_IN_GROUP | TRV_OP_PROCESS_MODE | TRV_OP_CREATABLE, 11},
    // A saved disk cleaner command scans; its categories are the system's
    // (no inputs, no settings).
    {TRV_CMD_CLEANER_SCAN, "cleaner", "Disk Cleaner", "Disk Cleaner Command", ":/images/file_delete_16px.png",
     "Disk Cleaner Scan", "cleaner", kCommand | TRV_OP_NO_INPUTS | TRV_OP_CREATABLE, 0},
    {TRV_CMD_CLEANER_PROCESS, nullptr, nullptr, nullptr, nullptr, "Disk Cleaner Process", "cleaner", kChanges, 0},
    {TRV_CMD_ATTRIBUTES, "attributes", "Change File Attributes", "Change File Attributes Command",
     ":/images/attributes_16px.png", "Change File Attributes", "attributes", kCommand | kChanges, 0},
    {TRV_CMD_SCOPY, "scopy", "Secure File Copy", "Secure File Copy Command", ":/images/scopy_16px.png",
     "Secure File Copy", "scopy", kMember | kCopies | TRV_OP_CREATABLE, 0},
    {TRV_CMD_SSYNC, "ssync", "Secure File Sync", "Secure File Sync Command", ":/images/ssync_16px.png",
     "Secure File Sync", "ssync", kMember | TRV_OP_NO_INPUTS | kChanges | TRV_OP_CREATABLE, 0},
    // A saved disk benchmark names its test directory in its settings (no
    // inputs) and writes its test files there; it has no task description
    // of its own.
    {TRV_CMD_PERF, "perf", "Disk Benchmark", "Disk Benchmark Command", ":/images/perf_16px.png",
     "Invalid Task Type", "process", kCommand | TRV_OP_NO_INPUTS | kChanges | TRV_OP_CREATABLE, 0},
    {TRV_CMD_GROUP, "group", "Command Group", "Command Group", ":/images/folder_16px.png", "Invalid Task Type",
     "process", kCommand | TRV_OP_GROUP | TRV_OP_NO_INPUTS | kChanges, 0},
    {TRV_CMD_COMPARE, "compare", "Compare Directories", "Compare Directories Command", ":/images/select_16px.png",
     "Compare Directories", "compare", kCommand | TRV_OP_NO_INPUTS | TRV_OP_HAS_RESULTS, 0},
    {TRV_CMD_RTSYNC, "rtsync", "Real-Time File Sync", "Real-Time File Sync Command", ":/images/rtsync_16px.png",
     "Invalid Task Type", "process",
     kCommand | TRV_OP_NO_INPUTS | TRV_OP_NOT_IN_GROUP | TRV_OP_NOT_CANCELABLE | TRV_OP_CONTINUOUS | kChanges | TRV_OP_CREATABLE, 0},
    {TRV_CMD_PZIP, "pzip", "Compression Preview", "Compression Preview Command", ":/images/gzip_folder_16px.png",
     "Compression Preview", "pzip", kCommand | TRV_OP_HAS_RESULTS, 0},
    // A compression writes its archives, with or without moving the files.
    {TRV_CMD_ZIP, "zip", "File Compression", "File Compression Command", ":/images/gzip_file_16px.png",
     "File Compression", "zip", kCommand | kChanges, 0},
};

// The rows are in type order with no gap: a type is its row's index.
constexpr bool InTypeOrder()
{
    // Any gap, swap or repeated type puts a row at an index other than its Type. Without the row
    // of type 11, for example, type 12 would stand at index 11 and the check would return false.
    for (uint32_t i = 0; i < sizeof(kKinds) / sizeof(kKinds[0]); ++i) {
        if (kKinds[i].Type != i)
            return false;
    }
    return true;
}
// Stops the build when a row is misplaced. TRV_FindOperationKind and the sort in
// TRV_WebAddableTypes index kKinds by type without looking at the row's Type, so a shifted row
// would silently give one operation the names and flags of another.
static_assert(InTypeOrder(), "operation kinds out of type order");

}  // namespace

std::span<const TRV_OperationKind> TRV_OperationKinds()
{
    // The span views the static table itself, so it stays valid for the whole run and nobody has
    // to free it.
    return kKinds;
}

const TRV_OperationKind* TRV_FindOperationKind(uint32_t type)
{
    // The type is unsigned, so this single comparison covers every bad number: with 26 rows, 25
    // gives the zip row, while 26 and a converted -1 give null.
    return type < sizeof(kKinds) / sizeof(kKinds[0]) ? &kKinds[type] : nullptr;
}

int TRV_OperationHas(uint32_t type, uint32_t flags)
{
    const TRV_OperationKind* kind = TRV_FindOperationKind(type);
    // All the asked bits must be set, not just one of them. Asking for TRV_OP_MOVES gives 1 for
    // type 7 (move) and 0 for type 6 (copy), which is how the default copy settings get their move
    // flag. Flags of 0 give 1 for any type that has a row, even type 12, whose own flags are 0.
    return kind && (kind->Flags & flags) == flags ? 1 : 0;
}

std::vector<uint32_t> TRV_WebAddableTypes()
{
    std::vector<uint32_t> types;
    for (const TRV_OperationKind& kind : kKinds) {
        // Place 0 means not offered, so a row can be creatable by name and still be absent from
        // this list, as hash and scopy are.
        if (kind.WebAddPlace)
            types.push_back(kind.Type);
    }
    // Types were collected in type order, and each one is used as an index to reach its place
    // again. Places 1, 2, 3 and 4 belong to analyze, classify, duplicates and search, so the
    // result starts 3, 2, 4, 0. The stable sort keeps type order should two rows ever share a
    // place.
    std::stable_sort(types.begin(), types.end(),
                     [](uint32_t a, uint32_t b) { return kKinds[a].WebAddPlace < kKinds[b].WebAddPlace; });
    return types;
}
