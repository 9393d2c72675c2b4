/*
 * Keeps the settings of the hash signature scan and moves them between memory, a configuration
 * object and command XML. One table drives the defaults and the stored form, while the XML is read
 * and written by hand in ReadXml and ExportXml. Deserialize and ImportXml change the object in
 * place, so each first takes a snapshot with Serialize and reads it back when the new data is
 * refused. Copying takes the same road: SetContent serializes the source and deserializes the
 * result here.
 */
#include "settings/TRV_SDupOperation.h"

#include <cinttypes>
#include <strings.h>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlImporter.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

constexpr const char* kCopyName = "SDupOperation";

}  // namespace

// The settings in the stored form's order, the process options and the
// rules as children of their own; the default options put the signature
// and the data directory back.
struct TRV_SDupOperation::Table {
    using Row = TRV_SettingRow<TRV_SDupOperation>;
    using M = TRV_SDupOperation;
    // A setting without a row is neither stored nor copied by SetContent, and its XML needs code
    // of its own in ReadXml and ExportXml. The table is nested in the class so that its rows can
    // point at private members.
    inline static const Row kRows[] = {
        Row::Num("SignatureType", &M::m_SignatureType, TRV_SIG_SHA256),
        Row::Str("DataDir", &M::m_DataDir, [] { return ""; }),
        Row::Part("ProcessOptions",
                  [](const M& s, TRV_ConfigObj* o) { return TRV_Operation::WriteProcessChild(s.m_ProcessOptions, o); },
                  [](M* s, TRV_ConfigObj* o) { return TRV_Operation::ReadProcessChild(&s->m_ProcessOptions, o); }),
        Row::Part("Rules", [](const M& s, TRV_ConfigObj* o) { return TRV_Operation::WriteRulesChild(s.m_Rules, o); },
                  [](M* s, TRV_ConfigObj* o) {
                      return TRV_Operation::ReadRulesChild(&s->m_Rules, s->m_UserConfig, o);
                  }),
    };
};

TRV_SDupOperation::TRV_SDupOperation(TRV_HbkConfigUser* userConfig) : m_UserConfig(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(m_ProcessOptions.IsObjectValid() && m_Rules.IsObjectValid() ? 1 : 0);
}

// Delegating first gives the object defaults and working nested parts; SetContent needs them, as
// it serializes the present state as a backup before reading. A constructor cannot return 0, so a
// failed copy shows in IsObjectValid.
TRV_SDupOperation::TRV_SDupOperation(const TRV_SDupOperation& other) : TRV_SDupOperation(other.m_UserConfig)
{
    if (IsObjectValid() && !SetContent(&other))
        SetObjectValid(0);
}

TRV_SDupOperation& TRV_SDupOperation::operator=(const TRV_SDupOperation& other)
{
    if (this != &other) {
        // Set before SetContent because the rules are read with this pointer, and the stored form
        // does not carry it.
        m_UserConfig = other.m_UserConfig;
        SetContent(&other);
    }
    return *this;
}

TRV_SDupOperation::~TRV_SDupOperation() = default;

// The algorithms of the scan are the file signatures: every one export may
// write.
uint32_t TRV_SDupOperation::SignatureTypeOf(const char* name)
{
    // The list ends at an entry with a null name. The comparison uses the short name that
    // ExportXml writes, not the entry's own name, so "sha256" finds SHA256 and exported text reads
    // back. A null name matches nothing.
    for (const tagTRV_XML_ENUM* entry = TRV_Operation::GetFileSignatures(); entry->Name; ++entry) {
        if (name && strcasecmp(name, TRV_GetSignatureSName(entry->Value)) == 0)
            return entry->Value;
    }
    return TRV_NO_ID;
}

int TRV_SDupOperation::IsSignatureType(uint32_t type)
{
    return TRV_Operation::IsFileSignature(type);
}

void TRV_SDupOperation::SetDataDir(const char* directory)
{
    TRV_StrnCpy(m_DataDir, directory ? directory : "", sizeof(m_DataDir));
}

int TRV_SDupOperation::InitDefaultOptions()
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    // The row of the process options has a writer and a reader but no default value, so the thread
    // count is set directly.
    m_ProcessOptions.SetStreamCount(1);
    return 1;
}

int TRV_SDupOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_SDupOperation::Read(TRV_ConfigObj* object)
{
    return TRV_Settings::Read(this, Table::kRows, object);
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
    // The failed read may have replaced some settings already; this puts the earlier ones back.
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
    // A body without SIGNATURE gets SHA-256, but one with an unknown name is refused rather than
    // given the default.
    m_SignatureType = TRV_SIG_SHA256;
    if (element->GetElementValue("SIGNATURE", text, sizeof(text))) {
        const uint32_t type = SignatureTypeOf(text);
        if (type == TRV_NO_ID) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SDupOperation::ImportXml: Invalid element - %s", "SIGNATURE");
            return 0;
        }
        m_SignatureType = type;
    }
    // The buffer still holds the signature name. Without this reset, a body with SIGNATURE "MD5"
    // and no DATA would set the data directory to "MD5".
    text[0] = '\0';
    TRV_XmlElement* data = nullptr;
    if (element->GetElement("DATA", &data) && !element->GetElementValue("DATA", text, sizeof(text)))
        return 0;
    SetDataDir(text);
    // Emptied before the lookup, so a body without RULES leaves no rules and AND logic.
    m_Rules.ClearAll();
    m_Rules.SetRuleLogic(TRV_RULE_LOGIC_AND);
    TRV_XmlElement* rules = nullptr;
    if (element->GetElement("RULES", &rules)) {
        TRV_SearchRuleFactory factory(m_UserConfig, 1);
        if (!m_Rules.ImportXml(rules, &factory))
            return 0;
    }
    TRV_XmlElement* process = nullptr;
    // The process options are handed the whole body, not the PROCESS child just found. Without
    // that child the import succeeds and they stay as they were.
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
