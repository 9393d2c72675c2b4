/*
 * Writes the HTML through which search rules are listed and edited, and carries posted values back
 * into the rule objects. Constant tables decide which kinds, operators and units the form offers,
 * and the Show methods and the IsOffered checks read the same tables. GetRuleOperator and
 * GetRuleValue turn a rule into form values; SetRuleOperator and SetRuleValue go the other way,
 * the latter leaving its error text in m_LastError. Attributes, EXIF tags and categories have
 * selection pages of their own: a GET writes the form, a POST checks the token, changes the rule
 * and redirects to its edit page. Shared user configuration is read under its lock and copied out.
 */
#include "rules/TRV_HttpRules.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_HttpServer.h"
#include "rules/TRV_SearchRuleClock.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleAttr.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleExif.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/kinds/TRV_SearchRulePattern.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "rules/kinds/TRV_SearchRuleText.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "rules/kinds/TRV_SearchRuleUser.h"
#include "text/TRV_String.h"
#include "text/TRV_UrlEscape.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// The kinds of the "Match Files By:" select, in its order.
struct KindRow {
    // Key of the row. FindKind returns the first match, so a type should stand in one row of the
    // two tables.
    uint32_t Type;
    // Text of the kind in the type select; empty in kShownKinds, whose rows never reach that
    // select.
    const char* Option;
    // Caption of the value row, returned by GetRuleValueDescription.
    const char* Label;
    // File name below "resources/", as ShowRuleList builds the image address.
    const char* Icon;
};

// A row here does two things: it puts the kind into the type select and makes IsRuleTypeOffered
// accept it. A new kind also needs its operators in OperatorsOf, or its operator select comes out
// empty.
const KindRow kKinds[] = {
    {TRV_RULE_TYPE_NAME, "File Name", "File Name", "name_16px.png"},
    {TRV_RULE_TYPE_EXTENSION, "File Extension", "Extensions", "extension_16px.png"},
    {TRV_RULE_TYPE_FULLNAME, "Full Path", "Full File Name", "name_16px.png"},
    {TRV_RULE_TYPE_CATEGORY, "File Category", "File Category", "plugin_16px.png"},
    {TRV_RULE_TYPE_SIZE, "File Size", "File Size", "size_16px.png"},
    {TRV_RULE_TYPE_ATTR, "File Attributes", "File Attributes", "attr_16px.png"},
    {TRV_RULE_TYPE_USER, "User Name", "User Name", "user_16px.png"},
    {TRV_RULE_TYPE_CTIME, "Creation Time", "Creation Time", "time_16px.png"},
    {TRV_RULE_TYPE_MTIME, "Modification Time", "Modification Time", "time_16px.png"},
    {TRV_RULE_TYPE_ATIME, "Last Access Time", "Last Access Time", "time_16px.png"},
    {TRV_RULE_TYPE_CDATE, "Creation Date", "Creation Date", "date_16px.png"},
    {TRV_RULE_TYPE_MDATE, "Modification Date", "Modification Date", "date_16px.png"},
    {TRV_RULE_TYPE_ADATE, "Last Access Date", "Last Access Date", "date_16px.png"},
    {TRV_RULE_TYPE_TEXT, "Text String", "Text String", "text_16px.png"},
    {TRV_RULE_TYPE_PATTERN, "Binary HEX Pattern", "Binary Pattern", "bin_16px.png"},
    {TRV_RULE_TYPE_EXIF, "JPEG Images EXIF Tag", "Tag Value", "image_16px.png"},
    {TRV_RULE_TYPE_LIST, "Nested File Matching Rules", "Nested Rules", "profiles_16px.png"},
};

// Name kinds the form does not offer but shows.
const KindRow kShownKinds[] = {
    {TRV_RULE_TYPE_PATH, "", "File Path", "name_16px.png"},
    {TRV_RULE_TYPE_DIRNAME, "", "Directory Name", "name_16px.png"},
    {TRV_RULE_TYPE_NAMEONLY, "", "File Name", "name_16px.png"},
};

// Searches the offered kinds first and then the ones that are merely shown. Null means the type is
// in neither table; GetRuleIcon and GetRuleValueDescription then fall back to a general icon and
// label.
const KindRow* FindKind(uint32_t type)
{
    for (const KindRow& row : kKinds)
        if (row.Type == type)
            return &row;
    for (const KindRow& row : kShownKinds)
        if (row.Type == type)
            return &row;
    return nullptr;
}

// One option of a select: Value is what the browser posts back, Text is what the user reads.
// Operators and units share this type.
struct Choice {
    uint32_t Value;
    const char* Text;
};

const Choice kOpsList[] = {{TRV_RULE_OP_EQ, "Select Nested File Matching Rules"}};
const Choice kOpsName[] = {
    {TRV_RULE_OP_CS, "Contains"},       {TRV_RULE_OP_NC, "Not Contain"},   {TRV_RULE_OP_EQ, "Equals"},
    {TRV_RULE_OP_NE, "Not Equal"},      {TRV_RULE_OP_BW, "Begins With"},   {TRV_RULE_OP_NB, "Not Begin"},
    {TRV_RULE_OP_EW, "Ends With"},      {TRV_RULE_OP_NS, "Not End With"}, {TRV_RULE_OP_REGEX, "RegEx"},
    {TRV_RULE_OP_REGEX_FILE, "RegEx File"}, {TRV_RULE_OP_WILDCARD, "Wildcard"},
};
// Shared by the extension, EXIF and user kinds. They lack the RegEx and wildcard operators that
// the name kinds have.
const Choice kOpsValue[] = {
    {TRV_RULE_OP_EQ, "Equals"},      {TRV_RULE_OP_NE, "Not Equal"}, {TRV_RULE_OP_CS, "Contains"},
    {TRV_RULE_OP_NC, "Not Contain"}, {TRV_RULE_OP_BW, "Begins With"}, {TRV_RULE_OP_NB, "Not Begin"},
    {TRV_RULE_OP_EW, "Ends With"},   {TRV_RULE_OP_NS, "Not End With"},
};
const Choice kOpsSize[] = {
    {TRV_RULE_OP_GT, "More Than"},     {TRV_RULE_OP_LT, "Less Than"},    {TRV_RULE_OP_GE, "More or Equal"},
    {TRV_RULE_OP_LE, "Less Or Equal"}, {TRV_RULE_OP_IN, "In Range"},     {TRV_RULE_OP_NI, "Out Of Range"},
    {TRV_RULE_OP_EQ, "Equals"},        {TRV_RULE_OP_NE, "Not Equal"},
};
// The first four entries are periods that need no number; IsPeriodOp recognises them, and the
// value and units rows are hidden for them.
const Choice kOpsTime[] = {
    {TRV_RULE_OP_TODAY, "Today"},          {TRV_RULE_OP_WEEK, "During This Week"},
    {TRV_RULE_OP_MONTH, "During This Month"}, {TRV_RULE_OP_YEAR, "During This Year"},
    {TRV_RULE_OP_GT, "More Than"},         {TRV_RULE_OP_LT, "Less Than"},
    {TRV_RULE_OP_GE, "More or Equal"},     {TRV_RULE_OP_LE, "Less or Equal"},
    {TRV_RULE_OP_IN, "In Range"},          {TRV_RULE_OP_NI, "Out Of Range"},
    {TRV_RULE_OP_EQ, "Equals"},            {TRV_RULE_OP_NE, "Not Equal"},
};
const Choice kOpsAttr[] = {{TRV_RULE_OP_EQ, "With Attributes"}, {TRV_RULE_OP_NE, "Without Attributes"}};
const Choice kOpsPattern[] = {{TRV_RULE_OP_EQ, "Matches HEX Pattern"}, {TRV_RULE_OP_NE, "Not Match HEX Pattern"}};
const Choice kOpsText[] = {
    {TRV_RULE_OP_CS, "Includes Text String"},
    {TRV_RULE_OP_NC, "Not Include Text String"},
    {TRV_RULE_OP_REGEX, "Match RegEx"},
    {TRV_RULE_OP_REGEX_FILE, "RegEx File"},
};
const Choice kOpsCategory[] = {{TRV_RULE_OP_EQ, "Categorized As"}, {TRV_RULE_OP_NE, "Not Categorized"}};
const Choice kOpsDate[] = {
    {TRV_RULE_OP_GT, "Recent Than"},    {TRV_RULE_OP_LT, "Older Than"}, {TRV_RULE_OP_GE, "Recent or Equal"},
    {TRV_RULE_OP_LE, "Older or Equal"}, {TRV_RULE_OP_IN, "In Range"},   {TRV_RULE_OP_NI, "Out Of Range"},
    {TRV_RULE_OP_EQ, "Equals"},         {TRV_RULE_OP_NE, "Not Equal"},
};

