// TRV_HbkRunNotification: the e-mail an engine sends when a run stops (the
// copy and delete engines): an error notification of an aborted run, or a
// status notification, to the address and with the e-mail options the
// operation's settings name. The subject is the options' own or "Harbrook
// Error Notification: %s Failed" / "Harbrook Status Notification: %s - %s"
// (command name, status text), with CR, LF and other control characters
// taken out; the body holds the run's summary (flag 1) and its errors (flag
// 2). A password is only ever sent over a secure connection. Free
// function; the engine's stopping thread.
#pragma once

#include <cstdint>
#include <functional>

class TRV_ConfigObj;
class TRV_EmailOptions;
class TRV_HbkConfigUser;
class TRV_ProcessLog;

// The operation's two notifications.
struct tagTRV_HBK_RUN_NOTIFY {
    int32_t SendError;
    const char* ErrorAddress;
    const TRV_EmailOptions* ErrorOptions;
    int32_t SendStatus;
    const char* StatusAddress;
    const TRV_EmailOptions* StatusOptions;
};

// 1 when nothing was to be sent or the message went out; 0 (reported) when
// the body could not be made or the mail not sent. The summary callback
// fills the "Summary" object.
int TRV_HbkSendRunNotification(TRV_HbkConfigUser* user, const tagTRV_HBK_RUN_NOTIFY& notify, int aborted,
                               const char* commandName, const char* status, const TRV_ProcessLog* log,
                               const char* errorsTitle, const std::function<int(TRV_ConfigObj*)>& summary);
