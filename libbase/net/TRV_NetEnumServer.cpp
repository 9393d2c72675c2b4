#include "net/TRV_NetEnumServer.h"

#include "configobj/TRV_TextField.h"

TRV_NetEnumServer::TRV_NetEnumServer()
{
    SetObjectValid(1);
}

TRV_NetEnumServer::~TRV_NetEnumServer() = default;

int TRV_NetEnumServer::SetHostName(const char* name)
{
    return TRV_SetTextField(m_HostName, sizeof(m_HostName), name, "TRV_NetEnumServer::SetHostName");
}

int TRV_NetEnumServer::SetComment(const char* comment)
{
    return TRV_SetTextField(m_Comment, sizeof(m_Comment), comment, "TRV_NetEnumServer::SetComment");
}