// Unit values must run from 0 without a gap, because SetRuleValue accepts a posted unit from 0 up
// to the row count minus 1. With four rows that is 0 to 3.
const Choice kSizeUnits[] = {{0, "Bytes"}, {1, "KBytes"}, {2, "MBytes"}, {3, "GBytes"}};
const Choice kTimeUnits[] = {{0, "Days"}, {1, "Weeks"}, {2, "Months"}, {3, "Years"}};

// A view of one of the constant tables above: it owns nothing, and a null Rows always comes with
// Count 0, so loops over it need no null test.
struct Choices {
    const Choice* Rows;
    size_t Count;
};

// N is deduced from the array itself, so adding a row to a table adjusts the count without another
// edit.
template <size_t N>
constexpr Choices Of(const Choice (&rows)[N])
{
    return {rows, N};
}

// A range test on the constants: it holds as long as the time types are numbered in one run from
// ATIME to MTIME with no other kind in between.
bool IsTimeType(uint32_t type)
{
    return type >= TRV_RULE_TYPE_ATIME && type <= TRV_RULE_TYPE_MTIME;
}

// The same kind of range test for the calendar date types, whose values are date texts rather than
// a number with a unit.
bool IsDateType(uint32_t type)
{
    return type >= TRV_RULE_TYPE_ADATE && type <= TRV_RULE_TYPE_MDATE;
}

// Covers the offered name kinds and those in kShownKinds, provided their constants stay one run
// from NAME to NAMEONLY.
bool IsNameType(uint32_t type)
{
    return type >= TRV_RULE_TYPE_NAME && type <= TRV_RULE_TYPE_NAMEONLY;
}

// The two operators that need a second value, the end of the range.
bool IsRangeOp(uint32_t op)
{
    return op == TRV_RULE_OP_IN || op == TRV_RULE_OP_NI;
}

// Relies on TODAY, WEEK, MONTH and YEAR being numbered in one run.
bool IsPeriodOp(uint32_t op)
{
    return op >= TRV_RULE_OP_TODAY && op <= TRV_RULE_OP_YEAR;
}

// The one place that ties a kind to its operators. ShowRuleOperator writes the select from it and
// IsOperatorOffered checks against it, so form and check cannot drift apart.
Choices OperatorsOf(uint32_t type)
{
    if (type == TRV_RULE_TYPE_LIST)
        return Of(kOpsList);
    if (IsNameType(type))
        return Of(kOpsName);
    if (type == TRV_RULE_TYPE_EXTENSION || type == TRV_RULE_TYPE_EXIF || type == TRV_RULE_TYPE_USER)
        return Of(kOpsValue);
    if (type == TRV_RULE_TYPE_SIZE)
        return Of(kOpsSize);
    if (IsTimeType(type))
        return Of(kOpsTime);
    if (type == TRV_RULE_TYPE_ATTR)
        return Of(kOpsAttr);
    if (type == TRV_RULE_TYPE_PATTERN)
        return Of(kOpsPattern);
    if (type == TRV_RULE_TYPE_TEXT)
        return Of(kOpsText);
    if (type == TRV_RULE_TYPE_CATEGORY)
        return Of(kOpsCategory);
    if (IsDateType(type))
        return Of(kOpsDate);
    // A type without a branch gets no operators: its select stays empty and IsOperatorOffered
    // refuses each value for it.
    return {nullptr, 0};
}

// Size and time kinds have units; the others get an empty view, so their units select has no
// options. SetRuleValue also takes the highest valid unit from the count given here.
Choices UnitsOf(uint32_t type)
{
    if (type == TRV_RULE_TYPE_SIZE)
        return Of(kSizeUnits);
    if (IsTimeType(type))
        return Of(kTimeUnits);
    return {nullptr, 0};
}

// The attribute bits of the attribute rule: the keyword of the value text
// and the label of the selection page, in the order both are written.
struct AttributeRow {
    // One bit of the rule's mask; its decimal form is the value of the checkbox.
    uint32_t Bit;
    const char* Keyword;
    const char* Label;
};

// Each row holds a different single bit, so posted values can be joined with OR and tested one by
// one. A mask of 3 gives the text "HIDDEN READONLY": the order comes from the rows, not from the
// bit values.
const AttributeRow kAttributes[] = {
    {32, "ARCHIVE", "Archive"},        {2048, "COMPRESSED", "Compressed"},
    {16384, "ENCRYPTED", "Encrypted"}, {2, "HIDDEN", "Hidden"},
    {128, "NORMAL", "Normal"},         {4096, "OFFLINE", "Offline"},
    {1, "READONLY", "Read-Only"},      {1024, "REPARSE-POINT", "Reparse-Point"},
    {512, "SPARSE-FILE", "Sparse-File"}, {4, "SYSTEM", "System"},
    {256, "TEMPORARY", "Temporary"},
};

