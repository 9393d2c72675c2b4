/*
 * Holds what one search action needs to be carried out later, together with what came of it. A
 * record keeps its own clone of the report, which copying clones again and ClearAll drops, while
 * the settings and the outcome stay readable. Description, icon and status text are worked out on
 * each call from the action type and the state. Serialize and Deserialize carry the plain fields
 * through a configuration object under the same key names, so the two must change together.
 */
#include "search/TRV_SearchActionResult.h"

#include <cinttypes>
#include <cstdio>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "search/TRV_SearchReport.h"
#include "text/TRV_Time.h"

namespace {

// Texts read back keep at most this many bytes.
constexpr uint32_t kTextLimit = TRV_MAX_NAME - 1;

// Cuts by bytes: a text of TRV_MAX_NAME + 10 bytes loses its last 11.
std::string Limited(const std::string& text)
{
    return text.size() > kTextLimit ? text.substr(0, kTextLimit) : text;
}

}  // namespace

TRV_SearchActionResult::TRV_SearchActionResult()
{
    SetObjectValid(1);
}

TRV_SearchActionResult::~TRV_SearchActionResult() = default;

// The members already have their initial values when the assignment runs, so m_Report is null when
// it is reset there.
TRV_SearchActionResult::TRV_SearchActionResult(const TRV_SearchActionResult& other) : TRV_Object(other)
{
    *this = other;
}

TRV_SearchActionResult& TRV_SearchActionResult::operator=(const TRV_SearchActionResult& other)
{
    // Self-assignment has to leave here: SetReport frees the held clone before it clones its
    // argument, which would be that same object.
    if (this == &other)
        return *this;
    SetReport(other.m_Report.get());
    // The fields are listed by hand; a new member that is not added here keeps its old value in
    // the target.
    m_ActionId = other.m_ActionId;
    m_ActionType = other.m_ActionType;
    m_ProcessStatus = other.m_ProcessStatus;
    m_MaxResult = other.m_MaxResult;
    m_CommandName = other.m_CommandName;
    m_Date = other.m_Date;
    m_Time = other.m_Time;
    m_ReportFile = other.m_ReportFile;
    m_ReportTitle = other.m_ReportTitle;
    m_ReportFormat = other.m_ReportFormat;
    m_ReportMode = other.m_ReportMode;
    m_EmailAddress = other.m_EmailAddress;
    m_EmailSubject = other.m_EmailSubject;
    m_CustomCommand = other.m_CustomCommand;
    m_UserCommand = other.m_UserCommand;
    m_ServerHostName = other.m_ServerHostName;
    m_ReportId = other.m_ReportId;
    m_ReportStatus = other.m_ReportStatus;
    m_ReportStatusDescription = other.m_ReportStatusDescription;
    return *this;
}

int TRV_SearchActionResult::ClearAll()
{
    // Nothing but the clone goes, so the finished record can still be shown. GetReport returns
    // null from here on.
    m_Report.reset();
    return 1;
}

int TRV_SearchActionResult::SetReport(const TRV_SearchReport* report)
{
    // The old clone goes first, so after a failed Clone the record holds no report instead of the
    // previous one. A null argument counts as success.
    m_Report.reset();
    if (!report)
        return 1;
    m_Report.reset(report->Clone());
    return m_Report ? 1 : 0;
}

int TRV_SearchActionResult::UpdateDateTime()
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    // Both texts come from a single reading of the clock, so date and time cannot fall on
    // different sides of midnight.
    TRV_ConvertAbsTime(TRV_GetAbsTime(), &date, &time);
    char text[TRV_MAX_NAME] = {};
    TRV_FormatDateString(&date, 0, text, sizeof(text));
    m_Date = text;
    snprintf(text, sizeof(text), "%.2d:%.2d:%.2d", time.Hour, time.Minute, time.Second);
    m_Time = text;
    return 1;
}

// Types that save a file only pick a format name and leave the switch for the shared text at the
// end; the others return from inside it. snprintf cuts the text to length, and a cut text still
// gives 1.
int TRV_SearchActionResult::BuildActionDescription(char* buffer, uint32_t length) const
{
    if (!buffer || !length)
        return 0;
    const char* file = TRV_GetFileName(m_ReportFile.c_str());
    const char* saveFormat = nullptr;
    switch (m_ActionType) {
    case 0:
        snprintf(buffer, length, "Send HTML Notification To - %s", m_EmailAddress.c_str());
        return 1;
    case 1:
        snprintf(buffer, length, "Send Text Notification To - %s", m_EmailAddress.c_str());
        return 1;
    case 2:
        saveFormat = "HTML";
        break;
    case 3:
        saveFormat = "Text";
        break;
    case 4:
        saveFormat = "CSV";
        break;
    case 5:
        saveFormat = "XML";
        break;
    case 6:
        saveFormat = "Search";
        break;
    case 10:
        saveFormat = "PDF";
        break;
    case 11:
        saveFormat = "Excel";
        break;
    case 7:
        snprintf(buffer, length, "Export Search Results To SQL Database");
        return 1;
    default:
        // The signed cast shows the unset type 0xFFFFFFFF as -1. The buffer is filled even though
        // the result is 0.
        snprintf(buffer, length, "Unsupported action type - %ld", static_cast<long>(static_cast<int32_t>(m_ActionType)));
        return 0;
    }
    snprintf(buffer, length, "Save %s Report To - %s", saveFormat, file ? file : "");
    return 1;
}

