// TRV_HttpRules: the file-matching rules as the web interface shows and
// edits them. It writes the table of a rule list (one row per rule with its
// icon, description and the edit and delete links), the rows of one rule's
// edit form (kind, EXIF tag, operator, values, units), reads the operator
// and values of that form back into the rule, and serves the three pages on
// which a rule value is chosen (attributes, EXIF tag, category of a
// classification plug-in) with the XML feed of a plug-in's categories that
// the category page's script reads.
//
// Every text that comes from a rule, the configuration or a plug-in is
// escaped for the place it is written to (HTML text and attribute, URL
// query value, XML). Posted values are read within fixed bounds; a value
// that is not one the form offers (a kind, an operator, a unit, an
// attribute, a number, a date) is refused with a message (GetLastError)
// and leaves the rule as it was.
//
// The web server makes one object per request and deletes it at the end;
// none of the four pointers is owned. The rule being edited belongs to the
// caller, who serialises edits of it (the web server's lock of its
// temporary operations). Reads of the user configuration (the EXIF tag
// table, the plug-in list) take its lock briefly: callers must not hold it.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HttpPage;
class TRV_HttpRequest;
class TRV_HttpServer;
class TRV_SearchRule;
class TRV_SearchRuleList;
struct tagTRV_HTTP_WEB_DATA;

// Capacity of the value texts of the form (GetRuleValue) and of a posted
// value.
constexpr uint32_t TRV_HTTP_RULE_VALUE_SIZE = 4096;
// The messages of the selection pages that the tests name.
constexpr const char* TRV_MSG_RULE_NO_ATTRIBUTE = "Select at least one file attribute.";
constexpr const char* TRV_MSG_RULE_NO_CATEGORY = "Select a File Category";

class TRV_HttpRules : public TRV_Object {
public:
    TRV_HttpRules(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                  TRV_HttpServer* server);
    TRV_HttpRules(const TRV_HttpRules& other);
    TRV_HttpRules& operator=(const TRV_HttpRules& other);
    ~TRV_HttpRules() override;

    // ---- the rule list and the rule form (each gives 1 unless a step
    // says otherwise; the page is written as far as it got)
    // One row per rule of the list; with the table flag also the table's
    // start, header row and end.
    int ShowRuleList(TRV_HttpPage* page, const TRV_SearchRuleList* list, const char* sessionId, uint32_t commandId,
                     int withTable);
    // The rows of the rule's form; 0 when one of them fails.
    int ShowRule(TRV_HttpPage* page, const TRV_SearchRule* rule);
    int ShowRuleType(TRV_HttpPage* page, const TRV_SearchRule* rule);
    int ShowRuleExifTag(TRV_HttpPage* page, const TRV_SearchRule* rule);
    int ShowRuleOperator(TRV_HttpPage* page, const TRV_SearchRule* rule, int withSelect);
    int ShowRuleValue(TRV_HttpPage* page, const TRV_SearchRule* rule);
    int ShowRuleValueUnits(TRV_HttpPage* page, const TRV_SearchRule* rule);

    // ---- operator and values
    // The operator of the rule's kind (0 for a list and for kinds without
    // one); SetRuleOperator writes it and ignores other kinds. Always 1.
    static uint32_t GetRuleOperator(const TRV_SearchRule* rule);
    static int SetRuleOperator(TRV_SearchRule* rule, uint32_t value);
    // The texts the value fields show (each at most 4095 bytes).
    static int GetRuleValue(const TRV_SearchRule* rule, std::string* value, std::string* second);
    // Reads the posted "rule_value", "second_value" and "rule_units" (with
    // the flag: "rule_value_<id>" ...) into the rule; an absent field leaves
    // its part as it was. 1, or 0 with the message of the value that was
    // refused (GetLastError) and the rule unchanged.
    int SetRuleValue(TRV_SearchRule* rule, const TRV_HttpRequest* request, int withId);
    const std::string& GetLastError() const { return m_LastError; }

    // ---- what the form offers
    // 1 for a kind of the "Match Files By:" select.
    static int IsRuleTypeOffered(uint32_t type);
    // 1 for an operator the form offers for the kind.
    static int IsOperatorOffered(uint32_t type, uint32_t op);
    // 1 when the rule says something: a value, a chosen attribute or
    // category, a pattern byte, a nested list with rules. A new rule left
    // empty (added, then cancelled) is not complete.
    static int IsRuleComplete(const TRV_SearchRule* rule);

    // ---- style of the form's rows and fields
    static const char* GetRuleIcon(uint32_t type);
    static const char* GetRuleValueDescription(uint32_t type);
    static const char* GetSecondValueDescription(uint32_t type);
    static const char* GetRuleUnitsDescription(uint32_t type);
    static const char* GetValueEntryStyle(uint32_t type);
    static const char* GetSelectValueStyle(uint32_t type);
    static const char* GetValueRowStyle(uint32_t type, uint32_t op);
    static const char* GetSecondValueStyle(uint32_t type, uint32_t op);
    static const char* GetUnitsRowStyle(uint32_t type, uint32_t op);

    // ---- the selection pages: GET writes the page, a POST (with the
    // form's token) applies the choice and redirects to the rule's edit
    // page. Errors go into the server's error box; each gives 1 (0 only
    // when the page cannot be opened).
    int RuleSelectAttributes(tagTRV_HTTP_WEB_DATA* webData, TRV_SearchRule* rule, uint32_t commandId);
    int RuleSelectExifTag(tagTRV_HTTP_WEB_DATA* webData, TRV_SearchRule* rule, uint32_t commandId);
    int RuleSelectCategory(tagTRV_HTTP_WEB_DATA* webData, TRV_SearchRule* rule, uint32_t commandId);
    // The categories of one plug-in level as XML ("pid", "level", optional
    // "cid" of the query); 0 and nothing answered when a parameter or the
    // plug-in is missing.
    int PluginGetCategories(tagTRV_HTTP_WEB_DATA* webData);

    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetProfile() const { return m_Profile; }
    TRV_HttpServer* GetServer() const { return m_Server; }

private:
    // The frame of the selection pages: title, header, caption, the form
    // with its token and the table's start; and its end with the buttons.
    int OpenSelectPage(tagTRV_HTTP_WEB_DATA* webData, const char* title, const char* formName, const char* path,
                       const TRV_SearchRule* rule, uint32_t commandId, const char* tableClass);
    void CloseSelectPage(tagTRV_HTTP_WEB_DATA* webData, const char* submit);
    // The redirect after a choice was applied.
    int RedirectToRule(tagTRV_HTTP_WEB_DATA* webData, const TRV_SearchRule* rule, uint32_t commandId);
    // The error box of the server with the message (markup-free text).
    int Refuse(tagTRV_HTTP_WEB_DATA* webData, const std::string& message);
    int Fail(const std::string& message);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_HttpServer* m_Server;
    std::string m_LastError;
};
