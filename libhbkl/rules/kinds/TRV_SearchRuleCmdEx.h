// TRV_SearchRuleCmdEx: the CMDEX rule ("Meta Search Rule"). It holds a list
// of commands, each for a list of file extensions ("*" for every file),
// runs the command chosen for a file's extension on the file and matches
// the command's output against its root pattern set ("RootPatternSet",
// with its own logic). Commands are split into words once, by Init, and
// run without a shell with the file's path as their last argument; one
// that outlives its time-out is killed with what it started. Made by the
// rule factory and owned by the list that holds it; it owns its command
// records and its pattern set.
//
// After Init, DoProcess only reads the rule: the hits of each file live in
// a search context of the call, so one rule may serve several threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "rules/content/TRV_SearchContext.h"
#include "rules/content/TRV_SearchPatternSet.h"
#include "rules/TRV_SearchRule.h"

// One command of the rule (malloc'ed, owned by the rule).
struct tagTRV_HBK_CMDEX_COMMAND {
    uint32_t Id;                              // given by the rule when added
    uint32_t Timeout;                         // seconds; 0 automatic
    char Extensions[TRV_SEARCH_TEXT_SIZE];    // blank-separated, upper case; "*" every file
    char CommandLine[TRV_SEARCH_TEXT_SIZE];
};

// Automatic time-out: 30 s, plus 3 s for every whole MiB of a file of 1 MiB
// or more.
constexpr uint32_t TRV_CMDEX_BASE_TIMEOUT = 30;
constexpr uint32_t TRV_CMDEX_TIMEOUT_PER_MIB = 3;

class TRV_SearchRuleCmdEx : public TRV_SearchRule {
public:
    TRV_SearchRuleCmdEx();
    // Copies keep the base fields, the naming mode, the context lengths and
    // the next id, with their own copies of the commands and pattern set.
    TRV_SearchRuleCmdEx(const TRV_SearchRuleCmdEx& other);
    TRV_SearchRuleCmdEx& operator=(const TRV_SearchRuleCmdEx& other);
    ~TRV_SearchRuleCmdEx() override;

    // Always "Meta Search Rule".
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Checks the commands and the pattern set, splits every command line
    // into words, upper-cases the extension lists and prepares the patterns.
    // The search operation is not read here: the characters shown around a
    // hit are set with SetContextBefore and SetContextAfter (10 each).
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    // Base fields, "MatchingRuleNameMode", "Commands" and "Patterns".
    int Serialize(TRV_ConfigObj* object) const override;
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Deletes every command and empties the pattern set; 1.
    int ClearAll();
    // Appends a copy of the record with its extensions upper-cased and the
    // next id (given back in *id when asked).
    int AddCommand(const tagTRV_HBK_CMDEX_COMMAND* command, uint32_t* id = nullptr);
    int DeleteCommand(uint32_t id);
    int DeleteAllCommands();
    const TRV_List<tagTRV_HBK_CMDEX_COMMAND*>* GetCommands() const { return &m_Commands; }
    uint32_t GetCommandCount() const { return m_CommandCount; }

    int AddPattern(const char* data, uint32_t op, uint32_t mode);
    int AddPattern(const TRV_SearchPattern* source);
    TRV_SearchPatternSet* GetPatterns() { return &m_Patterns; }
    const TRV_SearchPatternSet* GetPatterns() const { return &m_Patterns; }

    // Serialises other into a configuration object named "Rule" and reads
    // it back.
    int SetContent(const TRV_SearchRuleCmdEx* other);
    TRV_SearchRuleCmdEx* Clone() const;

    // Feeds one chunk of a command's output to the pattern set and moves
    // the context's position past it; 0 when a pattern fails.
    int DoSearchProcessOutput(TRV_SearchContext* context, const char* text, uint32_t length) const;

    // The command chosen for a file's extension (upper case, "" for none);
    // null when no command qualifies.
    const tagTRV_HBK_CMDEX_COMMAND* ChooseCommand(const char* extension) const;
    // The time-out in ms of a command for a file of that size.
    static uint32_t GetTimeout(const tagTRV_HBK_CMDEX_COMMAND* command, uint64_t fileSize);

    uint32_t GetContextBefore() const { return m_ContextBefore; }
    void SetContextBefore(uint32_t length) { m_ContextBefore = length; }
    uint32_t GetContextAfter() const { return m_ContextAfter; }
    void SetContextAfter(uint32_t length) { m_ContextAfter = length; }
    uint32_t GetMatchingRuleNameMode() const { return m_MatchingRuleNameMode; }
    void SetMatchingRuleNameMode(uint32_t mode) { m_MatchingRuleNameMode = mode; }

protected:
    int SerializeCommands(TRV_ConfigObj* object) const;
    int DeserializeCommands(TRV_ConfigObj* object);
    int DeserializeCommandsV61(TRV_ConfigObj* object);
    int DeserializeCommandsV62(TRV_ConfigObj* object);

private:
    int AppendCommand(uint32_t timeout, const char* extensions, const char* commandLine, const char* failure);
    int CopyFrom(const TRV_SearchRuleCmdEx& other);

    TRV_List<tagTRV_HBK_CMDEX_COMMAND*> m_Commands;
    int32_t m_NextCommandId;
    uint32_t m_CommandCount;
    TRV_SearchPatternSet m_Patterns;
    uint32_t m_ContextBefore;
    uint32_t m_ContextAfter;
    uint32_t m_MatchingRuleNameMode;
    // The words of each command line (by command id), split by Init.
    std::vector<std::pair<uint32_t, std::vector<std::string>>> m_CommandWords;
};
