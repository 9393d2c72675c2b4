// TRV_SqlReportInput: one input (input signature) of a host in a report
// database analysis (TRV_SqlReportListEx): the stored report rows of that
// input, newest first (not owned: the rows belong to the report list), and
// the owner lists of those reports once loaded (owned). Lives and dies with
// its host; one thread at a time.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "reports/TRV_UserList.h"

class TRV_SqlManager;

class TRV_SqlReportInput : public TRV_Object {
public:
    TRV_SqlReportInput(const char* signature, const char* description, const char* title);
    TRV_SqlReportInput(const TRV_SqlReportInput&) = delete;
    TRV_SqlReportInput& operator=(const TRV_SqlReportInput&) = delete;
    ~TRV_SqlReportInput() override;

    // Appends the row (not a copy) with its report id as item id.
    int AddReport(TRV_SqlReportInfo* row);
    // Reads the owner lists of the rows ("rp_<id>_users") newest first and
    // keeps the first valid one (at least one owner, not only "Unknown"):
    // the owners of an input are those of its newest report with owner
    // data, so older reports' tables are not read. A row without an owner
    // table has no owner data. The caller may give the names of the
    // database's report tables (a catalogue query per input is slow on a
    // database of thousands of reports). 0 when a list cannot be made or
    // read.
    int LoadUsers(TRV_SqlManager* manager, const std::set<std::string>* tables = nullptr);
    int ClearUsers();

    const char* GetInputSignature() const { return m_InputSignature; }
    const char* GetInputDescription() const { return m_InputDescription; }
    const char* GetReportTitle() const { return m_ReportTitle; }
    TRV_List<TRV_SqlReportInfo*>* GetReports() { return &m_Reports; }
    TRV_List<TRV_UserList*>* GetUsers() { return &m_Users; }

private:
    char m_InputSignature[TRV_MAX_NAME] = {};
    char m_InputDescription[TRV_MAX_NAME] = {};
    char m_ReportTitle[TRV_MAX_NAME] = {};
    TRV_List<TRV_SqlReportInfo*> m_Reports;
    TRV_List<TRV_UserList*> m_Users;
};
