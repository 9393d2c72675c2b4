// TRV_SendActionMail: one e-mail of an action controller (a notification or
// a report an engine asks for) sent with the user's mail account: the SMTP
// server, port, account, password, login and secure-connection settings of
// the user configuration, the user's address as the sender. The caller
// words its own messages by the step that failed. Runs on the caller's
// thread.
#pragma once

#include <cstdint>

class TRV_HbkConfigUser;
class TRV_StringList;

// Steps of the exchange.
constexpr uint32_t TRV_ACTION_MAIL_CONNECT = 1;
constexpr uint32_t TRV_ACTION_MAIL_SEND = 2;

// 1 when the server took the message. 0 with the failed step and the error
// number (a null user configuration fails at the connect step). The
// attachment path may be null.
int TRV_SendActionMail(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                       const TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                       uint32_t attachmentFormat, uint32_t* failedStep, uint32_t* error);
