/*
 * Implements copying for a duplicate file's record, whose name is a separately owned heap string,
 * so that two records never share one buffer.
 */
#include "dup/TRV_DupFile.h"

#include <cstring>
#include <new>

#include "core/TRV_Reporter.h"

TRV_DupFile::TRV_DupFile()
{
    SetObjectValid(1);
}

TRV_DupFile::~TRV_DupFile() = default;

TRV_DupFile::TRV_DupFile(const TRV_DupFile& other) : TRV_Object(other)
{
    *this = other;
}

TRV_DupFile& TRV_DupFile::operator=(const TRV_DupFile& other)
{
    // Without this test SetName would free the very text it is about to copy.
    if (this == &other)
        return *this;
    SetName(other.GetName());
    m_Selected = other.m_Selected;
    m_Filtered = other.m_Filtered;
    m_Date = other.m_Date;
    m_FileSize = other.m_FileSize;
    m_FileId = other.m_FileId;
    m_PathId = other.m_PathId;
    m_UserId = other.m_UserId;
    m_Attributes = other.m_Attributes;
    return *this;
}

int TRV_DupFile::SetName(const char* name)
{
    // The old name goes first, so the argument must not point into it.
    m_Name.reset();
    if (!name || !*name)
        return 1;
    // Counts the terminator: "a.txt" takes 6 bytes.
    const size_t length = strlen(name) + 1;
    m_Name.reset(new (std::nothrow) char[length]);
    if (!m_Name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(length));
        return 0;
    }
    memcpy(m_Name.get(), name, length);
    return 1;
}