const char* TRV_SearchActionResult::GetIconName() const
{
    switch (m_ProcessStatus) {
    case TRV_SEARCH_ACTION_FAILED:
        return ":/images/error_16px.png";
    case TRV_SEARCH_ACTION_DONE:
        return ":/images/ready_16px.png";
    case TRV_SEARCH_ACTION_PENDING:
        return ":/images/idle_16px.png";
    case TRV_SEARCH_ACTION_RUNNING:
        return ":/images/gar_16px.png";
    // A state outside the four constants gets an icon that differs from the one for a failed
    // action.
    default:
        return ":/images/errors_16px.png";
    }
}

const char* TRV_SearchActionResult::GetStatusString() const
{
    switch (m_ProcessStatus) {
    case TRV_SEARCH_ACTION_FAILED:
        return "Error";
    case TRV_SEARCH_ACTION_DONE:
        return "Completed";
    case TRV_SEARCH_ACTION_PENDING:
        return "Pending";
    case TRV_SEARCH_ACTION_RUNNING:
        return "Running";
    default:
        return "INV";
    }
}

int TRV_SearchActionResult::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->AddField("ActionId", m_ActionId, 0);
    object->AddField("ActionType", m_ActionType, 0);
    object->AddField("Date", m_Date.c_str(), 0);
    object->AddField("Time", m_Time.c_str(), 0);
    object->AddField("CommandName", m_CommandName.c_str(), 0);
    object->AddField("ProcessStatus", m_ProcessStatus, 0);
    object->AddField("ReportTitle", m_ReportTitle.c_str(), 0);
    object->AddField("ReportFormat", m_ReportFormat, 0);
    object->AddField("ReportMode", m_ReportMode, 0);
    object->AddField("ReportFile", m_ReportFile.c_str(), 0);
    object->AddField("EmailAddress", m_EmailAddress.c_str(), 0);
    object->AddField("EmailSubject", m_EmailSubject.c_str(), 0);
    object->AddField("CustomCommand", m_CustomCommand.c_str(), 0);
    object->AddField("ServerHostName", m_ServerHostName.c_str(), 0);
    object->AddField("MaxResult", m_MaxResult, 0);
    object->AddField("ReportId", m_ReportId, 0);
    object->AddField("ReportStatus", m_ReportStatus, 0);
    object->AddField("ReportStatusDescription", m_ReportStatusDescription.c_str(), 0);
    return 1;
}

// Overwrites the record in place: a text whose key is not found keeps its earlier value, and the
// report clone and the user command are not touched.
int TRV_SearchActionResult::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    std::string text;
    object->GetField("ActionId", &m_ActionId);
    object->GetField("ActionType", &m_ActionType);
    object->GetField("ProcessStatus", &m_ProcessStatus);
    object->GetField("ReportFormat", &m_ReportFormat);
    object->GetField("ReportMode", &m_ReportMode);
    object->GetField("MaxResult", &m_MaxResult);
    object->GetField("ReportId", &m_ReportId);
    object->GetField("ReportStatus", &m_ReportStatus);
    struct TextKey {
        const char* Name;
        std::string* Target;
    };
    // Pairs each key with its member so that one loop applies the length rule. A new text field
    // needs a row here and an AddField in Serialize.
    const TextKey keys[] = {{"Date", &m_Date},
                            {"Time", &m_Time},
                            {"CommandName", &m_CommandName},
                            {"ReportTitle", &m_ReportTitle},
                            {"ReportFile", &m_ReportFile},
                            {"EmailAddress", &m_EmailAddress},
                            {"EmailSubject", &m_EmailSubject},
                            {"CustomCommand", &m_CustomCommand},
                            {"ServerHostName", &m_ServerHostName},
                            {"ReportStatusDescription", &m_ReportStatusDescription}};
    for (const TextKey& key : keys) {
        // The report file and the custom command are kept whole, since a shortened path or command
        // would mean something else; the other eight texts are cut to kTextLimit.
        if (object->GetField(key.Name, &text))
            *key.Target = key.Target == &m_ReportFile || key.Target == &m_CustomCommand ? text : Limited(text);
    }
    return 1;
}
