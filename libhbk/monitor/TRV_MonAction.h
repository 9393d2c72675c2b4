// TRV_MonAction: the actions of one trigger of a disk change monitor, on a
// copy of the monitor's report taken when the trigger fired. In order, as
// the operation enables them: save the report (a report file, the report
// database, or rows of a user's own table), run a saved user command, run
// a custom command (without a shell), send an e-mail (the report in the
// body, or attached). A failed save or command stops the later steps; the
// e-mail never stops anything. Made, run and destroyed by the action
// controller; the operation is the manager's, which outlives the action.
//
// A user table name must match ^[A-Za-z_][A-Za-z0-9_]{0,62}$ (it is then
// used in lower case, quoted); every value is a bound parameter. An
// attachment is written into a private temporary directory (mkdtemp, mode
// 0700) and removed with it after sending.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "monitor/TRV_MonReport.h"

class TRV_ActionCtrl;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_MonOperation;

// "ReportType" values besides the report formats.
constexpr uint32_t TRV_MON_ACTION_DATABASE = 4;
constexpr uint32_t TRV_MON_ACTION_USER_TABLE = 9;

class TRV_MonAction : public TRV_Object {
public:
    TRV_MonAction(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_MonAction() override;
    TRV_MonAction(const TRV_MonAction&) = delete;
    TRV_MonAction& operator=(const TRV_MonAction&) = delete;

    // Keeps the controller and the operation and copies the report.
    int Init(TRV_ActionCtrl* hostCtrl, const TRV_MonOperation* operation, TRV_MonReport* report);
    // Runs the actions; 1 unless a save or a command failed.
    int Execute();
    int ClearAll();

    TRV_MonReport* GetReport() { return &m_Report; }
    // 1 when the table name is one a user table may have.
    static int IsValidTableName(const char* name);

protected:
    int SaveReport();
    int SaveReportFile(uint32_t format, const char* target);
    int SaveDatabaseReport();
    int ExportToDatabaseTable();
    int SendEmailNotification();
    int SendEmailReport();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_ActionCtrl* m_HostCtrl = nullptr;
    const TRV_MonOperation* m_Operation = nullptr;
    TRV_MonReport m_Report;
};
