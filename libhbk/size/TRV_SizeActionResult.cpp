/*
 * Keeps one action that a directory's size condition has triggered, describes it in words and
 * stores it as two lines of text. SetActionData copies the action and its condition from the
 * settings, while the directory is set separately. Both description builders end with
 * AppendCondition, so they accept the same conditions. Serialize and Deserialize depend on the
 * same field order and must be changed together.
 */
#include "size/TRV_SizeActionResult.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "settings/actions/TRV_SizeAction.h"
#include "text/TRV_String.h"

namespace {

struct ActionDescr {
    uint32_t Type;
    const char* Text;
};

// Types 9 and 10 have no entry, so GetActionDescription gives null for them and BuildDescription
// fails.
constexpr ActionDescr kActions[] = {
    {0, "Send HTML Notification For"}, {1, "Send Text Notification For"},
    {2, "Execute Harbrook Command For"}, {3, "Execute Custom Command For"},
    {4, "Save HTML Report For"},       {5, "Save Text Report For"},
    {6, "Save CSV Report For"},        {7, "Save XML Report For"},
    {8, "Save PDF Report For"},        {11, "Send PDF Report For"},
    {12, "Send XML Report For"},       {13, "Send HTML Report For"},
    {14, "Send Excel Report For"},     {15, "Send Text Report For"},
    {16, "Send CSV Report For"},       {17, "Save Excel Report For"},
};

// Indexed by the condition type, 0 to 2.
constexpr const char* kComparisons[] = {" - With More Than", " - With Less Than", " - With Exactly"};
// Indexed by the condition units, 0 to 6. kPercentUnits is the next value and has no entry, so it
// must be told apart before this table is used.
constexpr const char* kUnits[] = {"Files", "MB Of Data", "GB Of Data", "TB Of Data",
                                  "MB Of Free Space", "GB Of Free Space", "TB Of Free Space"};
constexpr uint32_t kPercentUnits = 7;

// Appends printf-formatted text at the end of the buffer's text, bounded.
void Append(char* buffer, uint32_t length, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Append(char* buffer, uint32_t length, const char* format, ...)
{
    // The search for the end is bounded, so a buffer without a terminator counts as full and is
    // left alone. With a length of 10 and 7 characters in use, vsnprintf gets 3 bytes: two more
    // characters and the terminator, the rest being cut off silently.
    size_t used = strnlen(buffer, length);
    if (used + 1 >= length)
        return;
    va_list args;
    va_start(args, format);
    vsnprintf(buffer + used, length - used, format, args);
    va_end(args);
}

// A decimal number of at most 260 characters at *position; 0 when none.
int ReadNumber(const char* line, uint32_t* position, uint32_t* value)
{
    char token[TRV_MAX_NAME];
    if (!TRV_GetToken3(line, position, token, sizeof(token), " \t"))
        return 0;
    // Only digits pass, so "-1" and "+5" are refused instead of converted.
    for (const char* p = token; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
    }
    uint64_t number = TRV_AtoUint64(token);
    // Checked while still 64 bits wide, since the cast would turn 4294967296 into 0.
    if (number > 0xFFFFFFFFull)
        return 0;
    *value = static_cast<uint32_t>(number);
    return 1;
}

}  // namespace

TRV_SizeActionResult::TRV_SizeActionResult()
    : m_ResultId(0),
      m_CondType(0),
      m_CondValue(0),
      m_CondUnits(0),
      m_ProcessStatus(TRV_SIZE_RESULT_PENDING),
      m_Directory(),
      m_ActionType(0),
      m_ActionValue()
{
    SetObjectValid(1);
}

TRV_SizeActionResult::~TRV_SizeActionResult() = default;

// Null is stored as an empty text, and the copy is bounded by the member array.
int TRV_SizeActionResult::SetDirectory(const char* directory)
{
    return TRV_StrnCpy(m_Directory, directory ? directory : "", sizeof(m_Directory));
}

int TRV_SizeActionResult::SetActionValue(const char* value)
{
    return TRV_StrnCpy(m_ActionValue, value ? value : "", sizeof(m_ActionValue));
}

// Leaves the result id, the directory and the process status as they are.
int TRV_SizeActionResult::SetActionData(const TRV_SizeAction* action)
{
    if (!action)
        return 0;
    m_ActionType = action->GetActionType();
    SetActionValue(action->GetActionValue());
    m_CondType = action->GetCondType();
    m_CondValue = action->GetCondValue();
    m_CondUnits = action->GetCondUnits();
    return 1;
}

const char* TRV_SizeActionResult::GetActionDescription(uint32_t actionType)
{
    for (const ActionDescr& action : kActions) {
        if (action.Type == actionType)
            return action.Text;
    }
    return nullptr;
}

// Both values are checked before anything is appended, so an invalid condition leaves the buffer
// unchanged. Type 0, value 500 and units 2 give " - With More Than - 500 GB Of Data"; type 1,
// value 10 and units 7 give " - With Less Than - 10 % Of Free Space".
int TRV_SizeActionResult::AppendCondition(char* buffer, uint32_t length) const
{
    if (m_CondType >= sizeof(kComparisons) / sizeof(kComparisons[0]) || m_CondUnits > kPercentUnits)
        return 0;
    Append(buffer, length, "%s", kComparisons[m_CondType]);
    Append(buffer, length, " - %" PRIu32 " ", m_CondValue);
    if (m_CondUnits == kPercentUnits)
        Append(buffer, length, "%c Of Free Space", '%');
    else
        Append(buffer, length, "%s", kUnits[m_CondUnits]);
    return 1;
}

// After a failure the buffer is empty for an unknown action type, but holds the action and
// directory for an invalid condition, so callers must go by the return value.
int TRV_SizeActionResult::BuildDescription(char* buffer, uint32_t length) const
{
    if (!buffer || !length)
        return 0;
    buffer[0] = '\0';
    const char* description = GetActionDescription(m_ActionType);
    if (!description) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionResult::BuildDescription: Invalid action type - %" PRId32,
                   static_cast<int32_t>(m_ActionType));
        return 0;
    }
    Append(buffer, length, "%s Directory - %s", description, m_Directory);
    if (!AppendCondition(buffer, length)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionResult::BuildDescription: Invalid condition type - %" PRId32,
                   static_cast<int32_t>(m_CondType));
        return 0;
    }
    return 1;
}

