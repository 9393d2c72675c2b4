/*
 * Keeps the settings of an integrity check and converts them to and from a configuration object
 * and command XML. A row table drives the plain values: defaults, storing, reading and ranges go
 * through it, with the base part and the action list handled beside it. The stored form also
 * serves copying and undoing: SetContent serializes the other object and reads it back, while
 * Deserialize and ImportXml save the current state first and read it again when the new input
 * fails. A static helper names the data file of a command id.
 */
#include "settings/TRV_FimOperation.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "config/TRV_SettingsUserData.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* FIM_OPERATION_COPY = "FimOperation";

// A command body without "flags" watches every attribute.
constexpr uint32_t kFimImportFlags = 0xFFFFFFFF;
// Used both as the starting value of MaxChange and as the value for a body without MAX-CHANGE,
// where the stop itself is off.
constexpr uint32_t kFimMaxChange = 1000;
constexpr const char* FIM_DIRECTORY = "fim";

}  // namespace

// The settings in the stored form's order (before the base part); the
// default options put all of them back. The command body is read and
// written on its own (its flags default to every attribute, the maximum
// change count is there only when used).
struct TRV_FimOperation::Table {
    using Row = TRV_SettingRow<TRV_FimOperation>;
    using M = TRV_FimOperation;
    static const char* NoText() { return ""; }
    // Copies and the undo after a failed read go through these rows, so a new member needs a row,
    // or its own step in Serialize and Read, or it is lost there.
    inline static const Row kRows[] = {
        Row::Num("MonitorFlags", &M::m_MonitorFlags, TRV_FIM_MONITOR_DEFAULT),
        Row::Num("SignatureType", &M::m_SignatureType, TRV_SIG_SHA256),
        Row::Num("UseMaxChange", &M::m_UseMaxChange, 0),
        Row::Num("MaxChange", &M::m_MaxChange, kFimMaxChange).Within(1, INT32_MAX),
        Row::Str("SignDate", &M::m_SignDate, NoText),
        Row::Str("SignTime", &M::m_SignTime, NoText),
        Row::Str("ReportTitle", &M::m_ReportTitle, [] { return "File Integrity Monitor Report"; }),
    };
};

TRV_FimOperation::TRV_FimOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig)
{
    // The plain members have no initial values of their own, so the rows must fill them before
    // they are read.
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    if (IsObjectValid())
        SetObjectValid(m_ActionList.IsObjectValid());
}

// Builds a default object first, then loads the other's settings over it. The inputs are not part
// of SetContent and are copied separately; a failure of either marks the new object invalid.
TRV_FimOperation::TRV_FimOperation(const TRV_FimOperation& other) : TRV_FimOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_FimOperation& TRV_FimOperation::operator=(const TRV_FimOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_FimOperation::~TRV_FimOperation() = default;

int TRV_FimOperation::IsSignatureOffered(uint32_t signatureType)
{
    return IsFileSignature(signatureType);
}

int TRV_FimOperation::SetSignDate(const char* signDate)
{
    return TRV_StrnCpy(m_SignDate, signDate, sizeof(m_SignDate));
}

int TRV_FimOperation::SetSignTime(const char* signTime)
{
    return TRV_StrnCpy(m_SignTime, signTime, sizeof(m_SignTime));
}

int TRV_FimOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_FimOperation::InitDefaultOptions()
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    GetProcessOptions()->SetStreamCount(1);
    GetProcessOptions()->SetDirScanThreads(1);
    GetExcludeDirs()->Clear();
    m_ActionList.ClearAll();
    return 1;
}

int TRV_FimOperation::UpdateSignDate()
{
    char date[TRV_MAX_NAME] = {};
    char time[TRV_MAX_NAME] = {};
    // One clock reading supplies both texts, so the pair cannot straddle midnight and name the
    // wrong day.
    TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), TRV_DATE_FORMAT_YYYY_MM_DD, nullptr, date, sizeof(date), time,
                         sizeof(time));
    SetSignDate(date);
    SetSignTime(time);
    return 1;
}

int TRV_FimOperation::BuildDataFileName(const TRV_HbkConfigUser* userConfig, uint32_t commandId, char* buffer,
                                        uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    // Emptied first, so a failure before the final join leaves an empty text and not old bytes.
    buffer[0] = '\0';
    if (!userConfig)
        return 0;
    char directory[TRV_MAX_PATH];
    if (!TRV_PathJoin(TRV_GetSettingsDataDirectory(userConfig), FIM_DIRECTORY, directory, sizeof(directory)))
        return 0;
    if (!TRV_IsDirExists(directory) && !TRV_CreateDirectory(directory, nullptr, TRV_DIR_MODE_PRIVATE)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create FIM directory - %s", directory);
        return 0;
    }
    char name[32];
    // Id 7 gives "0007.bin" and 12345 gives "12345.bin", as the precision pads but does not cut.
    // The longest 32-bit number takes 15 characters with the suffix, so 32 bytes are enough.
    snprintf(name, sizeof(name), "%.4" PRId32 ".bin", static_cast<int32_t>(commandId));
    return TRV_PathJoin(directory, name, buffer, length);
}

// ---- configuration-object form

int TRV_FimOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimOperation::Serialize: invalid config object.");
        return 0;
    }
    if (!TRV_Settings::Write(*this, Table::kRows, object, 0))
        return 0;
    if (!TRV_Operation::Serialize(object))
        return 0;
    TRV_ConfigObj* actions = object->AddConfigObj("ActionList");
    return actions ? m_ActionList.Serialize(actions) : 0;
}

