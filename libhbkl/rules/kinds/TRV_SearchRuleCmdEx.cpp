#include "rules/kinds/TRV_SearchRuleCmdEx.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "process/TRV_CommandLine.h"
#include "rules/content/TRV_SearchCommand.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/kinds/TRV_RuleNumber.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr uint32_t kDefaultContext = 10;
constexpr uint64_t kMiB = 1048576;
const char* const kRootSetName = "RootPatternSet";

// Upper-cases the ASCII letters of an extension list in place.
void UpperCase(char* text)
{
    for (; *text; ++text) {
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}

// 1 when the list, without surrounding blanks, is exactly "*".
bool IsAllFiles(const char* list)
{
    uint32_t position = 0;
    char token[TRV_SEARCH_TEXT_SIZE];
    if (!TRV_GetToken1(list, &position, token, sizeof(token)) || strcmp(token, "*") != 0)
        return false;
    return !TRV_GetToken1(list, &position, token, sizeof(token));
}

TRV_ConfigObj* AsObject(TRV_Field* field)
{
    return field && field->IsConfigObj() ? static_cast<TRV_ConfigObj*>(field) : nullptr;
}

// The search of one file: the rule and the context its output fills, and
// whether a pattern failed on a chunk.
struct OutputFeed {
    const TRV_SearchRuleCmdEx* Rule;
    bool Failed = false;
};

int FeedChunk(const char* data, uint32_t length, void* callbackData, void* context)
{
    auto* feed = static_cast<OutputFeed*>(callbackData);
    if (!feed->Rule->DoSearchProcessOutput(static_cast<TRV_SearchContext*>(context), data, length)) {
        feed->Failed = true;
        return 0;
    }
    return 1;
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleCmdEx(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleCmdEx>("TRV_SearchRuleFactory::CreateRuleCmdEx: Cannot create TRV_SearchRuleCmdEx");
}

TRV_SearchRuleCmdEx::TRV_SearchRuleCmdEx()
    : TRV_SearchRule(TRV_RULE_TYPE_CMDEX, "CMDEX"),
      m_NextCommandId(0),
      m_CommandCount(0),
      m_Patterns(nullptr, kRootSetName),
      m_ContextBefore(kDefaultContext),
      m_ContextAfter(kDefaultContext),
      m_MatchingRuleNameMode(0)
{
    if (!m_Patterns.IsObjectValid())
        SetObjectValid(0);
}

TRV_SearchRuleCmdEx::TRV_SearchRuleCmdEx(const TRV_SearchRuleCmdEx& other)
    : TRV_SearchRule(other.GetRuleType(), other.GetRuleName()),
      m_NextCommandId(0),
      m_CommandCount(0),
      m_Patterns(nullptr, kRootSetName),
      m_ContextBefore(kDefaultContext),
      m_ContextAfter(kDefaultContext),
      m_MatchingRuleNameMode(0)
{
    SetObjectValid(CopyFrom(other) ? 1 : 0);
}

TRV_SearchRuleCmdEx& TRV_SearchRuleCmdEx::operator=(const TRV_SearchRuleCmdEx& other)
{
    if (this != &other) {
        SetRuleType(other.GetRuleType());
        SetRuleName(other.GetRuleName());
        SetObjectValid(CopyFrom(other) ? 1 : 0);
    }
    return *this;
}

int TRV_SearchRuleCmdEx::CopyFrom(const TRV_SearchRuleCmdEx& other)
{
    SetRuleId(other.GetRuleId());
    SetParent(other.GetParent());
    DeleteAllCommands();
    int copied = 1;
    for (auto* node = other.m_Commands.GetHead(); node; node = node->m_Next) {
        const tagTRV_HBK_CMDEX_COMMAND* command = node->m_Item;
        auto* copy = static_cast<tagTRV_HBK_CMDEX_COMMAND*>(malloc(sizeof(tagTRV_HBK_CMDEX_COMMAND)));
        if (!copy || !m_Commands.AddItemToTail(copy, command->Id)) {
            free(copy);
            copied = 0;
            break;
        }
        *copy = *command;
        ++m_CommandCount;
    }
    m_NextCommandId = other.m_NextCommandId;
    m_CommandWords = other.m_CommandWords;
    m_ContextBefore = other.m_ContextBefore;
    m_ContextAfter = other.m_ContextAfter;
    m_MatchingRuleNameMode = other.m_MatchingRuleNameMode;
    if (!m_Patterns.SetContent(&other.m_Patterns))
        copied = 0;
    return copied;
}

TRV_SearchRuleCmdEx::~TRV_SearchRuleCmdEx()
{
    DeleteAllCommands();
}

// ---- commands and patterns

int TRV_SearchRuleCmdEx::AppendCommand(uint32_t timeout, const char* extensions, const char* commandLine,
                                       const char* failure)
{
    auto* record = static_cast<tagTRV_HBK_CMDEX_COMMAND*>(malloc(sizeof(tagTRV_HBK_CMDEX_COMMAND)));
    const uint32_t id = static_cast<uint32_t>(m_NextCommandId);
    if (!record || !m_Commands.AddItemToTail(record, id)) {
        free(record);
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", failure);
        return 0;
    }
    record->Id = id;
    record->Timeout = timeout;
    TRV_StrnCpy(record->Extensions, extensions, sizeof(record->Extensions));
    UpperCase(record->Extensions);
    TRV_StrnCpy(record->CommandLine, commandLine, sizeof(record->CommandLine));
    ++m_NextCommandId;
    ++m_CommandCount;
    m_CommandWords.clear();
    return 1;
}

int TRV_SearchRuleCmdEx::AddCommand(const tagTRV_HBK_CMDEX_COMMAND* command, uint32_t* id)
{
    if (!command)
        return 0;
    const uint32_t newId = static_cast<uint32_t>(m_NextCommandId);
    if (!AppendCommand(command->Timeout, command->Extensions, command->CommandLine,
                       "TRV_SearchRuleCmdEx::AddCommand: cannot alloc command structure"))
        return 0;
    if (id)
        *id = newId;
    return 1;
}

int TRV_SearchRuleCmdEx::DeleteCommand(uint32_t id)
{
    tagTRV_HBK_CMDEX_COMMAND* record = nullptr;
    if (!m_Commands.GetItem(id, &record))
        return 0;
    m_Commands.DeleteItem(id);
    free(record);
    --m_CommandCount;
    m_CommandWords.clear();
    return 1;
}

int TRV_SearchRuleCmdEx::DeleteAllCommands()
{
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_Commands.Clear();
    m_CommandCount = 0;
    m_CommandWords.clear();
    return 1;
}

int TRV_SearchRuleCmdEx::ClearAll()
{
    DeleteAllCommands();
    m_NextCommandId = 0;
    m_Patterns.ClearAll();
    return 1;
}

int TRV_SearchRuleCmdEx::AddPattern(const char* data, uint32_t op, uint32_t mode)
{
    return m_Patterns.AddPattern(data, op, mode);
}

int TRV_SearchRuleCmdEx::AddPattern(const TRV_SearchPattern* source)
{
    return m_Patterns.AddPattern(source);
}

int TRV_SearchRuleCmdEx::SetContent(const TRV_SearchRuleCmdEx* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj object("Rule", nullptr);
    if (!other->Serialize(&object))
        return 0;
    return Deserialize(&object);
}

TRV_SearchRuleCmdEx* TRV_SearchRuleCmdEx::Clone() const
{
    auto* copy = new (std::nothrow) TRV_SearchRuleCmdEx();
    if (!copy)
        return nullptr;
    if (!copy->IsObjectValid() || !copy->SetContent(this)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// ---- description and preparation

int TRV_SearchRuleCmdEx::BuildDescription(char* buffer, uint32_t size) const
{
    TRV_StrnCpy(buffer, "Meta Search Rule", size);
    return 1;
}

int TRV_SearchRuleCmdEx::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    m_CommandWords.clear();
    if (m_Commands.Count() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdEx::Init: No user commands to execute");
        return 0;
    }
    if (m_Patterns.GetPatternCount() == 0 && m_Patterns.GetSetCount() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdEx::Init: No text patterns to search");
        return 0;
    }
    std::vector<std::pair<uint32_t, std::vector<std::string>>> words;
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next) {
        tagTRV_HBK_CMDEX_COMMAND* command = node->m_Item;
        std::vector<std::string> split;
        if (!TRV_SplitCommandLine(command->CommandLine, &split) || split.empty()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdEx::Init: One or more user commands are invalid");
            return 0;
        }
        uint32_t position = 0;
        char token[TRV_SEARCH_TEXT_SIZE];
        if (!TRV_GetToken1(command->Extensions, &position, token, sizeof(token))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdEx::Init: One or more file extensions are invalid");
            return 0;
        }
        UpperCase(command->Extensions);
        words.emplace_back(command->Id, std::move(split));
    }
    if (!m_Patterns.Init())
        return 0;
    m_CommandWords = std::move(words);
    return 1;
}

// ---- evaluation

const tagTRV_HBK_CMDEX_COMMAND* TRV_SearchRuleCmdEx::ChooseCommand(const char* extension) const
{
    if (!extension || !*extension) {
        for (auto* node = m_Commands.GetHead(); node; node = node->m_Next) {
            if (IsAllFiles(node->m_Item->Extensions))
                return node->m_Item;
        }
        return nullptr;
    }
    const tagTRV_HBK_CMDEX_COMMAND* chosen = nullptr;
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next) {
        uint32_t position = 0;
        char token[TRV_SEARCH_TEXT_SIZE];
        while (TRV_GetToken1(node->m_Item->Extensions, &position, token, sizeof(token))) {
            if (strcmp(token, "*") == 0 || strcmp(token, extension) == 0) {
                chosen = node->m_Item;  // the last qualifying command wins
                break;
            }
        }
    }
    return chosen;
}

uint32_t TRV_SearchRuleCmdEx::GetTimeout(const tagTRV_HBK_CMDEX_COMMAND* command, uint64_t fileSize)
{
    uint64_t seconds = command ? command->Timeout : 0;
    if (seconds == 0) {
        seconds = TRV_CMDEX_BASE_TIMEOUT;
        if (fileSize >= kMiB)
            seconds += TRV_CMDEX_TIMEOUT_PER_MIB * (fileSize / kMiB);
    }
    const uint64_t milliseconds = seconds * 1000;
    return milliseconds >= TRV_INFINITE ? TRV_INFINITE - 1 : static_cast<uint32_t>(milliseconds);
}

int TRV_SearchRuleCmdEx::DoSearchProcessOutput(TRV_SearchContext* context, const char* text, uint32_t length) const
{
    if (!context)
        return 0;
    if (!m_Patterns.ProcessDataBuffer(this, context, text, length))
        return 0;
    context->AddCurrentPos(length);
    return 1;
}

int TRV_SearchRuleCmdEx::DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                   tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    if (!task)
        return 0;
    const char* found = TRV_GetExtension(TRV_GetFileName(task->GetFullName()));
    char extension[TRV_SEARCH_TEXT_SIZE];
    TRV_StrCopyToUpper(found ? found : "", extension, sizeof(extension));

    const tagTRV_HBK_CMDEX_COMMAND* command = ChooseCommand(extension);
    if (!command)
        return 1;

    std::vector<std::string> splitWords;
    const std::vector<std::string>* words = nullptr;
    for (const auto& entry : m_CommandWords) {
        if (entry.first == command->Id) {
            words = &entry.second;
            break;
        }
    }
    if (!words) {
        // Not prepared by Init: split for this call.
        TRV_SplitCommandLine(command->CommandLine, &splitWords);
        words = &splitWords;
    }
    if (words->empty())
        return SetRuleError(result, "TRV_SearchRuleCmdEx::Init: One or more user commands are invalid");

    TRV_SearchContext context;
    context.SetSearchFlags(searchFlags);
    OutputFeed feed{this};
    if (!TRV_RunSearchCommand(*words, task->GetFullName(), GetTimeout(command, task->GetSize()), FeedChunk, &feed,
                              &context, abortEvent, result)) {
        // A pattern that cannot be evaluated (an expression over its limits)
        // is a setting of the rule that fails, not a stop.
        if (feed.Failed)
            TRV_SetSearchCommandOutputError(result, TRV_ERR_INVALID);
        return 0;
    }
    return m_Patterns.GetResult(this, &context, result);
}

