#include "settings/TRV_Operation.h"

#include <cinttypes>
#include <cstring>
#include <string>
#include <vector>

#include "configobj/TRV_SettingsTable.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "digest/TRV_SigSha1.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "reports/TRV_ReportFormats.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* OPERATION_COPY = "Operation";

const char* NameOf(const TRV_ListItem<uint32_t>* node)
{
    return node->m_Name ? node->m_Name : "";
}

// Appends a named entry with the list's next id.
int AppendEntry(TRV_List<uint32_t>* list, const char* name, uint32_t kind)
{
    uint32_t id = 0;
    return list->AddItemToTail(kind, name, &id);
}

int CopyEntries(const TRV_List<uint32_t>* source, TRV_List<uint32_t>* target)
{
    for (const TRV_ListItem<uint32_t>* node = source->GetHead(); node; node = node->m_Next) {
        if (!AppendEntry(target, NameOf(node), node->m_Item))
            return 0;
    }
    return 1;
}

std::string Plural(uint32_t count)
{
    return count == 1 ? "" : "s";
}

}  // namespace

// The base part of every stored form: its settings, then the process
// options, the excluded directories (one field per directory, named by its
// path) and the rules as children.
struct TRV_Operation::Table {
    using Row = TRV_SettingRow<TRV_Operation>;
    using M = TRV_Operation;
    static int WriteExcludes(const M& settings, TRV_ConfigObj* object)
    {
        TRV_ConfigObj* excludes = settings.m_ExcludeDirs.Clone();
        if (excludes && object->AddField(excludes))
            return 1;
        delete excludes;
        return 0;
    }
    static int ReadExcludes(M* settings, TRV_ConfigObj* object)
    {
        TRV_ConfigObj* excludes = object->GetConfigObj(settings->m_ExcludeDirs.GetName());
        return !excludes || settings->m_ExcludeDirs.SetContent(excludes) ? 1 : 0;
    }
    inline static const Row kRows[] = {
        Row::Num("CommandId", &M::m_CommandId, TRV_NO_ID),
        Row::Str("CommandName", &M::m_CommandName, [] { return ""; }),
        Row::Num("InputsMode", &M::m_InputsMode, TRV_INPUTS_SAVED_LIST)
            .Within(TRV_INPUTS_SAVED_LIST, TRV_INPUTS_FD_LIST)
            .Refused("inputs mode"),
        Row::Part("ProcessOptions",
                  [](const M& s, TRV_ConfigObj* o) { return WriteProcessChild(s.m_ProcessOptions, o); },
                  [](M* s, TRV_ConfigObj* o) { return ReadProcessChild(&s->m_ProcessOptions, o); }),
        Row::Part("ExcludeDirs", WriteExcludes, ReadExcludes),
        Row::Part("Rules", [](const M& s, TRV_ConfigObj* o) { return WriteRulesChild(s.m_Rules, o); },
                  [](M* s, TRV_ConfigObj* o) { return ReadRulesChild(&s->m_Rules, s->m_UserConfig, o); }),
    };
};

TRV_Operation::TRV_Operation(TRV_HbkConfigUser* userConfig)
    : m_UserConfig(userConfig), m_ExcludeDirs("ExcludeDirs", nullptr)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(m_Rules.IsObjectValid() && m_ProcessOptions.IsObjectValid() && m_ExcludeDirs.IsObjectValid() &&
                           m_Inputs.IsObjectValid()
                       ? 1
                       : 0);
}

TRV_Operation::TRV_Operation(const TRV_Operation& other) : TRV_Operation(other.m_UserConfig)
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(&other.m_Inputs)))
        SetObjectValid(0);
}

TRV_Operation& TRV_Operation::operator=(const TRV_Operation& other)
{
    if (this != &other) {
        m_UserConfig = other.m_UserConfig;
        SetContent(&other);
        SetInputs(&other.m_Inputs);
    }
    return *this;
}

TRV_Operation::~TRV_Operation()
{
    DeleteInputs();
}

