// TRV_SearchRuleCmd: the CMD rule. It runs a command on every file and
// looks for a text in what the command writes to its standard output:
// operator 10 ("Contains") matches when the text occurs, 11 ("Not
// Contain") when it does not. The command is split into words once, by
// Init, and run without a shell with the file's path as its last
// argument; a command that outlives the time-out is killed with what it
// started. Made by the rule factory and owned by the list that holds it.
//
// After Init, DoProcess only reads the rule (the hit of each file lives in
// the call), so one rule may serve several threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/TRV_SearchRule.h"

// Time a command may run for one file (ms).
constexpr uint32_t TRV_SEARCH_CMD_TIMEOUT = 30000;
// Default characters of output shown before and after a hit.
constexpr uint32_t TRV_SEARCH_CMD_CONTEXT = 10;

class TRV_SearchRuleCmd : public TRV_SearchRule {
public:
    TRV_SearchRuleCmd();
    ~TRV_SearchRuleCmd() override;

    // "%s: %s" with the operator's display text and the output text.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Checks command and output text and splits the command into words.
    // The search operation is not read here: the characters shown around a
    // hit (its data prefix and suffix) are set with SetContextBefore and
    // SetContextAfter (10 each by default).
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    // Base fields, "Command", "Pattern" (the output text) and "Op".
    int Serialize(TRV_ConfigObj* object) const override;
    // The element's text is the command; the output text comes from
    // "OUTPUT" (or "PATTERN", the attribute older exports wrote); "OP" is
    // CS (default) or NC.
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    // "<cmd op='%s' output='%s'>command</cmd>".
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    void GetFileInfoFlags(uint32_t* flags) const override;

    const char* GetCommand() const { return m_Command; }
    void SetCommand(const char* command);
    const char* GetOutputText() const { return m_OutputText; }
    void SetOutputText(const char* text);
    uint32_t GetOutputTextLength() const { return m_OutputTextLength; }
    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    uint32_t GetContextBefore() const { return m_ContextBefore; }
    void SetContextBefore(uint32_t length) { m_ContextBefore = length; }
    uint32_t GetContextAfter() const { return m_ContextAfter; }
    void SetContextAfter(uint32_t length) { m_ContextAfter = length; }
    // The words Init split the command into.
    const std::vector<std::string>& GetCommandWords() const { return m_Words; }

private:
    char m_Command[TRV_SEARCH_TEXT_SIZE];
    char m_OutputText[TRV_SEARCH_TEXT_SIZE];
    uint32_t m_OutputTextLength;
    uint32_t m_Operator;
    uint32_t m_ContextBefore;
    uint32_t m_ContextAfter;
    std::vector<std::string> m_Words;
};