// Reads straight into the members, so a 0 can leave them partly replaced; the callers hold a
// backup and undo the change by passing it to this same method. The actions are cleared first
// because an object without their child means none.
int TRV_FimOperation::Read(TRV_ConfigObj* object)
{
    m_ActionList.ClearAll();
    TRV_Settings::Read(this, Table::kRows, object);
    if (!IsSignatureOffered(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimOperation::Deserialize: Invalid signature type - %" PRIu32,
                   m_SignatureType);
        return 0;
    }
    if (!ReadBase(object))
        return 0;
    TRV_ConfigObj* actions = object->GetConfigObj("ActionList");
    if (actions && !m_ActionList.Deserialize(actions))
        return 0;
    return 1;
}

int TRV_FimOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // The backup is taken before the first change; if it cannot be written, the call ends with the
    // settings untouched.
    TRV_ConfigObj backup(FIM_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_FimOperation::SetContent(const TRV_FimOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(FIM_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_FimOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    // The import default is 0xFFFFFFFF, while a new command starts from 0xFFFFFFBF. The difference
    // is bit 0x40, so a body without flags watches for new files as well.
    if (!importer.GetNumValue(element, "FLAGS", kFimImportFlags, &m_MonitorFlags))
        return TRV_Operation::InvalidElement("TRV_FimOperation", "FLAGS");
    if (!importer.GetEnumValue(element, "SIGNATURE", GetFileSignatures(), TRV_SIG_SHA256, &m_SignatureType))
        return TRV_Operation::InvalidElement("TRV_FimOperation", "SIGNATURE");
    TRV_XmlElement* maxChange = nullptr;
    // The element's presence is the switch. A body with the value 50 gives switch 1 and limit 50;
    // a body without the element gives 0 and 1000.
    m_UseMaxChange = element->GetElement("MAX-CHANGE", &maxChange) ? 1 : 0;
    if (!importer.GetNumValue(element, "MAX-CHANGE", kFimMaxChange, &m_MaxChange))
        return TRV_Operation::InvalidElement("TRV_FimOperation", "MAX-CHANGE");
    if (!ReadBaseXml(element))
        return 0;
    m_ActionList.ClearAll();
    TRV_XmlElement* actions = nullptr;
    if (element->GetElement("ACTIONS", &actions))
        return m_ActionList.ImportXml(actions);
    return 1;
}

int TRV_FimOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    // The report title and the baseline's date and time are not read from the body, so a
    // successful import leaves them as they were.
    TRV_ConfigObj backup(FIM_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_FimOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    // Checked before the first element is written, so an unusable type does not leave half a body
    // behind.
    if (!IsSignatureOffered(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimOperation::ExportXml: Invalid signature type - %" PRIu32,
                   m_SignatureType);
        return 0;
    }
    // The number is what is read back; the comment says what it compares.
    static const std::pair<uint32_t, const char*> kCompared[] = {
        {TRV_FIM_MONITOR_SIGNATURE, "signature"},
        {TRV_FIM_MONITOR_SIZE, "size"},
        {TRV_FIM_MONITOR_CREATION_DATE, "creation date"},
        {TRV_FIM_MONITOR_MODIFICATION_DATE, "modification date"},
        {TRV_FIM_MONITOR_ATTRIBUTES, "attributes"},
        {TRV_FIM_MONITOR_OWNER, "owner"},
        {TRV_FIM_MONITOR_NEW_FILES, "new files"},
    };
    std::string compared;
    // The default 4294967231 (0xFFFFFFBF) has the listed bits except 0x40 and gives "signature,
    // size, creation date, modification date, attributes, owner"; the test after the loop then
    // adds "; not new files".
    for (const auto& [bit, word] : kCompared) {
        if (m_MonitorFlags & bit)
            compared += std::string(compared.empty() ? "" : ", ") + word;
    }
    if (!(m_MonitorFlags & TRV_FIM_MONITOR_NEW_FILES))
        compared += std::string(compared.empty() ? "" : "; ") + "not new files";
    // The words go inside an XML comment, which must not hold two hyphens in a row; a new word in
    // the table has to respect that.
    if (!exporter->AddString(1, "<flags>%" PRIu32 "</flags> <!-- compares: %s -->", m_MonitorFlags,
                             compared.empty() ? "nothing" : compared.c_str()) ||
        !exporter->AddElement(1, "signature", TRV_GetSignatureSName(m_SignatureType)))
        return 0;
    if (m_UseMaxChange && !exporter->AddString(1, "<max-change>%" PRIu32 "</max-change>", m_MaxChange))
        return 0;
    if (!ExportRulesXml(exporter))
        return 0;
    const TRV_ProcessOptions* options = GetProcessOptions();
    // Not the defaults (as several streams or a performance mode are not):
    // a body without them imports the defaults.
    if (!options->IsDefault() && !ExportProcessXml(exporter))
        return 0;
    if (!ExportExcludeXml(exporter))
        return 0;
    // The count is tested first, so an empty list leaves neither a blank line nor an empty block.
    if (m_ActionList.Count() && !(AddEmptyLine(exporter) && m_ActionList.ExportXml(1, exporter)))
        return 0;
    return 1;
}

TRV_SettingRange TRV_FimOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