// The text cut to at most size - 1 bytes, never inside a UTF-8 character.
std::string Bounded(std::string text, size_t size)
{
    // The size counts a terminating null and must be at least 1, since size - 1 is the first cut.
    // With size 64 and a three-byte character at bytes 62 to 64, the cut starts at 63, finds a
    // continuation byte, steps back to 62 and drops the whole character.
    if (text.size() >= size) {
        size_t cut = size - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

// A null text becomes an empty one, so optional strings can be passed without a test at the call.
std::string Html(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

std::string Html(const std::string& text)
{
    return TRV_FormatHtmlString(text.c_str());
}

// Encodes a single query value, not a whole address: the separators between parameters are added
// afterwards and must stay as they are.
std::string Url(const char* text)
{
    return TRV_UrlEncode(text ? text : "");
}

// A null rule gives an empty id. RedirectToRule depends on that for a rule whose parent is null.
std::string FullId(const TRV_SearchRule* rule)
{
    char id[TRV_SEARCH_TEXT_SIZE] = {};
    if (rule)
        rule->BuildFullId(id, sizeof(id));
    return id;
}

// When no row equals the selected value, no option is marked and the browser picks by its own
// default. The texts go out unescaped, so the tables must hold text that is plain HTML.
void AddOptions(TRV_HttpPage* page, const Choices& choices, uint32_t selected)
{
    for (size_t i = 0; i < choices.Count; ++i)
        page->AddString("<option value='%" PRIu32 "'%s>%s</option>", choices.Rows[i].Value,
                        choices.Rows[i].Value == selected ? " selected" : "", choices.Rows[i].Text);
}

// A posted field of the form: absent (0), present (1), or refused as too
// long (-1).
int PostedField(const TRV_HttpRequest* request, const std::string& name, std::string* value)
{
    // A null request counts as an absent field, so SetRuleValue then leaves the values of the rule
    // as they are.
    if (!request || !request->GetPostField(name.c_str(), value))
        return 0;
    // Counts bytes and leaves room for a terminating null, so the longest accepted value has
    // TRV_HTTP_RULE_VALUE_SIZE - 1 bytes. The refusal is -1, which is true in a plain condition;
    // callers have to test for it before they use the result as a flag.
    return value->size() < TRV_HTTP_RULE_VALUE_SIZE ? 1 : -1;
}

bool ParseNumber(const std::string& text, uint64_t max, uint64_t* value)
{
    return TRV_ParseUnsigned(text.c_str(), max, value) != 0;
}

}  // namespace

// Keeps the pointers as passed. The user configuration may be null, in which case the tag and
// plug-in lists are empty; the server is used without a test by the selection pages and must be
// there.
TRV_HttpRules::TRV_HttpRules(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                             TRV_HttpServer* server)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Server(server)
{
    SetObjectValid(1);
}

// Copies are memberwise, so a copy works with the same configuration, profile and server objects.
TRV_HttpRules::TRV_HttpRules(const TRV_HttpRules& other) = default;
TRV_HttpRules& TRV_HttpRules::operator=(const TRV_HttpRules& other) = default;
TRV_HttpRules::~TRV_HttpRules() = default;

// ---- what the form offers and how it looks

int TRV_HttpRules::IsRuleTypeOffered(uint32_t type)
{
    // Looks at kKinds alone. The three kinds of kShownKinds have an icon and a label but give 0
    // here, because the form cannot create them.
    for (const KindRow& row : kKinds)
        if (row.Type == type)
            return 1;
    return 0;
}

// Checks the pair, not the operator by itself: TODAY is accepted with a creation time and refused
// with a file size.
int TRV_HttpRules::IsOperatorOffered(uint32_t type, uint32_t op)
{
    const Choices choices = OperatorsOf(type);
    for (size_t i = 0; i < choices.Count; ++i)
        if (choices.Rows[i].Value == op)
            return 1;
    return 0;
}

const char* TRV_HttpRules::GetRuleIcon(uint32_t type)
{
    const KindRow* row = FindKind(type);
    return row ? row->Icon : "ask_16px.png";
}

const char* TRV_HttpRules::GetRuleValueDescription(uint32_t type)
{
    const KindRow* row = FindKind(type);
    return row ? row->Label : "Rule Value";
}

// The second entry serves two purposes: the position of a binary pattern, or the upper end of a
// range.
const char* TRV_HttpRules::GetSecondValueDescription(uint32_t type)
{
    return type == TRV_RULE_TYPE_PATTERN ? "Position" : "To";
}

const char* TRV_HttpRules::GetRuleUnitsDescription(uint32_t type)
{
    if (type == TRV_RULE_TYPE_SIZE)
        return "Size Units";
    if (IsTimeType(type))
        return "Time Units";
    return "Units";
}

// The narrower entry leaves room for the Select button beside it. The kinds named here must be the
// same as in GetSelectValueStyle, which shows that button.
const char* TRV_HttpRules::GetValueEntryStyle(uint32_t type)
{
    return type == TRV_RULE_TYPE_LIST || type == TRV_RULE_TYPE_ATTR || type == TRV_RULE_TYPE_CATEGORY
               ? "width: 208px;"
               : "width: 275px;";
}

const char* TRV_HttpRules::GetSelectValueStyle(uint32_t type)
{
    return type == TRV_RULE_TYPE_LIST || type == TRV_RULE_TYPE_ATTR || type == TRV_RULE_TYPE_CATEGORY
               ? "display: inline;"
               : "display: none;";
}

// A period such as "During This Week" needs no number. The type is tested as well, so the row
// stays visible for other kinds whatever their operator is.
const char* TRV_HttpRules::GetValueRowStyle(uint32_t type, uint32_t op)
{
    return IsTimeType(type) && IsPeriodOp(op) ? "display: none;" : "display: table-row;";
}

// A pattern shows its position whatever the operator. The other kinds need a range operator: a
// size with "In Range" shows the row, the same size with "More Than" hides it.
const char* TRV_HttpRules::GetSecondValueStyle(uint32_t type, uint32_t op)
{
    if (type == TRV_RULE_TYPE_PATTERN)
        return "display: table-row;";
    if ((type == TRV_RULE_TYPE_SIZE || IsTimeType(type) || IsDateType(type)) && IsRangeOp(op))
        return "display: table-row;";
    return "display: none;";
}

// A size has a unit with each of its operators; a time has one except with a period operator. Date
// kinds have none, as their values are calendar dates.
const char* TRV_HttpRules::GetUnitsRowStyle(uint32_t type, uint32_t op)
{
    if (type == TRV_RULE_TYPE_SIZE || (IsTimeType(type) && !IsPeriodOp(op)))
        return "display: table-row;";
    return "display: none;";
}

// ---- operator and values

uint32_t TRV_HttpRules::GetRuleOperator(const TRV_SearchRule* rule)
{
    // Returns 0 for a null rule, for a nested list and for types above TRV_RULE_TYPE_USER. For the
    // rest the concrete class is found by dynamic_cast, because each class is asked through its
    // own GetOperator. A new rule class with an operator needs a branch here and one in
    // SetRuleOperator.
    if (!rule)
        return 0;
    const uint32_t type = rule->GetRuleType();
    if (type == TRV_RULE_TYPE_LIST || type > TRV_RULE_TYPE_USER)
        return 0;
    if (const auto* name = dynamic_cast<const TRV_SearchRuleName*>(rule))
        return name->GetOperator();
    if (const auto* ext = dynamic_cast<const TRV_SearchRuleExt*>(rule))
        return ext->GetOperator();
    if (const auto* size = dynamic_cast<const TRV_SearchRuleSize*>(rule))
        return size->GetOperator();
    if (const auto* time = dynamic_cast<const TRV_SearchRuleTime*>(rule))
        return time->GetOperator();
    if (const auto* attr = dynamic_cast<const TRV_SearchRuleAttr*>(rule))
        return attr->GetOperator();
    if (const auto* pattern = dynamic_cast<const TRV_SearchRulePattern*>(rule))
        return pattern->GetOperator();
    if (const auto* text = dynamic_cast<const TRV_SearchRuleText*>(rule))
        return text->GetOperator();
    if (const auto* category = dynamic_cast<const TRV_SearchRuleClass*>(rule))
        return category->GetOperator();
    if (const auto* clock = dynamic_cast<const TRV_SearchRuleClock*>(rule))
        return clock->GetOperator();
    if (const auto* exif = dynamic_cast<const TRV_SearchRuleExif*>(rule))
        return exif->GetOperator();
    if (const auto* user = dynamic_cast<const TRV_SearchRuleUser*>(rule))
        return user->GetOperator();
    return 0;
}

// Mirror of GetRuleOperator with the same exclusions. It returns 1 even when nothing was set, and
// it stores the value as given; IsOperatorOffered is the call that tells whether the value fits
// the kind.
int TRV_HttpRules::SetRuleOperator(TRV_SearchRule* rule, uint32_t value)
{
    if (!rule)
        return 1;
    const uint32_t type = rule->GetRuleType();
    if (type == TRV_RULE_TYPE_LIST || type > TRV_RULE_TYPE_USER)
        return 1;
    if (auto* name = dynamic_cast<TRV_SearchRuleName*>(rule))
        name->SetOperator(value);
    else if (auto* ext = dynamic_cast<TRV_SearchRuleExt*>(rule))
        ext->SetOperator(value);
    else if (auto* size = dynamic_cast<TRV_SearchRuleSize*>(rule))
        size->SetOperator(value);
    else if (auto* time = dynamic_cast<TRV_SearchRuleTime*>(rule))
        time->SetOperator(value);
    else if (auto* attr = dynamic_cast<TRV_SearchRuleAttr*>(rule))
        attr->SetOperator(value);
    else if (auto* pattern = dynamic_cast<TRV_SearchRulePattern*>(rule))
        pattern->SetOperator(value);
    else if (auto* text = dynamic_cast<TRV_SearchRuleText*>(rule))
        text->SetOperator(value);
    else if (auto* category = dynamic_cast<TRV_SearchRuleClass*>(rule))
        category->SetOperator(value);
    else if (auto* clock = dynamic_cast<TRV_SearchRuleClock*>(rule))
        clock->SetOperator(value);
    else if (auto* exif = dynamic_cast<TRV_SearchRuleExif*>(rule))
        exif->SetOperator(value);
    else if (auto* user = dynamic_cast<TRV_SearchRuleUser*>(rule))
        user->SetOperator(value);
    return 1;
}

// Fills the texts of the two value entries from the rule. Either target may be null, a null rule
// gives two empty texts, and the result is 1 in each case. SetRuleValue reads the same fields
// back, so the texts for numbers, patterns and dates must stay in a form it accepts.
int TRV_HttpRules::GetRuleValue(const TRV_SearchRule* rule, std::string* value, std::string* second)
{
    std::string first;
    std::string other;
    char number[32];
    if (!rule) {
        // nothing
    } else if (const auto* list = dynamic_cast<const TRV_SearchRuleList*>(rule)) {
        // A nested list has no value of its own, so its description stands in the entry.
        char text[TRV_HTTP_RULE_VALUE_SIZE] = {};
        list->BuildDescription(text, sizeof(text));
        first = text;
    } else if (const auto* name = dynamic_cast<const TRV_SearchRuleName*>(rule)) {
        first = name->GetValue() ? name->GetValue() : "";
    } else if (const auto* user = dynamic_cast<const TRV_SearchRuleUser*>(rule)) {
        first = user->GetValue() ? user->GetValue() : "";
    } else if (const auto* ext = dynamic_cast<const TRV_SearchRuleExt*>(rule)) {
        // Joins the extensions with single blanks, for example "jpg png"; SetRuleValue hands such
        // a text to SetExtData and ParseExtensions.
        for (uint32_t i = 0; i < ext->GetExtCount(); ++i) {
            if (!first.empty())
                first += ' ';
            first += ext->GetExtension(i);
        }
    } else if (const auto* size = dynamic_cast<const TRV_SearchRuleSize*>(rule)) {
        // The number is shown without its unit, which ShowRuleValueUnits selects separately.
        snprintf(number, sizeof(number), "%" PRIu64, size->GetSize1());
        first = number;
        snprintf(number, sizeof(number), "%" PRIu64, size->GetSize2());
        other = number;
    } else if (const auto* time = dynamic_cast<const TRV_SearchRuleTime*>(rule)) {
        snprintf(number, sizeof(number), "%" PRIu32, time->GetTime1());
        first = number;
        snprintf(number, sizeof(number), "%" PRIu32, time->GetTime2());
        other = number;
    } else if (const auto* attr = dynamic_cast<const TRV_SearchRuleAttr*>(rule)) {
        for (const AttributeRow& row : kAttributes) {
            if (attr->GetMask() & row.Bit) {
                if (!first.empty())
                    first += ' ';
                first += row.Keyword;
            }
        }
    } else if (const auto* pattern = dynamic_cast<const TRV_SearchRulePattern*>(rule)) {
        first = pattern->GetPatternText();
        // For a pattern the second text is the position, matching the "Position" label of
        // GetSecondValueDescription.
        snprintf(number, sizeof(number), "%" PRIu64, pattern->GetPos());
        other = number;
    } else if (const auto* text = dynamic_cast<const TRV_SearchRuleText*>(rule)) {
        first = text->GetText() ? text->GetText() : "";
    } else if (const auto* category = dynamic_cast<const TRV_SearchRuleClass*>(rule)) {
        first = category->GetDisplayName();
    } else if (const auto* clock = dynamic_cast<const TRV_SearchRuleClock*>(rule)) {
        // Clock rules also exist with types that are no calendar dates; for those both texts stay
        // empty.
        if (IsDateType(rule->GetRuleType())) {
            first = clock->GetTime1();
            other = clock->GetTime2();
        }
    } else if (const auto* exif = dynamic_cast<const TRV_SearchRuleExif*>(rule)) {
        first = exif->GetValue() ? exif->GetValue() : "";
    }
    // Both texts are cut to the limit that PostedField sets, so a value shown in the form is not
    // too long when it is posted back.
    if (value)
        *value = Bounded(first, TRV_HTTP_RULE_VALUE_SIZE);
    if (second)
        *second = Bounded(other, TRV_HTTP_RULE_VALUE_SIZE);
    return 1;
}

// Always returns 0, so that a check can store its message and leave with one return statement.
int TRV_HttpRules::Fail(const std::string& message)
{
    m_LastError = message;
    return 0;
}

// Takes the posted value, second value and unit into the rule. It returns 1 on success and 0 with
// m_LastError set. A field that was not posted leaves its part of the rule alone, so a form may
// send just some of them. Several steps below read first and store last, so that a refused input
// does not leave a rule half changed.
int TRV_HttpRules::SetRuleValue(TRV_SearchRule* rule, const TRV_HttpRequest* request, int withId)
{
    m_LastError.clear();
    if (!rule)
        return Fail("The rule does not exist.");
    std::string suffix;
    // The suffix lets one form hold the fields of several rules: for a rule with id 7 the value is
    // read from "rule_value_7", without it from "rule_value".
    if (withId)
        suffix = "_" + std::to_string(rule->GetRuleId());
    std::string value;
    std::string second;
    std::string units;
    const int hasValue = PostedField(request, "rule_value" + suffix, &value);
    const int hasSecond = PostedField(request, "second_value" + suffix, &second);
    const int hasUnits = PostedField(request, "rule_units" + suffix, &units);
    // Must stand before the branches below, which use these results as flags and would take -1 for
    // a present field.
    if (hasValue < 0 || hasSecond < 0 || hasUnits < 0)
        return Fail("The rule value is longer than 4095 characters.");
    const uint32_t type = rule->GetRuleType();

    // Every number and unit is checked before anything is changed.
    auto readUnits = [&](uint32_t* out) {
        // Meant for kinds that have units: with Count 0 the limit Count - 1 would wrap round to
        // the largest number. The size and time branches are its callers; for both the limit is 3.
        uint64_t number = 0;
        if (hasUnits && !ParseNumber(units, UnitsOf(type).Count - 1, &number))
            return Fail("Invalid rule units - " + units);
        *out = static_cast<uint32_t>(number);
        return 1;
    };
    auto readNumber = [&](int present, const std::string& text, uint64_t max, uint64_t* out) {
        // An absent or empty field counts as success and leaves *out alone. The callers load it
        // with the rule's current number first, so an emptied entry keeps the old number rather
        // than turning it into 0.
        if (!present || text.empty())
            return 1;
        if (!ParseNumber(text, max, out))
            return Fail("Invalid number - " + text);
        return 1;
    };

    // Text values differ from numbers here: an empty posted field is passed on to SetValue instead
    // of being skipped.
    if (auto* name = dynamic_cast<TRV_SearchRuleName*>(rule)) {
        if (hasValue && !name->SetValue(value.c_str()))
            return Fail("Cannot set the rule value.");
    } else if (auto* user = dynamic_cast<TRV_SearchRuleUser*>(rule)) {
        if (hasValue && !user->SetValue(value.c_str()))
            return Fail("Cannot set the rule value.");
    } else if (auto* exif = dynamic_cast<TRV_SearchRuleExif*>(rule)) {
        if (hasValue && !exif->SetValue(value.c_str()))
            return Fail("Cannot set the rule value.");
    } else if (auto* ext = dynamic_cast<TRV_SearchRuleExt*>(rule)) {
        // Two steps in fixed order: SetExtData takes the raw text and ParseExtensions makes the
        // list from it. The second runs only if the first succeeded.
        if (hasValue && (!ext->SetExtData(value.c_str()) || !ext->ParseExtensions()))
            return Fail("Cannot set the rule value.");
    } else if (auto* size = dynamic_cast<TRV_SearchRuleSize*>(rule)) {
        // Starts from the current values and parses the three fields into locals. If the second
        // size is no number, the method leaves before SetSize1, so the first size is not changed
        // either.
        uint64_t size1 = size->GetSize1();
        uint64_t size2 = size->GetSize2();
        uint32_t unit = size->GetUnits();
        if (!readNumber(hasValue, value, UINT64_MAX, &size1) || !readNumber(hasSecond, second, UINT64_MAX, &size2) ||
            (hasUnits && !readUnits(&unit)))
            return 0;
        size->SetSize1(size1);
        size->SetSize2(size2);
        size->SetUnits(unit);
    } else if (auto* time = dynamic_cast<TRV_SearchRuleTime*>(rule)) {
        // The locals are 64 bits wide because readNumber writes that type; the UINT32_MAX limit
        // makes the casts below lossless.
        uint64_t time1 = time->GetTime1();
        uint64_t time2 = time->GetTime2();
        uint32_t unit = time->GetUnits();
        if (!readNumber(hasValue, value, UINT32_MAX, &time1) || !readNumber(hasSecond, second, UINT32_MAX, &time2) ||
            (hasUnits && !readUnits(&unit)))
            return 0;
        time->SetTime1(static_cast<uint32_t>(time1));
        time->SetTime2(static_cast<uint32_t>(time2));
        time->SetUnits(unit);
    } else if (auto* pattern = dynamic_cast<TRV_SearchRulePattern*>(rule)) {
        // The position is parsed before the pattern is set but stored after it. So a bad position
        // stops the pattern from changing, and a bad pattern stops the position from changing.
        uint64_t pos = pattern->GetPos();
        if (!readNumber(hasSecond, second, UINT64_MAX, &pos))
            return 0;
        if (hasValue && !value.empty()) {
            // SetPattern leaves the pattern as it was when a token is no
            // byte or there are too many.
            if (!pattern->SetPattern(value.c_str()))
                return Fail("Invalid HEX pattern - " + value);
        }
        pattern->SetPos(pos);
    } else if (auto* text = dynamic_cast<TRV_SearchRuleText*>(rule)) {
        if (hasValue && !text->SetText(value.c_str()))
            return Fail("Cannot set the rule value.");
    } else if (auto* clock = dynamic_cast<TRV_SearchRuleClock*>(rule)) {
        // Clock rules of other types have no dates in the form; this is success, not an error.
        if (!IsDateType(type))
            return 1;
        // Kept as copies of the text, not as pointers, because the setters below replace what the
        // getters point to.
        const std::string old1 = clock->GetTime1();
        const std::string old2 = clock->GetTime2();
        if (hasValue && !value.empty())
            clock->SetTime1(value.c_str());
        if (hasSecond && !second.empty())
            clock->SetTime2(second.c_str());
        // Init is the check of the new dates, so they have to be stored before it can run. When it
        // fails, the old texts go back and a second Init brings the rule's parsed state in line
        // with them again.
        if (!clock->Init(nullptr, nullptr, nullptr, nullptr)) {
            clock->SetTime1(old1.c_str());
            clock->SetTime2(old2.c_str());
            clock->Init(nullptr, nullptr, nullptr, nullptr);
            return Fail("Invalid date - enter the date as YYYY-MM-DD.");
        }
    }
    // Lists, attribute and category rules take their values from the
    // selection pages; other kinds have no value fields.
    return 1;
}

// Tells whether a rule has the value it needs to be described; ShowRuleList leaves the description
// empty otherwise. A null rule is incomplete.
int TRV_HttpRules::IsRuleComplete(const TRV_SearchRule* rule)
{
    if (!rule)
        return 0;
    // One entry is enough for a list; whether that entry is itself complete is not looked at.
    if (const auto* list = dynamic_cast<const TRV_SearchRuleList*>(rule))
        return list->GetRuleCount() > 0 ? 1 : 0;
    if (const auto* name = dynamic_cast<const TRV_SearchRuleName*>(rule))
        return name->GetValue() && *name->GetValue() ? 1 : 0;
    if (const auto* user = dynamic_cast<const TRV_SearchRuleUser*>(rule))
        return user->GetValue() && *user->GetValue() ? 1 : 0;
    if (const auto* exif = dynamic_cast<const TRV_SearchRuleExif*>(rule))
        return exif->GetValue() && *exif->GetValue() ? 1 : 0;
    if (const auto* text = dynamic_cast<const TRV_SearchRuleText*>(rule))
        return text->GetText() && *text->GetText() ? 1 : 0;
    if (const auto* ext = dynamic_cast<const TRV_SearchRuleExt*>(rule))
        return ext->GetExtCount() > 0 ? 1 : 0;
    if (const auto* attr = dynamic_cast<const TRV_SearchRuleAttr*>(rule))
        return attr->GetMask() != 0 ? 1 : 0;
    if (const auto* pattern = dynamic_cast<const TRV_SearchRulePattern*>(rule))
        return pattern->GetLength() > 0 ? 1 : 0;
    // A plug-in name alone is not enough: a group or a class has to be named too, as
    // RuleSelectCategory sets them together.
    if (const auto* category = dynamic_cast<const TRV_SearchRuleClass*>(rule))
        return *category->GetModuleName() && (*category->GetGroupName() || *category->GetClassName()) ? 1 : 0;
    // Just the first date is asked for, even with a range operator. Clock rules of non-date types
    // are complete as they are.
    if (const auto* clock = dynamic_cast<const TRV_SearchRuleClock*>(rule))
        return IsDateType(rule->GetRuleType()) && !*clock->GetTime1() ? 0 : 1;
    // Reached by size and time rules, whose numbers are valid at any value including 0, and by
    // kinds without a branch above.
    return 1;
}

// ---- the rule list and the rule form

int TRV_HttpRules::ShowRuleList(TRV_HttpPage* page, const TRV_SearchRuleList* list, const char* sessionId,
                                uint32_t commandId, int withTable)
{
    // Nothing to write counts as success here, unlike in the methods for the single form rows,
    // which return 0 for a null argument.
    if (!page || !list)
        return 1;
    // With withTable 0 the rows go out alone, so the caller has to supply the table around them.
    if (withTable) {
        page->AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='rules'>");
        page->AddString("<tr><th style='width: 28px;'></th><th>Rule Description</th>"
                        "<th style='width: 60px;'>Tools</th></tr>");
    }
    // Session and parent id are the same for each row, so they are encoded once before the loop.
    const std::string sid = Url(sessionId);
    const std::string pid = Url(FullId(list).c_str());
    const uint32_t count = list->GetRuleCount();
    uint32_t index = 0;
    for (auto* node = list->GetRuleList()->GetHead(); node; node = node->m_Next, ++index) {
        const TRV_SearchRule* rule = node->m_Item;
        // The class tells the style sheet where the row stands: a single row is "qrp"; three rows
        // are "fr", "nr" and "lr".
        const char* rowClass = count == 1 ? "qrp" : index == 0 ? "fr" : index + 1 == count ? "lr" : "nr";
        // A rule added and not filled yet has nothing to describe.
        std::vector<char> description(TRV_HTTP_RULE_VALUE_SIZE, '\0');
        // The buffer starts zeroed, so an incomplete rule shows an empty description. If
        // BuildDescription fails, whatever it may have written so far is dropped.
        if (IsRuleComplete(rule) && !rule->BuildDescription(description.data(), TRV_HTTP_RULE_VALUE_SIZE))
            description[0] = '\0';
        char address[TRV_SEARCH_TEXT_SIZE * 4];
        const std::string rid = Url(FullId(rule).c_str());
        page->AddString("<tr class='%s'><td><img src='resources/%s'></td><td>%s</td><td>", rowClass,
                        GetRuleIcon(rule->GetRuleType()), Html(description.data()).c_str());
        // Two layers of escaping in this order: the ids were URL-encoded one by one, and the
        // finished address is HTML-escaped when it goes into the attribute, which turns the
        // separating "&" into an entity.
        snprintf(address, sizeof(address), "edit_command_rule?sid=%s&cid=%" PRIu32 "&pid=%s&rid=%s", sid.c_str(),
                 commandId, pid.c_str(), rid.c_str());
        page->AddString("<a href='%s' title='Edit Rule'><img src='resources/options_16px.png'></a>",
                        Html(address).c_str());
        snprintf(address, sizeof(address), "delete_command_rule?sid=%s&cid=%" PRIu32 "&pid=%s&rid=%s", sid.c_str(),
                 commandId, pid.c_str(), rid.c_str());
        page->AddString("<a href='%s' title='Delete Rule'><img src='resources/delete_16px.png'></a>",
                        Html(address).c_str());
        page->AddString("</td></tr>");
    }
    if (withTable)
        page->AddString("</table>");
    return 1;
}

// Writes the form rows from top to bottom and stops at the first one that reports 0. A null page
// or rule therefore writes nothing, since ShowRuleType already refuses it. The table around the
// rows is the caller's.
int TRV_HttpRules::ShowRule(TRV_HttpPage* page, const TRV_SearchRule* rule)
{
    return ShowRuleType(page, rule) && ShowRuleExifTag(page, rule) && ShowRuleOperator(page, rule, 1) &&
                   ShowRuleValue(page, rule)
               ? 1
               : 0;
}

int TRV_HttpRules::ShowRuleType(TRV_HttpPage* page, const TRV_SearchRule* rule)
{
    if (!page || !rule)
        return 0;
    page->AddString("<tr><td style='padding-top: 10px;'>Match Files By:</td><td style='padding-top: 10px;'>");
    page->AddString("<select id='rule_type' name='rule_type' class='rule_type' data-call='ruleTypeChanged'>");
    // A rule of a kind from kShownKinds matches no row here, so no option is marked for it.
    for (const KindRow& row : kKinds)
        page->AddString("<option value='%" PRIu32 "'%s>%s</option>", row.Type,
                        row.Type == rule->GetRuleType() ? " selected" : "", row.Option);
    return page->AddString("</select></td></tr>");
}

int TRV_HttpRules::ShowRuleExifTag(TRV_HttpPage* page, const TRV_SearchRule* rule)
{
    if (!page || !rule)
        return 0;
    std::string tagText;
    const auto* exif = dynamic_cast<const TRV_SearchRuleExif*>(rule);
    if (exif) {
        std::string tagName = "Unknown";
        // The lock covers the tag table while the name is looked up; the name is kept in a string
        // of its own, so the page is written without the lock.
        if (m_UserConfig) {
            std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
            tagName = TRV_SearchRuleExif::GetTagDisplayName(m_UserConfig->GetExifTags(), exif->GetTag());
        }
        char text[TRV_SEARCH_TEXT_SIZE + 32];
        // The tag number is shown in upper-case hexadecimal, followed by its name: 271 appears as
        // "10F" with the name in brackets.
        snprintf(text, sizeof(text), "%" PRIX32 " (%s)", exif->GetTag(), tagName.c_str());
        tagText = text;
    }
    // The row is written for each kind and merely hidden for those without a tag, so its elements
    // are there whatever type the page starts with.
    page->AddString("<tr id='exif_row' style='%s'><td>JPEG EXIF Tag:</td><td>",
                    exif ? "display: table-row;" : "display: none;");
    page->AddString("<input type='text' id='exif_tag' name='exif_tag' class='exif_tag' value='%s' readonly>",
                    Html(tagText).c_str());
    return page->AddString("<input type='button' id='select_exif_tag' class='select_exif_tag' value='Select' "
                           "data-call='selectExifTag'></td></tr>");
}

// Without the select, just the option elements go out, for a caller that has the surrounding
// element already.
int TRV_HttpRules::ShowRuleOperator(TRV_HttpPage* page, const TRV_SearchRule* rule, int withSelect)
{
    if (!page || !rule)
        return 0;
    if (withSelect)
        page->AddString("<tr><td>Rule Operator:</td><td><select id='rule_operator' name='rule_operator' "
                        "class='rule_operator' data-call='ruleOperatorChanged'>");
    AddOptions(page, OperatorsOf(rule->GetRuleType()), GetRuleOperator(rule));
    if (withSelect)
        return page->AddString("</select></td></tr>");
    return 1;
}

int TRV_HttpRules::ShowRuleValue(TRV_HttpPage* page, const TRV_SearchRule* rule)
{
    if (!page || !rule)
        return 0;
    const uint32_t type = rule->GetRuleType();
    const uint32_t op = GetRuleOperator(rule);
    std::string value;
    std::string second;
    GetRuleValue(rule, &value, &second);
    // The value, second value and units rows are written for each kind, and their styles decide
    // which are visible. For a size with "In Range" the first label reads "From" and the second
    // "To"; with "More Than" the first reads "File Size" and the second row is hidden.
    page->AddString("<tr id='v1_row' style='%s'><td id='v1_label'>%s:</td><td>", GetValueRowStyle(type, op),
                    IsRangeOp(op) ? "From" : GetRuleValueDescription(type));
    // The entry allows as many characters as PostedField allows bytes, so the two limits have to
    // be changed together.
    page->AddString("<input type='text' id='rule_value' name='rule_value' class='rule_value' style='%s' "
                    "maxlength='%" PRIu32 "' value='%s'>",
                    GetValueEntryStyle(type), TRV_HTTP_RULE_VALUE_SIZE - 1, Html(value).c_str());
    page->AddString("<input type='button' id='select_rule_value' class='select_rule_value' value='Select' "
                    "style='%s' data-call='selectRuleValue'></td></tr>",
                    GetSelectValueStyle(type));
    page->AddString("<tr id='v2_row' style='%s'><td id='v2_label'>%s:</td><td>", GetSecondValueStyle(type, op),
                    GetSecondValueDescription(type));
    page->AddString("<input type='text' id='second_value' name='second_value' class='second_value' "
                    "maxlength='%" PRIu32 "' value='%s'></td></tr>",
                    TRV_HTTP_RULE_VALUE_SIZE - 1, Html(second).c_str());
    page->AddString("<tr id='units_row' style='%s'><td id='units_label'>%s:</td><td>", GetUnitsRowStyle(type, op),
                    GetRuleUnitsDescription(type));
    page->AddString("<select id='rule_units' name='rule_units' class='rule_units'>");
    ShowRuleValueUnits(page, rule);
    return page->AddString("</select></td></tr>");
}

// Writes the options without the select around them. Kinds without units keep 0, which has no
// effect as UnitsOf gives them no rows.
int TRV_HttpRules::ShowRuleValueUnits(TRV_HttpPage* page, const TRV_SearchRule* rule)
{
    if (!page || !rule)
        return 0;
    uint32_t units = 0;
    if (const auto* size = dynamic_cast<const TRV_SearchRuleSize*>(rule))
        units = size->GetUnits();
    else if (const auto* time = dynamic_cast<const TRV_SearchRuleTime*>(rule))
        units = time->GetUnits();
    AddOptions(page, UnitsOf(rule->GetRuleType()), units);
    return 1;
}

// ---- the selection pages

int TRV_HttpRules::Refuse(tagTRV_HTTP_WEB_DATA* webData, const std::string& message)
{
    // The message often contains posted text. It is HTML-escaped and passed as an argument of
    // "%s", so percent signs in it stay plain text.
    m_Server->AddErrorMessage(webData, 200, 1, "%s", Html(message).c_str());
    // 1 means the request was answered, even though the answer is an error; the selection pages
    // pass this result on as their own.
    return 1;
}

// Writes the start of a selection page and leaves the table and the form open. The caller adds the
// rows and must finish with CloseSelectPage. On 0 the page could not be opened, nothing further
// was written, and the caller returns at once. Title, form name, path and table class go out as
// they are, so they must be fixed texts.
int TRV_HttpRules::OpenSelectPage(tagTRV_HTTP_WEB_DATA* webData, const char* title, const char* formName,
                                  const char* path, const TRV_SearchRule* rule, uint32_t commandId,
                                  const char* tableClass)
{
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage(title))
        return 0;
    m_Server->AddPageHeader(webData);
    page.AddString("<div style='margin-top: 100px;' class='caption'>%s</div>", title);
    char action[TRV_SEARCH_TEXT_SIZE * 3];
    // The address carries the command and the full rule id, so the POST names the same rule as the
    // GET that produced the form.
    snprintf(action, sizeof(action), "%s?sid=%s&cid=%" PRIu32 "&rid=%s", path, Url(webData->SessionId).c_str(),
             commandId, Url(FullId(rule).c_str()).c_str());
    page.AddString("<form id='%s' name='%s' method='POST' action='%s'>", formName, formName, Html(action).c_str());
    char token[TRV_SEARCH_TEXT_SIZE] = {};
    // The POST branches call ValidatePostToken before they read a field; this hidden entry is what
    // gives the form its token.
    m_Server->BuildPostToken(webData, token, sizeof(token), "");
    page.AddString("<input type=hidden id='token' name='token' value='%s'>", Html(token).c_str());
    page.AddString("<table id='%s' border=0 padding=0 cellpadding=0 cellspacing=0 class='%s'>", tableClass,
                   tableClass);
    return 1;
}

// Counterpart of OpenSelectPage: closes the table, then the form, with the buttons inside the form
// so that the submit button belongs to it.
void TRV_HttpRules::CloseSelectPage(tagTRV_HTTP_WEB_DATA* webData, const char* submit)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    page.AddString("<input type='submit' id='submit_button' value='%s'>", submit);
    page.AddString("<input type='button' value='Cancel' data-back>");
    page.AddString("</div>");
    page.AddString("</form>");
    m_Server->AddPageFooter(webData);
}

