#include "rules/kinds/TRV_SearchRuleCmd.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "process/TRV_CommandLine.h"
#include "rules/content/TRV_SearchCommand.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_PatternSearch.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr uint32_t kContains = TRV_RULE_OP_CS;
constexpr uint32_t kNotContain = TRV_RULE_OP_NC;
constexpr size_t kMaxContext = 250;

// The search of one file's command output; lives in DoProcess.
struct OutputSearch {
    const char* Text;
    size_t TextLength;
    size_t Before;
    size_t After;
    bool WantContext;
    uint64_t Total = 0;  // bytes of output before the current chunk
    bool Found = false;
    uint64_t Position = 0;
    std::string Context;
    std::string Carry;  // the last TextLength - 1 bytes searched
    std::string Window;
};

int SearchChunk(const char* data, uint32_t length, void* callbackData, void*)
{
    auto* search = static_cast<OutputSearch*>(callbackData);
    if (!search->Found) {
        // The tail of the output before joins the chunk, so a text that
        // straddles two chunks is found.
        const char* window = data;
        size_t windowLength = length;
        const size_t carried = search->Carry.size();
        if (carried > 0) {
            search->Window.assign(search->Carry);
            search->Window.append(data, length);
            window = search->Window.data();
            windowLength = search->Window.size();
        }
        const size_t from = carried >= search->TextLength ? carried - search->TextLength + 1 : 0;
        size_t at = 0;
        if (from < windowLength &&
            TRV_FindPattern(window + from, windowLength - from, search->Text, search->TextLength, &at)) {
            const size_t hit = from + at;
            search->Found = true;
            search->Position = search->Total - carried + hit;
            if (search->WantContext) {
                size_t start = hit - (hit < search->Before ? hit : search->Before);
                size_t end = hit + search->TextLength + search->After;
                if (end > windowLength)
                    end = windowLength;
                if (end - start > kMaxContext)
                    end = start + kMaxContext;
                search->Context.assign(window + start, end - start);
                for (char& c : search->Context) {
                    if (static_cast<unsigned char>(c) < 32 || c == 127)
                        c = '.';
                }
            }
            search->Carry.clear();
        } else {
            // Enough for a text cut off at the end and for the context
            // before a hit in the next chunk.
            size_t keep = search->TextLength - 1 + (search->WantContext ? search->Before : 0);
            if (keep > windowLength)
                keep = windowLength;
            search->Carry.assign(window + windowLength - keep, keep);
        }
    }
    search->Total += length;
    return 1;
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleCmd(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleCmd>("TRV_SearchRuleFactory::CreateRuleCmd: Cannot create TRV_SearchRuleCmd");
}

TRV_SearchRuleCmd::TRV_SearchRuleCmd()
    : TRV_SearchRule(TRV_RULE_TYPE_CMD, "CMD"),
      m_Command(),
      m_OutputText(),
      m_OutputTextLength(0),
      m_Operator(kContains),
      m_ContextBefore(TRV_SEARCH_CMD_CONTEXT),
      m_ContextAfter(TRV_SEARCH_CMD_CONTEXT)
{
}

TRV_SearchRuleCmd::~TRV_SearchRuleCmd() = default;

void TRV_SearchRuleCmd::SetCommand(const char* command)
{
    TRV_StrnCpy(m_Command, command, sizeof(m_Command));
    m_Words.clear();
}

void TRV_SearchRuleCmd::SetOutputText(const char* text)
{
    TRV_StrnCpy(m_OutputText, text, sizeof(m_OutputText));
    m_OutputTextLength = static_cast<uint32_t>(strlen(m_OutputText));
}

int TRV_SearchRuleCmd::BuildDescription(char* buffer, uint32_t size) const
{
    if (!m_Command[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmd::BuildDescription: invalid command");
        return 0;
    }
    if (!m_OutputText[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmd::BuildDescription: invalid command output");
        return 0;
    }
    snprintf(buffer, size, "%s: %s", GetOpDescriptor(m_Operator), m_OutputText);
    return 1;
}

int TRV_SearchRuleCmd::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    if (!m_Command[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmd::Init: invalid command");
        return 0;
    }
    if (!m_OutputText[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmd::Init: invalid command output");
        return 0;
    }
    m_OutputTextLength = static_cast<uint32_t>(strlen(m_OutputText));
    char reason[TRV_SEARCH_TEXT_SIZE];
    if (!TRV_SplitCommandLine(m_Command, &m_Words, reason, sizeof(reason)) || m_Words.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmd::Init: invalid command - %s (%s)", m_Command,
                   m_Words.empty() && !reason[0] ? "no program" : reason);
        m_Words.clear();
        return 0;
    }
    return 1;
}

int TRV_SearchRuleCmd::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    return object->AddField("Command", m_Command, 1) && object->AddField("Pattern", m_OutputText, 1) &&
                   object->AddField("Op", m_Operator, 1)
               ? 1
               : 0;
}

int TRV_SearchRuleCmd::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    if (const char* command = object->GetField("Command"))
        SetCommand(command);
    if (const char* text = object->GetField("Pattern"))
        SetOutputText(text);
    object->GetField("Op", &m_Operator);
    return 1;
}

int TRV_SearchRuleCmd::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    const char* command = element->GetValue();
    if (!*command) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", std::to_string(GetRuleId()).c_str());
        return 0;
    }
    const TRV_ConfigObj* properties = element->GetProperties();
    const char* op = properties->GetField("OP");
    uint32_t code = kContains;
    if (op && *op) {
        static const uint32_t accepted[] = {kContains, kNotContain};
        if (!FindOperator(op, accepted, 2, &code)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported operator type - %s", op);
            return 0;
        }
    }
    // "OUTPUT" is what the rule writes; "PATTERN" is read too, for rule XML
    // written before the two agreed.
    const char* output = properties->GetField("OUTPUT");
    if (!output)
        output = properties->GetField("PATTERN");
    SetCommand(command);
    SetOutputText(output ? output : "");
    m_Operator = code;
    return 1;
}

