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

#include "TRV_CommandInfo.h"
#include "TRV_List.h"
#include "TRV_Types.h"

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

    uint32_t GetCommandsStatus() const { return m_CommandsStatus; }
    uint32_t GetNextCommandId() const { return m_NextCommandId; }
    // The user whose commands directory is used; empty for the
    // configuration's own. The name must be one path component (no '/',
    // '\', "." or ".."): otherwise reported, 0 and the name kept.
    const char* GetUserNameA() const { return m_UserName; }
    int SetUserName(const char* name);
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

private:
    uint32_t m_CommandsStatus;
    uint32_t m_NextCommandId;
    char m_UserName[TRV_MAX_NAME];
    TRV_HbkConfigUser* m_UserConfig;
};
