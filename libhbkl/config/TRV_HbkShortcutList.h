// TRV_HbkShortcutList: the user configuration's keyboard shortcuts of the
// GUI navigator, each TRV_KeyCommand listed under its key sequence, in
// order; the list owns them. Holds the default shortcut set and completes a
// loaded set from it. The user configuration holds one and forwards its
// shortcut operations here. Not thread-safe: the owner guards it.
//
// Stored form: the "Shortcuts" object, one field per shortcut in list
// order: field name = key sequence, value = command number in decimal.
#pragma once

#include <cstdint>

#include "config/TRV_KeyCommand.h"
#include "containers/TRV_List.h"

class TRV_ConfigObj;
class TRV_HbkBookmarkList;

// One entry of the default shortcut set.
struct tagTRV_DEFAULT_SHORTCUT {
    uint32_t CmdId;
    const char* Key;
};

class TRV_HbkShortcutList : public TRV_List<TRV_KeyCommand*> {
public:
    TRV_HbkShortcutList();
    ~TRV_HbkShortcutList() override;

    // The default set in the order ValidateShortcuts applies it (35 entries
    // for 30 commands; command 9 has none).
    static const tagTRV_DEFAULT_SHORTCUT* GetDefaultShortcuts(uint32_t* count);

    // Appends a shortcut under its key sequence. With check set, a key
    // sequence already listed gives "Duplicate shortcut key sequence - %s"
    // and 0; "Cannot create keyboard command." and 0 when it cannot be made;
    // 0 for a null or empty key sequence.
    int AddShortcut(uint32_t cmdId, const char* keys, int check);
    // Unless force is set, 1 without change when some shortcut has that
    // command number; otherwise adds the shortcut without the duplicate
    // check.
    int ValidateShortcut(uint32_t cmdId, const char* keys, int force);
    // With clear set, the list becomes exactly the default set. Without it,
    // a command that has no shortcut gets its first default key; commands
    // that have shortcuts keep them. 1, or 0 when a shortcut cannot be made.
    int ValidateShortcuts(int clear);
    // Deletes every shortcut; 1.
    int ClearShortcuts();
    // 1 when some shortcut has that command number.
    int IsKeyboardShortcutExists(uint32_t cmdId) const;
    // 1 when a shortcut is listed under exactly that key sequence, or a
    // bookmark of the list given (may be null) has it as its shortcut; 0 for
    // a null or empty text. The user configuration also asks its saved
    // command list (GetCommandByKey).
    int IsShortcutInUse(const char* keys, const TRV_HbkBookmarkList* bookmarks) const;

    // Clears the object and writes one field per shortcut; 1, or 0 when a
    // field cannot be added.
    int SerializeShortcuts(TRV_ConfigObj* object) const;
    // Clears the list and adds the object's fields in order with the
    // duplicate check. 0 at the first field that fails (a repeated key
    // sequence, a value that is not a command number) and for an object
    // without any shortcut; the caller then repairs the set from the
    // defaults.
    int DeserializeShortcuts(const TRV_ConfigObj* object);
};
