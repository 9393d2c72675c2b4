// TRV_SearchRuleName: the name and path rules NAME, PATH, FULLNAME,
// DIRNAME, NAMEONLY and TOPDIR. The subject (file name, directory, full
// path, directory name, name up to its first dot, top directory) is
// compared with the rule's value: as text ignoring the case of ASCII
// letters, as a wildcard, or as a regular expression (case-sensitive).
// Made by the rule factory and owned by the list that holds it.
//
// The value is upper-cased once when set (not for RegEx and RegEx File,
// so the operator is set first) and a regular expression is compiled once
// by Init; after that DoProcess only reads the rule and may run on many
// threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "rules/TRV_SearchRule.h"

class TRV_Regex;

class TRV_SearchRuleName : public TRV_SearchRule {
public:
    TRV_SearchRuleName(uint32_t ruleType, const char* keyword);
    ~TRV_SearchRuleName() override;

    // "File Name %s: '%s'" and the forms of the other types.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Checks the value and compiles the regular expression (RegEx) or the
    // file's content (RegEx File).
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    using TRV_SearchRule::Init;
    // Base fields, "Op", and "Value" when there is one.
    int Serialize(TRV_ConfigObj* object) const override;
    // Operator from "OP" (EQ NE CS NC BW NB EW NS REGEX REGEX_FILE
    // WILDCARD), value from the element's text.
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Names need no file information.
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Replaces the value (upper-cased unless the operator is RegEx or RegEx
    // File); a null or empty text leaves no value. 0 when memory runs out.
    int SetValue(const char* value);
    // The value, null when there is none.
    const char* GetValue() const { return m_Value; }
    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }

    // Compiles the whole content of the file as one regular expression.
    int LoadRegExFile(const char* path);
    // 1 when the subject satisfies the positive form of the operator.
    int CheckValue(const char* subject) const;

private:
    // CheckValue on a subject of known length, in the case the task holds
    // it (text operators fold ASCII letters as they compare, so no
    // upper-cased copy is made); the buffer is scratch space of TRV_MAX_PATH
    // bytes for the wildcard. -1 when the regular expression could not
    // finish (a match limit), *errorCode then set.
    int Compare(const char* subject, size_t length, char* buffer, int* errorCode) const;
    // The subject of the rule's type for the task: a view into the task, or
    // into the buffer where it has to be built; null for an unknown type.
    const char* GetSubject(const TRV_FileTask* task, char* buffer, uint32_t capacity, size_t* length) const;

    uint32_t m_Operator;
    char* m_Value;
    size_t m_ValueLength;
    std::unique_ptr<TRV_Regex> m_Regex;
};
