/*
 * Holds the steps that report classes share: stamping a run, framing the writing and reading of a
 * report file, and checking a stored report's type. The save and load frames own the string store
 * for the length of the call and lend it to the caller's body function, which moves the actual
 * data. Each function gives 1 or 0, and the two file frames also pass an error code out.
 */
#include "reports/TRV_HbkReportFrame.h"

#include <cinttypes>

#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Users.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "reports/TRV_HbkReportInfo.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_Time.h"

int TRV_HbkStampReport(TRV_HbkReportInfo* report, const TRV_Operation& operation, uint32_t reportType,
                       const char* title, const char* label, int32_t showUsers, TRV_List<uint32_t>* inputs,
                       const TRV_HbkExpandText& expand)
{
    // One reading of the clock serves the stored time, both texts and the global id, so they
    // cannot disagree when a second or a day passes meanwhile.
    const uint64_t now = TRV_GetAbsTime();
    report->SetAbsTime(now);
    tagTRV_DATE today{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(now, &today, &time);
    char date[TRV_REPORT_SHORT_TEXT] = {};
    char clock[TRV_REPORT_SHORT_TEXT] = {};
    TRV_HbkFormatDateString(&today, TRV_REPORT_DATE_FORMAT, date, sizeof(date));
    TRV_HbkBuildTimeString(&time, clock, sizeof(clock));
    report->SetDate(date);
    report->SetTime(clock);

    char text[TRV_MAX_NAME];
    expand(title, text, sizeof(text));
    report->SetReportTitle(text);
    if (label && label[0]) {
        expand(label, text, sizeof(text));
        report->SetLabel(text);
    } else {
        // The command name is taken as it is; the expansion applies to a label that was given.
        report->SetLabel(operation.GetCommandName());
    }
    report->SetCommandId(operation.GetCommandId());
    report->SetCommandName(operation.GetCommandName());
    report->SetShowUsers(showUsers);

    char userName[TRV_MAX_NAME] = {};
    TRV_GetUserName(userName, sizeof(userName));
    report->SetUserName(userName);
    char hostName[TRV_MAX_NAME] = {};
    operation.GetInputsHostName(hostName, sizeof(hostName));
    report->SetHostName(hostName);
    operation.GetInputs(inputs);
    operation.BuildInputDescription(text, sizeof(text));
    report->SetInputDescription(text);
    char signature[TRV_MAX_NAME] = {};
    operation.BuildInputSignature(signature, sizeof(signature));
    report->SetInputSignature(signature);

    // The global id is built from the host, user and signature read back from the report, so it
    // has to come after they are set. If it cannot be built, the report keeps the global id it had
    // and the stamp still counts as done.
    char globalId[TRV_REPORT_SHORT_TEXT] = {};
    if (operation.BuildGlobalReportId(now, reportType, report->GetHostName(), report->GetUserName(),
                                      report->GetInputSignature(), globalId, sizeof(globalId)))
        report->SetGlobalId(globalId);
    return 1;
}

// On success *error is left as it was, unlike in the load frame, which then sets it to
// TRV_ERR_NONE.
int TRV_HbkSaveReportStore(const char* fileName, uint32_t flags, const char* className, uint32_t writeError,
                           const std::function<int(TRV_StringStor*)>& body, uint32_t* error)
{
    uint32_t fileError = 0;
    TRV_StringStor store;
    store.SetWriteFileFlags(flags);
    if (!store.Create(fileName, &fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Save: Cannot create (ERR:%" PRIu32 ") report file - %s", className,
                   fileError, fileName ? fileName : "");
        if (error)
            *error = fileError;
        return 0;
    }
    if (!body(&store)) {
        if (error)
            *error = writeError;
        return 0;
    }
    // Closing can fail too, so the report counts as written only after it.
    if (!store.Close(&fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Save: Cannot close (ERR:%" PRIu32 ") report file - %s", className,
                   fileError, fileName ? fileName : "");
        if (error)
            *error = fileError;
        return 0;
    }
    return 1;
}

int TRV_HbkLoadReportStore(const char* fileName, const char* className,
                           const std::function<int(TRV_StringStor*, uint32_t* error)>& body, uint32_t* error)
{
    const char* name = fileName ? fileName : "";
    uint32_t fileError = 0;
    TRV_StringStor store;
    int result = 0;
    // The chain stops at the first failure. A failed body logs nothing here and skips Close, so
    // the code it put into fileError reaches the caller unchanged.
    if (!store.Open(fileName, &fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Load: Cannot open (ERR:%" PRIu32 ") report file - %s", className, fileError,
                   name);
    } else if (!body(&store, &fileError)) {
    } else if (!store.Close(&fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Load: Cannot close (ERR:%" PRIu32 ") report file - %s", className, fileError,
                   name);
    } else {
        result = 1;
    }
    if (error)
        *error = result ? TRV_ERR_NONE : fileError;
    return result;
}

int TRV_HbkOpenStoredReport(TRV_SqlManager* manager, uint32_t reportId, uint32_t type, const char* className)
{
    if (!manager)
        return 0;
    // The state is reset even when the report then proves to be missing or of another type.
    manager->ResetState();
    TRV_SqlReportInfo info;
    if (!manager->GetReportInfo(reportId, &info))
        return 0;
    if (info.GetReportType() != type) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Load: invalid report type - %" PRId32, className,
                   static_cast<int32_t>(info.GetReportType()));
        return 0;
    }
    return 1;
}

int TRV_HbkCheckFileType(TRV_ConfigObj* state, uint32_t type, const char* failure)
{
    uint32_t fileType = 0;
    // A missing field is refused by the result of GetField, not by its value, so the 0 set above
    // is not mistaken for a stored type.
    if (!state->GetField("FileType", &fileType) || fileType != type) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", failure);
        return 0;
    }
    return 1;
}
