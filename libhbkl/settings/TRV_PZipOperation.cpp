#include "settings/TRV_PZipOperation.h"

#include <cinttypes>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_MAX_RESULTS = "MaxResults";
constexpr const char* KEY_ZIP_LEVEL = "ZipLevel";
constexpr const char* P_ZIP_OPERATION_COPY = "PZipOperation";

constexpr uint32_t DEFAULT_MAX_RESULTS = 10000;

}  // namespace

TRV_PZipOperation::TRV_PZipOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig), m_MaxResults(DEFAULT_MAX_RESULTS), m_ZipLevel(TRV_ZIP_LEVEL_DEFAULT)
{
    GetProcessOptions()->SetDirScanThreads(1);
}

TRV_PZipOperation::TRV_PZipOperation(const TRV_PZipOperation& other) : TRV_PZipOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_PZipOperation& TRV_PZipOperation::operator=(const TRV_PZipOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_PZipOperation::~TRV_PZipOperation()
{
    ClearAll();
}

int TRV_PZipOperation::ClearAll()
{
    GetExcludeDirs()->Clear();
    return 1;
}

int TRV_PZipOperation::Init(TRV_HbkConfig* /*config*/, TRV_ConfigObj* /*profile*/)
{
    return 1;
}

// ---- configuration-object form

int TRV_PZipOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipOperation::Serialize: invalid config object.");
        return 0;
    }
    object->Clear();
    return object->AddField(KEY_MAX_RESULTS, m_MaxResults, 0) && object->AddField(KEY_ZIP_LEVEL, m_ZipLevel, 0) &&
                   TRV_Operation::Serialize(object)
               ? 1
               : 0;
}

int TRV_PZipOperation::Read(TRV_ConfigObj* object)
{
    ClearAll();
    object->GetField(KEY_MAX_RESULTS, &m_MaxResults);
    object->GetField(KEY_ZIP_LEVEL, &m_ZipLevel);
    if (m_ZipLevel < TRV_ZIP_LEVEL_MIN || m_ZipLevel > TRV_ZIP_LEVEL_MAX) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipOperation::Deserialize: Invalid compression level - %" PRIu32,
                   m_ZipLevel);
        return 0;
    }
    return ReadBase(object);
}

int TRV_PZipOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipOperation::Deserialize: invalid config object.");
        return 0;
    }
    TRV_ConfigObj backup(P_ZIP_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_PZipOperation::SetContent(const TRV_PZipOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(P_ZIP_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_PZipOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    if (!importer.GetNumValue(element, "MAX-RESULTS", DEFAULT_MAX_RESULTS, &m_MaxResults))
        return TRV_Operation::InvalidElement("TRV_PZipOperation", "MAX-RESULTS");
    if (!importer.GetNumValue(element, "ZIP-LEVEL", TRV_ZIP_LEVEL_DEFAULT, &m_ZipLevel) ||
        m_ZipLevel < TRV_ZIP_LEVEL_MIN || m_ZipLevel > TRV_ZIP_LEVEL_MAX)
        return TRV_Operation::InvalidElement("TRV_PZipOperation", "ZIP-LEVEL");
    return ReadBaseXml(element);
}

int TRV_PZipOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(P_ZIP_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_PZipOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    return exporter->AddString(1, "<max-results>%" PRIu32 "</max-results>", m_MaxResults) &&
                   exporter->AddString(1, "<zip-level>%" PRIu32 "</zip-level>", m_ZipLevel) &&
                   ExportProcessXml(exporter) && ExportRulesXml(exporter) && ExportExcludeXml(exporter)
               ? 1
               : 0;
}