// Ends a successful selection by sending the browser back to the edit page of the rule, which then
// shows the new value. The rule must not be null. A rule without a parent gives an empty pid.
int TRV_HttpRules::RedirectToRule(tagTRV_HTTP_WEB_DATA* webData, const TRV_SearchRule* rule, uint32_t commandId)
{
    char address[TRV_SEARCH_TEXT_SIZE * 4];
    snprintf(address, sizeof(address), "edit_command_rule?sid=%s&cid=%" PRIu32 "&pid=%s&rid=%s",
             Url(webData->SessionId).c_str(), commandId, Url(FullId(rule->GetParent()).c_str()).c_str(),
             Url(FullId(rule).c_str()).c_str());
    // The address is not HTML-escaped here, unlike in ShowRuleList, because it goes to RedirectTo
    // and not into markup.
    return webData->Reply->Page.RedirectTo(address);
}

int TRV_HttpRules::RuleSelectAttributes(tagTRV_HTTP_WEB_DATA* webData, TRV_SearchRule* rule, uint32_t commandId)
{
    // The cast gives null for a null rule as well as for another kind, so one test covers both;
    // the message then shows type 0 for the null rule.
    auto* attr = dynamic_cast<TRV_SearchRuleAttr*>(rule);
    if (!attr) {
        m_Server->AddErrorMessage(webData, 200, 1, "TRV_HttpRules::RuleSelectAttributes: Invalid rule type - %lu",
                                  static_cast<unsigned long>(rule ? rule->GetRuleType() : 0));
        return 1;
    }
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!OpenSelectPage(webData, "Select File Attributes", "attributes_form", "rule_select_attributes", rule,
                            commandId, "attributes"))
            return 0;
        TRV_HttpPage& page = webData->Reply->Page;
        // Four boxes to a table row: the eleven attributes make rows of 4, 4 and 3. The second
        // part of the closing test ends the last, shorter row.
        size_t index = 0;
        for (const AttributeRow& row : kAttributes) {
            if (index % 4 == 0)
                page.AddString("<tr>");
            page.AddString("<td><input type='checkbox' name='attr' class='cenable' value='%" PRIu32 "'%s>%s</td>",
                           row.Bit, (attr->GetMask() & row.Bit) ? " checked" : "", row.Label);
            if (index % 4 == 3 || index + 1 == sizeof(kAttributes) / sizeof(kAttributes[0]))
                page.AddString("</tr>");
            ++index;
        }
        CloseSelectPage(webData, "Save");
        return 1;
    }
    // A failed token check ends the request before a field is read, so the rule stays as it was.
    if (!m_Server->ValidatePostToken(webData, ""))
        return 1;
    // The mask is collected apart from the rule and stored after the last value was checked.
    // Posted values 2 and 1 give the mask 3.
    uint32_t mask = 0;
    for (const std::string& posted : webData->Request->GetPostValues("attr")) {
        uint64_t bit = 0;
        bool known = false;
        if (ParseNumber(posted, UINT32_MAX, &bit))
            for (const AttributeRow& row : kAttributes)
                known = known || row.Bit == bit;
        // One unknown value refuses the whole post. A value with two bits set, such as 3, is
        // unknown too, because it is compared with single rows.
        if (!known)
            return Refuse(webData, "Unknown file attribute - " + Bounded(posted, 64));
        mask |= static_cast<uint32_t>(bit);
    }
    // An empty choice is refused because a zero mask is what IsRuleComplete takes for a rule not
    // filled yet.
    if (mask == 0)
        return Refuse(webData, TRV_MSG_RULE_NO_ATTRIBUTE);
    attr->SetMask(mask);
    return RedirectToRule(webData, rule, commandId);
}

