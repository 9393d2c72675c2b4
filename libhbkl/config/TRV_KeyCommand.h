// TRV_KeyCommand: one keyboard shortcut of the GUI client's file navigator,
// a navigator command number bound to a key sequence in the GUI toolkit's
// text form ("Ctrl+L"). The shortcut list of the user configuration owns
// them. The command vocabulary (keywords and display names) lives here.
// Used by one thread at a time; the static lookups are thread-safe.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

// Navigator command numbers.
constexpr uint32_t TRV_KEYCMD_CLEAR = 0;
constexpr uint32_t TRV_KEYCMD_FIRST = 1;
constexpr uint32_t TRV_KEYCMD_LAST = 2;
constexpr uint32_t TRV_KEYCMD_PREV = 3;
constexpr uint32_t TRV_KEYCMD_NEXT = 4;
constexpr uint32_t TRV_KEYCMD_OPEN = 5;
constexpr uint32_t TRV_KEYCMD_HELP = 6;
constexpr uint32_t TRV_KEYCMD_HOME = 7;
constexpr uint32_t TRV_KEYCMD_SEARCH = 8;
constexpr uint32_t TRV_KEYCMD_ORGANIZE = 9;
constexpr uint32_t TRV_KEYCMD_CLASSIFY = 10;
constexpr uint32_t TRV_KEYCMD_ANALYZE = 11;
constexpr uint32_t TRV_KEYCMD_DUPLICATES = 12;
constexpr uint32_t TRV_KEYCMD_BOOKMARK = 13;
constexpr uint32_t TRV_KEYCMD_TERMINAL = 14;
constexpr uint32_t TRV_KEYCMD_DELETE = 15;
constexpr uint32_t TRV_KEYCMD_COPY = 16;
constexpr uint32_t TRV_KEYCMD_CUT = 17;
constexpr uint32_t TRV_KEYCMD_PASTE = 18;
constexpr uint32_t TRV_KEYCMD_SELECT_ALL = 19;
constexpr uint32_t TRV_KEYCMD_GO_UP = 20;
constexpr uint32_t TRV_KEYCMD_OPEN_WITH = 21;
constexpr uint32_t TRV_KEYCMD_PROPS = 22;
constexpr uint32_t TRV_KEYCMD_REFRESH = 23;
constexpr uint32_t TRV_KEYCMD_RENAME = 24;
constexpr uint32_t TRV_KEYCMD_CLEANUP = 25;
constexpr uint32_t TRV_KEYCMD_COPY_TO = 26;
constexpr uint32_t TRV_KEYCMD_MOVE_TO = 27;
constexpr uint32_t TRV_KEYCMD_COMMANDS = 28;
constexpr uint32_t TRV_KEYCMD_TASKS = 29;
constexpr uint32_t TRV_KEYCMD_LAYOUT = 30;
// Number of navigator commands (0 to 30); every other number is "INV".
constexpr uint32_t TRV_KEYCMD_COUNT = 31;

class TRV_KeyCommand : public TRV_Object {
public:
    TRV_KeyCommand();
    TRV_KeyCommand(const TRV_KeyCommand& other) = default;
    TRV_KeyCommand& operator=(const TRV_KeyCommand& other) = default;
    ~TRV_KeyCommand() override;

    uint32_t GetCmdId() const { return m_CmdId; }
    void SetCmdId(uint32_t cmdId) { m_CmdId = cmdId; }
    const char* GetKey() const { return m_Key; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetKey(const char* key);

    // Keyword of a command number ("CLEAR" ... "LAYOUT"), "INV" for others.
    static const char* GetCmdName(uint32_t cmdId);
    // Keyword of the own command number.
    const char* GetName() const { return GetCmdName(m_CmdId); }
    // Display name of the own command number ("Clear Selection" ...), the
    // empty text for a number outside the table.
    const char* GetDescription() const;

private:
    uint32_t m_CmdId;
    char m_Key[TRV_MAX_NAME];
};
