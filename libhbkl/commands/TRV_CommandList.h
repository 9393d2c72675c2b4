// TRV_CommandList: a user's saved commands, one summary record
// (TRV_CommandInfo) per command in the order clients show them, each node
// listed under the command's Id and Name; the list owns its records. The
// commands themselves live in one command file each, "<id, at least four
// digits>.qly" in the commands directory under the user configuration's
// data directory ("commands", or "users/<user name>/commands" for a server
// user). The user configuration owns the list and stores the records as its
// child "CommandList". Not thread-safe: callers guard a shared list.
#pragma once

#include <cstdint>

#include "commands/TRV_CommandInfo.h"
#include "containers/TRV_List.h"
#include "core/TRV_Types.h"

class TRV_Command;
class TRV_ConfigObj;
class TRV_HbkConfigUser;

class TRV_CommandList : public TRV_List<TRV_CommandInfo*> {
public:
    explicit TRV_CommandList(TRV_HbkConfigUser* userConfig);
    ~TRV_CommandList() override;
    TRV_CommandList(const TRV_CommandList&) = delete;
    TRV_CommandList& operator=(const TRV_CommandList&) = delete;

    // Deletes every record; NextCommandId and CommandsStatus become 0. The
    // command files are not touched. 1.
    int ClearAll();

    // Clears the object and adds one child per record, named by the
    // command's Name, holding its summary keys. 0 for a null object, or
    // with "Cannot create command object" when a child cannot be added.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the records with the object's child objects, in order;
    // NextCommandId ends above every id read and CommandsStatus grows by 1.
    // 0 with "Cannot create command info object" when a record cannot be
    // made, or when one cannot be read (the records before it stay).
    int Deserialize(const TRV_ConfigObj* object);

    // Takes in what another program changed in the file's list (onDisk,
    // the "CommandList" of the file as it is now) since this program last
    // read or wrote it (base, that list then), record by record by id, so
    // that a name means the command file the file gives it:
    //   - a record base holds and the file no longer does was deleted: it
    //     goes from this list and from base;
    //   - a record the file holds under another name than base, while this
    //     list keeps base's name, was renamed: it takes the file's name, here
    //     and in base. The new names of every id are decided at once, then
    //     the records renamed, so that swaps and cycles of names take in
    //     whole. A rename of this program not saved yet stays; a rename onto
    //     a name such a record keeps waits (*complete 0), and so does one
    //     onto the name that waiting record keeps;
    //   - a record whose id is new here and that base does not hold was
    //     added: it goes at the end (not when its name is taken here), and
    //     into base; NextCommandId ends above it.
    // A record of this list the file and base both lack (not saved yet)
    // stays. 1 (nothing for a null onDisk), 0 when a record cannot be made.
    // *complete, when given, is 1 when every change of the file was taken
    // in, 0 when a rename waits.
    int TakeInChanges(const TRV_ConfigObj* onDisk, TRV_ConfigObj* base, int* complete = nullptr);

    // Exact, case-sensitive look-ups; the first match wins.
    int IsCommandExists(const char* name) const;
    int GetCommandInfo(uint32_t id, TRV_CommandInfo** info) const;
    int GetCommandInfo(const char* name, TRV_CommandInfo** info) const;
    // The first record whose Shortcut is exactly the key sequence; 0 for a
    // null or empty one.
    int GetCommandByKey(const char* keys, TRV_CommandInfo** info) const;

    // The path of the command file of an id. The commands directory is
    // created when missing ("Cannot create commands directory - %s" and 0
    // when it cannot be).
    int BuildCommandFileName(uint32_t id, char* buffer, uint32_t capacity) const;

    // ---- commands. The changing operations save the user configuration
    // afterwards (the adding ones when their save flag is not 0; SaveCommand
    // and SetCommandInputs never) and raise CommandsStatus on success.
    // Command names must be valid (TRV_Command::IsValidCommandName) and
    // unique in the list.

