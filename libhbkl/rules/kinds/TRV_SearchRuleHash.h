// TRV_SearchRuleHash: the HASH rule, the hash signature of the whole file
// against an expected digest in hexadecimal. Operator 0 (EQ) matches files
// whose digest equals it, 7 (NE) files whose digest differs; an empty file
// or a directory item never matches. Hash types are the signature codes
// of TRV_Signature.h that the file hasher computes (0 SHA-256, 1 SHA-1,
// 2 MD5, 5 BLAKE2s, 6 BLAKE2b, 7 SHA-512). Made by the rule factory and
// owned by the list that holds it.
//
// Init upper-cases the expected digest once; DoProcess then only reads the
// rule (the digest of each file goes into its task), so one rule may serve
// several threads at once.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRule.h"

class TRV_SearchRuleHash : public TRV_SearchRule {
public:
    TRV_SearchRuleHash();
    ~TRV_SearchRuleHash() override;

    // "%s %s %s": the hash's long name, the operator's text and the value.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Refuses an empty value; upper-cases it.
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    // Base fields, "Op", "HashType" and "Value" (when there is one).
    int Serialize(TRV_ConfigObj* object) const override;
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    // "<hash op='NE' ht='%lu'>digest</hash>" (op only when not 0).
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Frees the old value and stores a copy as given; an absent or empty
    // text leaves no value. 0 when memory runs out.
    int SetValue(const char* value);
    const char* GetValue() const { return m_Value; }
    uint32_t GetHashType() const { return m_HashType; }
    void SetHashType(uint32_t type) { m_HashType = type; }
    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }

private:
    uint32_t m_HashType;
    uint32_t m_Operator;
    char* m_Value;
};
