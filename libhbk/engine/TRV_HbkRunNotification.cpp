#include "engine/TRV_HbkRunNotification.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "logs/TRV_ProcessLog.h"
#include "options/TRV_EmailOptions.h"
#include "settings/TRV_TaskNotification.h"
#include "settings/actions/TRV_ActionMail.h"
#include "text/TRV_String.h"

namespace {

// A header value keeps no CR, LF or other control character.
std::string RunNotifyHeaderText(const char* text)
{
    std::string clean;
    for (const char* p = text ? text : ""; *p; ++p)
        clean += static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F ? ' ' : *p;
    return clean;
}

}  // namespace

int TRV_HbkSendRunNotification(TRV_HbkConfigUser* user, const tagTRV_HBK_RUN_NOTIFY& notify, int aborted,
                               const char* commandName, const char* status, const TRV_ProcessLog* log,
                               const char* errorsTitle, const std::function<int(TRV_ConfigObj*)>& summary)
{
    if (!user || !user->GetEnableEmail())
        return 1;
    if (!aborted && !notify.SendStatus)
        return 1;
    const char* address = nullptr;
    const TRV_EmailOptions* options = nullptr;
    if (aborted && notify.SendError) {
        address = notify.ErrorAddress;
        options = notify.ErrorOptions;
    } else if (notify.SendStatus) {
        address = notify.StatusAddress;
        options = notify.StatusOptions;
    }
    if (!address || !*address || !options)
        return 1;
    std::string subject;
    if (*options->GetSubject())
        subject = options->GetSubject();
    else if (aborted)
        subject = TRV_FormatString("Harbrook Error Notification: %s Failed", commandName ? commandName : "");
    else
        subject = TRV_FormatString("Harbrook Status Notification: %s - %s", commandName ? commandName : "",
                                   status ? status : "");
    subject = RunNotifyHeaderText(subject.c_str());
    if (subject.empty())
        return 1;
    const uint32_t errors = log ? log->GetErrorCount() : 0;
    const uint32_t level = aborted ? 5 : (errors ? 4 : 1);
    const uint32_t format = options->GetFormat();
    TRV_TaskNotification body;
    if (!body.Open(status ? status : "", format, level))
        return 0;
    if (options->GetFlags() & 1) {
        TRV_ConfigObj object("Summary", nullptr);
        if (!summary(&object) || !body.AddSummary(&object))
            return 0;
    }
    if ((options->GetFlags() & 2) && errors && !log->ExportReport(errorsTitle, format, body.GetText()))
        return 0;
    if (!body.Close())
        return 0;
    // A password never travels in clear: a login needs a secure connection.
    if (user->GetEmailLogin() && !user->GetEmailSecureConnect()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot connect to the specified SMTP server (ERR:%" PRIu32 ")",
                   TRV_ERR_SECURE_CONNECT);
        TRV_REPORT(TRV_LEVEL_ERROR, "Please, open the options dialog and verify e-mail account settings.");
        return 0;
    }
    uint32_t step = 0;
    uint32_t error = 0;
    if (TRV_SendActionMail(user, address, subject.c_str(), body.GetText(), format, nullptr, 0, &step, &error))
        return 1;
    if (step == TRV_ACTION_MAIL_CONNECT)
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot connect to the specified SMTP server (ERR:%" PRIu32 ")", error);
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot send e-mail notification (ERR:%" PRIu32 ") to - %s", error, address);
    TRV_REPORT(TRV_LEVEL_ERROR, "Please, open the options dialog and verify e-mail account settings.");
    return 0;
}