    // Reads the record's command file into the command.
    int LoadCommand(const TRV_CommandInfo* info, TRV_Command* command);
    // Writes the command's file (by its Id) and gives its record the
    // command's inputs mode; 0 when no record has that id (the file is
    // written).
    int SaveCommand(const TRV_Command* command);
    // A new command of the type with default settings; its id goes to *id.
    // Types 0-10, 14, 18, 19 and 23 whose settings exist here.
    int AddCommand(const char* name, uint32_t type, uint32_t* id, int save);
    // Adds a whole command: a record at the end and the command file. id
    // TRV_NO_ID asks for the next id; the command takes the id given. The
    // record goes to *info when given. On a failure before the file is
    // written no record stays (the id stays used).
    int AddCommand(TRV_Command* command, uint32_t id, TRV_CommandInfo** info, int save);
    // Adds a command read from a file (TRV_Command::Load); a key sequence
    // used elsewhere in the user configuration is dropped.
    int ImportCommand(const TRV_ConfigObj* parameters, const char* path, TRV_CommandInfo** info);
    // The same for a command in hand, which receives the new id.
    int ImportCommand(TRV_Command* command);
    int RenameCommand(const char* name, const char* newName);
    // A copy under a new name and id, without the key sequence.
    int CopyCommand(const char* name, const char* newName);
    // A copy of a group's member as a command of its own.
    int CopyCommandFromGroup(const char* groupName, const char* memberName, const char* newName);
    // Remove the record and its command file.
    int DeleteCommand(const char* name);
    int DeleteCommand(uint32_t id);
    // Removes every record and command file; the ids start again at 0.
    int DeleteAllCommands();
    // Swap the command with its predecessor or successor; 1 also when it
    // cannot move or is not found.
    int MoveCommandUp(const char* name);
    int MoveCommandDown(const char* name);
    // Replaces the command's inputs; a mode other than TRV_NO_ID becomes
    // the command's and its record's inputs mode.
    int SetCommandInputs(const char* name, const TRV_List<uint32_t>* directories, const TRV_List<uint32_t>* files,
                         uint32_t inputsMode);
    // Write the command as a native command file or as command XML.
    int ExportCommandQly(const char* name, const char* path);
    int ExportCommandXml(const char* name, const char* path);
    // Appends one node per analysis command (search, classification, disk
    // space analysis, duplicates, and groups of only those): id, type as
    // the value, name. The list is not emptied first.
    int GetAnalysisCommands(TRV_List<uint32_t>* commands);

    uint32_t GetCommandsStatus() const { return m_CommandsStatus; }
    uint32_t GetNextCommandId() const { return m_NextCommandId; }
    // The user whose commands directory is used; empty for the
    // configuration's own. The name must be one path component (no '/',
    // '\', "." or ".."): otherwise reported, 0 and the name kept.
    const char* GetUserNameA() const { return m_UserName; }
    int SetUserName(const char* name);
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

private:
    // Serialises the command into a root "Command" and writes it to its
    // file (by its Id); *failedStep, when given, tells which step failed:
    // 1 serialising, 2 the file name, 3 writing.
    int WriteCommandFile(const TRV_Command* command, int* failedStep) const;
    // Saves the user configuration; 0 when it cannot be saved.
    int SaveUserConfig() const;
    // Takes the record out of the list, saves the list, then deletes the
    // command file; 0 (file kept, reported for the caller) when the save fails.
    int RemoveCommand(Node* node, const char* caller);
    // The steps of TakeInChanges, in its order: the file's deletions, its
    // renames (*complete 0 when one waits), its additions (0 when a record
    // cannot be made).
    void TakeInDeletions(const TRV_ConfigObj* onDisk, TRV_ConfigObj* base);
    void TakeInRenames(const TRV_ConfigObj* onDisk, TRV_ConfigObj* base, int* complete);
    int TakeInAdditions(const TRV_ConfigObj* onDisk, TRV_ConfigObj* base);

    uint32_t m_CommandsStatus;
    uint32_t m_NextCommandId;
    char m_UserName[TRV_MAX_NAME];
    TRV_HbkConfigUser* m_UserConfig;
};