void TRV_SearchRuleCmdEx::GetFileInfoFlags(uint32_t*) const
{
}

// ---- configuration-object form

int TRV_SearchRuleCmdEx::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (!object->AddField("MatchingRuleNameMode", m_MatchingRuleNameMode, 1))
        return 0;
    if (!SerializeCommands(object->AddConfigObj("Commands")))
        return 0;
    TRV_ConfigObj* patterns = object->AddConfigObj("Patterns");
    return patterns && m_Patterns.Serialize(patterns) ? 1 : 0;
}

int TRV_SearchRuleCmdEx::SerializeCommands(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdEx::SerializeCommands: commands config object is invalid");
        return 0;
    }
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next) {
        const tagTRV_HBK_CMDEX_COMMAND* command = node->m_Item;
        TRV_ConfigObj* child = object->AddConfigObj(std::to_string(command->Id).c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdEx::SerializeCommands: cannot add command config object");
            return 0;
        }
        if (!child->AddField("ExtList", command->Extensions, 1) ||
            !child->AddField("Command", command->CommandLine, 1) || !child->AddField("Timeout", command->Timeout, 1))
            return 0;
    }
    return 1;
}

int TRV_SearchRuleCmdEx::Deserialize(TRV_ConfigObj* object)
{
    ClearAll();
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("MatchingRuleNameMode", &m_MatchingRuleNameMode);
    if (TRV_ConfigObj* commands = object->GetConfigObj("Commands")) {
        if (!DeserializeCommands(commands))
            return 0;
    }
    if (TRV_ConfigObj* patterns = object->GetConfigObj("Patterns")) {
        if (!m_Patterns.Deserialize(patterns))
            return 0;
    }
    return 1;
}

