// One server found by a network search: its host name (with ":port" when
// it answers on another port than 445), the provider and comment it
// announces, whether the user selected it, and its shares (owned). Owned by
// the search's TRV_NetEnumManager (listed under the host name); the search's
// worker fills it, the browsing windows read it after the search stopped
// and write only the selected flags. Not copied by value.
//
// The space figures sum the server's reachable shares: with flag 1 every
// one, with flag 0 only those that can be written (what the status icons
// and free-space bars judge); shares that answer the space of one file
// system count it once.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "net/TRV_NetEnumShares.h"

class TRV_NetEnumServer : public TRV_Object {
public:
    TRV_NetEnumServer();
    TRV_NetEnumServer(const TRV_NetEnumServer&) = delete;
    TRV_NetEnumServer& operator=(const TRV_NetEnumServer&) = delete;
    ~TRV_NetEnumServer() override;

    const char* GetHostName() const { return m_HostName; }
    int SetHostName(const char* name);
    const char* GetProvider() const { return m_Provider; }
    int SetProvider(const char* provider);
    const char* GetComment() const { return m_Comment; }
    int SetComment(const char* comment);
    int32_t IsSelected() const { return m_Selected; }
    void SetSelected(int32_t selected) { m_Selected = selected ? 1 : 0; }

    TRV_NetEnumShares* GetShareList() { return &m_Shares; }
    const TRV_NetEnumShares* GetShareList() const { return &m_Shares; }
    // Takes the share (listed under its path); 0 for a share whose path is
    // already listed (it stays the caller's).
    int AddShare(TRV_NetEnumShare* share);
    uint32_t GetShareCount() const { return m_Shares.Count(); }
    uint32_t GetSelectedShareCount() const;

    uint64_t GetTotalDiskSpace(int allShares) const;
    uint64_t GetUsedDiskSpace(int allShares) const;
    uint64_t GetFreeDiskSpace(int allShares) const;
    // Free space of the writable shares in percent of their total.
    double GetFreeSpacePercent() const;
    // The lowest free percentage among the writable shares with space (100
    // when there is none).
    double GetMinFreeSpacePercent() const;

    // Appends the selected, reachable shares: pointers listed under their
    // paths, or the paths alone (value 0).
    int GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares) const;
    int GetSelectedShares(TRV_List<unsigned long>* paths) const;
    void SelectAllShares(int selected);

private:
    uint64_t Sum(int allShares, int which) const;
    // 1 when a share listed before the node's, counted by the same flag,
    // lies on the same file system.
    bool SharesEarlierFileSystem(const TRV_ListItem<TRV_NetEnumShare*>* node, int allShares) const;

    char m_HostName[TRV_MAX_NAME] = {};
    char m_Provider[TRV_MAX_NAME] = {};
    char m_Comment[TRV_MAX_NAME] = {};
    int32_t m_Selected = 0;
    TRV_NetEnumShares m_Shares{1};
};
