#include "settings/actions/TRV_ActionMail.h"

#include "config/TRV_HbkConfigUser.h"
#include "net/TRV_SmtpClient.h"

int TRV_SendActionMail(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                       const TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                       uint32_t attachmentFormat, uint32_t* failedStep, uint32_t* error)
{
    uint32_t step = TRV_ACTION_MAIL_CONNECT;
    uint32_t code = 0;
    int sent = 0;
    if (userConfig) {
        TRV_SmtpClient smtp;
        if (smtp.Connect(userConfig->GetEmailServer(), userConfig->GetEmailServerPort(),
                         userConfig->GetEmailAccount(), userConfig->GetEmailPassword(), userConfig->GetEmailLogin(),
                         userConfig->GetEmailSecureConnect(), userConfig->GetEmailConnectMode(), &code)) {
            step = TRV_ACTION_MAIL_SEND;
            sent = attachmentPath ? smtp.SendMessage(userConfig->GetEmailAddress(), recipients, subject, body,
                                                     bodyFormat, attachmentPath, attachmentFormat, &code)
                                  : smtp.SendMessage(userConfig->GetEmailAddress(), recipients, subject, body,
                                                     bodyFormat, &code);
        }
    }
    if (failedStep)
        *failedStep = sent ? 0 : step;
    if (error)
        *error = sent ? 0 : code;
    return sent;
}
