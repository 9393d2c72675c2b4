// A file name in a temporary directory of its own (mode 0700, an
// unpredictable name), for a report copied from a server: no other local
// user can plant a link or a file under it. The file and the directory are
// removed when the object goes, on every path. One
// thread uses an object.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"

class TRV_PrivateTempFile {
public:
    // fileName is the file's name inside the directory.
    TRV_PrivateTempFile(const char* prefix, const std::string& fileName)
    {
        m_Made = TRV_MakeTempDir(prefix, m_Dir, sizeof(m_Dir));
        if (m_Made)
            m_File = std::string(m_Dir) + "/" + fileName;
    }
    ~TRV_PrivateTempFile()
    {
        if (m_Made) {
            TRV_DeleteFile(m_File.c_str());
            TRV_RemoveDirectory(m_Dir);
        }
    }
    TRV_PrivateTempFile(const TRV_PrivateTempFile&) = delete;
    TRV_PrivateTempFile& operator=(const TRV_PrivateTempFile&) = delete;

    int IsMade() const { return m_Made; }
    const std::string& GetPath() const { return m_File; }

private:
    char m_Dir[TRV_MAX_PATH] = {};
    int m_Made = 0;
    std::string m_File;
};
