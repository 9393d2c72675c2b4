// TRV_HbkCommandTable: every command of the command-line utility in one
// row - its command-line name and id, the type of the saved command it runs
// (a command-file entry of that type runs it too), what it needs, its
// handler, its command-file loader and its help (syntax line and usage
// block). The tool registers its commands from here, the command files
// dispatch saved commands by type from here, and the help takes a
// command's syntax, usage block and report word from here; nothing else
// names every command. Static data, read on the main thread.
//
// Adding a command: one row here and its runner class (the whole count of
// a new operation is at the top of docs/adding-an-operation.md).
#pragma once

#include <cstdint>
#include <span>

#include "tool/TRV_HbkCmd.h"

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
struct TRV_HbkReportTexts;

// What a command needs or is.
constexpr uint32_t TRV_HBK_CMD_HIDDEN = 0x1;          // not in the list of commands
constexpr uint32_t TRV_HBK_CMD_NETWORK_INPUTS = 0x2;  // a saved one without inputs runs on "-server"
constexpr uint32_t TRV_HBK_CMD_NOT_BUILT = 0x8;       // its engine is not built
constexpr uint32_t TRV_HBK_CMD_NO_SERVER = 0x10;      // the server interface is not built
constexpr uint32_t TRV_HBK_CMD_NO_SELF_TEST = 0x20;   // the self-test suite is not built
constexpr uint32_t TRV_HBK_CMD_RUNS_SAVED = 0x40;     // runs saved commands (takes their options)
constexpr uint32_t TRV_HBK_CMD_ANY_OPTIONS = 0x80;    // a self-test: reads its own options, ignores others
constexpr uint32_t TRV_HBK_CMD_REMOTE_DEST = 0x100;   // "-dest" names a directory of another server
constexpr uint32_t TRV_HBK_CMD_DEST_LIST = 0x200;     // "-dest" is a ";"-separated list of directories
// No command-line id, or no saved command type.
constexpr uint32_t TRV_HBK_CMD_NONE = 0xFFFFFFFFu;

// A handler given as a plain function of the tool (for a command whose
// handler is no member of the tool).
using TRV_HbkCmdRun = int (*)(TRV_HbkTool* tool);
// Runs a saved command of the row's type with the context's inputs.
using TRV_HbkCmdLoader = int (*)(TRV_HbkTool* tool, TRV_HbkContext* context, TRV_Command* command);

struct TRV_HbkCommandSpec {
    const char* Name = nullptr;          // command-line name without the dash; null: saved commands only
    uint32_t CliId = TRV_HBK_CMD_NONE;   // the command-line id
    uint32_t SavedType = TRV_HBK_CMD_NONE;  // the saved command type it runs
    uint32_t Flags = 0;                  // TRV_HBK_CMD_*
    TRV_HbkCmdHandler Handler = nullptr;  // the tool's handler, or null
    TRV_HbkCmdRun Run = nullptr;         // else this function
    TRV_HbkCmdLoader Load = nullptr;     // the command-file loader, or null
    const TRV_HbkReportTexts* Texts = nullptr;  // the runner's report texts, or null
    const char* Syntax = "";             // the help's syntax line
    uint32_t Usage = 0;                  // the help's usage block (TRV_HBK_USAGE_* and option bits)
};

class TRV_HbkCommandTable {
public:
    // Every row, in the order of the list of commands.
    static std::span<const TRV_HbkCommandSpec> Rows();
    // The row of a command-line name, id or saved type (the first one); null
    // when there is none.
    static const TRV_HbkCommandSpec* FindByName(const char* name);
    static const TRV_HbkCommandSpec* FindByCliId(uint32_t id);
    static const TRV_HbkCommandSpec* FindBySavedType(uint32_t type);
    // The handler the tool registers for the row: its own, the table's
    // runner for a plain function, or the one that says what is not built.
    static TRV_HbkCmdHandler HandlerOf(const TRV_HbkCommandSpec& row);
    // The word a command's reports are called by; "[Operation]" without one.
    static const char* ReportWord(uint32_t cliId);
};
