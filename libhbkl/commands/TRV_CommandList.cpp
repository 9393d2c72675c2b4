/*
 * Keeps the user's saved commands: a list of summary records stored in the user configuration, and
 * one file per command, named after its id, with the full content. The editing methods that add,
 * rename, move or delete open a FileChange first, look up nodes after it, and then bring command
 * file and configuration up to date in an order that suits a stop half way. TakeInChanges merges
 * what other programs saved by comparing the file, the last known state and this list. The counter
 * m_CommandsStatus moves when the list changes, and m_NextCommandId offers the next id to try.
 */
#include "commands/TRV_CommandList.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <new>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_OperationKinds.h"
#include "commands/TRV_CommandSettings.h"
#include "common/TRV_HbkDirs.h"
#include "common/TRV_HbkText.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReadOnlyGate.h"

// The configuration is kept as a plain pointer and not deleted here. It may be null: file names
// cannot be built then and saving gives 0.
TRV_CommandList::TRV_CommandList(TRV_HbkConfigUser* userConfig)
    : m_CommandsStatus(0), m_NextCommandId(0), m_UserName{}, m_UserConfig(userConfig)
{
    SetObjectValid(1);
}

TRV_CommandList::~TRV_CommandList()
{
    ClearAll();
}

// The list owns its records but its nodes hold plain pointers, so the records are deleted first
// and the nodes dropped right after. Nothing may read the list between the two steps.
int TRV_CommandList::ClearAll()
{
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextCommandId = 0;
    m_CommandsStatus = 0;
    return 1;
}

// The children are written in list order, which is how the order set by MoveCommandUp and
// MoveCommandDown is stored. The object is emptied first, so a failure part way leaves it with the
// records written so far.
int TRV_CommandList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    for (Node* node = GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = object->AddConfigObj(node->m_Item->GetName());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create command object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_CommandList::Deserialize(const TRV_ConfigObj* object)
{
    // Done before the null test: a null object leaves an empty list and gives 0.
    ClearAll();
    if (!object)
        return 0;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        std::unique_ptr<TRV_CommandInfo> info(new (std::nothrow) TRV_CommandInfo());
        if (!info || !info->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create command info object");
            return 0;
        }
        // One unreadable record ends the load with 0; the records read before it stay in the list.
        if (!info->Deserialize(static_cast<TRV_ConfigObj*>(field)))
            return 0;
        uint32_t id = info->GetId();
        // A record without a name is added by id alone, so lookups by id still find it.
        int added = info->GetName()[0] ? AddItemToTail(info.get(), info->GetName(), id)
                                       : AddItemToTail(info.get(), id);
        if (!added) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create command info object");
            return 0;
        }
        // The list has the pointer now; releasing earlier would leak the record when adding fails.
        info.release();
        // Keeps the counter past the highest id seen: ids 3, 7 and 5 take it from 0 to 4, then 8,
        // where it stays.
        if (id != TRV_NO_ID && id >= m_NextCommandId)
            m_NextCommandId = id + 1;
    }
    ++m_CommandsStatus;
    return 1;
}

namespace {

// The id of a record child; TRV_NO_ID when it has none.
uint32_t RecordId(const TRV_Field* field)
{
    uint32_t id = TRV_NO_ID;
    // The kind of the field is tested before the cast. A child without a name counts as having no
    // id, so callers may use the name of a record found by id without a null test.
    if (!field || !field->IsConfigObj() || !field->GetName() || !field->GetName()[0] ||
        !static_cast<const TRV_ConfigObj*>(field)->GetField("Id", &id))
        return TRV_NO_ID;
    return id;
}

// The record child of an id in a "CommandList" object; null when none.
TRV_Field* RecordOf(const TRV_ConfigObj* list, uint32_t id)
{
    // RecordId gives TRV_NO_ID for children that are no proper records, so a search for that value
    // would return one of them.
    if (!list || id == TRV_NO_ID)
        return nullptr;
    for (TRV_Field* field = list->GetFieldList()->GetHead(); field; field = field->GetNext())
        if (RecordId(field) == id)
            return field;
    return nullptr;
}


// A rename of a record to the name the file gives it; Applied false while
// it waits.
struct CommandRename {
    TRV_CommandList::Node* Record;
    TRV_Field* Known;
    std::string Name;
    bool Applied;
};

// A new name that a record keeping its own name holds (one this program
// renamed or added and has not saved yet) waits, and so does a rename
// onto the name that record then keeps: taken in at a later look.
void HoldBackRenames(const TRV_CommandList& list, std::vector<CommandRename>& renames, int* complete)
{
    // Repeats until a pass holds nothing back, since a held rename keeps its old name and may
    // block another. With A to B, B to C and an unrelated C in the list, the first pass stops B to
    // C and the second stops A to B. A plain swap of A and B passes. The loop ends because a pass
    // that repeats has switched off at least one rename and none is switched on again.
    for (bool dropped = true; dropped;) {
        dropped = false;
        std::set<std::string> kept;
        std::map<std::string, int> wanted;
        for (const TRV_CommandList::Node* node = list.GetHead(); node; node = node->m_Next) {
            bool renamed = false;
            for (const CommandRename& rename : renames)
                renamed = renamed || (rename.Applied && rename.Record == node);
            if (!renamed)
                kept.insert(node->m_Item->GetName());
        }
        for (const CommandRename& rename : renames)
            if (rename.Applied)
                ++wanted[rename.Name];
        for (CommandRename& rename : renames) {
            // Two renames onto one name both wait: the counts are made before this loop and not
            // lowered in it, so neither wins by its place in the list.
            if (rename.Applied && (kept.count(rename.Name) || wanted[rename.Name] > 1)) {
                rename.Applied = false;
                dropped = true;
                if (complete)
                    *complete = 0;
            }
        }
    }
}

}  // namespace

