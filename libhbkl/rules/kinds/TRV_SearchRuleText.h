// TRV_SearchRuleText: the rule of the keyword "TEXT" (type 13). It looks for
// a text ("Contains", "Not Contain"), a regular expression, or a regular
// expression read from a file, in a file's content: in the text that the
// text-extraction service extracts from documents whose type it serves, or
// else in the file's bytes. Hits may straddle any boundary of the pieces
// the content arrives in; positions count from the start of the content.
//
// Init takes the excerpt lengths and the text-extraction client manager
// from the search operation (when there is one) and compiles the
// expression. After Init the rule is only read: every search keeps its
// state in the call, so any number of threads may evaluate it at once.
// Made by the rule factory, owned by the rule list that holds it.
#pragma once

#include <cstdint>
#include <memory>

#include "rules/TRV_SearchRule.h"

class TRV_Regex;
class TRV_TikaClientManager;

// Capacity of the excerpt around a hit (at most 129 characters).
constexpr uint32_t TRV_TEXT_CONTEXT_SIZE = 130;
// The most bytes an expression match may reach back over from one piece
// of content into those before it (bytes held back for the next piece).
constexpr uint32_t TRV_TEXT_CHUNK_SIZE = 256000;
// Bytes of a file read at a time: the window, the bytes held back and the
// system's copy of the read stay in the processor's second-level cache
// (a larger read copies into memory that the search then reads back).
constexpr uint32_t TRV_TEXT_READ_SIZE = 65536;
// The content type the extraction service is sent documents as.
constexpr const char* TRV_TEXT_CONTENT_TYPE = "application/octet-stream";

class TRV_SearchRuleText : public TRV_SearchRule {
public:
    // No value, operator "Contains", excerpts of 10 characters each side.
    TRV_SearchRuleText();
    ~TRV_SearchRuleText() override;

    // "Contains: %s", "Not Contain: %s", "RegEx: %s" or "RegEx File: %s";
    // 0 (reported) without a value or for another operator.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Takes the operation's settings and compiles the expression (RegEx)
    // or the expression file (RegEx File); 0 (reported) without a value or
    // for an expression that does not compile.
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    using TRV_SearchRule::Init;
    // After "Name" and "RuleType": "Op" (when not "Contains") and "Text".
    int Serialize(TRV_ConfigObj* object) const override;
    // <text op='REGEX'>value</text>; op one of CS NC REGEX REGEX_FILE.
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    // Directories never match. Gives 0 with the error number and its text
    // in the result when the content cannot be read or searched.
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // The rule reads the size, which every file task carries.
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Replaces the value by a copy; a null or empty text leaves none. 0
    // (reported) when memory runs out.
    int SetText(const char* text);
    const char* GetText() const { return m_Value; }
    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    uint32_t GetContextBefore() const { return m_ContextBefore; }
    uint32_t GetContextAfter() const { return m_ContextAfter; }
    TRV_SearchOperation* GetSearchOperation() const { return m_Operation; }
    TRV_TikaClientManager* GetTikaManager() const { return m_TikaManager; }

    // Compiles the whole content of the file as one expression; 0
    // (reported) when it cannot be read, is empty or does not compile.
    int LoadRegExFile(const char* path);

    // The outcome of searching one file.
    struct SearchHit {
        int Found = 0;                         // the value or expression occurs
        int Refused = 0;                       // the extraction service refused the document: no match
        uint64_t Position = 0;                 // of the hit, from the start of the content
        int HasContext = 0;                    // Context holds the excerpt around the hit
        char Context[TRV_TEXT_CONTEXT_SIZE] = {};
        uint32_t Error = 0;                    // why the search failed
    };

protected:
    // Plain search (operators "Contains" and "Not Contain") and expression
    // search (RegEx, RegEx File) of one file: 1 with the outcome in *hit;
    // 0 with hit->Error when the search failed.
    int DoMatch(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags, SearchHit* hit) const;
    int DoRegEx(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags, SearchHit* hit) const;

private:
    class ContentSearch;

    // Through the extraction service when it serves the file: 1 searched,
    // 0 failed, -1 the file is to be read as it is.
    int SearchExtractedText(TRV_FileTask* task, TRV_Event* abortEvent, ContentSearch* search, SearchHit* hit) const;
    // The file's bytes, chunk by chunk.
    int SearchRawFile(TRV_FileTask* task, TRV_Event* abortEvent, ContentSearch* search, SearchHit* hit,
                      const char* caller) const;
    int SearchContent(TRV_FileTask* task, TRV_Event* abortEvent, ContentSearch* search, SearchHit* hit,
                      const char* caller) const;

    TRV_SearchOperation* m_Operation = nullptr;
    TRV_TikaClientManager* m_TikaManager = nullptr;
    char* m_Value = nullptr;
    uint32_t m_ValueLength = 0;
    uint32_t m_Operator;
    uint32_t m_ContextBefore;
    uint32_t m_ContextAfter;
    std::unique_ptr<TRV_Regex> m_Regex;
};
