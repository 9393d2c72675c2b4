#include "settings/TRV_TikaService.h"

#include "configobj/TRV_ConfigObj.h"
#include "text/TRV_String.h"
#include "tika/TRV_TikaClientManager.h"
#include "tika/TRV_TikaConfigHbk.h"

TRV_TikaService::TRV_TikaService()
{
    SetHostName(TRV_TIKA_DEFAULT_HOST);
    SetFileName(TRV_TIKA_DEFAULT_JAR);
    SetPoolName(TRV_TIKA_DEFAULT_POOL);
    SetFileExtensions(TRV_TIKA_DEFAULT_EXTENSIONS);
    SetObjectValid(1);
}

void TRV_TikaService::SetHostName(const char* name)
{
    TRV_StrnCpy(m_HostName, name ? name : "", sizeof(m_HostName));
}

void TRV_TikaService::SetFileName(const char* name)
{
    TRV_StrnCpy(m_FileName, name ? name : "", sizeof(m_FileName));
}

void TRV_TikaService::SetPoolName(const char* name)
{
    TRV_StrnCpy(m_PoolName, name ? name : "", sizeof(m_PoolName));
}

void TRV_TikaService::SetFileExtensions(const char* extensions)
{
    TRV_StrnCpy(m_FileExtensions, extensions ? extensions : "", sizeof(m_FileExtensions));
}

int TRV_TikaService::MatchExtension(const char* extension) const
{
    if (!m_ProcessCustomExtensions)
        return 0;
    return TRV_TikaConfigHbk::MatchExtensionList(m_FileExtensions, extension);
}

const char* TRV_TikaService::GetStatusString() const
{
    if (!m_Enabled)
        return "Disabled";
    switch (m_ProcessStatus) {
    case TRV_TIKA_SERVICE_ERROR:
        return "Error";
    case TRV_TIKA_SERVICE_DISCONNECTED:
        return "Disconnected";
    case TRV_TIKA_SERVICE_CONNECTED:
        return "Connected";
    default:
        return "Enabled";
    }
}

const char* TRV_TikaService::GetStatusIcon() const
{
    if (!m_Enabled)
        return ":/images/idle_16px.png";
    if (m_ErrorServers != 0 || m_ProcessStatus == TRV_TIKA_SERVICE_ERROR)
        return ":/images/error_16px.png";
    if (m_ProcessStatus == TRV_TIKA_SERVICE_CONNECTED)
        return ":/images/ready_16px.png";
    return ":/images/idle_16px.png";
}

int TRV_TikaService::SetContent(const TRV_TikaService* other, int withStatus)
{
    TRV_ConfigObj copy("Service", nullptr);
    return other && other->Serialize(&copy, withStatus) && Deserialize(&copy, withStatus) ? 1 : 0;
}

int TRV_TikaService::Serialize(TRV_ConfigObj* object, int withStatus) const
{
    if (!object)
        return 0;
    bool ok = object->AddField("ServiceId", m_ServiceId, 1) && object->AddField("Enabled", m_Enabled, 1) &&
             object->AddField("HostName", m_HostName, 1) && object->AddField("FileName", m_FileName, 1) &&
             object->AddField("ControlPort", m_ControlPort, 1) && object->AddField("DataPort", m_DataPort, 1) &&
             object->AddField("NumOfServers", m_NumOfServers, 1) && object->AddField("HeapSize", m_HeapSize, 1) &&
             object->AddField("PoolName", m_PoolName, 1) &&
             object->AddField("ProcessCustomExtensions", m_ProcessCustomExtensions, 1) &&
             object->AddField("FileExtensions", m_FileExtensions, 1);
    if (ok && withStatus)
        ok = object->AddField("Connected", m_Connected, 1) && object->AddField("ErrorServers", m_ErrorServers, 1) &&
             object->AddField("ActiveServers", m_ActiveServers, 1) &&
             object->AddField("ProcessStatus", m_ProcessStatus, 1) &&
             object->AddField("MemoryUsage", m_MemoryUsage, 1) && object->AddField("UpTime", m_UpTime, 1);
    return ok ? 1 : 0;
}

int TRV_TikaService::Deserialize(const TRV_ConfigObj* object, int withStatus)
{
    if (!object)
        return 0;
    object->GetField("ServiceId", &m_ServiceId);
    object->GetField("Enabled", &m_Enabled);
    object->GetField("HostName", m_HostName, sizeof(m_HostName));
    object->GetField("FileName", m_FileName, sizeof(m_FileName));
    object->GetField("ControlPort", &m_ControlPort);
    object->GetField("DataPort", &m_DataPort);
    object->GetField("NumOfServers", &m_NumOfServers);
    object->GetField("HeapSize", &m_HeapSize);
    object->GetField("PoolName", m_PoolName, sizeof(m_PoolName));
    object->GetField("ProcessCustomExtensions", &m_ProcessCustomExtensions);
    object->GetField("FileExtensions", m_FileExtensions, sizeof(m_FileExtensions));
    if (!withStatus)
        return 1;
    object->GetField("Connected", &m_Connected);
    object->GetField("ErrorServers", &m_ErrorServers);
    object->GetField("ActiveServers", &m_ActiveServers);
    object->GetField("ProcessStatus", &m_ProcessStatus);
    object->GetField("MemoryUsage", &m_MemoryUsage);
    object->GetField("UpTime", &m_UpTime);
    return 1;
}
