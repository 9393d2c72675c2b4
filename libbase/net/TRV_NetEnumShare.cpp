#include "net/TRV_NetEnumShare.h"

#include <cstring>

#include "configobj/TRV_TextField.h"

TRV_NetEnumShare::TRV_NetEnumShare()
{
    SetObjectValid(1);
}

TRV_NetEnumShare::~TRV_NetEnumShare() = default;

int TRV_NetEnumShare::SetPath(const char* path)
{
    return TRV_SetTextField(m_Path, sizeof(m_Path), path, "TRV_NetEnumShare::SetPath");
}

int TRV_NetEnumShare::SetShareName(const char* name)
{
    return TRV_SetTextField(m_ShareName, sizeof(m_ShareName), name, "TRV_NetEnumShare::SetShareName");
}

int TRV_NetEnumShare::SetComment(const char* comment)
{
    return TRV_SetTextField(m_Comment, sizeof(m_Comment), comment, "TRV_NetEnumShare::SetComment");
}

int TRV_NetEnumShare::IsAdministrative() const
{
    size_t length = strlen(m_ShareName);
    return length && m_ShareName[length - 1] == '$' ? 1 : 0;
}

void TRV_NetEnumShare::SetDiskSpace(uint64_t total, uint64_t free)
{
    m_Total = total;
    m_Free = free > total ? total : free;
}

double TRV_NetEnumShare::GetFreeSpacePercent() const
{
    return m_Total ? static_cast<double>(m_Free) * 100.0 / static_cast<double>(m_Total) : 0.0;
}

int TRV_NetEnumShare::IsSameFileSystem(const TRV_NetEnumShare* other) const
{
    if (!other || !m_Total || m_Total != other->m_Total)
        return 0;
    const uint64_t gap = m_Free > other->m_Free ? m_Free - other->m_Free : other->m_Free - m_Free;
    return gap <= m_Total / 100 ? 1 : 0;
}
