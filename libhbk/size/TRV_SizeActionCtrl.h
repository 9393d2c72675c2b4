// TRV_SizeActionCtrl: runs the pending size action results of a disk space
// report (TRV_SizeActionResult): e-mail notifications, e-mailed or saved
// reports, saved commands and custom commands, each through the host's
// action controller (TRV_ActionCtrl). The task manager, the disk space
// results window and the command-line utility create one for a run; it
// borrows the three configuration objects and keeps no state between calls.
// Runs on the caller's thread; each export runs on a size reporter thread
// that lives for one action.
//
// Safe forms: a custom command's directory is appended to the configured
// command's words as one argument of its own (never spliced into a command
// line); subjects and recipients are kept on one header line; the report
// attached to a mail is written into a private temporary directory (0700)
// and removed with it afterwards; results that save into the same explicit
// file name get the result id before the extension, so that no report
// replaces another.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ActionCtrl;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SizeActionResult;
class TRV_SizeReport;
class TRV_SizeReporter;
class TRV_SizeTree;

// The e-mail subject prefix of notifications and e-mailed reports.
constexpr const char* TRV_SIZE_NOTIFICATION_PREFIX = "Harbrook Notification: ";

class TRV_SizeActionCtrl : public TRV_Object {
public:
    TRV_SizeActionCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_SizeActionCtrl(const TRV_SizeActionCtrl& other);
    TRV_SizeActionCtrl& operator=(const TRV_SizeActionCtrl& other);
    ~TRV_SizeActionCtrl() override;

    // Runs every pending result of the report in list order; each is marked
    // executed before its action runs. The first failure ends the run with
    // 0 and leaves the later results pending. *userCommands (may be null)
    // receives the number of saved commands started.
    int ExecuteActions(TRV_SizeReport* report, TRV_ActionCtrl* controller, uint32_t* userCommands);
    // The same; *failed (may be null) receives the result whose action
    // failed and ended the run, or null when none did.
    int ExecuteActions(TRV_SizeReport* report, TRV_ActionCtrl* controller, uint32_t* userCommands,
                       TRV_SizeActionResult** failed);
    // Saves the report (its export tree) in the format and report mode: into
    // the destination file, or under a generated report name
    // (TRV_HbkBuildReportFileName, "Disk Space Analysis") in the destination
    // directory or, without a destination, the user's directory; old
    // generated reports there are pruned. The controller follows the export
    // to its end. The result is the one being run (may be null).
    int SaveReport(TRV_SizeActionResult* result, TRV_SizeReport* report, uint32_t format, uint32_t reportMode,
                   const char* destination, TRV_ActionCtrl* controller);

    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetParams() const { return m_Params; }

protected:
    int SendEmailNotification(TRV_SizeActionResult* result, TRV_SizeReport* report, TRV_SizeTree* directory,
                              uint32_t format, uint32_t reportMode, TRV_ActionCtrl* controller);
    int SendEmailReport(TRV_SizeActionResult* result, TRV_SizeReport* report, TRV_SizeTree* directory,
                        uint32_t format, uint32_t reportMode, TRV_ActionCtrl* controller);
    // The configured command's words, then the directory as one more word.
    int ExecuteCustomCommand(TRV_SizeActionResult* result, TRV_ActionCtrl* controller);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
};
