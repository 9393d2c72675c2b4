// TRV_BatchCommandList: the server's batch commands for its run (memory
// only; item id = CommandId, item name = CommandName). The controller owns
// it and hands it to the task manager; agents add, replace, list and delete
// batch commands while the task manager thread starts, steps and stops
// them: every reader and writer holds GetLock().
#pragma once

#include <cstdint>
#include <mutex>

#include "containers/TRV_List.h"
#include "remote/TRV_BatchCommand.h"

class TRV_ConfigObj;

class TRV_BatchCommandList : public TRV_List<TRV_BatchCommand*> {
public:
    TRV_BatchCommandList();
    ~TRV_BatchCommandList() override;
    TRV_BatchCommandList(const TRV_BatchCommandList&) = delete;
    TRV_BatchCommandList& operator=(const TRV_BatchCommandList&) = delete;

    // A new, empty batch command under the next command id; a duplicate
    // name is refused.
    int AddCommand(const char* name, TRV_BatchCommand** command);
    int DeleteCommand(const char* name);
    int DeleteCommand(uint32_t id);
    int GetCommand(const char* name, TRV_BatchCommand** command) const { return GetItem(name, command); }
    int GetCommand(uint32_t id, TRV_BatchCommand** command) const { return GetItem(id, command); }
    int IsCommandExists(const char* name) const { return IsItemValid(name); }
    // Deletes every batch command; the next command id starts at 0 again.
    int ClearAll();
    // One "%lu" object per batch command with its GetCommandInfo.
    int GetCommandsInfo(TRV_ConfigObj* object) const;
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    std::recursive_mutex& GetLock() { return m_Lock; }

private:
    uint32_t m_NextCommandId = 0;
    std::recursive_mutex m_Lock;
};
