// TRV_FimActionCtrl: the actions of an integrity command after a
// verification that found changes: e-mail notifications (a text or HTML
// body listing at most 100 changes), system log entries, saved commands
// and custom commands, the report saved as a file, and the report stored in
// the report database. Everything that leaves the process goes through the
// host's action controller (TRV_ActionCtrl): mail, commands (custom
// commands as argument words, never through a shell) and the report
// exports, which run on an integrity reporter thread. Borrows the three
// configuration objects; keeps no state between calls; the caller's
// thread, after the engine has stopped.
//
// Every enabled action whose trigger the changed files reach runs, in list
// order, whatever happened to the ones before it, so that a failed report
// save never suppresses the alert; the run fails when any action failed.
// Report files are written only inside the user's reports directory
// (<data directory>/reports): an empty value gives a generated name there,
// a directory or file value must lie inside it (links resolved).
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ActionCtrl;
class TRV_ConfigObj;
class TRV_FimAction;
class TRV_FimOperation;
class TRV_FimReport;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

// Subject of the notifications.
constexpr const char* TRV_FIM_NOTIFICATION_SUBJECT = "Harbrook File Integrity Monitor Notification";
// Most changes a notification lists.
constexpr uint32_t TRV_FIM_NOTIFICATION_CHANGES = 100;

class TRV_FimActionCtrl : public TRV_Object {
public:
    TRV_FimActionCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_FimActionCtrl(const TRV_FimActionCtrl& other) = default;
    TRV_FimActionCtrl& operator=(const TRV_FimActionCtrl& other) = default;
    ~TRV_FimActionCtrl() override;

    // Runs the operation's actions for the report. 1 when every action that
    // ran succeeded; 0 without a host or when one failed (each failure
    // reported; *failed, may be null, gets their number). *userCommands
    // (may be null) gets the number of saved commands started.
    int ExecuteActions(const TRV_FimOperation* operation, TRV_FimReport* report, TRV_ActionCtrl* host,
                       uint32_t* userCommands, uint32_t* failed = nullptr);
    // Mails the report in the body format (0 HTML, 1 text) to the action's
    // recipients.
    int SendEmailNotification(TRV_FimReport* report, const TRV_FimAction* action, uint32_t format,
                              TRV_ActionCtrl* host);
    // Saves the report in the format (0, 1, 2, 5, 6) to the destination
    // (see above); the host follows the export to its end.
    int SaveReport(TRV_FimReport* report, uint32_t format, const char* destination, TRV_ActionCtrl* host);
    // Stores the report in the user's report database, unless a report of
    // type 209 of its date, time and host is there already (then 1).
    int SaveToDatabase(TRV_FimReport* report, TRV_ActionCtrl* host);

    // The file a report-file action writes: 1 with the path, or 0 (reported)
    // when the destination lies outside the reports directory.
    int BuildReportFile(uint32_t format, const char* destination, char* buffer, uint32_t size, int* generated);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
};
