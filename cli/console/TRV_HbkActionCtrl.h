// TRV_HbkActionCtrl: the console's action controller. Engines of a local
// run ask it to send e-mail notifications, run saved commands, start
// programs and follow follow-up operations; it does all of it in the
// foreground, printing to standard output. It holds its own run context, so
// a saved command it runs leaves the tool's main context alone. Created by
// a runner for one run; called from the engine's thread one action at a
// time while the main thread only polls the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/actions/TRV_ActionCtrl.h"
#include "tool/TRV_HbkContext.h"

class TRV_HbkTool;

class TRV_HbkActionCtrl : public TRV_ActionCtrl {
public:
    explicit TRV_HbkActionCtrl(TRV_HbkTool* tool);
    ~TRV_HbkActionCtrl() override;
    TRV_HbkActionCtrl(const TRV_HbkActionCtrl&) = delete;
    TRV_HbkActionCtrl& operator=(const TRV_HbkActionCtrl&) = delete;

    int SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                         TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                         uint32_t attachmentFormat) override;
    int SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                         TRV_StringList* body, uint32_t bodyFormat) override;
    int ExecuteUserCommand(const char* commandName, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                           uint32_t startMode) override;
    // Starts the program (no shell) and waits for it; Esc (or Ctrl-C) ends
    // the wait and stops the program. 1 when it ended with exit code 0.
    int ExecuteCustomCommand(const std::vector<std::string>& arguments) override;
    int ExecuteAction(TRV_ProgressObj* progress) override;

    TRV_HbkContext* GetContext() { return &m_Context; }

private:
    int Send(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject, TRV_StringList* body,
             uint32_t bodyFormat, const char* attachmentPath, uint32_t attachmentFormat);

    TRV_HbkTool* m_Tool;
    TRV_HbkContext m_Context;
};