// Same course as RuleSelectAttributes: a GET offers the tags of the user configuration, a POST
// stores one tag number in the rule and goes back to its edit page.
int TRV_HttpRules::RuleSelectExifTag(tagTRV_HTTP_WEB_DATA* webData, TRV_SearchRule* rule, uint32_t commandId)
{
    auto* exif = dynamic_cast<TRV_SearchRuleExif*>(rule);
    if (!exif) {
        m_Server->AddErrorMessage(webData, 200, 1, "TRV_HttpRules::RuleSelectExifTag: Invalid rule type - %lu",
                                  static_cast<unsigned long>(rule ? rule->GetRuleType() : 0));
        return 1;
    }
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        // The tag table as it stands: (name, number) in table order.
        std::vector<std::pair<std::string, uint64_t>> tags;
        // The names and numbers are copied while the lock is held, and the page is written after
        // it is released. Without a user configuration the select is simply empty.
        if (m_UserConfig) {
            std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
            const TRV_ConfigObj* table = m_UserConfig->GetExifTags();
            for (TRV_Field* field = table->GetFieldList()->GetHead(); field; field = field->GetNext()) {
                uint64_t number = 0;
                // Nested objects, fields without a name or value, and values that are no 32-bit
                // number are left out of the select.
                if (!field->IsConfigObj() && field->GetName() && field->GetValue() &&
                    ParseNumber(field->GetValue(), UINT32_MAX, &number))
                    tags.emplace_back(field->GetName(), number);
            }
        }
        if (!OpenSelectPage(webData, "Select JPEG EXIF Tag", "exif_form", "rule_select_exif_tag", rule, commandId,
                            "exif"))
            return 0;
        TRV_HttpPage& page = webData->Reply->Page;
        page.AddString("<tr><td><select id='exif_tag' name='exif_tag' class='exif_tag'>");
        // The number goes out twice: in decimal as the option value, which is what comes back in
        // the POST, and in hexadecimal in the visible text.
        for (const auto& [name, number] : tags)
            page.AddString("<option value='%" PRIu64 "'%s>%s (%" PRIX64 ")</option>", number,
                           number == exif->GetTag() ? " selected" : "", Html(name).c_str(), number);
        page.AddString("</select></td></tr>");
        CloseSelectPage(webData, "Select");
        return 1;
    }
    if (!m_Server->ValidatePostToken(webData, ""))
        return 1;
    std::string posted;
    // Without the field, the tag stays as it is and the browser still returns to the rule. A
    // posted number is limited to 32 bits, which makes the cast lossless.
    if (webData->Request->GetPostField("exif_tag", &posted)) {
        uint64_t tag = 0;
        if (!ParseNumber(posted, UINT32_MAX, &tag))
            return Refuse(webData, "Invalid EXIF tag - " + Bounded(posted, 64));
        exif->SetTag(static_cast<uint32_t>(tag));
    }
    return RedirectToRule(webData, rule, commandId);
}

