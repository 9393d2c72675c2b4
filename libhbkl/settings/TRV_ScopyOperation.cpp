/*
 * Keeps the settings of a secure copy to a remote server and converts them to and from a
 * configuration object and command XML. The base class handles the shared part, and a table
 * supplies this class's defaults, keys, XML elements and ranges. The password goes its own way,
 * through helper functions that protect it when stored. Loading and importing write straight into
 * the members, so both take a serialized snapshot first and read it back on failure.
 */
#include "settings/TRV_ScopyOperation.h"

#include <cinttypes>
#include <string>

#include "config/TRV_SettingsUserData.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "settings/TRV_DestPassword.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* SCOPY_OPERATION_COPY = "ScopyOperation";

}  // namespace

// The settings in the stored form's order (after the base part), each but
// the password a plain element of the command body; the password is stored
// protected and never exported.
struct TRV_ScopyOperation::Table {
    using Row = TRV_SettingRow<TRV_ScopyOperation>;
    using M = TRV_ScopyOperation;
    using X = TRV_SettingXml;
    static const char* NoText() { return ""; }
    static int WritePassword(const M& settings, TRV_ConfigObj* object)
    {
        return TRV_WriteDestPasswordField(object, settings.m_DestPassword, "TRV_ScopyOperation");
    }
    static int ReadPassword(M* settings, TRV_ConfigObj* object)
    {
        return TRV_ReadDestPasswordField(object, settings->m_DestPassword, sizeof(settings->m_DestPassword),
                                         "TRV_ScopyOperation");
    }
    // The password row has no InXml entry, which keeps it out of the table's XML import and
    // export; ReadXml takes it separately. The bounds given with Within are inclusive: port 65535
    // passes, while 0 and 65536 are refused.
    inline static const Row kRows[] = {
        Row::Str("DestHost", &M::m_DestHost, NoText).InXml("dest-host", X::Text),
        Row::Num("DestPort", &M::m_DestPort, TRV_REMOTE_DEFAULT_PORT)
            .InXml("dest-port", X::Number)
            .Within(1, TRV_REMOTE_PORT_MAX)
            .Refused("destination port"),
        Row::Str("DestUser", &M::m_DestUser, TRV_GetSettingsDefaultAccount).InXml("dest-user", X::Text),
        Row::Part("DestPassword", WritePassword, ReadPassword),
        Row::Str("DestDirectory", &M::m_DestDirectory, NoText).InXml("dest-dir", X::Text),
        Row::Num("CompressionLevel", &M::m_CompressionLevel, TRV_COMPRESSION_LEVEL_DEFAULT)
            .InXml("compression-level", X::Number)
            .Within(TRV_COMPRESSION_LEVEL_MIN, TRV_COMPRESSION_LEVEL_MAX)
            .Refused("compression level"),
    };
};

// The password is emptied here because its row has no default for ApplyDefaults to set.
TRV_ScopyOperation::TRV_ScopyOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig), m_DestPassword{}
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
}

// SetContent leaves the inputs out, so they are copied by a second call. If either fails, the new
// object is marked invalid.
TRV_ScopyOperation::TRV_ScopyOperation(const TRV_ScopyOperation& other)
    : TRV_ScopyOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_ScopyOperation& TRV_ScopyOperation::operator=(const TRV_ScopyOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_ScopyOperation::~TRV_ScopyOperation() = default;

int TRV_ScopyOperation::SetDestHost(const char* destHost)
{
    return TRV_StrnCpy(m_DestHost, destHost, sizeof(m_DestHost));
}

int TRV_ScopyOperation::SetDestUser(const char* destUser)
{
    return TRV_StrnCpy(m_DestUser, destUser, sizeof(m_DestUser));
}

int TRV_ScopyOperation::SetDestPassword(const char* destPassword)
{
    return TRV_StrnCpy(m_DestPassword, destPassword, sizeof(m_DestPassword));
}

int TRV_ScopyOperation::SetDestDirectory(const char* destDirectory)
{
    return TRV_StrnCpy(m_DestDirectory, destDirectory, sizeof(m_DestDirectory));
}

int TRV_ScopyOperation::ProcessesNetworkLocations() const
{
    // An empty directory, as in new settings, gives 0 without a path test.
    return m_DestDirectory[0] && TRV_IsNetworkPath(m_DestDirectory) ? 1 : 0;
}

// ---- configuration-object form

int TRV_ScopyOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ScopyOperation::Serialize: invalid config object.");
        return 0;
    }
    // Must come before the base part is written; clearing between the two steps would drop that
    // part.
    object->Clear();
    return TRV_Operation::Serialize(object) && TRV_Settings::Write(*this, Table::kRows, object, 0) ? 1 : 0;
}

int TRV_ScopyOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    if (!TRV_Settings::Read(this, Table::kRows, object))
        return 0;
    // The ranges are checked after the values have reached the members. A stored compression level
    // of 12 is therefore already in place when it is refused, and the caller has to restore the
    // old one.
    return TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_ScopyOperation::Deserialize");
}

int TRV_ScopyOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ScopyOperation::Deserialize: invalid config object.");
        return 0;
    }
    TRV_ConfigObj backup(SCOPY_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    // The result is not needed: the range check comes last in Read, so even a present value out of
    // range, which SetDestPort accepts, is back in its member by then.
    Read(&backup);
    return 0;
}

// Since the copy passes through Deserialize, the range checks apply to it too. A source whose port
// was set to 0 is not copied, and this object keeps its settings.
int TRV_ScopyOperation::SetContent(const TRV_ScopyOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(SCOPY_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_ScopyOperation::ReadXml(TRV_XmlElement* element)
{
    // Both checks run before a member is changed. A missing host ends the import at once, so a
    // missing directory is then not reported as well.
    if (!HasRequiredElement(element, "DEST-HOST", "Destination host is missing") ||
        !HasRequiredElement(element, "DEST-DIR", "Destination directory is missing"))
        return 0;
    // Receives the name of the element that the table import refused, for the report.
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed))
        return TRV_Operation::InvalidElement("TRV_ScopyOperation", failed);
    // A password in a hand-written command is still taken (clear, or
    // protected by this installation).
    if (!TRV_ImportDestPassword(element, m_DestPassword, sizeof(m_DestPassword), "TRV_ScopyOperation"))
        return TRV_Operation::InvalidElement("TRV_ScopyOperation", "DEST-PASSWORD");
    return ReadBaseXml(element);
}

int TRV_ScopyOperation::ImportXml(const TRV_Command* /*command*/, TRV_XmlElement* element)
{
    if (!element)
        return 0;
    // Taken before ReadXml because the table import, the password and the base elements are
    // applied one after another; a bad rule at the end would otherwise leave the new host and port
    // behind.
    TRV_ConfigObj backup(SCOPY_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_ScopyOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    // The parts are written in this order and the first failure stops the rest; what the exporter
    // has received by then is not taken back here.
    return TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1) && AddEmptyLine(exporter) &&
                   ExportProcessXml(exporter) && ExportRulesXml(exporter) &&
                   ExportExcludeXml(exporter)
               ? 1
               : 0;
}

// For example, "CompressionLevel" gives 1 to 9, the same bounds that Read enforces.
TRV_SettingRange TRV_ScopyOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
