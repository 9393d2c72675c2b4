// Test helper: an action controller that records what an engine asks of its
// host - mails with their body lines and a copy of the attached file (the
// caller deletes the file afterwards), saved commands with their inputs,
// custom commands as their argument words - and follows exports to their
// end the way a host without a window does. Each kind of request can be
// made to fail.
#pragma once

#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "containers/TRV_StringList.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class RecordingActionCtrl : public TRV_ActionCtrl {
public:
    struct Mail {
        std::string Recipients;
        std::string Subject;
        std::vector<std::string> Body;
        uint32_t BodyFormat = 0;
        bool HasAttachment = false;
        std::string AttachmentPath;
        uint32_t AttachmentFormat = 0;
        std::string AttachmentContent;
        uint32_t AttachmentMode = 0;  // permission bits of the file and
        uint32_t AttachmentDirMode = 0;  // of its directory when handed over
    };
    struct UserCommand {
        std::string Name;
        std::vector<std::string> Dirs;
        std::vector<std::string> Files;
        uint32_t StartMode = 0;
    };

    int SendNotification(TRV_HbkConfigUser*, const char* recipients, const char* subject, TRV_StringList* body,
                         uint32_t bodyFormat, const char* attachmentPath, uint32_t attachmentFormat) override
    {
        Mail mail = MakeMail(recipients, subject, body, bodyFormat);
        mail.HasAttachment = true;
        mail.AttachmentPath = attachmentPath ? attachmentPath : "";
        mail.AttachmentFormat = attachmentFormat;
        mail.AttachmentContent = ReadWholeFile(mail.AttachmentPath);
        tagTRV_FILE_INFO info{};
        if (TRV_GetFileInfo(mail.AttachmentPath.c_str(), 0, &info, nullptr))
            mail.AttachmentMode = info.Mode & 0777;
        char dir[TRV_MAX_PATH];
        if (TRV_GetDirName(mail.AttachmentPath.c_str(), dir, sizeof(dir)) &&
            TRV_GetFileInfo(dir, 0, &info, nullptr))
            mail.AttachmentDirMode = info.Mode & 0777;
        Mails.push_back(mail);
        return FailMail ? 0 : 1;
    }

    int SendNotification(TRV_HbkConfigUser*, const char* recipients, const char* subject, TRV_StringList* body,
                         uint32_t bodyFormat) override
    {
        Mails.push_back(MakeMail(recipients, subject, body, bodyFormat));
        return FailMail ? 0 : 1;
    }

    int ExecuteUserCommand(const char* commandName, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                           uint32_t startMode) override
    {
        UserCommand command{commandName ? commandName : "", Names(inputDirs), Names(inputFiles), startMode};
        UserCommands.push_back(command);
        return FailCommands ? 0 : 1;
    }

    int ExecuteCustomCommand(const std::vector<std::string>& arguments) override
    {
        CustomCommands.push_back(arguments);
        return FailCommands ? 0 : 1;
    }

    // Waits for the export thread (a thread object) to end and answers
    // whether it completed.
    int ExecuteAction(TRV_ProgressObj* progress) override
    {
        Actions += 1;
        if (!progress)
            return 0;
        auto* thread = dynamic_cast<TRV_ThreadObj*>(progress);
        while (progress->GetProcessStatus() == 11) {
            uint32_t waited = thread ? thread->Wait(1000) : 0;
            if (waited == 1)
                break;
            if (waited == 0)
                TRV_Sleep(5);
        }
        return progress->GetProcessStatus() == 1 ? 1 : 0;
    }

    std::vector<Mail> Mails;
    std::vector<UserCommand> UserCommands;
    std::vector<std::vector<std::string>> CustomCommands;
    int Actions = 0;
    bool FailMail = false;
    bool FailCommands = false;

private:
    static Mail MakeMail(const char* recipients, const char* subject, TRV_StringList* body, uint32_t bodyFormat)
    {
        Mail mail;
        mail.Recipients = recipients ? recipients : "";
        mail.Subject = subject ? subject : "";
        for (auto* node = body ? body->GetHead() : nullptr; node; node = node->m_Next)
            mail.Body.push_back(node->m_Item ? node->m_Item : "");
        mail.BodyFormat = bodyFormat;
        return mail;
    }

    static std::vector<std::string> Names(TRV_List<uint32_t>* list)
    {
        std::vector<std::string> names;
        for (auto* node = list ? list->GetHead() : nullptr; node; node = node->m_Next)
            names.push_back(node->m_Name ? node->m_Name : "");
        return names;
    }
};
