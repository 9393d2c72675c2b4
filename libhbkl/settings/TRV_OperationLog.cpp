#include "settings/TRV_OperationLog.h"

#include "configobj/TRV_ConfigObj.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

TRV_OperationLog::TRV_OperationLog()
{
    SetObjectValid(1);
}

TRV_OperationLog::~TRV_OperationLog() = default;

void TRV_OperationLog::Reset()
{
    *this = TRV_OperationLog();
}

int TRV_OperationLog::SetDirectory(const char* directory)
{
    return TRV_StrnCpy(m_Directory, directory, sizeof(m_Directory));
}

int TRV_OperationLog::Serialize(TRV_ConfigObj* object, const tagTRV_OPERATION_LOG_KEYS& keys) const
{
    if (!object)
        return 0;
    return object->AddField(keys.Save, m_Save, 0) && object->AddField(keys.Directory, m_Directory, 0) &&
                   m_Options.Serialize(object, keys.Block)
               ? 1
               : 0;
}

int TRV_OperationLog::Deserialize(const TRV_ConfigObj* object, const tagTRV_OPERATION_LOG_KEYS& keys)
{
    if (!object)
        return 0;
    object->GetField(keys.Save, &m_Save);
    object->GetField(keys.Directory, m_Directory, sizeof(m_Directory));
    if (object->GetConfigObj(keys.Block) && !m_Options.Deserialize(object, keys.Block))
        return 0;
    return 1;
}

int TRV_OperationLog::ImportXml(const TRV_XmlElement* element, const char* name)
{
    if (!element || !name)
        return 0;
    TRV_OperationLog read;
    TRV_XmlImporter importer;
    int32_t found = 0;
    if (!importer.GetLogData(element, name, &read.m_Options, read.m_Directory, sizeof(read.m_Directory), &found))
        return 0;
    read.m_Save = found;
    *this = read;
    return 1;
}

int TRV_OperationLog::ExportXml(TRV_XmlExporter* exporter, uint32_t level, const char* name) const
{
    if (!exporter)
        return 0;
    if (!m_Save)
        return 1;
    return exporter->AddLogData(level, name, &m_Options, m_Directory);
}
