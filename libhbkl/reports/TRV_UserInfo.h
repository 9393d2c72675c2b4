// TRV_UserInfo: one file owner of a report with the number and size of the
// owner's files. Owned by its TRV_UserList; copied member-wise; no lock.
//
// Stored form: "UserName", "UserId", "TotalFiles", "TotalSpace".
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

class TRV_UserInfo : public TRV_Object {
public:
    // Copies a non-empty name (cut to 259 bytes); UserId -1, totals 0.
    explicit TRV_UserInfo(const char* name = nullptr);
    TRV_UserInfo(const TRV_UserInfo& other) = default;
    TRV_UserInfo& operator=(const TRV_UserInfo& other) = default;
    ~TRV_UserInfo() override;

    const char* GetUserName() const { return m_UserName; }
    int SetUserName(const char* name);
    uint32_t GetUserId() const { return m_UserId; }
    void SetUserId(uint32_t id) { m_UserId = id; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint32_t files) { m_TotalFiles = files; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t space) { m_TotalSpace = space; }

    // One more file of that size.
    void AddFile(uint64_t size)
    {
        ++m_TotalFiles;
        m_TotalSpace += size;
    }

    // The four keys; a missing key leaves its field unchanged. 1 (0 for a
    // null object).
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    char m_UserName[TRV_MAX_NAME];
    uint32_t m_UserId;
    uint32_t m_TotalFiles;
    uint64_t m_TotalSpace;
};