int TRV_SearchRuleCmdEx::DeserializeCommands(TRV_ConfigObj* object)
{
    TRV_Field* first = object->GetFieldList()->GetHead();
    if (!first)
        return 1;
    return first->IsConfigObj() ? DeserializeCommandsV62(object) : DeserializeCommandsV61(object);
}

int TRV_SearchRuleCmdEx::DeserializeCommandsV61(TRV_ConfigObj* object)
{
    for (TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        const char* extensions = field->GetName();
        const char* commandLine = field->IsConfigObj() ? nullptr : field->GetValue();
        if (!AppendCommand(0, extensions ? extensions : "", commandLine ? commandLine : "",
                           "TRV_SearchRuleCmdEx::DeserializeCommandsV61: cannot alloc command structure"))
            return 0;
    }
    return 1;
}

int TRV_SearchRuleCmdEx::DeserializeCommandsV62(TRV_ConfigObj* object)
{
    for (TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        TRV_ConfigObj* child = AsObject(field);
        if (!child)
            continue;
        uint32_t timeout = 0;
        child->GetField("Timeout", &timeout);
        const char* extensions = child->GetField("ExtList");
        const char* commandLine = child->GetField("Command");
        if (!AppendCommand(timeout, extensions ? extensions : "", commandLine ? commandLine : "",
                           "TRV_SearchRuleCmdEx::DeserializeCommandsV62: cannot alloc command structure"))
            return 0;
    }
    return 1;
}

