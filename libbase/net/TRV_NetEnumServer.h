// One server found by a network search: its host name, the comment it
// announces and whether the user selected it. Owned by the search's
// TRV_NetEnumManager (listed under the host name). The search itself (its
// shares, access checks and workers) belongs to the network discovery;
// this record holds what the manager's own members use. Copied field by
// field.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_NetEnumServer : public TRV_Object {
public:
    TRV_NetEnumServer();
    TRV_NetEnumServer(const TRV_NetEnumServer&) = default;
    TRV_NetEnumServer& operator=(const TRV_NetEnumServer&) = default;
    ~TRV_NetEnumServer() override;

    const char* GetHostName() const { return m_HostName; }
    int SetHostName(const char* name);
    const char* GetComment() const { return m_Comment; }
    int SetComment(const char* comment);
    int32_t IsSelected() const { return m_Selected; }
    void SetSelected(int32_t selected) { m_Selected = selected ? 1 : 0; }

private:
    char m_HostName[TRV_MAX_NAME] = {};
    char m_Comment[TRV_MAX_NAME] = {};
    int32_t m_Selected = 0;
};