namespace {

// A registered plug-in as the category pages need it.
struct PluginEntry {
    // Id by which the pages name the plug-in; the rule itself stores the name instead.
    uint32_t Id = 0;
    // The category page offers the entries with mode 0; FindPlugin does not look at the mode.
    uint32_t Mode = 0;
    std::string Name;
    // Passed to TRV_ClsModule::Load when the categories are needed.
    std::string FileName;
};

// Takes a snapshot of the module list under the configuration lock. The entries hold their own
// strings, so a plug-in can be looked up and loaded later without the lock. A null configuration
// gives an empty list.
std::vector<PluginEntry> PluginsOf(TRV_HbkConfigUser* userConfig)
{
    std::vector<PluginEntry> plugins;
    if (!userConfig)
        return plugins;
    std::lock_guard<std::mutex> guard(userConfig->GetLock());
    for (auto* node = userConfig->GetModuleList()->GetHead(); node; node = node->m_Next) {
        const TRV_ClsModuleInfo* info = node->m_Item;
        if (info)
            plugins.push_back({info->GetModuleId(), info->GetMode(), info->GetModuleName(), info->GetFileName()});
    }
    return plugins;
}

// The result points into the vector passed in, so that vector must outlive it and must not be
// changed meanwhile. Null means no plug-in has that id.
const PluginEntry* FindPlugin(const std::vector<PluginEntry>& plugins, uint32_t id)
{
    for (const PluginEntry& plugin : plugins)
        if (plugin.Id == id)
            return &plugin;
    return nullptr;
}

}  // namespace

