// TRV_SearchRule: the abstract base of every file-matching rule. A rule
// decides for one file task whether the file matches; rule kinds fill the
// virtual operations, rule lists (TRV_SearchRuleList) combine them. Rules
// are made by the rule factory and owned by the list that holds them (or by
// whoever created a lone rule).
//
// Threads: a rule is built, read and prepared (Init) by one thread; after
// that DoProcess, GetFileInfoFlags, the descriptions and the operator
// functions may run on many threads at once. They never change the rule:
// per-file state lives in the caller's result record and in the call.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_Event;
class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchOperation;
class TRV_SearchRuleList;
class TRV_XmlElement;
class TRV_XmlExporter;

// Capacity of the result texts and of descriptions (terminator included).
constexpr uint32_t TRV_SEARCH_TEXT_SIZE = 260;
// Capacity of a rule's keyword name: at most 63 characters.
constexpr uint32_t TRV_SEARCH_RULE_NAME_SIZE = 64;

// Result states.
constexpr uint32_t TRV_SEARCH_STATE_MATCH = 1;
constexpr uint32_t TRV_SEARCH_STATE_NO_MATCH = 2;

// Search flags (third argument of DoProcess); other bits pass unchanged.
constexpr uint32_t TRV_SEARCH_FLAG_RULE_NAME = 0x08;   // fill the matching rule name
constexpr uint32_t TRV_SEARCH_FLAG_MATCH_DATA = 0x10;  // fill the match data

// File-information flags (GetFileInfoFlags): what the scanner must fetch.
constexpr uint32_t TRV_RULE_INFO_SIZE = 0x01;
constexpr uint32_t TRV_RULE_INFO_ATTRIBUTES = 0x02;
constexpr uint32_t TRV_RULE_INFO_ACCESS_TIME = 0x04;
constexpr uint32_t TRV_RULE_INFO_CREATION_TIME = 0x08;
constexpr uint32_t TRV_RULE_INFO_MODIFICATION_TIME = 0x10;

// What a rule reads of a file besides its path (GetFileAccess): the
// engines choose their scan and their hand-out by it.
constexpr uint32_t TRV_RULE_ACCESS_ENTRY = 0x1;    // the entry's size, times or attributes
constexpr uint32_t TRV_RULE_ACCESS_CONTENT = 0x2;  // the file itself, its owner or permissions, a program

// Operator codes.
constexpr uint32_t TRV_RULE_OP_EQ = 0;
constexpr uint32_t TRV_RULE_OP_LT = 1;
constexpr uint32_t TRV_RULE_OP_GT = 2;
constexpr uint32_t TRV_RULE_OP_LE = 3;
constexpr uint32_t TRV_RULE_OP_GE = 4;
constexpr uint32_t TRV_RULE_OP_IN = 5;
constexpr uint32_t TRV_RULE_OP_NI = 6;
constexpr uint32_t TRV_RULE_OP_NE = 7;
constexpr uint32_t TRV_RULE_OP_BW = 8;
constexpr uint32_t TRV_RULE_OP_NB = 9;
constexpr uint32_t TRV_RULE_OP_CS = 10;
constexpr uint32_t TRV_RULE_OP_NC = 11;
constexpr uint32_t TRV_RULE_OP_EW = 12;
constexpr uint32_t TRV_RULE_OP_NS = 13;
constexpr uint32_t TRV_RULE_OP_TODAY = 14;
constexpr uint32_t TRV_RULE_OP_WEEK = 15;
constexpr uint32_t TRV_RULE_OP_MONTH = 16;
constexpr uint32_t TRV_RULE_OP_YEAR = 17;
constexpr uint32_t TRV_RULE_OP_REGEX = 19;
constexpr uint32_t TRV_RULE_OP_WILDCARD = 20;
constexpr uint32_t TRV_RULE_OP_REGEX_FILE = 21;
constexpr uint32_t TRV_RULE_OP_LAST = 21;

// The result of evaluating rules on one file; owned by the caller, one per
// evaluating thread.
struct tagTRV_SEARCH_RESULT {
    uint32_t State;   // 1 match, 2 no match
    uint32_t Status;  // 10 before evaluation, 1 when a list finished, else an error number
    char RuleName[TRV_SEARCH_TEXT_SIZE];   // description of the matching rule (flag 0x08)
    char MatchData[TRV_SEARCH_TEXT_SIZE];  // what matched (flag 0x10)
    char ErrorText[TRV_SEARCH_TEXT_SIZE];  // message of a failing rule
};

class TRV_SearchRule : public TRV_Object {
public:
    // Copies the keyword (cut to 63 characters); id 0, no parent.
    TRV_SearchRule(uint32_t ruleType, const char* ruleName);
    TRV_SearchRule(const TRV_SearchRule&) = delete;
    TRV_SearchRule& operator=(const TRV_SearchRule&) = delete;
    ~TRV_SearchRule() override;

