// TRV_SqlReportUser: one file owner over the stored reports of a report
// database analysis (TRV_SqlReportListEx): the files and bytes it owns,
// summed over the newest report with owner data of every input, and the
// part of them the browser's current selection covers. Owned by the list.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "text/TRV_String.h"

class TRV_SqlReportUser : public TRV_Object {
public:
    explicit TRV_SqlReportUser(const char* userName)
    {
        TRV_StrnCpy(m_UserName, userName ? userName : "", sizeof(m_UserName));
        TRV_StrnCpy(m_DisplayName, m_UserName, sizeof(m_DisplayName));
        SetObjectValid(1);
    }
    TRV_SqlReportUser(const TRV_SqlReportUser&) = default;
    TRV_SqlReportUser& operator=(const TRV_SqlReportUser&) = default;
    ~TRV_SqlReportUser() override = default;

    uint32_t GetUserId() const { return m_UserId; }
    void SetUserId(uint32_t id) { m_UserId = id; }
    const char* GetUserName() const { return m_UserName; }
    const char* GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const char* name) { TRV_StrnCpy(m_DisplayName, name ? name : "", sizeof(m_DisplayName)); }
    int GetSelected() const { return m_Selected; }
    void SetSelected(int selected) { m_Selected = selected; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void AddTotals(uint32_t files, uint64_t space)
    {
        m_TotalFiles += files;
        m_TotalSpace += space;
    }
    uint32_t GetSelectedFiles() const { return m_SelectedFiles; }
    void SetSelectedFiles(uint32_t files) { m_SelectedFiles = files; }
    uint64_t GetSelectedSpace() const { return m_SelectedSpace; }
    void SetSelectedSpace(uint64_t space) { m_SelectedSpace = space; }

private:
    uint32_t m_UserId = TRV_NO_ID;
    char m_UserName[TRV_MAX_NAME] = {};
    char m_DisplayName[TRV_MAX_NAME] = {};
    int m_Selected = 1;
    uint32_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
    uint32_t m_SelectedFiles = 0;
    uint64_t m_SelectedSpace = 0;
};