int TRV_Operation::SetCommandName(const char* commandName)
{
    return TRV_StrnCpy(m_CommandName, commandName, sizeof(m_CommandName));
}

int TRV_Operation::InvalidElement(const char* owner, const char* element)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "%s::ImportXml: Invalid element - %s", owner, element);
    return 0;
}

const tagTRV_XML_ENUM* TRV_Operation::GetFileSignatures()
{
    static const tagTRV_XML_ENUM kFileSignatures[] = {
        {TRV_SIG_SHA256, "SHA256"}, {TRV_SIG_SHA512, "SHA512"},   {TRV_SIG_SHA1, "SHA1"},
        {TRV_SIG_MD5, "MD5"},       {TRV_SIG_BLAKE2S, "BLAKE2S"}, {TRV_SIG_BLAKE2B, "BLAKE2B"},
        {0, nullptr},
    };
    return kFileSignatures;
}

int TRV_Operation::IsFileSignature(uint32_t signatureType)
{
    for (const tagTRV_XML_ENUM* entry = GetFileSignatures(); entry->Name; ++entry) {
        if (entry->Value == signatureType)
            return 1;
    }
    return 0;
}

int TRV_Operation::WriteProcessChild(const TRV_ProcessOptions& options, TRV_ConfigObj* object)
{
    TRV_ConfigObj* process = object->AddConfigObj("ProcessOptions");
    return process && options.Serialize(process) ? 1 : 0;
}

int TRV_Operation::ReadProcessChild(TRV_ProcessOptions* options, TRV_ConfigObj* object)
{
    TRV_ConfigObj* process = object->GetConfigObj("ProcessOptions");
    return !process || options->Deserialize(process) ? 1 : 0;
}

int TRV_Operation::WriteRulesChild(const TRV_SearchRuleList& rules, TRV_ConfigObj* object)
{
    TRV_ConfigObj* child = object->AddConfigObj("Rules");
    return child ? rules.Serialize(child) : 0;
}

int TRV_Operation::ReadRulesChild(TRV_SearchRuleList* rules, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* object)
{
    TRV_ConfigObj* child = object->GetConfigObj("Rules");
    if (!child)
        return 1;
    TRV_SearchRuleFactory factory(userConfig, 1);
    return rules->Deserialize(child, &factory);
}

int TRV_Operation::IsReportFormat(uint32_t format)
{
    return TRV_ReportFormatHas(format, TRV_RF_SETTING);
}

int TRV_Operation::HasRequiredElement(const TRV_XmlElement* element, const char* name, const char* missing)
{
    TRV_XmlElement* child = nullptr;
    if (element->GetElement(name, &child))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", missing);
    return 0;
}

int TRV_Operation::ReadRequiredDirectory(const char* owner, const TRV_XmlElement* element, const char* name,
                                         const char* missing, char* buffer, uint32_t capacity)
{
    TRV_XmlElement* child = nullptr;
    if (!element->GetElement(name, &child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", missing);
        return 0;
    }
    if (!TRV_StrnCpy(buffer, child->GetValue(), capacity))
        return InvalidElement(owner, name);
    return 1;
}

int TRV_Operation::UsesExternalInputs(uint32_t inputsMode)
{
    return inputsMode == TRV_INPUTS_USER_PARAMS || inputsMode == TRV_INPUTS_CURRENT_DIR ? 1 : 0;
}

// ---- configuration-object form

int TRV_Operation::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_Operation::ReadBase(TRV_ConfigObj* object)
{
    m_ExcludeDirs.Clear();
    if (!TRV_Settings::Read(this, Table::kRows, object))
        return 0;
    return TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_Operation::Deserialize");
}

int TRV_Operation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadBase(object))
        return 1;
    ReadBase(&backup);
    return 0;
}

