// TRV_SearchPattern: one content pattern of a pattern set - a list of
// keywords or one regular expression, with a positive ("Contains") or
// negative ("Not Contain") operator. The definition language is a plain
// keyword, "$CSV <keywords separated by commas or lines>", "$RGX
// <expression>" or "$FILE <path>" (a ".rgx" file holds one expression, any
// other a keyword list). Init turns the definition into keywords or a
// compiled expression; the pattern then finds its first occurrence in
// blocks of data.
//
// Owned by its pattern set (TRV_SearchPatternSet). Edited and prepared by
// one thread; after Init, ProcessDataBuffer and FindInBlock only read the
// pattern, so several threads may search with it at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_Regex;
class TRV_SearchPatternSet;
class TRV_XmlElement;
class TRV_XmlExporter;

// Capacity of a pattern's name and of its descriptions.
constexpr uint32_t TRV_SEARCH_PATTERN_NAME_SIZE = 260;

// Data types.
constexpr uint32_t TRV_PATTERN_DATA_KEYWORDS = 0;
constexpr uint32_t TRV_PATTERN_DATA_REGEX = 1;

// Keyword comparison modes.
constexpr uint32_t TRV_PATTERN_MODE_CASE = 0;     // bytes compared exactly
constexpr uint32_t TRV_PATTERN_MODE_NO_CASE = 1;  // ASCII letter case ignored

// "Not found" position.
constexpr uint64_t TRV_PATTERN_NO_POSITION = 0xFFFFFFFFFFFFFFFFull;

// Longest keyword (bytes, mode 1 upper-cases at most this many).
constexpr uint32_t TRV_PATTERN_MAX_KEYWORD = 4095;

class TRV_SearchPattern : public TRV_Object {
public:
    explicit TRV_SearchPattern(TRV_SearchPatternSet* parent);
    ~TRV_SearchPattern() override;
    TRV_SearchPattern(const TRV_SearchPattern&) = delete;
    TRV_SearchPattern& operator=(const TRV_SearchPattern&) = delete;

    // Virtual operations in slot order after the destructor and Destroy.
    // "Id", "Name", "Operator", "Mode" and "Data" (when there is data).
    virtual int Serialize(TRV_ConfigObj* object) const;
    // Reads those keys (each left as it is when absent; an absent "Data"
    // leaves no data); 0 only when the data cannot be stored.
    virtual int Deserialize(TRV_ConfigObj* object);
    // "<pattern name='%s' operator='%lu' mode='%lu'>%s</pattern>".
    virtual int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    // Attributes "NAME" (empty), "OPERATOR" (10) and "MODE" (0) when
    // absent; the element's text becomes the data.
    virtual int ImportXml(TRV_XmlElement* element);

    // Turns the data into keywords or a compiled expression; must succeed
    // before the pattern searches. Files named by "$FILE" are read now.
    int Init();

    // The first occurrence in buffer[0, length): keywords are tried in list
    // order and the first one found decides; an expression gives its
    // leftmost match. *position is TRV_PATTERN_NO_POSITION (and
    // *matchLength 0) when there is none. 0 only on an error.
    int ProcessDataBuffer(const char* buffer, size_t length, uint64_t* position, uint32_t* matchLength) const;

    // The search step of a block of streamed data. block[0, length) is the
    // new data preceded by `carried` bytes kept from the data before it;
    // only an occurrence that ends after the carried bytes counts (one
    // ending within them was seen with the earlier data). atDataStart says
    // whether block[0] is the first byte of the whole data ("^" matches
    // only there). Gives the occurrence as ProcessDataBuffer does (offsets
    // in block) and, in *keep, how many bytes at the block's end the next
    // block must carry so that an occurrence cut off here is still found.
    int FindInBlock(const char* block, size_t length, size_t carried, bool atDataStart, uint64_t* position,
                    uint32_t* matchLength, size_t* keep) const;

    // Frees the old data and stores a heap copy; a missing or empty text
    // leaves no data. 0 when the copy cannot be made.
    int SetData(const char* data);
    // The data, "" when there is none.
    const char* GetData() const { return m_Data ? m_Data : ""; }

    TRV_SearchPatternSet* GetParent() const { return m_Parent; }
    void SetParent(TRV_SearchPatternSet* parent) { m_Parent = parent; }
    uint32_t GetId() const { return m_Id; }
    void SetId(uint32_t id) { m_Id = id; }
    const char* GetName() const { return m_Name; }
    void SetName(const char* name);
    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    // 1 for the positive operator (10, "Contains").
    int IsPositive() const { return m_Operator == 10 ? 1 : 0; }
    uint32_t GetMode() const { return m_Mode; }
    void SetMode(uint32_t mode) { m_Mode = mode; }
    uint32_t GetDataType() const { return m_DataType; }
    void SetDataType(uint32_t type) { m_DataType = type; }
    // The keywords: each item holds the keyword's length, named by it.
    const TRV_List<uint64_t>* GetKeywords() const { return &m_Keywords; }

    // "Contains" for 10, "Not Contain" for 11, "Invalid Operator" else.
    static const char* GetOpDescriptor(uint32_t op);

    // Serialises source into a configuration object named "Pattern" and
    // reads it back (the id too).
    int SetContent(const TRV_SearchPattern* source);
    // A new pattern of the same set filled by SetContent; none on failure.
    TRV_SearchPattern* Clone() const;

    // "%s: %s" with the operator's text and the data shortened to 128
    // characters; "Invalid Pattern Data" and 0 without data.
    int BuildDescription(char* buffer, uint32_t size) const;
    // The set's full id, ":" and the id; the id alone without a set.
    int BuildFullId(char* buffer, uint32_t size, uint32_t* length = nullptr) const;
    // The set's full name, " - " and the name (the description when the
    // pattern has none); only the own part when the set's is empty.
    int BuildFullName(char* buffer, uint32_t size, uint32_t* length = nullptr) const;
    // The matching rule name a hit reports: mode 0 the full name; mode 1
    // the name of the pattern's set when that set is nested; otherwise the
    // name (or description).
    int BuildMatchingRuleName(uint32_t mode, char* buffer, uint32_t size) const;

    // Loaders of Init.
    int LoadRegExData(const char* text);
    int LoadRegExFile(const char* path);
    int LoadCsvKeywordsFile(const char* path);
    int LoadCsvKeywordsList(const char* text);
    // Appends a keyword (upper-cased in mode 1).
    int AddKeyword(const char* text);

private:
    int BuildOwnName(char* buffer, uint32_t size) const;
    int LoadCsvKeywords(const char* text, const char* source);
    int FindKeyword(const char* block, size_t length, size_t from, uint64_t* position,
                    uint32_t* matchLength) const;
    int FindRegex(const char* block, size_t length, size_t carried, bool atDataStart, uint64_t* position,
                  uint32_t* matchLength, size_t* keep) const;
    void ClearKeywords();

    TRV_SearchPatternSet* m_Parent;
    uint32_t m_Id = 0;
    char m_Name[TRV_SEARCH_PATTERN_NAME_SIZE] = {};
    uint32_t m_Operator = 0;
    uint32_t m_Mode = 0;
    char* m_Data = nullptr;
    uint32_t m_DataType = TRV_PATTERN_DATA_KEYWORDS;
    TRV_List<uint64_t> m_Keywords;
    std::unique_ptr<TRV_Regex> m_Regex;
    uint32_t m_MaxKeywordLength = 0;
};