int TRV_SearchRuleCmd::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!m_Command[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmd::BuildDescription: invalid command");
        return 0;
    }
    if (!m_OutputText[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmd::BuildDescription: invalid pattern");
        return 0;
    }
    char keyword[TRV_SEARCH_RULE_NAME_SIZE];
    TRV_StrnCpy(keyword, GetRuleName(), sizeof(keyword));
    for (char* c = keyword; *c; ++c)
        *c = static_cast<char>((*c >= 'A' && *c <= 'Z') ? *c + ('a' - 'A') : *c);
    return exporter->AddElement(level, keyword, m_Command,
                                {{"op", GetOpDescriptorEx(m_Operator)}, {"output", m_OutputText}});
}

int TRV_SearchRuleCmd::DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                 tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    if (!task)
        return 0;
    std::vector<std::string> splitWords;
    const std::vector<std::string>* words = &m_Words;
    if (words->empty()) {
        // Not prepared by Init: split for this call.
        TRV_SplitCommandLine(m_Command, &splitWords);
        words = &splitWords;
    }
    if (words->empty() || !m_OutputText[0])
        return SetRuleError(result, "TRV_SearchRuleCmd::Init: %s", !m_Command[0] || words->empty() ? "invalid command"
                                                                                                  : "invalid command output");

    OutputSearch search;
    search.Text = m_OutputText;
    search.TextLength = strlen(m_OutputText);
    search.Before = m_ContextBefore;
    search.After = m_ContextAfter;
    search.WantContext = (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA) && m_Operator == kContains;
    if (!TRV_RunSearchCommand(*words, task->GetFullName(), TRV_SEARCH_CMD_TIMEOUT, SearchChunk, &search, nullptr,
                              abortEvent, result))
        return 0;

    const bool match = (m_Operator == kContains && search.Found) || (m_Operator == kNotContain && !search.Found);
    if (!match)
        return 1;
    char matchData[TRV_SEARCH_TEXT_SIZE];
    if (m_Operator == kContains && search.WantContext)
        snprintf(matchData, sizeof(matchData), "Text At Position %" PRIu64 ": '%s'", search.Position,
                 search.Context.c_str());
    else
        TRV_StrnCpy(matchData, "Text Pattern Not Found", sizeof(matchData));
    SetMatch(result, searchFlags, matchData);
    return 1;
}

void TRV_SearchRuleCmd::GetFileInfoFlags(uint32_t*) const
{
}
