// TRV_HbkUsage: the help texts of the command table. The syntax line and
// the usage block of a command are chosen by its command id: the inputs
// block, the destination, source, monitor, execute and batch lines, and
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
