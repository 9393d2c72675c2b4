/*
 * Holds the fixed table of navigator commands and turns a command number into its keyword or
 * display name. Both lookups compare the number with TRV_KEYCMD_COUNT before indexing, so a stray
 * number gives a fallback text, never a read past the table.
 */
#include "config/TRV_KeyCommand.h"

#include "text/TRV_String.h"

namespace {

// An entry's position in the table is its command number, so the entries must stay in the order of
// the TRV_KEYCMD_ constants.
struct CommandText {
    const char* Keyword;
    const char* Description;
};

// Indexed by command number.
constexpr CommandText COMMANDS[TRV_KEYCMD_COUNT] = {
    {"CLEAR", "Clear Selection"},
    {"FIRST", "First Item"},
    {"LAST", "Last Item"},
    {"PREV", "Previous Item"},
    {"NEXT", "Next Item"},
    {"OPEN", "Open Item"},
    {"HELP", "Help"},
    {"HOME", "Home"},
    {"SEARCH", "Search"},
    {"ORGANIZE", "Organize"},
    {"CLASSIFY", "Classify"},
    {"ANALYZE", "Analyze"},
    {"DUPLICATES", "Duplicates"},
    {"BOOKMARK", "Add Bookmark"},
    {"TERMINAL", "Open Terminal"},
    {"DELETE", "Delete"},
    {"COPY", "Copy Selected"},
    {"CUT", "Cut Selected"},
    {"PASTE", "Paste"},
    {"SELECT-ALL", "Select All"},
    {"GO-UP", "Level Up"},
    {"OPEN-WITH", "Open With"},
    {"PROPS", "Properties"},
    {"REFRESH", "Refresh"},
    {"RENAME", "Rename"},
    {"CLEANUP", "Disk Cleanup"},
    {"COPY-TO", "Copy To"},
    {"MOVE-TO", "Move To"},
    {"COMMANDS", "User-Defined Commands"},
    {"TASKS", "View Tasks"},
    {"LAYOUT", "Next Layout"},
};

constexpr const char* INVALID_KEYWORD = "INV";

}  // namespace

TRV_KeyCommand::TRV_KeyCommand() : m_CmdId(TRV_NO_ID), m_Key{}
{
    SetObjectValid(1);
}

TRV_KeyCommand::~TRV_KeyCommand() = default;

int TRV_KeyCommand::SetKey(const char* key)
{
    return TRV_StrnCpy(m_Key, key, sizeof(m_Key));
}

const char* TRV_KeyCommand::GetCmdName(uint32_t cmdId)
{
    // The number is unsigned, so one comparison covers the whole range: 20 gives "GO-UP", 31 gives
    // "INV".
    return cmdId < TRV_KEYCMD_COUNT ? COMMANDS[cmdId].Keyword : INVALID_KEYWORD;
}

const char* TRV_KeyCommand::GetDescription() const
{
    return m_CmdId < TRV_KEYCMD_COUNT ? COMMANDS[m_CmdId].Description : "";
}
