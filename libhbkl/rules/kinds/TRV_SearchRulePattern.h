// TRV_SearchRulePattern: the PATTERN rule, given bytes at a given offset of
// the file (a magic number or signature check). Operator 0 (EQ) matches
// files that hold the bytes there, 7 (NE) files that do not; a file
// shorter than the pattern's end does not hold it. A file that cannot be
// opened or read is an error of the rule for that file, not a match under
// NE. Never matches a directory item. Made by the rule factory and owned by
// the list that holds it.
//
// DoProcess opens the file per call and only reads the rule, so one rule
// may serve several threads at once.
#pragma once

#include <cstdint>
#include <string>

#include "rules/TRV_SearchRule.h"

// Capacity of the pattern in bytes.
constexpr uint32_t TRV_SEARCH_PATTERN_BYTES = 260;

class TRV_SearchRulePattern : public TRV_SearchRule {
public:
    TRV_SearchRulePattern();
    ~TRV_SearchRulePattern() override;

    // "%sContain HEX Pattern: '%s' At Position: %I64u".
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Base fields, "Op" (when not 0), "Pattern", "Length" and "Pos".
    int Serialize(TRV_ConfigObj* object) const override;
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    // "<pattern op='NE' pos='%I64u'>4D 5A</pattern>" (op and pos only when
    // not 0).
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Reads the blank-separated hexadecimal bytes of the text ("4D 5A",
    // any letter case) into the pattern; 1 when at least one byte was
    // stored. A token that is not a hexadecimal number of at most two
    // digits, or more than 260 tokens, is refused (0, reported) and leaves
    // the pattern as it was.
    int SetPattern(const char* text);
    // 1 when the task's file holds the pattern bytes at Pos.
    int FindPattern(TRV_FileTask* task) const;
    // The same telling an error apart: 1 with *found, or 0 with the error
    // number when the file cannot be opened, positioned or read.
    int FindPattern(TRV_FileTask* task, int* found, uint32_t* error) const;

    // The bytes as "%.2X " each, the last blank removed.
    std::string GetPatternText() const;
    const uint8_t* GetPattern() const { return m_Pattern; }
    uint32_t GetLength() const { return m_Length; }
    uint64_t GetPos() const { return m_Pos; }
    void SetPos(uint64_t pos) { m_Pos = pos; }
    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }

private:
    uint8_t m_Pattern[TRV_SEARCH_PATTERN_BYTES];
    uint32_t m_Length;
    uint64_t m_Pos;
    uint32_t m_Operator;
};
