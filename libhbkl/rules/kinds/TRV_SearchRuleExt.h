// TRV_SearchRuleExt: the EXTENSION rule, the file extension against a list
// of extensions ("JPG PNG GIF"), compared ignoring the case of ASCII
// letters. Made by the rule factory and owned by the list that holds it.
//
// The list is upper-cased and split once when set (SetExtData, then
// ParseExtensions) into a table of entries that point into it; the table
// has no size limit, so every listed extension takes part in matching.
// After that DoProcess only reads the rule and may run on many threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/TRV_SearchRule.h"

class TRV_SearchRuleExt : public TRV_SearchRule {
public:
    TRV_SearchRuleExt();
    ~TRV_SearchRuleExt() override;

    // "File Extension %s: " and the entries separated by blanks.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Base fields, "ExtData" (entries joined by blanks) and "Op" when not EQ.
    int Serialize(TRV_ConfigObj* object) const override;
    // Operator from "OP" (EQ NE BW NB EW NS CS NC), list from the text.
    // Both readers refuse a list without an extension ("Rule EXTENSION:
    // rule value is missing.", it would be written as an empty element), and
    // the stored form an operator outside those eight.
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    // 0 ("TRV_SearchRuleExt::ExportXml: invalid rule value") for a list
    // without an extension, which would not read back.
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Extensions need no file information.
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Replaces the list with an upper-cased copy (the table is emptied
    // until ParseExtensions); 0 when memory runs out (no list is kept).
    int SetExtData(const char* text);
    // Splits the list into the table at blanks; 1.
    int ParseExtensions();
    // The list as stored: the entries joined by single blanks.
    std::string GetExtData() const;

    uint32_t GetExtCount() const { return static_cast<uint32_t>(m_ExtTable.size()); }
    // The entry of that index, null past the end.
    const char* GetExtension(uint32_t index) const
    {
        return index < m_ExtTable.size() ? m_ExtTable[index].Text : nullptr;
    }
    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }

    // 1 when the file extension satisfies the positive form of the
    // operator against the listed extension (EQ/NE, BW/NB, CS/NC, EW/NS).
    int CheckValue(const char* fileExt, const char* listedExt) const;

    // One entry of the table: an extension inside the list and its length.
    struct Entry {
        const char* Text;
        uint32_t Length;
    };

private:

    char* m_ExtData;          // the list, split in place by ParseExtensions
    size_t m_ExtDataLength;   // its length before splitting
    std::vector<Entry> m_ExtTable;
    uint32_t m_Operator;
};
