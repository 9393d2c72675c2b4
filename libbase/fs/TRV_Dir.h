// A simple directory listing by name mask, for callers that want the
// matching entries of one directory in a stable order: the user
// configuration's plug-in files ("*.qly"), the scanner's input-list folders
// ("*.txt"). Entries are sorted by name and each node is named by the
// entry's name; the listing owns its entries. The mask is a shell pattern
// (a leading "." is matched only by a pattern that starts with one); links
// are followed; devices, FIFOs and sockets are never listed. One thread at a
// time; not copied by value.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "fs/TRV_DirEntry.h"

// Mode: what Parse lists.
constexpr uint32_t TRV_DIR_LIST_FILES = 0;
constexpr uint32_t TRV_DIR_LIST_DIRS = 1;
constexpr uint32_t TRV_DIR_LIST_ALL = 2;

class TRV_Dir : public TRV_List<TRV_DirEntry*> {
public:
    TRV_Dir();
    ~TRV_Dir() override;

    // Replaces the entries with the directory's entries matching the mask
    // (null or empty: "*"). 1, or 0 with the system's error (100125 for a
    // path that does not fit); an entry that vanishes meanwhile is left out.
    int Parse(const char* directory, const char* mask, uint32_t* error);
    int ClearAll();

    const char* GetPath() const { return m_Path; }
    const char* GetMask() const { return m_Mask; }
    // Total size of the listed files.
    int64_t GetSize() const { return m_Size; }
    uint32_t GetMode() const { return m_Mode; }
    void SetMode(uint32_t mode) { m_Mode = mode; }

private:
    char m_Path[TRV_MAX_PATH] = {};
    char m_Mask[TRV_MAX_NAME] = {};
    int64_t m_Size = 0;
    uint32_t m_Mode = TRV_DIR_LIST_FILES;
};