int TRV_Operation::SetContent(const TRV_Operation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_Operation::ReadBaseXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    int32_t found = 0;
    if (!importer.GetExcludes(element, "EXCLUDE", &m_ExcludeDirs, &found))
        return 0;
    if (!found)
        m_ExcludeDirs.Clear();
    m_Rules.ClearAll();
    m_Rules.SetRuleLogic(TRV_RULE_LOGIC_AND);
    TRV_XmlElement* rules = nullptr;
    if (element->GetElement("RULES", &rules)) {
        TRV_SearchRuleFactory factory(m_UserConfig, 1);
        if (!m_Rules.ImportXml(rules, &factory))
            return 0;
    }
    return m_ProcessOptions.ImportXml(element, 1, 1);
}

int TRV_Operation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadBaseXml(element))
        return 1;
    ReadBase(&backup);
    return 0;
}

int TRV_Operation::AddEmptyLine(TRV_XmlExporter* exporter)
{
    return exporter->AddString(0, "%s", "");
}

int TRV_Operation::ExportProcessXml(TRV_XmlExporter* exporter) const
{
    return m_ProcessOptions.ExportXml(exporter, 1, TRV_PROCESS_OPTIONS_XML_ALL);
}

int TRV_Operation::ExportRulesXml(TRV_XmlExporter* exporter) const
{
    if (m_Rules.GetRuleCount() == 0)
        return 1;
    return AddEmptyLine(exporter) && m_Rules.ExportXml(1, exporter) ? 1 : 0;
}

int TRV_Operation::ExportExcludeXml(TRV_XmlExporter* exporter) const
{
    if (m_ExcludeDirs.GetFieldCount() == 0)
        return 1;
    return AddEmptyLine(exporter) && exporter->AddExcludeDirs(1, &m_ExcludeDirs) ? 1 : 0;
}

int TRV_Operation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    return ExportProcessXml(exporter) && ExportRulesXml(exporter) && ExportExcludeXml(exporter) ? 1 : 0;
}

// ---- inputs

void TRV_Operation::DeleteInputs()
{
    m_Inputs.Clear();
}

int TRV_Operation::AppendInput(const char* path, uint32_t kind)
{
    return AppendEntry(&m_Inputs, path, kind);
}

int TRV_Operation::SetInputs(const TRV_List<uint32_t>* directories, const TRV_List<uint32_t>* files)
{
    DeleteInputs();
    if (!directories)
        return 0;
    for (const TRV_ListItem<uint32_t>* node = directories->GetHead(); node; node = node->m_Next) {
        if (!AppendInput(NameOf(node), TRV_INPUT_DIRECTORY)) {
            DeleteInputs();
            return 0;
        }
    }
    for (const TRV_ListItem<uint32_t>* node = files ? files->GetHead() : nullptr; node; node = node->m_Next) {
        if (!AppendInput(NameOf(node), TRV_INPUT_FILE)) {
            DeleteInputs();
            return 0;
        }
    }
    return 1;
}

int TRV_Operation::SetInputs(const TRV_List<uint32_t>* inputs)
{
    if (inputs == &m_Inputs)
        return 1;
    DeleteInputs();
    if (!inputs)
        return 0;
    if (!CopyEntries(inputs, &m_Inputs)) {
        DeleteInputs();
        return 0;
    }
    return 1;
}

int TRV_Operation::AddInputs(const TRV_List<uint32_t>* inputs)
{
    if (!inputs)
        return 0;
    if (inputs == &m_Inputs)
        return 1;
    for (const TRV_ListItem<uint32_t>* node = inputs->GetHead(); node; node = node->m_Next) {
        if (m_Inputs.GetListItem(NameOf(node)))
            continue;
        if (!AppendInput(NameOf(node), node->m_Item))
            return 0;
    }
    return 1;
}

int TRV_Operation::GetInputs(TRV_List<uint32_t>* inputs) const
{
    return CopyInputs(&m_Inputs, inputs);
}

int TRV_Operation::CopyInputs(const TRV_List<uint32_t>* source, TRV_List<uint32_t>* target)
{
    if (!source || !target)
        return 0;
    if (source == target)
        return 1;
    target->Clear();
    if (!CopyEntries(source, target)) {
        target->Clear();
        return 0;
    }
    return 1;
}

