// TRV_HbkUsage: the help texts of the command table. A command's row in
// the table (TRV_HbkCommandTable, found by the command id) gives its syntax
// line and what its usage block holds: the inputs block, the destination,
// source, monitor, execute and batch lines, the search's rule sources, and
// the options block for a bit set of option groups. Static members only;
// the texts are the program's own and never change at run time.
#pragma once

#include <cstdint>

class TRV_HbkCmd;

// Option groups of the options block.
constexpr uint32_t TRV_HBK_OPT_REPORTS = 0x1;
constexpr uint32_t TRV_HBK_OPT_SCANNER = 0x2;
constexpr uint32_t TRV_HBK_OPT_SIGNATURE = 0x4;
constexpr uint32_t TRV_HBK_OPT_EXCLUDE = 0x8;
constexpr uint32_t TRV_HBK_OPT_WORKERS = 0x10;
constexpr uint32_t TRV_HBK_OPT_PLUGIN = 0x20;
constexpr uint32_t TRV_HBK_OPT_OVERWRITE = 0x40;
constexpr uint32_t TRV_HBK_OPT_RETRY = 0x80;
constexpr uint32_t TRV_HBK_OPT_WIPE = 0x100;
constexpr uint32_t TRV_HBK_OPT_DELAYS = 0x200;
constexpr uint32_t TRV_HBK_OPT_METADATA = 0x400;
constexpr uint32_t TRV_HBK_OPT_SYNC_MODE = 0x800;
constexpr uint32_t TRV_HBK_OPT_INPUT_LIST = 0x1000;
// The parts of a usage block (the command table's usage column) besides
// its option groups: the block itself ("Parameters:"), the inputs block,
// the destination line, the source and destination lines, the monitor's
// inputs, the execute and batch execute lines, the search's rule sources.
constexpr uint32_t TRV_HBK_USAGE_BLOCK = 0x80000000;
constexpr uint32_t TRV_HBK_USAGE_INPUTS = 0x40000000;
constexpr uint32_t TRV_HBK_USAGE_DEST = 0x20000000;
constexpr uint32_t TRV_HBK_USAGE_SOURCE_DEST = 0x10000000;
constexpr uint32_t TRV_HBK_USAGE_MONITOR = 0x08000000;
constexpr uint32_t TRV_HBK_USAGE_EXECUTE = 0x04000000;
constexpr uint32_t TRV_HBK_USAGE_BATCH_EXECUTE = 0x02000000;
constexpr uint32_t TRV_HBK_USAGE_SEARCH_RULES = 0x01000000;
constexpr uint32_t TRV_HBK_USAGE_OPTIONS = 0x00FFFFFF;

class TRV_HbkUsage {
public:
    // Overwrites the command's syntax text with that of its id.
    static void BuildCommandSyntax(TRV_HbkCmd* command);
    // Appends the command's usage block (nothing for ids without one).
    static void BuildCommandUsage(TRV_HbkCmd* command);
    // Appends the inputs block.
    static void AddInputsUsage(TRV_HbkCmd* command);
    // Appends the options block of the bit set (the closing lines always).
    static void AddOptionsUsage(TRV_HbkCmd* command, uint32_t options);
};