// A three-way merge: onDisk is what the file holds now, base what this program last knew of it,
// and the list what it holds itself. The base is brought along with the list, so that the next
// merge compares against the right state. complete turns 0 when a rename has to wait.
int TRV_CommandList::TakeInChanges(const TRV_ConfigObj* onDisk, TRV_ConfigObj* base, int* complete)
{
    if (complete)
        *complete = 1;
    if (!onDisk)
        return 1;
    // Their deletions first, so that a name they freed and gave to another
    // command is free here too.
    TakeInDeletions(onDisk, base);
    TakeInRenames(onDisk, base, complete);
    // Their additions: a record whose id is new here and that this program
    // did not know (one it knew and no longer lists it removed itself).
    return TakeInAdditions(onDisk, base);
}

void TRV_CommandList::TakeInDeletions(const TRV_ConfigObj* onDisk, TRV_ConfigObj* base)
{
    for (Node* node = GetHead(); node;) {
        // Taken first, because the node may be deleted below.
        Node* next = node->m_Next;
        const uint32_t id = node->m_Item->GetId();
        // Without a base no record counts as known, so nothing is deleted: a record missing from
        // the file may simply be new here and not saved yet.
        TRV_Field* known = RecordOf(base, id);
        // Gone from the file while this program knew it: another program
        // deleted it (its command file went with it).
        if (known && !RecordOf(onDisk, id)) {
            // The base forgets the id as well; otherwise TakeInAdditions would take a later record
            // with this id for one removed here and pass it over.
            base->DeleteField(known->GetName());
            TRV_CommandInfo* info = node->m_Item;
            DeleteListItem(node);
            delete info;
            ++m_CommandsStatus;
        }
        node = next;
    }
}

// Their renames as a whole: the name the file gives each id this
// program knew under the name it still has. So swaps and cycles, taken
// in after any step, leave every id under the file's name.
void TRV_CommandList::TakeInRenames(const TRV_ConfigObj* onDisk, TRV_ConfigObj* base, int* complete)
{
    std::vector<CommandRename> renames;
    for (Node* node = GetHead(); node; node = node->m_Next) {
        const uint32_t id = node->m_Item->GetId();
        const TRV_Field* theirs = RecordOf(onDisk, id);
        TRV_Field* known = RecordOf(base, id);
        // The rename counts as theirs only while this program still has the name in the base. Base
        // "A", list "A", file "B" gives "B"; base "A", list "C", file "B" keeps "C", the name
        // given here.
        if (theirs && known && strcmp(theirs->GetName(), node->m_Item->GetName()) != 0 &&
            strcmp(known->GetName(), node->m_Item->GetName()) == 0)
            renames.push_back({node, known, theirs->GetName(), true});
    }
    HoldBackRenames(*this, renames, complete);
    // The base records of the renamed ids take their new names through
    // names no record has, so that no two hold one name on the way.
    std::set<std::string> baseKept;
    for (const TRV_Field* field = base ? base->GetFieldList()->GetHead() : nullptr; field; field = field->GetNext()) {
        bool renamed = false;
        for (const CommandRename& rename : renames)
            renamed = renamed || (rename.Applied && rename.Known == field);
        if (!renamed && field->GetName())
            baseKept.insert(field->GetName());
    }
    std::vector<std::string> oldNames;
    for (CommandRename& rename : renames) {
        // Stored for waiting renames too, so that index i means the same rename in both vectors.
        oldNames.push_back(rename.Known->GetName());
        // The passing name is a byte of value 1 and the id, which differs for each record. In a
        // swap, id 3 from A to B and id 5 from B to A, both leave their old names before either
        // takes the new one.
        if (rename.Applied)
            rename.Known->SetName(("\x01" + std::to_string(rename.Record->m_Item->GetId())).c_str());
    }
    for (size_t i = 0; i < renames.size(); ++i) {
        CommandRename& rename = renames[i];
        if (!rename.Applied)
            continue;
        // If a base record that is not being renamed holds the new name, this one goes back to its
        // old name, while the list below still takes the name from the file.
        rename.Known->SetName(baseKept.count(rename.Name) ? oldNames[i].c_str() : rename.Name.c_str());
        // The name lives twice: the record's is shown and stored, the node's is what lookups use.
        // They must change together.
        rename.Record->m_Item->SetName(rename.Name.c_str());
        rename.Record->SetName(rename.Name.c_str());
        ++m_CommandsStatus;
    }
}

