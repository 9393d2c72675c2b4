#include "settings/TRV_PZipOperation.h"

#include <cinttypes>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* P_ZIP_OPERATION_COPY = "PZipOperation";

}  // namespace

// The settings in the stored form's order (before the base part), both
// plain elements of the command body.
struct TRV_PZipOperation::Table {
    using Row = TRV_SettingRow<TRV_PZipOperation>;
    using M = TRV_PZipOperation;
    using X = TRV_SettingXml;
    inline static const Row kRows[] = {
        Row::Num("MaxResults", &M::m_MaxResults, 10000).InXml("max-results", X::Number).Within(100, 1000000),
        Row::Num("ZipLevel", &M::m_ZipLevel, TRV_ZIP_LEVEL_DEFAULT)
            .InXml("zip-level", X::Number)
            .Within(TRV_ZIP_LEVEL_MIN, TRV_ZIP_LEVEL_MAX)
            .Refused("compression level"),
    };
};

TRV_PZipOperation::TRV_PZipOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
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
    return TRV_Settings::Write(*this, Table::kRows, object, 0) && TRV_Operation::Serialize(object) ? 1 : 0;
}

int TRV_PZipOperation::Read(TRV_ConfigObj* object)
{
    ClearAll();
    TRV_Settings::Read(this, Table::kRows, object);
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_PZipOperation::Deserialize"))
        return 0;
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
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed))
        return TRV_Operation::InvalidElement("TRV_PZipOperation", failed);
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
    return TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1) && ExportProcessXml(exporter) &&
                   ExportRulesXml(exporter) && ExportExcludeXml(exporter)
               ? 1
               : 0;
}

TRV_SettingRange TRV_PZipOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
