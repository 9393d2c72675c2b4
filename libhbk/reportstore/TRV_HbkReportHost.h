// TRV_HbkReportHost: one host of a report view (TRV_HbkReportView), with
// its inputs (owned; item id = input id, item name = signature). A client
// changes the display name and the selection. Owned by its view.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reportstore/TRV_HbkReportInput.h"
#include "text/TRV_String.h"

class TRV_HbkReportHost : public TRV_Object {
public:
    explicit TRV_HbkReportHost(const char* hostName);
    TRV_HbkReportHost(const TRV_HbkReportHost&) = delete;
    TRV_HbkReportHost& operator=(const TRV_HbkReportHost&) = delete;
    ~TRV_HbkReportHost() override;

    // Files the report under the input of its signature, made when missing
    // (an empty signature is never found: it makes an input of its own).
    int AnalyzeReport(TRV_HbkReportInfo* report);
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    uint32_t GetHostId() const { return m_HostId; }
    void SetHostId(uint32_t id) { m_HostId = id; }
    const char* GetHostName() const { return m_HostName; }
    const char* GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const char* name) { TRV_StrnCpy(m_DisplayName, name ? name : "", sizeof(m_DisplayName)); }
    int GetSelected() const { return m_Selected; }
    void SetSelected(int selected) { m_Selected = selected; }
    TRV_List<TRV_HbkReportInput*>* GetInputList() { return &m_InputList; }

private:
    void ClearInputs();

    uint32_t m_HostId = TRV_NO_ID;
    char m_HostName[TRV_MAX_NAME] = {};
    char m_DisplayName[TRV_MAX_NAME] = {};
    TRV_List<TRV_HbkReportInput*> m_InputList;
    int m_Selected = 1;
};
