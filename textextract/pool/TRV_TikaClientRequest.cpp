#include "pool/TRV_TikaClientRequest.h"

#include "text/TRV_String.h"

TRV_TikaClientRequest::TRV_TikaClientRequest(const char* fileExt, const char* poolName)
{
    SetFileExt(fileExt);
    SetPoolName(poolName);
    m_Valid = 1;
}

TRV_TikaClientRequest::TRV_TikaClientRequest(const TRV_TikaClientRequest& other) : TRV_Object()
{
    *this = other;
}

TRV_TikaClientRequest& TRV_TikaClientRequest::operator=(const TRV_TikaClientRequest& other)
{
    if (this == &other)
        return *this;
    m_Valid = other.m_Valid;
    m_RequestId = other.m_RequestId;
    m_ProcessStatus.store(other.m_ProcessStatus.load());
    m_StatusCode = other.m_StatusCode;
    m_AbsTime = other.m_AbsTime;
    m_Client = other.m_Client;
    SetFileExt(other.m_FileExt);
    SetPoolName(other.m_PoolName);
    m_Services.Clear();
    return *this;
}

TRV_TikaClientRequest::~TRV_TikaClientRequest()
{
    m_Services.Clear();
}

int TRV_TikaClientRequest::MatchServiceId(uint32_t serviceId) const
{
    for (auto* node = m_Services.GetHead(); node; node = node->m_Next) {
        if (node->m_Item == serviceId)
            return 1;
    }
    return 0;
}

void TRV_TikaClientRequest::SetFileExt(const char* ext)
{
    TRV_StrnCpy(m_FileExt, ext ? ext : "", sizeof(m_FileExt));
}

void TRV_TikaClientRequest::SetPoolName(const char* name)
{
    TRV_StrnCpy(m_PoolName, name ? name : "", sizeof(m_PoolName));
}
