#include "settings/TRV_ZipOperation.h"

#include <cinttypes>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* ZIP_OPERATION_COPY = "ZipOperation";

}  // namespace

// The settings in the stored form's order (before the base part), each a
// plain element of the command body: a command made from XML names its
// archive (or the directory of its archives) and how files go into them.
struct TRV_ZipOperation::Table {
    using Row = TRV_SettingRow<TRV_ZipOperation>;
    using M = TRV_ZipOperation;
    using X = TRV_SettingXml;
    inline static const Row kRows[] = {
        Row::Num("ZipLevel", &M::m_ZipLevel, TRV_ZIP_LEVEL_DEFAULT)
            .InXml("zip-level", X::Number)
            .Within(TRV_ZIP_LEVEL_MIN, TRV_ZIP_LEVEL_MAX)
            .Refused("compression level"),
        Row::Num("ZipBuffer", &M::m_ZipBuffer, TRV_ZIP_DEFAULT_BUFFER).InXml("zip-buffer", X::Number),
        Row::Num("DestMode", &M::m_DestMode, TRV_ZIP_DEST_ONE_ARCHIVE)
            .InXml("dest-mode", X::Number)
            .Within(TRV_ZIP_DEST_ONE_ARCHIVE, TRV_ZIP_DEST_PER_FILE)
            .Refused("destination mode"),
        Row::Str("DestName", &M::m_DestName, [] { return ""; }).InXml("dest", X::Text),
        Row::Num("ZipDiskSize", &M::m_ZipDiskSize, 0).InXml("zip-disk-size", X::Number),
        Row::Num("SplitToVolumes", &M::m_SplitToVolumes, 0).InXml("split-to-volumes", X::YesNo),
    };
};

TRV_ZipOperation::TRV_ZipOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    GetProcessOptions()->SetDirScanThreads(1);
}

TRV_ZipOperation::TRV_ZipOperation(const TRV_ZipOperation& other) : TRV_ZipOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_ZipOperation& TRV_ZipOperation::operator=(const TRV_ZipOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_ZipOperation::~TRV_ZipOperation()
{
    ClearAll();
}

int TRV_ZipOperation::ClearAll()
{
    GetExcludeDirs()->Clear();
    return 1;
}

int TRV_ZipOperation::Init(TRV_HbkConfig* /*config*/, TRV_ConfigObj* /*profile*/)
{
    return 1;
}

int TRV_ZipOperation::SetDestName(const char* destName)
{
    return TRV_StrnCpy(m_DestName, destName, sizeof(m_DestName));
}

int TRV_ZipOperation::IsZipSyncRequired() const
{
    return GetProcessOptions()->GetStreamCount() != 1 && m_DestMode < TRV_ZIP_DEST_PER_FILE ? 1 : 0;
}

int TRV_ZipOperation::IsMove() const
{
    return GetProcessOptions()->GetDoMove() ? 1 : 0;
}

void TRV_ZipOperation::SetMove(int move)
{
    GetProcessOptions()->SetDoMove(move ? 1 : 0);
}

// ---- configuration-object form

int TRV_ZipOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ZipOperation::Serialize: invalid config object.");
        return 0;
    }
    object->Clear();
    return TRV_Settings::Write(*this, Table::kRows, object, 0) && TRV_Operation::Serialize(object) ? 1 : 0;
}

int TRV_ZipOperation::Read(TRV_ConfigObj* object)
{
    ClearAll();
    TRV_Settings::Read(this, Table::kRows, object);
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_ZipOperation::Deserialize"))
        return 0;
    return ReadBase(object);
}

int TRV_ZipOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ZipOperation::Deserialize: invalid config object.");
        return 0;
    }
    TRV_ConfigObj backup(ZIP_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_ZipOperation::SetContent(const TRV_ZipOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(ZIP_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_ZipOperation::ReadXml(TRV_XmlElement* element)
{
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed))
        return TRV_Operation::InvalidElement("TRV_ZipOperation", failed);
    if (m_ZipBuffer == 0)
        return TRV_Operation::InvalidElement("TRV_ZipOperation", "ZIP-BUFFER");
    return ReadBaseXml(element);
}

int TRV_ZipOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(ZIP_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_ZipOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    return TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1) && ExportProcessXml(exporter) &&
                   ExportRulesXml(exporter) && ExportExcludeXml(exporter)
               ? 1
               : 0;
}

TRV_SettingRange TRV_ZipOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
