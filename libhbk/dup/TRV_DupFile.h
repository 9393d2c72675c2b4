// TRV_DupFile: one file of a duplicate set - its name (without the
// directory, which the report's path dictionary holds by path id), its
// dates, size, owner id and attributes, and the selected and filtered marks
// of the set's action. Made by the duplicates engine or a report loader,
// owned by its TRV_DupSet; one thread at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "engine/TRV_StoredFileTask.h"
#include "fs/TRV_FileSystem.h"

class TRV_DupFile : public TRV_Object {
public:
    TRV_DupFile();
    ~TRV_DupFile() override;
    TRV_DupFile(const TRV_DupFile& other);
    TRV_DupFile& operator=(const TRV_DupFile& other);

    // Null when the file has no name.
    const char* GetName() const { return m_Name.get(); }
    // Stores a copy of the text; an empty or null text leaves no name. 0
    // (reported) when the copy cannot be allocated; the file then has none.
    int SetName(const char* name);

    int GetSelected() const { return m_Selected; }
    void SetSelected(int selected) { m_Selected = selected ? 1 : 0; }
    int IsFiltered() const { return m_Filtered; }
    void SetFiltered(int filtered) { m_Filtered = filtered; }

    const tagTRV_FILE_DATE& GetDate() const { return m_Date; }
    void SetDate(const tagTRV_FILE_DATE& date) { m_Date = date; }
    uint64_t GetCreationDate() const { return m_Date.CreationDate; }
    void SetCreationDate(uint64_t date) { m_Date.CreationDate = date; }
    uint64_t GetModificationDate() const { return m_Date.ModificationDate; }
    void SetModificationDate(uint64_t date) { m_Date.ModificationDate = date; }
    uint64_t GetLastAccessDate() const { return m_Date.LastAccessDate; }
    void SetLastAccessDate(uint64_t date) { m_Date.LastAccessDate = date; }

    uint64_t GetFileSize() const { return m_FileSize; }
    void SetFileSize(uint64_t size) { m_FileSize = size; }
    uint32_t GetFileId() const { return m_FileId; }
    void SetFileId(uint32_t id) { m_FileId = id; }
    uint32_t GetPathId() const { return m_PathId; }
    void SetPathId(uint32_t id) { m_PathId = id; }
    uint32_t GetUserId() const { return m_UserId; }
    void SetUserId(uint32_t id) { m_UserId = id; }
    uint32_t GetAttributes() const { return m_Attributes; }
    void SetAttributes(uint32_t attributes) { m_Attributes = attributes; }
    // What the rules see of the file (TRV_StoredFileTask).
    TRV_StoredFile GetStoredFile() const
    {
        return {GetName(), m_FileSize, m_Date.CreationDate, m_Date.ModificationDate, m_Date.LastAccessDate,
                m_Attributes, m_UserId};
    }

private:
    std::unique_ptr<char[]> m_Name;
    int m_Selected = 0;
    int m_Filtered = 0;
    tagTRV_FILE_DATE m_Date{0, 0, 0};
    uint64_t m_FileSize = 0;
    uint32_t m_FileId = TRV_NO_ID;
    uint32_t m_PathId = TRV_NO_ID;
    uint32_t m_UserId = 0;
    uint32_t m_Attributes = 0;
};
