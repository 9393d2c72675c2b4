// TRV_SqlReportHost: one host that produced stored reports, in a report
// database analysis (TRV_SqlReportListEx), with its inputs (one per input
// signature, owned; item name = signature). The browser may change the
// display name and the selection. Lives and dies with its list.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reportstore/TRV_SqlReportInput.h"

class TRV_SqlReportHost : public TRV_Object {
public:
    explicit TRV_SqlReportHost(const char* hostName);
    TRV_SqlReportHost(const TRV_SqlReportHost&) = delete;
    TRV_SqlReportHost& operator=(const TRV_SqlReportHost&) = delete;
    ~TRV_SqlReportHost() override;

    // Files the row under the input of its signature, made when missing.
    int AnalyzeReport(TRV_SqlReportInfo* row);

    uint32_t GetHostId() const { return m_HostId; }
    void SetHostId(uint32_t id) { m_HostId = id; }
    const char* GetHostName() const { return m_HostName; }
    const char* GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const char* name);
    int GetSelected() const { return m_Selected; }
    void SetSelected(int selected) { m_Selected = selected; }
    TRV_List<TRV_SqlReportInput*>* GetInputList() { return &m_InputList; }

private:
    uint32_t m_HostId = TRV_NO_ID;
    char m_HostName[TRV_MAX_NAME] = {};
    char m_DisplayName[TRV_MAX_NAME] = {};
    TRV_List<TRV_SqlReportInput*> m_InputList;
    int m_Selected = 1;
};
