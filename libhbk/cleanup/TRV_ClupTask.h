// TRV_ClupTask: one category of the disk cleanup - its name, safety level
// (0, 1 or 2), whether it is selected for deletion, and the files found in
// it in the order found, with their directories in a path dictionary.
// TRV_ClupTaskDir is the only kind. Owned by the cleanup report's category
// list; the cleanup worker fills it during a scan, other threads read it
// after the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reports/TRV_HbkPathHash.h"

class TRV_ClupManager;
class TRV_StringStor;

// One file found: size, name (without its directory), the path id of its
// directory, its attribute bits, and its device and inode as the scan saw
// them (the deletion removes only that same file).
struct tagTRV_CLUP_FILE {
    uint64_t Size;
    std::string FileName;
    uint32_t PathId;
    uint32_t Attributes;
    uint64_t Device;
    uint64_t Inode;
};

// Longest token of a category record in a report file.
constexpr size_t TRV_CLUP_MAX_TOKEN = TRV_MAX_NAME;

class TRV_ClupTask : public TRV_Object {
public:
    TRV_ClupTask(const char* name, uint32_t level);
    ~TRV_ClupTask() override = default;
    TRV_ClupTask(const TRV_ClupTask&) = delete;
    TRV_ClupTask& operator=(const TRV_ClupTask&) = delete;

    virtual int Scan(TRV_ClupManager* manager) = 0;
    virtual int Serialize(TRV_StringStor* store) const = 0;
    virtual int Deserialize(TRV_StringStor* store) = 0;
    // Kept for the category interface; nothing calls it.
    virtual int Reserved() = 0;

    const char* GetName() const { return m_Name; }
    int IsValid() const { return m_Valid; }
    uint32_t GetSelected() const { return m_Selected; }
    void SetSelected(uint32_t selected) { m_Selected = selected ? 1 : 0; }
    uint32_t GetLevel() const { return m_Level; }
    uint32_t GetFileCount() const { return m_FileCount; }
    uint64_t GetSpace() const { return m_Space; }
    const std::vector<tagTRV_CLUP_FILE>& GetFiles() const { return m_Files; }
    TRV_HbkPathHash* GetPathHash() { return &m_PathHash; }
    const TRV_HbkPathHash* GetPathHash() const { return &m_PathHash; }
    // Adds a found file with its directory. 0 when the path id cannot be had.
    int AddFile(const char* directory, const char* name, uint64_t size, uint32_t attributes, uint64_t device,
                uint64_t inode);
    // Forgets every file.
    void ClearFiles();

protected:
    int m_Valid;
    uint32_t m_Selected;
    uint32_t m_Level;
    char m_Name[TRV_MAX_NAME];
    uint32_t m_FileCount;
    uint64_t m_Space;
    TRV_HbkPathHash m_PathHash;
    std::vector<tagTRV_CLUP_FILE> m_Files;
};
