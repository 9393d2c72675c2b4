// TRV_CmpActionCtrl: the actions a directory compare command carries, run
// once the compare has ended with changes - an e-mail with the change
// report (HTML or text, at most 100 changes), a saved user command, a
// custom command line (split into arguments, no shell), the change report
// saved as a file (HTML, text, CSV, XML, PDF) or into the report database.
// Everything that touches the outside goes through the caller's
// TRV_ActionCtrl (the task manager's or the console's), so the actions
// behave alike in the server and the utility. Borrows the configuration
// objects; runs on the caller's thread and blocks while exports run.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ActionCtrl;
class TRV_CmpAction;
class TRV_CmpOperation;
class TRV_CmpReport;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

// Changes an e-mail body lists.
constexpr uint32_t TRV_CMP_NOTIFICATION_CHANGES = 100;

class TRV_CmpActionCtrl : public TRV_Object {
public:
    TRV_CmpActionCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_CmpActionCtrl(const TRV_CmpActionCtrl& other) = default;
    TRV_CmpActionCtrl& operator=(const TRV_CmpActionCtrl& other) = default;
    ~TRV_CmpActionCtrl() override;

    // Runs the enabled actions whose trigger the report's total changes
    // reach, in list order; the first failure ends the run (0, the count
    // not written). On success *userCommands is the number of user
    // commands started.
    int ExecuteActions(TRV_CmpOperation* settings, TRV_CmpReport* report, TRV_ActionCtrl* host,
                       uint32_t* userCommands);
    // The report in the format (0 HTML, 1 text, 2 CSV, 5 XML, 6 PDF) into
    // the path: a generated "harbrook_compare_report_<date time>.<ext>" in
    // the user's directory (no path) or in the path (an existing
    // directory), else the path itself.
    int SaveReport(TRV_CmpReport* report, uint32_t format, const char* path, TRV_ActionCtrl* host);
    int SaveToDatabase(TRV_CmpReport* report, TRV_ActionCtrl* host);

protected:
    int SendEmailNotification(TRV_CmpReport* report, const TRV_CmpAction* action, uint32_t format,
                              TRV_ActionCtrl* host);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
};