// ---- XML form

int TRV_SearchRuleCmdEx::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    char keyword[TRV_SEARCH_RULE_NAME_SIZE];
    TRV_StrnCpy(keyword, GetRuleName(), sizeof(keyword));
    for (char* c = keyword; *c; ++c)
        *c = static_cast<char>((*c >= 'A' && *c <= 'Z') ? *c + ('a' - 'A') : *c);
    if (!exporter->AddStartElement(level, keyword) ||
        !exporter->AddElement(level + 1, "mrnm", std::to_string(m_MatchingRuleNameMode).c_str()) ||
        !exporter->AddStartElement(level + 1, "commands"))
        return 0;
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next) {
        const tagTRV_HBK_CMDEX_COMMAND* command = node->m_Item;
        const std::string timeout = std::to_string(command->Timeout);
        if (!exporter->AddElement(level + 2, "command", command->CommandLine,
                                  {{"extensions", command->Extensions}, {"timeout", timeout.c_str()}}))
            return 0;
    }
    if (!exporter->AddEndElement(level + 1, "commands") || !m_Patterns.ExportXml(level + 1, exporter))
        return 0;
    return exporter->AddEndElement(level, keyword);
}

int TRV_SearchRuleCmdEx::Deserialize(TRV_XmlElement* element)
{
    ClearAll();
    if (!element)
        return 0;
    TRV_XmlImporter importer;
    if (!importer.GetNumValue(element, "MRNM", 0u, &m_MatchingRuleNameMode))
        return 0;
    TRV_XmlElement* commands = nullptr;
    if (!element->GetElement("COMMANDS", &commands)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdEx::Deserialize: cannot get command list XML element");
        return 0;
    }
    for (auto* node = commands->GetHead(); node; node = node->m_Next) {
        TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "COMMAND") != 0)
            continue;
        char extensions[TRV_SEARCH_TEXT_SIZE] = "";
        uint32_t timeout = 0;
        if (!importer.GetStringProperty(child, "EXTENSIONS", "*", extensions, sizeof(extensions)))
            return 0;
        const char* timeoutText = child->GetProperties()->GetField("TIMEOUT");
        if (timeoutText && !TRV_ReadRuleNumber(element->GetName(), timeoutText, &timeout))
            return 0;
        if (!AppendCommand(timeout, extensions, child->GetValue(),
                           "TRV_SearchRuleCmdEx::Deserialize: cannot alloc command structure"))
            return 0;
    }
    TRV_XmlElement* set = nullptr;
    if (!element->GetElement("SET", &set)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdEx::Deserialize: cannot get pattern list XML element");
        return 0;
    }
    return m_Patterns.ImportXml(set);
}
