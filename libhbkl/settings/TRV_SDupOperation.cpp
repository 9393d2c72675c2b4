#include "settings/TRV_SDupOperation.h"

#include <cinttypes>
#include <strings.h>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

constexpr const char* kSignatureType = "SignatureType";
constexpr const char* kDataDir = "DataDir";
constexpr const char* kProcessOptions = "ProcessOptions";
constexpr const char* kRules = "Rules";
constexpr const char* kCopyName = "SDupOperation";

// The algorithms of the scan: every one export may write.
constexpr uint32_t kSignatureTypes[] = {TRV_SIG_SHA256, TRV_SIG_SHA512, TRV_SIG_SHA1,
                                        TRV_SIG_MD5,    TRV_SIG_BLAKE2S, TRV_SIG_BLAKE2B};

}  // namespace

TRV_SDupOperation::TRV_SDupOperation(TRV_HbkConfigUser* userConfig)
    : m_UserConfig(userConfig), m_SignatureType(TRV_SIG_SHA256), m_DataDir{}
{
    SetObjectValid(m_ProcessOptions.IsObjectValid() && m_Rules.IsObjectValid() ? 1 : 0);
}

TRV_SDupOperation::TRV_SDupOperation(const TRV_SDupOperation& other) : TRV_SDupOperation(other.m_UserConfig)
{
    if (IsObjectValid() && !SetContent(&other))
        SetObjectValid(0);
}

TRV_SDupOperation& TRV_SDupOperation::operator=(const TRV_SDupOperation& other)
{
    if (this != &other) {
        m_UserConfig = other.m_UserConfig;
        SetContent(&other);
    }
    return *this;
}

TRV_SDupOperation::~TRV_SDupOperation() = default;

uint32_t TRV_SDupOperation::SignatureTypeOf(const char* name)
{
    for (uint32_t type : kSignatureTypes) {
        if (name && strcasecmp(name, TRV_GetSignatureSName(type)) == 0)
            return type;
    }
    return TRV_NO_ID;
}

int TRV_SDupOperation::IsSignatureType(uint32_t type)
{
    for (uint32_t known : kSignatureTypes) {
        if (known == type)
            return 1;
    }
    return 0;
}

void TRV_SDupOperation::SetDataDir(const char* directory)
{
    TRV_StrnCpy(m_DataDir, directory ? directory : "", sizeof(m_DataDir));
}

int TRV_SDupOperation::InitDefaultOptions()
{
    m_SignatureType = TRV_SIG_SHA256;
    m_ProcessOptions.SetStreamCount(1);
    m_DataDir[0] = '\0';
    return 1;
}

int TRV_SDupOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    if (!object->AddField(kSignatureType, m_SignatureType, 0) || !object->AddField(kDataDir, m_DataDir, 0))
        return 0;
    TRV_ConfigObj* process = object->AddConfigObj(kProcessOptions);
    if (!process || !m_ProcessOptions.Serialize(process))
        return 0;
    TRV_ConfigObj* rules = object->AddConfigObj(kRules);
    return rules ? m_Rules.Serialize(rules) : 0;
}

int TRV_SDupOperation::Read(TRV_ConfigObj* object)
{
    object->GetField(kSignatureType, &m_SignatureType);
    object->GetField(kDataDir, m_DataDir, sizeof(m_DataDir));
    TRV_ConfigObj* process = object->GetConfigObj(kProcessOptions);
    if (process && !m_ProcessOptions.Deserialize(process))
        return 0;
    TRV_ConfigObj* rules = object->GetConfigObj(kRules);
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    return rules ? m_Rules.Deserialize(rules, &factory) : 1;
}

int TRV_SDupOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(kCopyName, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SDupOperation::SetContent(const TRV_SDupOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(kCopyName, nullptr);
    return other->Serialize(&copy) && Deserialize(&copy);
}

int TRV_SDupOperation::ReadXml(TRV_XmlElement* element)
{
    char text[TRV_MAX_PATH] = {};
    m_SignatureType = TRV_SIG_SHA256;
    if (element->GetElementValue("SIGNATURE", text, sizeof(text))) {
        const uint32_t type = SignatureTypeOf(text);
        if (type == TRV_NO_ID) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SDupOperation::ImportXml: Invalid element - %s", "SIGNATURE");
            return 0;
        }
        m_SignatureType = type;
    }
    text[0] = '\0';
    TRV_XmlElement* data = nullptr;
    if (element->GetElement("DATA", &data) && !element->GetElementValue("DATA", text, sizeof(text)))
        return 0;
    SetDataDir(text);
    m_Rules.ClearAll();
    m_Rules.SetRuleLogic(TRV_RULE_LOGIC_AND);
    TRV_XmlElement* rules = nullptr;
    if (element->GetElement("RULES", &rules)) {
        TRV_SearchRuleFactory factory(m_UserConfig, 1);
        if (!m_Rules.ImportXml(rules, &factory))
            return 0;
    }
    TRV_XmlElement* process = nullptr;
    return !element->GetElement("PROCESS", &process) || m_ProcessOptions.ImportXml(element, 1, 1);
}

int TRV_SDupOperation::ImportXml(TRV_Command* /*command*/, TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(kCopyName, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SDupOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter || !exporter->AddElement(1, "signature", TRV_GetSignatureSName(m_SignatureType)) ||
        !exporter->AddElement(1, "data", m_DataDir) ||
        !m_ProcessOptions.ExportXml(exporter, 1, TRV_PROCESS_OPTIONS_XML_ALL))
        return 0;
    if (m_Rules.GetRuleCount() == 0)
        return 1;
    return exporter->AddString(0, "%s", "") && m_Rules.ExportXml(1, exporter) ? 1 : 0;
}
