// TRV_BatchHost: one host of a batch command, with the network paths of its
// shares that the batch tasks scan. Owned by its batch command's host list;
// read and changed under the batch command list's lock.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class TRV_ConfigObj;

class TRV_BatchHost : public TRV_Object {
public:
    TRV_BatchHost();
    // Copies every field (through the serialised form).
    TRV_BatchHost(const TRV_BatchHost& other);
    TRV_BatchHost& operator=(const TRV_BatchHost& other);
    ~TRV_BatchHost() override;

    uint32_t GetHostId() const { return m_HostId; }
    void SetHostId(uint32_t id) { m_HostId = id; }
    const char* GetHostName() const { return m_HostName.c_str(); }
    void SetHostName(const char* name) { m_HostName = name ? name : ""; }
    TRV_List<uint32_t>* GetShareList() { return &m_ShareList; }
    const TRV_List<uint32_t>* GetShareList() const { return &m_ShareList; }

    // Appends the path (value 0); 1 without change when it is listed.
    int AddShare(const char* path);
    int DeleteShare(const char* path);
    int DeleteAllShares();
    int ClearAll();

    // "HostId", "HostName" and the object "ShareList" (name = path, value =
    // the item value). A missing "ShareList" is no error.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);
    int SetContent(const TRV_BatchHost* other);

private:
    uint32_t m_HostId = 0xFFFFFFFFu;
    std::string m_HostName;
    TRV_List<uint32_t> m_ShareList;
};
