// One file found by TRV_FileList: name, full path, size, times and
// attributes. Owned by its TRV_FileList; copied field by field.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"

class TRV_FileInfo : public TRV_Object {
public:
    TRV_FileInfo();
    TRV_FileInfo(const TRV_FileInfo&) = default;
    TRV_FileInfo& operator=(const TRV_FileInfo&) = default;
    ~TRV_FileInfo() override;

    const char* GetName() const { return m_Name; }
    int SetName(const char* name);
    // A path that does not fit is refused (see TRV_TextField.h).
    const char* GetFullPath() const { return m_FullPath; }
    int SetFullPath(const char* path);
    uint64_t GetSize() const { return m_Size; }
    void SetSize(uint64_t size) { m_Size = size; }
    const tagTRV_FILE_DATE& GetFileDate() const { return m_FileDate; }
    void SetFileDate(const tagTRV_FILE_DATE& date) { m_FileDate = date; }
    uint32_t GetAttributes() const { return m_Attributes; }
    void SetAttributes(uint32_t attributes) { m_Attributes = attributes; }

private:
    char m_Name[TRV_MAX_NAME] = {};
    char m_FullPath[TRV_MAX_PATH] = {};
    uint64_t m_Size = 0;
    tagTRV_FILE_DATE m_FileDate = {0, 0, 0};
    uint32_t m_Attributes = 0;
};
