// TRV_HbkReportUser: one file owner of a report view (TRV_HbkReportView):
// its totals over the views' inputs and the part the current selection
// covers. A client changes the display name and the selection. Owned by
// its view.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "text/TRV_String.h"

class TRV_ConfigObj;

// The view adds to the totals while it builds its users and sets the selected part anew before it
// lists or charts them. The members declared here are plain values and fixed arrays, so the
// default copy is enough.
class TRV_HbkReportUser : public TRV_Object {
public:
    explicit TRV_HbkReportUser(const char* userName);
    TRV_HbkReportUser(const TRV_HbkReportUser&) = default;
    TRV_HbkReportUser& operator=(const TRV_HbkReportUser&) = default;
    ~TRV_HbkReportUser() override = default;

    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    uint32_t GetUserId() const { return m_UserId; }
    void SetUserId(uint32_t id) { m_UserId = id; }
    const char* GetUserName() const { return m_UserName; }
    const char* GetDisplayName() const { return m_DisplayName; }
    // A null name empties the display name. The user name, by which the view finds the user, has
    // no setter.
    void SetDisplayName(const char* name) { TRV_StrnCpy(m_DisplayName, name ? name : "", sizeof(m_DisplayName)); }
    int GetSelected() const { return m_Selected; }
    void SetSelected(int selected) { m_Selected = selected; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    // Accumulates: an owner entry of 3 files followed by one of 4 leaves 7.
    void AddTotals(uint32_t files, uint64_t space)
    {
        m_TotalFiles += files;
        m_TotalSpace += space;
    }
    uint32_t GetSelectedFiles() const { return m_SelectedFiles; }
    uint64_t GetSelectedSpace() const { return m_SelectedSpace; }
    // Replaces both figures instead of adding, so the view passes in the running sum itself.
    void SetSelectedTotals(uint32_t files, uint64_t space)
    {
        m_SelectedFiles = files;
        m_SelectedSpace = space;
    }

private:
    // Set once the view's list has given the user an id.
    uint32_t m_UserId = TRV_NO_ID;
    char m_UserName[TRV_MAX_NAME] = {};
    char m_DisplayName[TRV_MAX_NAME] = {};
    // A new user counts until a client deselects it.
    int m_Selected = 1;
    uint32_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
    uint32_t m_SelectedFiles = 0;
    uint64_t m_SelectedSpace = 0;
};
