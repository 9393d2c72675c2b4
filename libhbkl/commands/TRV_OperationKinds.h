// The operation kinds: one row per operation type number, shared by saved
// commands (their "Type"), the tasks of the server's task manager (their
// task type) and every client that shows or dispatches on either. A saved
// command's type and the type of the task it runs as are the same number;
// the types 11, 12, 13 and 16 are tasks only (the second stages of the
// duplicates removal, the organizing preview and the disk cleaner), no
// saved command has them. A saved disk cleaner (15) and disk benchmark (20)
// are commands whose tasks take no inputs of their own.
//
// Each row holds the command keyword and names (for the command types), the
// task's description and file-name keyword, and the flags below. Code asks
// the row instead of comparing type numbers: a new operation is its number
// and its row here and one row in each of seven more tables (the settings,
// the task kinds, the utility's commands, the client's kinds, its result
// windows, and the report kind of its report in
// libhbkl/reports/TRV_ReportKinds.h); docs/adding-an-operation.md counts
// them at its top. The build refuses a type number written outside these
// tables (cmake/OperationKindsCheck.cmake). Constant data; thread-safe.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Operation types.
constexpr uint32_t TRV_CMD_SEARCH = 0;
constexpr uint32_t TRV_CMD_ORGANIZE = 1;
constexpr uint32_t TRV_CMD_CLASSIFY = 2;
constexpr uint32_t TRV_CMD_ANALYZE = 3;
constexpr uint32_t TRV_CMD_DUPLICATES = 4;
constexpr uint32_t TRV_CMD_HASH = 5;
constexpr uint32_t TRV_CMD_COPY = 6;
constexpr uint32_t TRV_CMD_MOVE = 7;
constexpr uint32_t TRV_CMD_DELETE = 8;
constexpr uint32_t TRV_CMD_SYNC = 9;
constexpr uint32_t TRV_CMD_MONITOR = 10;
constexpr uint32_t TRV_CMD_DUPLICATES_REMOVAL = 11;
constexpr uint32_t TRV_CMD_ORGANIZE_SCAN = 12;
constexpr uint32_t TRV_CMD_ORGANIZE_PROCESS = 13;
constexpr uint32_t TRV_CMD_FIM = 14;
constexpr uint32_t TRV_CMD_CLEANER_SCAN = 15;
constexpr uint32_t TRV_CMD_CLEANER_PROCESS = 16;
constexpr uint32_t TRV_CMD_ATTRIBUTES = 17;
constexpr uint32_t TRV_CMD_SCOPY = 18;
constexpr uint32_t TRV_CMD_SSYNC = 19;
constexpr uint32_t TRV_CMD_PERF = 20;
constexpr uint32_t TRV_CMD_GROUP = 21;
constexpr uint32_t TRV_CMD_COMPARE = 22;
constexpr uint32_t TRV_CMD_RTSYNC = 23;
constexpr uint32_t TRV_CMD_PZIP = 24;
constexpr uint32_t TRV_CMD_ZIP = 25;

// Flags of an operation kind.
// A saved command can have the type (keyword, names and icon of the row).
constexpr uint32_t TRV_OP_COMMAND = 0x1;
// The command runs without input lists of its own.
constexpr uint32_t TRV_OP_NO_INPUTS = 0x2;
// An analysis: runs in a batch command, its report is analysed.
constexpr uint32_t TRV_OP_BATCH_ANALYSIS = 0x4;
// The task leaves results a client can show.
constexpr uint32_t TRV_OP_HAS_RESULTS = 0x8;
// A running task answers the state of its report ("GetReportState").
constexpr uint32_t TRV_OP_HAS_REPORT_STATE = 0x10;
// The command group itself.
constexpr uint32_t TRV_OP_GROUP = 0x20;
// A command group can create a member of the type with default settings.
constexpr uint32_t TRV_OP_GROUP_MEMBER = 0x40;
// Never a member of a command group (it runs until stopped).
constexpr uint32_t TRV_OP_NOT_IN_GROUP = 0x80;
// The task cannot be cancelled, only stopped.
constexpr uint32_t TRV_OP_NOT_CANCELABLE = 0x100;
// The task's client shows the process mode of its settings.
constexpr uint32_t TRV_OP_PROCESS_MODE = 0x200;
// Its run writes, moves, deletes or changes the files it works on (the
// server's read-only mode refuses such commands; a group counts, for its
// members may).
constexpr uint32_t TRV_OP_CHANGES_FILES = 0x400;
// A copy engine's command: it replaces existing files only when its overwrite
// mode lets it or it moves (a copy that skips or renames adds files only).
constexpr uint32_t TRV_OP_CHANGES_BY_OVERWRITE = 0x800;
// Its run changes files only through removal actions it is set to execute.
constexpr uint32_t TRV_OP_CHANGES_BY_ACTIONS = 0x1000;
// The task runs until stopped: it takes no place of the tasks that end by
// themselves under "MaxActiveTasks", and none of them waits for it.
constexpr uint32_t TRV_OP_CONTINUOUS = 0x2000;
// The user's command picker (the command a job, a space monitor's action or
// a change monitor's action runs) never offers a saved command of the type.
constexpr uint32_t TRV_OP_NOT_PICKED = 0x4000;
// A command of the type can be created by name with its default settings
// (the web interface's "Add" page, the command list's AddCommand).
constexpr uint32_t TRV_OP_CREATABLE = 0x8000;

// The copy settings' kind that moves: its files are removed from where they
// were (the copy and the move share one settings class).
constexpr uint32_t TRV_OP_MOVES = 0x10000;

struct TRV_OperationKind {
    uint32_t Type;
    // Command keyword ("search"), short and long name, GUI icon; null for a
    // type no saved command has.
    const char* Word;
    const char* Title;
    const char* LongTitle;
    const char* Icon;
    // The task's description ("File Search") and file-name keyword.
    const char* TaskTitle;
    const char* TaskWord;
    uint32_t Flags;
    // Its place in the web interface's list of the types a new command can
    // take (1 first); 0 when that list does not offer it.
    uint32_t WebAddPlace;
};

// Every kind, in type order.
std::span<const TRV_OperationKind> TRV_OperationKinds();
// The kind of a type; null for a number that is no operation type.
const TRV_OperationKind* TRV_FindOperationKind(uint32_t type);
// 1 when the type's row has every bit of the flags (0 for no row).
int TRV_OperationHas(uint32_t type, uint32_t flags);
// The types the web interface offers for a new command, in its order.
std::vector<uint32_t> TRV_WebAddableTypes();