// A GET writes a plug-in select and three levels of category selects. A POST resolves the chosen
// plug-in and category id by loading the plug-in, then stores names in the rule, not ids.
int TRV_HttpRules::RuleSelectCategory(tagTRV_HTTP_WEB_DATA* webData, TRV_SearchRule* rule, uint32_t commandId)
{
    auto* category = dynamic_cast<TRV_SearchRuleClass*>(rule);
    if (!category) {
        m_Server->AddErrorMessage(webData, 200, 1, "TRV_HttpRules::RuleSelectCategory: Invalid rule type - %lu",
                                  static_cast<unsigned long>(rule ? rule->GetRuleType() : 0));
        return 1;
    }
    // Kept in a local for the whole method, as the plugin pointer of the POST branch refers into
    // it.
    const std::vector<PluginEntry> plugins = PluginsOf(m_UserConfig);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        TRV_HttpPage& page = webData->Reply->Page;
        // Script and body attribute are set before OpenSelectPage, which opens the page they
        // belong to.
        page.AddScript("resources/categories.js", "text/javascript");
        page.SetBodyTags("data-onload='categoryPluginChanged'");
        if (!OpenSelectPage(webData, "Select File Category", "category_form", "rule_select_category", rule, commandId,
                            "category"))
            return 0;
        page.AddString("<tr><td><select id='plugin' name='plugin' class='category_select' "
                       "data-call='categoryPluginChanged'>");
        // The current plug-in is found by name because the rule keeps the module name and not the
        // id.
        for (const PluginEntry& plugin : plugins)
            if (plugin.Mode == 0)
                page.AddString("<option value='%" PRIu32 "'%s>%s</option>", plugin.Id,
                               plugin.Name == category->GetModuleName() ? " selected" : "",
                               Html(plugin.Name).c_str());
        page.AddString("</select></td></tr>");
        // The three selects are written without options; PluginGetCategories supplies categories
        // as XML. Each passes the number of the next level as its argument: the first select
        // passes 2, the second 3.
        for (uint32_t level = 1; level <= 3; ++level)
            page.AddString("<tr><td><select id='category_%" PRIu32 "' name='category_%" PRIu32
                           "' class='category_select' data-call='categoryChanged' data-arg='%" PRIu32 "'></select></td></tr>",
                           level, level, level + 1);
        CloseSelectPage(webData, "Save");
        return 1;
    }
    if (!m_Server->ValidatePostToken(webData, ""))
        return 1;
    uint64_t pluginId = 0;
    std::string posted;
    if (!webData->Request->GetPostField("plugin", &posted))
        return Refuse(webData, "TRV_HttpRules::CommandRuleSelectCategory: cannot access plugin id in post data");
    const PluginEntry* plugin =
        ParseNumber(posted, UINT32_MAX, &pluginId) ? FindPlugin(plugins, static_cast<uint32_t>(pluginId)) : nullptr;
    if (!plugin) {
        m_Server->AddErrorMessage(webData, 200, 1, "TRV_HttpRules::CommandRuleSelectCategory: Invalid plugin ID - %lu",
                                  static_cast<unsigned long>(pluginId));
        return 1;
    }
    std::string categoryId;
    // Goes from the deepest level up, so the most exact choice wins: with level 3 empty and level
    // 2 filled, level 2 is taken. Clearing after each miss makes an empty text after the loop mean
    // that no level was chosen.
    for (const char* field : {"category_3", "category_2", "category_1"}) {
        if (webData->Request->GetPostField(field, &categoryId) && !categoryId.empty())
            break;
        categoryId.clear();
    }
    if (categoryId.empty())
        return Refuse(webData, TRV_MSG_RULE_NO_CATEGORY);
    // Same length limit as the other ids here; the message shows at most 63 bytes of the id.
    if (categoryId.size() >= TRV_SEARCH_TEXT_SIZE)
        return Refuse(webData, "Invalid category ID - " + Bounded(categoryId, 64));
    // Loaded for this request alone. The group and class found below come from this object, so
    // they are to be used while it is in scope.
    TRV_ClsModule module(m_Config, m_UserConfig, m_Profile);
    if (!module.IsObjectValid() || !module.Load(plugin->FileName.c_str(), 0, 0))
        return Refuse(webData, "Cannot load plugin - " + plugin->Name);
    TRV_ClsClassGroup* group = nullptr;
    TRV_ClsClass* cls = nullptr;
    // A group is required and a class is optional: the id of a group alone selects that group as
    // the category.
    if (!module.GetCategoryById(categoryId.c_str(), 0, &group, &cls) || !group)
        return Refuse(webData, "Invalid category ID - " + categoryId);
    char groupName[TRV_SEARCH_TEXT_SIZE] = {};
    // The rule stores the full path of the group, as the bare name does not tell where the group
    // stands in the tree.
    if (!group->BuildFullName(groupName, sizeof(groupName), TRV_CLS_GROUP_PATH_SEPARATOR, nullptr))
        return Refuse(webData, "Invalid category ID - " + categoryId);
    // The display name is the last part of the choice, the class name or else the bare group name.
    // GetRuleValue later puts it into the value entry.
    const char* shown = cls ? cls->GetClassName() : group->GetGroupName();
    // The rule is changed only from here on, after the last check, so a refused request leaves its
    // former category intact. The class name is emptied when a group was chosen, or the old class
    // would remain.
    category->SetModuleName(plugin->Name.c_str());
    category->SetGroupName(groupName);
    category->SetClassName(cls ? cls->GetClassName() : "");
    category->SetDisplayName(shown);
    return RedirectToRule(webData, rule, commandId);
}

