// TRV_SearchRuleSize: the rule of the keyword "SIZE" (type 7). It matches a
// file by its size in bytes, kilobytes, megabytes or gigabytes against one
// number or a range (both ends included). Made by the rule factory, owned by
// the rule list that holds it; after Init it is only read, by any number of
// evaluating threads.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRule.h"

// Size units.
constexpr uint32_t TRV_SIZE_UNITS_BYTES = 0;
constexpr uint32_t TRV_SIZE_UNITS_KBYTES = 1;
constexpr uint32_t TRV_SIZE_UNITS_MBYTES = 2;
constexpr uint32_t TRV_SIZE_UNITS_GBYTES = 3;

class TRV_SearchRuleSize : public TRV_SearchRule {
public:
    TRV_SearchRuleSize();
    ~TRV_SearchRuleSize() override;

    // "Files With Size <operator word> <amount>"; 0 (reported) for an
    // operator outside EQ ... NE.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // After "Name" and "RuleType": "Op" (when not 0), "Size1", "Size2", "Units".
    int Serialize(TRV_ConfigObj* object) const override;
    // <size op='GT'>MBytes(100)</size>; the value is "<unit>(<n>)" or
    // "<unit>(<n>...<m>)" for IN and NI.
    int Deserialize(TRV_XmlElement* element) override;
    // Reads the fields that exist, keeping the others.
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Adds the size flag (0x01).
    void GetFileInfoFlags(uint32_t* flags) const override;

    // "Bytes", "KBytes", "MBytes", "GBytes"; "inv" for other units.
    static const char* GetUnitsName(uint32_t units);

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    uint32_t GetUnits() const { return m_Units; }
    void SetUnits(uint32_t units) { m_Units = units; }
    uint64_t GetSize1() const { return m_Size1; }
    void SetSize1(uint64_t size) { m_Size1 = size; }
    uint64_t GetSize2() const { return m_Size2; }
    void SetSize2(uint64_t size) { m_Size2 = size; }

private:
    uint32_t m_Operator = 0;
    uint32_t m_Units = 0;
    uint64_t m_Size1 = 0;
    uint64_t m_Size2 = 0;
};
