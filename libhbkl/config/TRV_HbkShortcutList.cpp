#include "config/TRV_HbkShortcutList.h"

#include <new>

#include "config/TRV_HbkBookmarkList.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

namespace {

const tagTRV_DEFAULT_SHORTCUT kDefaultShortcuts[] = {
    {TRV_KEYCMD_CLEAR, "Esc"},          {TRV_KEYCMD_FIRST, "Home"},        {TRV_KEYCMD_LAST, "End"},
    {TRV_KEYCMD_PREV, "Up"},            {TRV_KEYCMD_PREV, "Left"},         {TRV_KEYCMD_NEXT, "Down"},
    {TRV_KEYCMD_NEXT, "Right"},         {TRV_KEYCMD_OPEN, "Enter"},        {TRV_KEYCMD_OPEN, "Return"},
    {TRV_KEYCMD_HELP, "F1"},            {TRV_KEYCMD_HOME, "F2"},           {TRV_KEYCMD_SEARCH, "F3"},
    {TRV_KEYCMD_CLASSIFY, "F5"},        {TRV_KEYCMD_ANALYZE, "F6"},        {TRV_KEYCMD_DUPLICATES, "F7"},
    {TRV_KEYCMD_CLEANUP, "F8"},         {TRV_KEYCMD_COPY_TO, "F9"},        {TRV_KEYCMD_MOVE_TO, "F10"},
    {TRV_KEYCMD_TASKS, "F11"},          {TRV_KEYCMD_COMMANDS, "F12"},      {TRV_KEYCMD_LAYOUT, "Ctrl+L"},
    {TRV_KEYCMD_BOOKMARK, "Ctrl+B"},    {TRV_KEYCMD_TERMINAL, "Ctrl+T"},   {TRV_KEYCMD_OPEN_WITH, "Ctrl+O"},
    {TRV_KEYCMD_PROPS, "Ctrl+P"},       {TRV_KEYCMD_COPY, "Ctrl+C"},       {TRV_KEYCMD_CUT, "Ctrl+X"},
    {TRV_KEYCMD_PASTE, "Ctrl+V"},       {TRV_KEYCMD_SELECT_ALL, "Ctrl+A"}, {TRV_KEYCMD_REFRESH, "Ctrl+R"},
    {TRV_KEYCMD_RENAME, "Ctrl+N"},      {TRV_KEYCMD_GO_UP, "Ctrl+U"},      {TRV_KEYCMD_GO_UP, "Backspace"},
    {TRV_KEYCMD_DELETE, "Del"},         {TRV_KEYCMD_DELETE, "Shift+Del"},
};

}  // namespace

TRV_HbkShortcutList::TRV_HbkShortcutList() = default;

TRV_HbkShortcutList::~TRV_HbkShortcutList()
{
    ClearShortcuts();
}

const tagTRV_DEFAULT_SHORTCUT* TRV_HbkShortcutList::GetDefaultShortcuts(uint32_t* count)
{
    if (count)
        *count = sizeof(kDefaultShortcuts) / sizeof(kDefaultShortcuts[0]);
    return kDefaultShortcuts;
}

int TRV_HbkShortcutList::AddShortcut(uint32_t cmdId, const char* keys, int check)
{
    if (!keys || !*keys)
        return 0;
    if (check && GetListItem(keys)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate shortcut key sequence - %s", keys);
        return 0;
    }
    auto* command = new (std::nothrow) TRV_KeyCommand();
    if (!command || !command->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create keyboard command.");
        delete command;
        return 0;
    }
    command->SetCmdId(cmdId);
    command->SetKey(keys);
    if (!AddItemToTail(command, command->GetKey())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create keyboard command.");
        delete command;
        return 0;
    }
    return 1;
}

int TRV_HbkShortcutList::ValidateShortcut(uint32_t cmdId, const char* keys, int force)
{
    if (!force && IsKeyboardShortcutExists(cmdId))
        return 1;
    return AddShortcut(cmdId, keys, 0);
}

int TRV_HbkShortcutList::ValidateShortcuts(int clear)
{
    if (clear)
        ClearShortcuts();
    int ok = 1;
    for (const tagTRV_DEFAULT_SHORTCUT& entry : kDefaultShortcuts) {
        if (!ValidateShortcut(entry.CmdId, entry.Key, clear))
            ok = 0;
    }
    return ok;
}

int TRV_HbkShortcutList::ClearShortcuts()
{
    TRV_KeyCommand* command = nullptr;
    while (GetHeadItem(&command)) {
        DeleteHeadItem();
        delete command;
    }
    return Clear();
}

int TRV_HbkShortcutList::IsKeyboardShortcutExists(uint32_t cmdId) const
{
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetCmdId() == cmdId)
            return 1;
    }
    return 0;
}

int TRV_HbkShortcutList::IsShortcutInUse(const char* keys, const TRV_HbkBookmarkList* bookmarks) const
{
    if (!keys || !*keys)
        return 0;
    if (GetListItem(keys))
        return 1;
    return bookmarks && bookmarks->GetBookmarkByKey(keys, nullptr) ? 1 : 0;
}

int TRV_HbkShortcutList::SerializeShortcuts(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (!object->AddField(node->m_Item->GetKey(), node->m_Item->GetCmdId(), 0))
            return 0;
    }
    return 1;
}

int TRV_HbkShortcutList::DeserializeShortcuts(const TRV_ConfigObj* object)
{
    ClearShortcuts();
    if (!object)
        return 0;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || field->IsConfigObj())
            continue;
        uint32_t cmdId = 0;
        if (!TRV_ParseFieldValue(field->GetValue(), &cmdId)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid keyboard command number - %s", field->GetValue());
            return 0;
        }
        if (!AddShortcut(cmdId, field->GetName(), 1))
            return 0;
    }
    return Count() > 0 ? 1 : 0;
}