int TRV_Operation::BuildInputDescription(char* buffer, uint32_t length) const
{
    if (!buffer || length == 0)
        return 0;
    uint32_t directories = 0;
    uint32_t files = 0;
    for (const TRV_ListItem<uint32_t>* node = m_Inputs.GetHead(); node; node = node->m_Next) {
        if (node->m_Item == TRV_INPUT_FILE)
            ++files;
        else
            ++directories;
    }
    const size_t usable = length >= 30 ? length - 30 : length;
    std::string text;
    uint32_t writtenDirectories = 0;
    uint32_t writtenFiles = 0;
    for (const TRV_ListItem<uint32_t>* node = m_Inputs.GetHead(); node; node = node->m_Next) {
        const char* path = NameOf(node);
        if (strlen(path) + text.size() + 2 >= usable) {
            uint32_t leftDirectories = directories - writtenDirectories;
            uint32_t leftFiles = files - writtenFiles;
            if (leftDirectories)
                text += " + " + std::to_string(leftDirectories) + " Dir" + Plural(leftDirectories);
            if (leftFiles)
                text += " + " + std::to_string(leftFiles) + " File" + Plural(leftFiles);
            break;
        }
        if (node != m_Inputs.GetHead())
            text += ";";
        text += path;
        if (node->m_Item == TRV_INPUT_FILE)
            ++writtenFiles;
        else
            ++writtenDirectories;
    }
    TRV_StrnCpy(buffer, text.c_str(), length);
    return 1;
}

int TRV_Operation::BuildInputSignature(char* buffer, uint32_t length) const
{
    if (!buffer || length < TRV_INPUT_SIGNATURE_SIZE) {
        if (buffer && length)
            buffer[0] = '\0';
        return 0;
    }
    TRV_SigSha1 signature;
    signature.Init();
    for (const TRV_ListItem<uint32_t>* node = m_Inputs.GetHead(); node; node = node->m_Next) {
        const char* path = NameOf(node);
        signature.Update(path, strlen(path) + 1);
    }
    signature.Finish();
    return signature.BuildSigString(buffer, length);
}

int TRV_Operation::GetInputsHostName(char* buffer, uint32_t length) const
{
    if (!buffer || length == 0)
        return 0;
    std::vector<std::string> hosts;
    for (const TRV_ListItem<uint32_t>* node = m_Inputs.GetHead(); node; node = node->m_Next) {
        char host[TRV_MAX_NAME];
        char share[TRV_MAX_PATH];
        if (!TRV_GetNetworkLocation(NameOf(node), host, sizeof(host), share, sizeof(share)))
            continue;
        bool known = false;
        for (const std::string& seen : hosts)
            known = known || seen == host;
        if (!known)
            hosts.emplace_back(host);
    }
    if (hosts.empty())
        return TRV_GetHostName(buffer, length);
    std::string text = hosts.front();
    if (hosts.size() > 1)
        text += " (+" + std::to_string(hosts.size() - 1) + ")";
    TRV_StrnCpy(buffer, text.c_str(), length);
    return 1;
}

int TRV_Operation::BuildGlobalReportId(uint64_t reportTime, uint32_t reportType, const char* hostName,
                                       const char* userName, const char* inputSignature, char* buffer,
                                       uint32_t length) const
{
    if (!buffer || length < TRV_INPUT_SIGNATURE_SIZE) {
        if (buffer && length)
            buffer[0] = '\0';
        return 0;
    }
    std::string text = "KRV_" + std::to_string(reportType) + "_" + std::to_string(reportTime) + "_" +
                       (hostName ? hostName : "") + "_" + (userName ? userName : "") + "_" +
                       std::to_string(m_CommandId) + "_" + m_CommandName + "_" +
                       (inputSignature ? inputSignature : "");
    TRV_SigSha1 signature;
    signature.Init();
    signature.Update(text.data(), text.size());
    signature.Finish();
    return signature.BuildSigString(buffer, length);
}