// Leaves out the action's own text and so does not check the action type. TRV_SizeActionCtrl uses
// it for mail subjects and report titles.
int TRV_SizeActionResult::BuildResultDescription(const char* prefix, char* buffer, uint32_t length) const
{
    if (!buffer || !length)
        return 0;
    buffer[0] = '\0';
    Append(buffer, length, "%s%s", prefix ? prefix : "", m_Directory);
    if (!AppendCondition(buffer, length)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid condition type - %" PRId32, static_cast<int32_t>(m_CondType));
        return 0;
    }
    return 1;
}

int TRV_SizeActionResult::Serialize(TRV_StringStor* store) const
{
    if (!store)
        return 0;
    // The action value comes last on its line because it may contain blanks, and the directory has
    // a line to itself for the same reason. A result may read "1 0 500 2 4 /r/a.html", then
    // "/data". The result id is not written.
    return store->WriteString("%" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu32 " %s", m_ProcessStatus,
                              m_CondType, m_CondValue, m_CondUnits, m_ActionType, m_ActionValue) &&
           store->WriteString("%s", m_Directory);
}

int TRV_SizeActionResult::Deserialize(TRV_StringStor* store)
{
    if (!store)
        return 0;
    std::string line;
    if (!store->GetNextString(line))
        return 0;
    uint32_t position = 0;
    uint32_t values[5] = {};
    // Each call moves position past one number, so after the loop it stands behind the fifth,
    // where the action value follows.
    for (uint32_t& value : values) {
        if (!ReadNumber(line.c_str(), &position, &value))
            return 0;
    }
    // The writer puts exactly one blank before the value: a value that
    // itself starts with blanks keeps them.
    if (line[position] == ' ')
        ++position;
    std::string directory;
    if (!store->GetNextString(directory))
        return 0;
    // Members change only after both lines were read, so a failed call leaves the object as it
    // was. The numbers are stored without a range check; the description builders return 0 for
    // types they do not know.
    m_ProcessStatus = values[0];
    m_CondType = values[1];
    m_CondValue = values[2];
    m_CondUnits = values[3];
    m_ActionType = values[4];
    SetActionValue(line.c_str() + position);
    SetDirectory(directory.c_str());
    return 1;
}
