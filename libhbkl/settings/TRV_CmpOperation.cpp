/*
 * Holds the settings of a directory comparison and moves them between the members, the stored
 * configuration object and the command XML body. A table of rows covers the plain settings; the
 * action list travels as a nested object or element of its own, and the command name is in neither
 * form. Deserialize and ImportXml serialize the present settings first, let Read or ReadXml change
 * the members in place, and read the backup back on failure. SetContent copies through the stored
 * form, so what that form lacks has to be copied apart.
 */
#include "settings/TRV_CmpOperation.h"

#include <cinttypes>

#include "common/TRV_HbkDescrTables.h"
#include "common/TRV_NetworkLocation.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* CMP_OPERATION_COPY = "CmpOperation";


}  // namespace

// The settings in the stored form's order (after the base part). In the
// command body the compare mode, the change limit and the title follow the
// flags, then "recursive"; the directories and the flags (a body without
// them compares nothing by default) are read and written on their own.
struct TRV_CmpOperation::Table {
    using Row = TRV_SettingRow<TRV_CmpOperation>;
    using M = TRV_CmpOperation;
    using X = TRV_SettingXml;
    static const char* NoText() { return ""; }
    inline static const Row kRows[] = {
        Row::Str("SourceDirectory", &M::m_SourceDirectory, NoText),
        Row::Str("DestDirectory", &M::m_DestDirectory, NoText),
        Row::Num("Recursive", &M::m_Recursive, 1).InXml("recursive", X::YesNo, 1),
        Row::Num("CompareFlags", &M::m_CompareFlags, TRV_CMP_DEFAULT_FLAGS),
        Row::Num("FileCompareMode", &M::m_FileCompareMode, TRV_SIG_SHA256)
            .InXml("fcmode", X::Number)
            .Within(TRV_SIG_SHA256, TRV_SIG_SHA512)
            .Refused("file compare mode"),
        Row::Num("MaxChangeCount", &M::m_MaxChangeCount, 1000).InXml("max-change", X::Number).Within(1, 100000),
        Row::Str("ReportTitle", &M::m_ReportTitle, [] { return "Compare Directories Report"; })
            .InXml("report-title", X::Text),
    };
};

// The command name has no row in the table, so it is emptied here by hand.
TRV_CmpOperation::TRV_CmpOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig), m_CmpCommandName{}
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    // The list is asked only while the base is valid; otherwise a valid list would turn a failed
    // base back into a valid object.
    if (IsObjectValid())
        SetObjectValid(m_ActionList.IsObjectValid());
}

TRV_CmpOperation::TRV_CmpOperation(const TRV_CmpOperation& other) : TRV_CmpOperation(other.GetUserConfig())
{
    // Copied by hand, like the inputs below, because the stored form that SetContent uses does not
    // hold it.
    SetCommandName(other.m_CmpCommandName);
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_CmpOperation& TRV_CmpOperation::operator=(const TRV_CmpOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
        SetCommandName(other.m_CmpCommandName);
    }
    return *this;
}

TRV_CmpOperation::~TRV_CmpOperation() = default;

int TRV_CmpOperation::SetCommandName(const char* commandName)
{
    return TRV_StrnCpy(m_CmpCommandName, commandName, sizeof(m_CmpCommandName));
}

int TRV_CmpOperation::SetSourceDir(const char* sourceDirectory)
{
    return TRV_StrnCpy(m_SourceDirectory, sourceDirectory, sizeof(m_SourceDirectory));
}

int TRV_CmpOperation::SetDestDir(const char* destDirectory)
{
    return TRV_StrnCpy(m_DestDirectory, destDirectory, sizeof(m_DestDirectory));
}

int TRV_CmpOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

// One network directory is enough for 1. The || binds tighter than the conditional, so the 1 or 0
// covers both tests.
int TRV_CmpOperation::ProcessesNetworkLocations() const
{
    return TRV_IsNetworkLocation(m_SourceDirectory) || TRV_IsNetworkLocation(m_DestDirectory) ? 1 : 0;
}

// ---- configuration-object form