int TRV_CommandList::TakeInAdditions(const TRV_ConfigObj* onDisk, TRV_ConfigObj* base)
{
    for (const TRV_Field* field = onDisk->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        const uint32_t id = RecordId(field);
        // Passes over children without an id, ids listed here, ids the base knows, which were
        // removed here, and names already taken in this list.
        if (id == TRV_NO_ID || GetListItem(id) || RecordOf(base, id) || GetListItem(field->GetName()))
            continue;
        const TRV_ConfigObj* child = static_cast<const TRV_ConfigObj*>(field);
        std::unique_ptr<TRV_CommandInfo> info(new (std::nothrow) TRV_CommandInfo());
        if (!info || !info->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create command info object");
            return 0;
        }
        // The content must agree with the child it came from: same id, and a name equal to the
        // child's. A record that does not is left out and the others are still taken in.
        if (!info->Deserialize(child) || info->GetId() != id || strcmp(info->GetName(), field->GetName()) != 0)
            continue;
        Node* node = nullptr;
        if (!AddItemToTail(info.get(), info->GetName(), &node))
            return 0;
        // This form of AddItemToTail takes no id, so it is set by hand; without it lookups by id
        // would miss the record.
        node->m_Id = id;
        info.release();
        if (id >= m_NextCommandId)
            m_NextCommandId = id + 1;
        // The base gets a copy, so that the record counts as known from now on and its later
        // deletion from the file is recognized.
        if (base && !base->IsFieldExists(field->GetName())) {
            TRV_ConfigObj* copy = base->AddConfigObj(field->GetName());
            if (copy)
                copy->SetContent(child);
        }
        ++m_CommandsStatus;
    }
    return 1;
}

int TRV_CommandList::IsCommandExists(const char* name) const
{
    return name && GetListItem(name) ? 1 : 0;
}

// The pointer given back belongs to the list. It ends with the record, which a deletion, a reload
// or a merge with the file can bring about, so do not keep it across such calls.
int TRV_CommandList::GetCommandInfo(uint32_t id, TRV_CommandInfo** info) const
{
    return GetItem(id, info);
}

int TRV_CommandList::GetCommandInfo(const char* name, TRV_CommandInfo** info) const
{
    return name ? GetItem(name, info) : 0;
}

int TRV_CommandList::GetCommandByKey(const char* keys, TRV_CommandInfo** info) const
{
    // Commands without a shortcut hold an empty text, so an empty key would match the first of
    // them.
    if (!keys || !*keys)
        return 0;
    for (Node* node = GetHead(); node; node = node->m_Next) {
        if (strcmp(node->m_Item->GetShortcut(), keys) == 0) {
            if (info)
                *info = node->m_Item;
            return 1;
        }
    }
    return 0;
}

// Gives "commands" under the data directory, or "users", the user name and "commands" when a user
// name is set. The directory is created if need be, also when the caller just wants to read. The
// buffer is emptied first, so it holds no old path after an early failure.
int TRV_CommandList::BuildCommandFileName(uint32_t id, char* buffer, uint32_t capacity) const
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    if (!m_UserConfig || !buffer)
        return 0;
    char dir[TRV_MAX_PATH];
    char users[TRV_MAX_PATH];
    char user[TRV_MAX_PATH];
    const char* data = m_UserConfig->GetDataDirectory();
    int built = 0;
    if (!m_UserName[0])
        built = TRV_PathJoin(data, "commands", dir, sizeof(dir));
    else
        built = TRV_PathJoin(data, "users", users, sizeof(users)) &&
                TRV_HbkBuildSafePath(users, m_UserName, user, sizeof(user)) &&
                TRV_PathJoin(user, "commands", dir, sizeof(dir));
    if (!built || !TRV_CreateDirectory(dir, nullptr, TRV_DIR_MODE_PRIVATE)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create commands directory - %s", built ? dir : data);
        return 0;
    }
    char name[32];
    // At least four digits, more when needed: id 7 gives "0007.qly" and 12345 gives "12345.qly".
    // The longest id has ten digits, which fits the buffer.
    snprintf(name, sizeof(name), "%.4" PRIu32 ".qly", id);
    return TRV_PathJoin(dir, name, buffer, capacity);
}

