// TRV_HbkReportInput: one input (input signature) of a host in a report
// view (TRV_HbkReportView): the reports of that input in the order they
// were added and the owner lists of those reports once loaded. After an
// analysis the reports are the view's own headers (not owned here); after
// a deserialization they are copies of the input's own. Owned by its host;
// one thread at a time.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_UserList.h"

class TRV_ConfigObj;
class TRV_HbkReportManager;

class TRV_HbkReportInput : public TRV_Object {
public:
    TRV_HbkReportInput(const char* signature, const char* description, const char* title);
    TRV_HbkReportInput(const TRV_HbkReportInput&) = delete;
    TRV_HbkReportInput& operator=(const TRV_HbkReportInput&) = delete;
    ~TRV_HbkReportInput() override;

    // Appends the report info (not a copy), item id = ReportId.
    int AddReport(TRV_HbkReportInfo* report);
    // Loads each report's owner list through the manager and keeps copies
    // of the valid ones, in report order. 0 when a report cannot be loaded.
    int LoadUsers(TRV_HbkReportManager* manager);
    int ClearUsers();
    // The owner list of the newest report (by report time) that has one;
    // null when none has.
    TRV_UserList* GetNewestUsers() const;
    // The report whose totals count for the input: the newest by report
    // time (the later in the list of two equal times); null when empty.
    TRV_HbkReportInfo* GetNewestReport() const;

    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    uint32_t GetInputId() const { return m_InputId; }
    void SetInputId(uint32_t id) { m_InputId = id; }
    const char* GetInputSignature() const { return m_InputSignature; }
    const char* GetInputDescription() const { return m_InputDescription; }
    const char* GetReportTitle() const { return m_ReportTitle; }
    TRV_List<TRV_HbkReportInfo*>* GetReports() { return &m_Reports; }
    TRV_List<TRV_UserList*>* GetUsers() { return &m_Users; }

private:
    void ClearOwnReports();

    uint32_t m_InputId = TRV_NO_ID;
    char m_InputSignature[TRV_MAX_NAME] = {};
    char m_InputDescription[TRV_MAX_NAME] = {};
    char m_ReportTitle[TRV_MAX_NAME] = {};
    TRV_List<TRV_HbkReportInfo*> m_Reports;
    TRV_List<TRV_UserList*> m_Users;
    bool m_OwnsReports = false;
};