int TRV_CmpOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpOperation::Serialize: invalid config object.");
        return 0;
    }
    if (!TRV_Operation::Serialize(object))
        return 0;
    if (!TRV_Settings::Write(*this, Table::kRows, object, 0))
        return 0;
    // Added for an empty list as well, so a backup made here also records that there were no
    // actions.
    TRV_ConfigObj* actions = object->AddConfigObj("ActionList");
    return actions ? m_ActionList.Serialize(actions) : 0;
}

int TRV_CmpOperation::Read(TRV_ConfigObj* object)
{
    // Emptied before anything is read, so an object with no "ActionList" ends with no actions,
    // while absent keys of the table keep their present values. A 0 from here can leave the
    // members partly changed; the callers restore them.
    m_ActionList.ClearAll();
    if (!ReadBase(object))
        return 0;
    TRV_Settings::Read(this, Table::kRows, object);
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_CmpOperation::Deserialize"))
        return 0;
    TRV_ConfigObj* actions = object->GetConfigObj("ActionList");
    return actions ? m_ActionList.Deserialize(actions) : 1;
}

int TRV_CmpOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpOperation::Deserialize: invalid config object.");
        return 0;
    }
    // Must be filled before Read runs, because Read empties the action list at once; the backup
    // carries that list too.
    TRV_ConfigObj backup(CMP_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_CmpOperation::SetContent(const TRV_CmpOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(CMP_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_CmpOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    const char* owner = "TRV_CmpOperation";
    // Both directories are required, so neither falls back to a default, and DEST is read only
    // once SOURCE has succeeded.
    if (!ReadRequiredDirectory(owner, element, "SOURCE", "Source directory is missing", m_SourceDirectory,
                               sizeof(m_SourceDirectory)) ||
        !ReadRequiredDirectory(owner, element, "DEST", "Destination directory is missing", m_DestDirectory,
                               sizeof(m_DestDirectory)))
        return 0;
    // An absent element gives 0 here, not the TRV_CMP_DEFAULT_FLAGS that a newly made object
    // starts with.
    if (!importer.GetNumValue(element, "CFLAGS", 0u, &m_CompareFlags))
        return TRV_Operation::InvalidElement("TRV_CmpOperation", "CFLAGS");
    const char* failed = nullptr;
    // With failed still null there is no element to name in a report, so a plain 0 is returned.
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed, "TRV_CmpOperation::ImportXml"))
        return failed ? TRV_Operation::InvalidElement("TRV_CmpOperation", failed) : 0;
    if (!ReadBaseXml(element))
        return 0;
    // A body without ACTIONS means no actions, as ExportXml leaves the element out for an empty
    // list; actions from earlier settings must not stay.
    m_ActionList.ClearAll();
    TRV_XmlElement* actions = nullptr;
    if (element->GetElement("ACTIONS", &actions))
        return m_ActionList.ImportXml(actions);
    return 1;
}

int TRV_CmpOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(CMP_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    // Brings back the action list as well, which ReadXml may already have emptied.
    Read(&backup);
    return 0;
}

int TRV_CmpOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!exporter->AddElement(1, "source", m_SourceDirectory) || !exporter->AddElement(1, "dest", m_DestDirectory) ||
        !exporter->AddString(1, "<cflags>%" PRIu32 "</cflags>", m_CompareFlags) ||
        !TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1))
        return 0;
    if (!ExportExcludeXml(exporter) || !ExportRulesXml(exporter))
        return 0;
    const TRV_ProcessOptions* process = GetProcessOptions();
    // Not the defaults (as more than one stream or a performance mode are
    // not): a body without them imports the defaults.
    if (!process->IsDefault() &&
        !(AddEmptyLine(exporter) && ExportProcessXml(exporter)))
        return 0;
    // The empty line is written only when actions follow it, and a failure of either part fails
    // the export.
    if (m_ActionList.Count() && !(AddEmptyLine(exporter) && m_ActionList.ExportXml(1, exporter)))
        return 0;
    return 1;
}

// Looks the setting up by its stored key: "MaxChangeCount" gives 1 to 100000.
TRV_SettingRange TRV_CmpOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
