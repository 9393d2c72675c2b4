// TRV_SearchRuleProgram: the rule of the keyword "PROGRAM" (type 35). It
// matches Windows program files (".exe" and ".dll") by one text of their
// version information (company name, product name, file version ...),
// compared exactly (letter case matters) with its value. The version texts
// come from our own PE reader (TRV_ExeVersion), so programs kept on Linux
// disks and shares are read too; other files have none and never match.
// Made by the rule factory, owned by the rule list that holds it; after
// Init it is only read, by any number of evaluating threads.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRule.h"

// Version fields (the rule's Mode).
constexpr uint32_t TRV_PROGRAM_COMMENTS = 0;
constexpr uint32_t TRV_PROGRAM_COMPANY_NAME = 1;
constexpr uint32_t TRV_PROGRAM_FILE_DESCRIPTION = 2;
constexpr uint32_t TRV_PROGRAM_FILE_VERSION = 3;
constexpr uint32_t TRV_PROGRAM_INTERNAL_NAME = 4;
constexpr uint32_t TRV_PROGRAM_LEGAL_COPYRIGHT = 5;
constexpr uint32_t TRV_PROGRAM_LEGAL_TRADEMARKS = 6;
constexpr uint32_t TRV_PROGRAM_ORIGINAL_FILENAME = 7;
constexpr uint32_t TRV_PROGRAM_PRODUCT_NAME = 8;
constexpr uint32_t TRV_PROGRAM_PRODUCT_VERSION = 9;
constexpr uint32_t TRV_PROGRAM_PRIVATE_BUILD = 10;
constexpr uint32_t TRV_PROGRAM_SPECIAL_BUILD = 11;

class TRV_SearchRuleProgram : public TRV_SearchRule {
public:
    // Mode 0, operator EQ, no value.
    TRV_SearchRuleProgram();
    ~TRV_SearchRuleProgram() override;

    // "Program <field> <operator> <value shortened to 80 characters>"; 0
    // (reported) without a value.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // After "Name" and "RuleType": "Mode", "Op", and "Value" when set.
    int Serialize(TRV_ConfigObj* object) const override;
    // <program mode='1' op='CS'>Text</program>.
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Version texts need no file information from the scanner.
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Replaces the value by a copy; a null or empty text leaves none. 0
    // (reported) when memory runs out.
    int SetValue(const char* value);
    const char* GetValue() const { return m_Value; }
    uint32_t GetMode() const { return m_Mode; }
    void SetMode(uint32_t mode) { m_Mode = mode; }
    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }

    // 1 when the version text satisfies the positive form of the operator
    // (equals, begins with, contains, ends with the value), case-sensitive.
    int CheckValue(const char* version) const;

    // The name of the version entry of a mode ("CompanyName") and the name
    // shown in descriptions ("Company Name"); "Invalid Mode" for others.
    static const char* GetVersionValueName(uint32_t mode);
    static const char* GetVersionDisplayName(uint32_t mode);

private:
    uint32_t m_Mode = TRV_PROGRAM_COMMENTS;
    uint32_t m_Operator = TRV_RULE_OP_EQ;
    char* m_Value = nullptr;
};