// Returns the categories below one node of a plug-in's tree as XML: the top groups without a
// "cid", else the children of that group. It returns 0 without a reply when a parameter is missing
// or no number, or when the plug-in is unknown or cannot be loaded.
int TRV_HttpRules::PluginGetCategories(tagTRV_HTTP_WEB_DATA* webData)
{
    const TRV_ConfigObj* params = webData ? webData->UrlParams : nullptr;
    const char* pidText = params ? params->GetField("pid") : nullptr;
    const char* levelText = params ? params->GetField("level") : nullptr;
    const char* categoryId = params ? params->GetField("cid") : nullptr;
    uint64_t pid = 0;
    uint64_t level = 0;
    if (!pidText || !levelText || !ParseNumber(pidText, UINT32_MAX, &pid) || !ParseNumber(levelText, UINT32_MAX, &level))
        return 0;
    const std::vector<PluginEntry> plugins = PluginsOf(m_UserConfig);
    const PluginEntry* plugin = FindPlugin(plugins, static_cast<uint32_t>(pid));
    if (!plugin)
        return 0;
    TRV_ClsModule module(m_Config, m_UserConfig, m_Profile);
    if (!module.IsObjectValid() || !module.Load(plugin->FileName.c_str(), 0, 0))
        return 0;
    char head[96];
    // Both numbers are at most ten digits because they were parsed against UINT32_MAX: 28 fixed
    // characters and 20 digits fit well into 96 bytes. The level is merely echoed to the caller.
    snprintf(head, sizeof(head), "<categories pid='%" PRIu64 "' level='%" PRIu64 "'>", pid, level);
    std::string xml = head;
    char id[TRV_SEARCH_TEXT_SIZE];
    // Appends one element per group to xml. It uses the shared id buffer, so a caller must not
    // expect an id kept there to survive the call.
    auto addGroups = [&](const TRV_List<TRV_ClsClassGroup*>* groups) {
        for (auto* node = groups->GetHead(); node; node = node->m_Next) {
            const TRV_ClsClassGroup* group = node->m_Item;
            // The group for unknown files is not offered as a category.
            if (!group || strcmp(group->GetGroupName(), TRV_CLS_UNKNOWN_FILES_GROUP) == 0)
                continue;
            if (!group->BuildFullId(id, sizeof(id), nullptr))
                continue;
            xml += "<category id='" + TRV_XmlEscape(id) + "'>" + TRV_FormatXmlString(group->GetGroupName()) +
                   "</category>";
        }
    };
    if (!categoryId || !*categoryId) {
        addGroups(module.GetGroupList());
    } else {
        TRV_ClsClassGroup* group = nullptr;
        TRV_ClsClass* cls = nullptr;
        // An id that is too long, cannot be resolved or names a class adds nothing: the reply is
        // then an empty list, not an error.
        if (strlen(categoryId) < TRV_SEARCH_TEXT_SIZE && module.GetCategoryById(categoryId, 0, &group, &cls) &&
            group && !cls) {
            // Subgroups come first: the classes of a group are listed when it has no subgroups.
            if (group->GetGroupCount() > 0) {
                addGroups(group->GetGroupList());
            } else if (group->BuildFullId(id, sizeof(id), nullptr)) {
                for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next) {
                    char classId[TRV_SEARCH_TEXT_SIZE + 16];
                    // A class id is the full group id, a slash and the class number: group id G
                    // and class 4 give "G/4". The 16 extra bytes hold the slash and up to ten
                    // digits. This is the id that RuleSelectCategory later hands to
                    // GetCategoryById.
                    snprintf(classId, sizeof(classId), "%s/%" PRIu32, id, node->m_Item->GetClassId());
                    xml += "<category id='" + TRV_XmlEscape(classId) + "'>" +
                           TRV_FormatXmlString(node->m_Item->GetClassName()) + "</category>";
                }
            }
        }
    }
    xml += "</categories>";
    TRV_HttpReply* reply = webData->Reply;
    // Switches the reply from an HTML page to plain data. webData is not null here, as params
    // would have been null otherwise and the method would have left at the first check.
    reply->ReplyKind = TRV_HTTP_REPLY_DATA;
    reply->DynamicContent = 1;
    return reply->Data.SetData(xml, "text/xml");
}