    // Virtual operations, in slot order.
    // A one-line description of the condition into the buffer; the base
    // writes "No description available".
    virtual int BuildDescription(char* buffer, uint32_t size) const;
    virtual int BuildRuleDescriptor(char* buffer, uint32_t size) const;
    // The path of ids from the top-level list ("/0/3"): the parent's full id,
    // then "/<id>". Cut to the buffer (0 then); *length gets the full length.
    virtual int BuildFullId(char* buffer, uint32_t size, uint32_t* length = nullptr) const;
    // Resolves a full id from *position; the base gives the rule itself.
    virtual int GetRuleById(const char* fullId, uint32_t* position, TRV_SearchRule** rule);
    // Prepares the rule once before evaluation; the base does nothing.
    virtual int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                     TRV_SearchOperation* operation);
    virtual int Init(const char* text);
    // Configuration-object form: the base writes "Name" and "RuleType";
    // kinds call it first, then add their own fields.
    virtual int Serialize(TRV_ConfigObj* object) const;
    // Reads the kind's operator and value from a rule XML element.
    virtual int Deserialize(TRV_XmlElement* element);
    // Reads "Name" (cut to 63 characters) and "RuleType" where present. A
    // stored type is taken only when it is the type of the stored name's
    // keyword and of a kind this object's class builds (CTIME for a time
    // rule made as MTIME); any other is refused (reported, 0): a size rule
    // never reads as an extension rule.
    virtual int Deserialize(TRV_ConfigObj* object);
    // Writes the rule as one line of rule XML at the indent level.
    virtual int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const = 0;
    // Evaluates the file task (see TRV_SearchRuleList for the contract):
    // 1 evaluated (state 1 match, 2 no match), 0 on an error.
    virtual int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                          tagTRV_SEARCH_RESULT* result) const = 0;
    // ORs into *flags the file information the rule reads.
    virtual void GetFileInfoFlags(uint32_t* flags) const = 0;
    virtual int IsValid() const;
    // Prints five blanks per level and "RULE: <description>" to stdout.
    virtual int Show(uint32_t level) const;
    // TRV_RULE_ACCESS_* bits of what the rule reads besides the path: by the
    // kind (a kind not known to read only names and entry data counts as
    // reading the file); a list gives those of its children.
    virtual uint32_t GetFileAccess() const;

    // Does nothing here; lists and kinds with owned contents have their own.
    int ClearAll() { return 1; }

    const char* GetRuleName() const { return m_RuleName; }
    void SetRuleName(const char* name);
    uint32_t GetRuleType() const { return m_RuleType; }
    void SetRuleType(uint32_t type) { m_RuleType = type; }
    // 1 when a stored "RuleType" may be taken by this object (see
    // Deserialize).
    int IsStoredTypeOfThisKind(uint32_t stored) const;
    uint32_t GetRuleId() const { return m_RuleId; }
    void SetRuleId(uint32_t id) { m_RuleId = id; }
    TRV_SearchRuleList* GetParent() const { return m_Parent; }
    void SetParent(TRV_SearchRuleList* parent) { m_Parent = parent; }

    // Operator texts: the display text and the short form of rule XML and
    // command files ("" for 18 and above 21); 1 for the negated codes 6, 7,
    // 9, 11 and 13.
    static const char* GetOpDescriptor(uint32_t op);
    static const char* GetOpDescriptorEx(uint32_t op);
    static int IsNotOperator(uint32_t op)
    {
        return op == TRV_RULE_OP_NI || op == TRV_RULE_OP_NE || op == TRV_RULE_OP_NB || op == TRV_RULE_OP_NC ||
                       op == TRV_RULE_OP_NS
                   ? 1
                   : 0;
    }
    // The code whose short form equals text exactly (case-sensitive) among
    // the accepted codes; 0 when none does.
    static int FindOperator(const char* text, const uint32_t* accepted, uint32_t count, uint32_t* op);
    // The first steps of reading a rule element: its value must not be
    // empty ("Rule %s: rule value is missing.") and its "OP" property, when
    // given, must name one of the accepted operators ("Unsupported operator
    // type - %s"); op keeps its value when there is none. The value, or null
    // (reported).
    static const char* ReadXmlValue(TRV_XmlElement* element, const uint32_t* accepted, uint32_t count,
                                    uint32_t* op);

protected:
    // A number against the operator's bounds: EQ n = v1, LT n < v1, GT, LE,
    // GE likewise, IN v1 <= n <= v2, NI n < v1 or n > v2, NE n != v1. Gives 1
    // or 0; -1 for any other operator.
    static int CompareNumber(uint32_t op, uint64_t n, uint64_t value1, uint64_t value2);
    // The frame of a match: state 1, then the description into RuleName
    // (flag 0x08) and matchData into MatchData (flag 0x10, when not null),
    // each cut to 259 characters.
    void SetMatch(tagTRV_SEARCH_RESULT* result, uint32_t searchFlags, const char* matchData) const
    {
        result->State = TRV_SEARCH_STATE_MATCH;
        if (searchFlags & (TRV_SEARCH_FLAG_RULE_NAME | TRV_SEARCH_FLAG_MATCH_DATA))
            SetMatchTexts(result, searchFlags, matchData);
    }
    // The frame of an evaluation error: the formatted text into ErrorText,
    // status 100138; gives 0 for the caller to return.
    int SetRuleError(tagTRV_SEARCH_RESULT* result, const char* format, ...) const
        __attribute__((format(printf, 3, 4)));
    // Writes "<kw>value</kw>" (operator EQ) or "<kw op='XX'>value</kw>" at
    // the indent level, kw being the keyword in lower case; the exporter
    // escapes the value and the operator text.
    int ExportXmlLine(uint32_t level, TRV_XmlExporter* exporter, uint32_t op, const char* value) const;

private:
    void SetMatchTexts(tagTRV_SEARCH_RESULT* result, uint32_t searchFlags, const char* matchData) const;

    char m_RuleName[TRV_SEARCH_RULE_NAME_SIZE];
    uint32_t m_RuleType;
    uint32_t m_RuleId;
    TRV_SearchRuleList* m_Parent;
};