int TRV_CommandList::SetUserName(const char* name)
{
    // An empty name passes and leads back to the common "commands" directory. Other names become a
    // part of a path and have to pass the name test.
    if (name && *name && !TRV_HbkIsSafeName(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::SetUserName: invalid user name - %s", name);
        return 0;
    }
    // Copied aside first, so that a name that is too long leaves the present one unchanged.
    char copy[TRV_MAX_NAME];
    if (!TRV_HbkCopyText(copy, sizeof(copy), name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::SetUserName: user name too long - %s", name);
        return 0;
    }
    memcpy(m_UserName, copy, sizeof(m_UserName));
    return 1;
}

namespace {

// Relies on GetTypeName answering "INV" for a number that is no command type.
bool IsCommandType(uint32_t type)
{
    return strcmp(TRV_CommandInfo::GetTypeName(type), "INV") != 0;
}

// A command that could not set itself up is dropped here, so callers need to test for null only.
std::unique_ptr<TRV_Command> NewCommand(TRV_HbkConfigUser* userConfig)
{
    std::unique_ptr<TRV_Command> command(new (std::nothrow) TRV_Command(userConfig));
    if (command && !command->IsObjectValid())
        command.reset();
    return command;
}

// One change of the list under the configuration file's lock, after the
// records other programs saved meanwhile are taken in: a new id or name is
// then checked against theirs too, and no command file of theirs is written
// over. Without the lock (reported) the change goes on as before and its
// save, which needs the lock too, fails.
class FileChange {
public:
    // The command files are the server's own state, changed in read-only
    // mode too (a command that changes files is refused before).
    explicit FileChange(TRV_HbkConfigUser* config) : m_Config(config), m_Held(config && config->LockFile())
    {
        // Refreshing can add, rename and delete records, so nodes and record pointers fetched
        // before a FileChange is made may no longer be valid after it.
        if (m_Held)
            m_Config->RefreshFromFile();
    }
    ~FileChange()
    {
        // Runs on every way out of the calling method. Changes nest, as when ImportCommand calls
        // AddCommand, and each gives back just the lock it took itself.
        if (m_Held)
            m_Config->UnlockFile();
    }
    FileChange(const FileChange&) = delete;
    FileChange& operator=(const FileChange&) = delete;

private:
    // Declared first, so it is in force before the lock is taken and ends after the destructor has
    // given the lock back.
    TRV_OwnStateScope m_Own;
    TRV_HbkConfigUser* m_Config;
    int m_Held;
};

// Ids in messages read as the signed 32-bit numbers they were written as.
int32_t Signed(uint32_t id)
{
    return static_cast<int32_t>(id);
}

}  // namespace

int TRV_CommandList::SaveUserConfig() const
{
    return m_UserConfig ? m_UserConfig->SaveConfig() : 0;
}

// failedStep tells the caller which message to give: 1 for serializing, 2 for the file name, 3 for
// saving, 0 when the file was written. It may be null.
int TRV_CommandList::WriteCommandFile(const TRV_Command* command, int* failedStep) const
{
    // Needed here as well, since SetCommandInputs comes this way through SaveCommand without a
    // FileChange.
    TRV_OwnStateScope own;
    TRV_ConfigObj root(TRV_COMMAND_ROOT, nullptr);
    char path[TRV_MAX_PATH];
    uint32_t error = 0;
    int step = 0;
    if (!root.IsObjectValid() || !command->Serialize(&root))
        step = 1;
    else if (!BuildCommandFileName(command->GetId(), path, sizeof(path)))
        step = 2;
    else if (!root.Save(path, nullptr, &error))
        step = 3;
    if (failedStep)
        *failedStep = step;
    return step ? 0 : 1;
}

int TRV_CommandList::RemoveCommand(Node* node, const char* caller)
{
    // The list is saved without the record before its file goes: a stop in
    // between leaves a file no record names, never a record without a file.
    char path[TRV_MAX_PATH];
    // Built while the record still exists, because its id gives the file name. If this fails
    // nothing has been changed yet.
    if (!BuildCommandFileName(node->m_Item->GetId(), path, sizeof(path)))
        return 0;
    // Kept aside because the node is gone after the next line, and deleting a node does not delete
    // its record.
    TRV_CommandInfo* info = node->m_Item;
    DeleteListItem(node);
    delete info;
    if (!SaveUserConfig()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot save product configuration file", caller);
        return 0;
    }
    TRV_DeleteFile(path);
    ++m_CommandsStatus;
    return 1;
}

// Fills the caller's command from the file named by the record's id; of the record itself just the
// id and, for the message, the name are used.
int TRV_CommandList::LoadCommand(const TRV_CommandInfo* info, TRV_Command* command)
{
    if (!info || !command)
        return 0;
    char path[TRV_MAX_PATH];
    if (!BuildCommandFileName(info->GetId(), path, sizeof(path)))
        return 0;
    TRV_ConfigObj root(TRV_COMMAND_ROOT, nullptr);
    uint32_t error = 0;
    if (!root.IsObjectValid() || !root.Load(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::LoadCommand: cannot load command - %s", info->GetName());
        return 0;
    }
    return command->Deserialize(&root);
}

int TRV_CommandList::SaveCommand(const TRV_Command* command)
{
    if (!command)
        return 0;
    int step = 0;
    if (!WriteCommandFile(command, &step)) {
        // Step 2 gets no message here, as BuildCommandFileName reports a directory it cannot
        // create.
        if (step == 1)
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot serialize command - %s", command->GetName());
        else if (step == 3)
            TRV_REPORT(TRV_LEVEL_ERROR, "Error saving command - %s", command->GetName());
        return 0;
    }
    TRV_CommandInfo* info = nullptr;
    if (!GetCommandInfo(command->GetId(), &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command id - %" PRId32, Signed(command->GetId()));
        return 0;
    }
    // Of the record only the inputs mode is brought up to date. The user configuration is not
    // saved here.
    info->SetInputsMode(command->GetInputsMode());
    return 1;
}

// Builds a command of the given type with default data and hands it to the other AddCommand, which
// picks the id, writes the file and adds the record.
int TRV_CommandList::AddCommand(const char* name, uint32_t type, uint32_t* id, int save)
{
    FileChange change(m_UserConfig);
    if (IsCommandExists(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::AddCommand: duplicate command name - %s", name);
        return 0;
    }
    if (!TRV_Command::IsValidCommandName(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::AddCommand: invalid command name - %s", name ? name : "");
        return 0;
    }
    std::unique_ptr<TRV_Command> command = NewCommand(m_UserConfig);
    if (!command)
        return 0;
    command->SetName(name);
    command->SetType(type);
    // The type must be marked as creatable and have default data; both failures give the same
    // message.
    if (!TRV_OperationHas(type, TRV_OP_CREATABLE) || !TRV_MakeDefaultCommandData(m_UserConfig, type, command->GetData())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::AddCommand: invalid command type - %" PRIu32, type);
        return 0;
    }
    if (!AddCommand(command.get(), TRV_NO_ID, nullptr, save))
        return 0;
    // The inner call has stored the chosen id in the command, so it can be read back from there.
    if (id)
        *id = command->GetId();
    return 1;
}

// The command stays the caller's, but its id is set here. The list gets a record of its own made
// from it. All checks come before the first change, so a refused command leaves list and files as
// they were.
int TRV_CommandList::AddCommand(TRV_Command* command, uint32_t id, TRV_CommandInfo** info, int save)
{
    FileChange change(m_UserConfig);
    if (!command)
        return 0;
    if (!TRV_Command::IsValidCommandName(command->GetName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::AddCommand: invalid command name - %s", command->GetName());
        return 0;
    }
    if (IsCommandExists(command->GetName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::AddCommand: duplicate command name - %s", command->GetName());
        return 0;
    }
    if (!IsCommandType(command->GetType())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::AddCommand: invalid command type - %" PRIu32,
                   command->GetType());
        return 0;
    }
    // The id names the command's file: an id another command holds would
    // put this command in that one's place.
    if (id != TRV_NO_ID && GetListItem(id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::AddCommand: duplicate command id - %" PRIu32, id);
        return 0;
    }
    std::unique_ptr<TRV_CommandInfo> record(command->CreateCommandInfo());
    if (!record)
        return 0;
    if (id == TRV_NO_ID) {
        // The next free id: ids given before may lie past the counter.
        do {
            // With the counter at 4 and ids 4 and 5 in use, 4 and 5 are tried, 6 is given and the
            // counter ends at 7.
            id = m_NextCommandId++;
        } while (id == TRV_NO_ID || GetListItem(id));
    } else if (m_NextCommandId <= id) {
        // An id given by the caller moves the counter past it: id 9 with the counter at 4 makes it
        // 10.
        m_NextCommandId = id + 1;
    }
    record->SetId(id);
    // Must come before the file is written: WriteCommandFile takes the file name from the
    // command's id, not from the record's.
    command->SetId(id);

    Node* node = nullptr;
    if (!AddItemToTail(record.get(), record->GetName(), &node))
        return 0;
    node->m_Id = id;
    TRV_CommandInfo* added = record.release();
    // The file is written before the configuration is saved, so a stop in between leaves no saved
    // record without its file. If writing fails, the new node and record are taken out again; the
    // id stays used up.
    if (!WriteCommandFile(command, nullptr)) {
        DeleteListItem(node);
        delete added;
        return 0;
    }
    // With save 0 the configuration is left for the caller to save.
    if (save && !SaveUserConfig())
        return 0;
    ++m_CommandsStatus;
    if (info)
        *info = added;
    return 1;
}

int TRV_CommandList::ImportCommand(const TRV_ConfigObj* parameters, const char* path, TRV_CommandInfo** info)
{
    FileChange change(m_UserConfig);
    std::unique_ptr<TRV_Command> command = NewCommand(m_UserConfig);
    if (!command || !command->Load(parameters, path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading command from - %s", path ? path : "");
        return 0;
    }
    if (IsCommandExists(command->GetName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate command name - %s", command->GetName());
        return 0;
    }
    // A shortcut that is already taken does not stop the import: the command comes in without one.
    if (m_UserConfig && m_UserConfig->IsShortcutInUse(command->GetShortcut()))
        command->SetShortcut("");
    if (!AddCommand(command.get(), TRV_NO_ID, info, 1))
        return 0;
    // AddCommand has counted this change already, so an import moves the counter by two. Compare
    // it for a difference; it does not count commands.
    ++m_CommandsStatus;
    return 1;
}

// Changes the caller's command: it gets the new id and may lose its shortcut.
int TRV_CommandList::ImportCommand(TRV_Command* command)
{
    FileChange change(m_UserConfig);
    if (!command)
        return 0;
    if (IsCommandExists(command->GetName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate command name - %s", command->GetName());
        return 0;
    }
    if (m_UserConfig && m_UserConfig->IsShortcutInUse(command->GetShortcut()))
        command->SetShortcut("");
    if (!AddCommand(command, TRV_NO_ID, nullptr, 1))
        return 0;
    ++m_CommandsStatus;
    return 1;
}

// The name is stored in the command file, in the record and in the list node, and all three are
// changed. The file keeps its own name, which depends on the id alone.
int TRV_CommandList::RenameCommand(const char* name, const char* newName)
{
    FileChange change(m_UserConfig);
    Node* node = GetListItem(name);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command name - %s", name ? name : "");
        return 0;
    }
    if (!TRV_Command::IsValidCommandName(newName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::RenameCommand: invalid new command name - %s",
                   newName ? newName : "");
        return 0;
    }
    // The command's own present name is in use as well, so a rename to the same name is refused.
    if (IsCommandExists(newName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::RenameCommand: command name already in use - %s", newName);
        return 0;
    }
    char path[TRV_MAX_PATH];
    if (!BuildCommandFileName(node->m_Item->GetId(), path, sizeof(path)))
        return 0;
    TRV_ConfigObj root(TRV_COMMAND_ROOT, nullptr);
    uint32_t error = 0;
    if (!root.IsObjectValid() || !root.Load(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading command - %s", name);
        return 0;
    }
    std::unique_ptr<TRV_Command> command = NewCommand(m_UserConfig);
    if (!command || !command->Deserialize(&root)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot deserialize command - %s", name);
        return 0;
    }
    command->SetName(newName);
    if (!command->Serialize(&root)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot serialize command - %s", name);
        return 0;
    }
    // The file goes first: if it cannot be saved, the list still shows the old name that the file
    // holds.
    if (!root.Save(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save command - %s", name);
        return 0;
    }
    // Record and node together, as in TakeInRenames; from here on the command is found under the
    // new name.
    node->m_Item->SetName(newName);
    node->SetName(newName);
    if (!SaveUserConfig()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::RenameCommand: Cannot save product configuration file");
        return 0;
    }
    ++m_CommandsStatus;
    return 1;
}

int TRV_CommandList::CopyCommand(const char* name, const char* newName)
{
    FileChange change(m_UserConfig);
    TRV_CommandInfo* info = nullptr;
    if (!GetCommandInfo(name, &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::CopyCommand: Invalid command name - %s", name ? name : "");
        return 0;
    }
    char path[TRV_MAX_PATH];
    if (!BuildCommandFileName(info->GetId(), path, sizeof(path)))
        return 0;
    TRV_ConfigObj root(TRV_COMMAND_ROOT, nullptr);
    uint32_t error = 0;
    if (!root.IsObjectValid() || !root.Load(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::CopyCommand: Cannot load command - %s", name);
        return 0;
    }
    std::unique_ptr<TRV_Command> copy = NewCommand(m_UserConfig);
    if (!copy || !copy->Deserialize(&root)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::CopyCommand: Cannot deserialize command - %s", name);
        return 0;
    }
    // The new name is not tested here: AddCommand refuses an invalid or duplicate one before
    // anything is written.
    copy->SetName(newName);
    // GetCommandByKey returns the first command with a key, so a copy that kept it would share the
    // key with its source.
    copy->SetShortcut("");
    // The copy still carries the id read from the source's file. Asking for a new one keeps the
    // source's file from being written over.
    return AddCommand(copy.get(), TRV_NO_ID, nullptr, 1);
}

// Group members have no record in this list: they are kept in the data of the group command. So
// the group is loaded from its file, the member is looked up in it, and a copy is added as a
// command of its own.
int TRV_CommandList::CopyCommandFromGroup(const char* groupName, const char* memberName, const char* newName)
{
    FileChange change(m_UserConfig);
    if (IsCommandExists(newName)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_CommandList::CopyCommandFromGroup: global command name already in use - %s", newName);
        return 0;
    }
    TRV_CommandInfo* info = nullptr;
    if (!GetCommandInfo(groupName, &info) || !info->IsCommandGroup()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::CopyCommandFromGroup: invalid command group - %s",
                   groupName ? groupName : "");
        return 0;
    }
    std::unique_ptr<TRV_Command> groupCommand = NewCommand(m_UserConfig);
    if (!groupCommand || !LoadCommand(info, groupCommand.get()))
        return 0;
    TRV_CommandGroup group(m_UserConfig);
    if (!group.Deserialize(groupCommand->GetData())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::CopyCommandFromGroup: Cannot deserialize command group - %s",
                   groupName);
        return 0;
    }
    TRV_Command* member = nullptr;
    if (!group.GetCommand(memberName, &member)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::CopyCommandFromGroup: invalid command name - %s",
                   memberName ? memberName : "");
        return 0;
    }
    std::unique_ptr<TRV_Command> copy = NewCommand(m_UserConfig);
    // The member is reached through the local group, which ends with this call, so a separate
    // command is filled from it and given the new name.
    if (!copy || !copy->SetContent(member)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::CopyCommandFromGroup: cannot copy command - %s", memberName);
        return 0;
    }
    copy->SetName(newName);
    copy->SetShortcut("");
    return AddCommand(copy.get(), TRV_NO_ID, nullptr, 1);
}

int TRV_CommandList::DeleteCommand(const char* name)
{
    FileChange change(m_UserConfig);
    Node* node = GetListItem(name);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command name - %s", name ? name : "");
        return 0;
    }
    return RemoveCommand(node, "TRV_CommandList::DeleteCommand");
}

int TRV_CommandList::DeleteCommand(uint32_t id)
{
    FileChange change(m_UserConfig);
    // Looked up after the FileChange, so an id that another program deleted meanwhile is reported
    // as invalid.
    Node* node = GetListItem(id);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command id - %" PRId32, Signed(id));
        return 0;
    }
    return RemoveCommand(node, "TRV_CommandList::DeleteCommand");
}

int TRV_CommandList::DeleteAllCommands()
{
    FileChange change(m_UserConfig);
    // The paths are collected while the ids are still at hand, and the files are deleted only once
    // the empty list is saved. If saving fails, the files stay.
    std::vector<std::string> files;
    while (Node* node = GetHead()) {
        TRV_CommandInfo* info = node->m_Item;
        char path[TRV_MAX_PATH];
        // When no path can be built, the record still goes and just its file is passed over.
        if (BuildCommandFileName(info->GetId(), path, sizeof(path)))
            files.emplace_back(path);
        DeleteListItem(node);
        delete info;
    }
    if (!SaveUserConfig()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::DeleteAllCommands: Cannot save product configuration file");
        return 0;
    }
    for (const std::string& file : files)
        TRV_DeleteFile(file.c_str());
    ++m_CommandsStatus;
    // Numbering starts again once the save has worked: the next command gets id 0 and the file
    // "0000.qly".
    m_NextCommandId = 0;
    return 1;
}

int TRV_CommandList::MoveCommandUp(const char* name)
{
    FileChange change(m_UserConfig);
    // A null name moves nothing, and the result of the move is not looked at. The method still
    // saves, and its result tells whether that save worked.
    if (name)
        MoveItemUp(name);
    if (!SaveUserConfig()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::MoveCommandUp: Cannot save product configuration file");
        return 0;
    }
    ++m_CommandsStatus;
    return 1;
}

int TRV_CommandList::MoveCommandDown(const char* name)
{
    FileChange change(m_UserConfig);
    // The counterpart of MoveCommandUp, with the same handling of names and results.
    if (name)
        MoveItemDown(name);
    if (!SaveUserConfig()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::MoveCommandDown: Cannot save product configuration file");
        return 0;
    }
    ++m_CommandsStatus;
    return 1;
}

// Replaces the inputs inside the command file: load, change, write back. It opens no FileChange
// and does not save the user configuration.
int TRV_CommandList::SetCommandInputs(const char* name, const TRV_List<uint32_t>* directories,
                                      const TRV_List<uint32_t>* files, uint32_t inputsMode)
{
    TRV_CommandInfo* info = nullptr;
    if (!GetCommandInfo(name, &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::SetCommandInputs: Invalid command name - %s", name ? name : "");
        return 0;
    }
    std::unique_ptr<TRV_Command> command = NewCommand(m_UserConfig);
    if (!command || !LoadCommand(info, command.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::SetCommandInputs: Cannot load command - %s", name);
        return 0;
    }
    if (!command->SetInputs(directories, files))
        return 0;
    // TRV_NO_ID stands for "leave the mode as it is". Another value goes into both the record and
    // the command, so that list and file agree.
    if (inputsMode != TRV_NO_ID) {
        info->SetInputsMode(inputsMode);
        command->SetInputsMode(inputsMode);
    }
    if (!SaveCommand(command.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::SetCommandInputs: Cannot save command - %s", name);
        return 0;
    }
    return 1;
}

int TRV_CommandList::ExportCommandQly(const char* name, const char* path)
{
    TRV_CommandInfo* info = nullptr;
    if (!GetCommandInfo(name, &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::ExportCommandQly: Invalid command name - %s", name ? name : "");
        return 0;
    }
    char file[TRV_MAX_PATH];
    if (!BuildCommandFileName(info->GetId(), file, sizeof(file)))
        return 0;
    // The stored object is loaded and saved again without building a command from it, so its
    // fields go out as they were read.
    TRV_ConfigObj root(TRV_COMMAND_ROOT, nullptr);
    uint32_t error = 0;
    if (!root.IsObjectValid() || !root.Load(file, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::ExportCommandQly: Error loading command - %s", name);
        return 0;
    }
    if (!path || !root.Save(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::ExportCommandQly: Error exporting command to - %s",
                   path ? path : "");
        return 0;
    }
    return 1;
}

int TRV_CommandList::ExportCommandXml(const char* name, const char* path)
{
    TRV_CommandInfo* info = nullptr;
    if (!GetCommandInfo(name, &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command name - %s", name ? name : "");
        return 0;
    }
    char file[TRV_MAX_PATH];
    std::unique_ptr<TRV_Command> command = NewCommand(m_UserConfig);
    // XML is written by the command itself, so here, unlike in ExportCommandQly, a full command is
    // read from the file first.
    if (!command || !BuildCommandFileName(info->GetId(), file, sizeof(file)) || !command->LoadQly(file)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading command - %s", name);
        return 0;
    }
    if (!path || !command->ExportXml(path, TRV_COMMAND_XML_SAVE_FLAGS)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error exporting command to - %s", path ? path : "");
        return 0;
    }
    return 1;
}

// Appends to the given list without emptying it. A node gets the type as its item, and the name
// and id of the command. If a group cannot be read the result is 0, and the nodes added before
// stay.
int TRV_CommandList::GetAnalysisCommands(TRV_List<uint32_t>* commands)
{
    if (!commands)
        return 0;
    for (Node* node = GetHead(); node; node = node->m_Next) {
        TRV_CommandInfo* info = node->m_Item;
        int analysis = info->IsAnalysisCommand();
        // For a group the type does not settle the matter; its members do. Its file is loaded and
        // the group's answer replaces the one taken from the record, which costs a file read per
        // group.
        if (info->IsCommandGroup()) {
            std::unique_ptr<TRV_Command> command = NewCommand(m_UserConfig);
            if (!command || !LoadCommand(info, command.get()))
                return 0;
            TRV_CommandGroup group(m_UserConfig);
            if (!group.Deserialize(command->GetData())) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::GetAnalysisCommands: Cannot load command group - %s",
                           info->GetName());
                return 0;
            }
            analysis = group.IsAnalysisCommandGroup();
        }
        if (!analysis)
            continue;
        TRV_ListItem<uint32_t>* added = nullptr;
        if (!commands->AddItemToTail(info->GetType(), info->GetName(), &added))
            return 0;
        // Set by hand, since the call above passes only the type and the name.
        added->m_Id = info->GetId();
    }
    return 1;
}
