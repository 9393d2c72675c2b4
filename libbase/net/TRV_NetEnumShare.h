// One share found by a network search: its path ("//host/share", the form
// network paths take here), its name and comment, whether it could be
// reached and is read-only, its space, and whether the user selected it.
// Owned by the share list of its TRV_NetEnumServer; the browsing windows
// hold pointers and write only the selected flag. Copied field by field.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_NetEnumShare : public TRV_Object {
public:
    TRV_NetEnumShare();
    TRV_NetEnumShare(const TRV_NetEnumShare&) = default;
    TRV_NetEnumShare& operator=(const TRV_NetEnumShare&) = default;
    ~TRV_NetEnumShare() override;

    const char* GetPath() const { return m_Path; }
    int SetPath(const char* path);
    const char* GetShareName() const { return m_ShareName; }
    int SetShareName(const char* name);
    const char* GetComment() const { return m_Comment; }
    int SetComment(const char* comment);
    int32_t IsAccessible() const { return m_Accessible; }
    void SetAccessible(int32_t accessible) { m_Accessible = accessible ? 1 : 0; }
    int32_t IsReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(int32_t readOnly) { m_ReadOnly = readOnly ? 1 : 0; }
    int32_t IsSelected() const { return m_Selected; }
    void SetSelected(int32_t selected) { m_Selected = selected ? 1 : 0; }
    // Administrative shares are those whose name ends in '$'.
    int IsAdministrative() const;

    uint64_t GetTotalDiskSpace() const { return m_Total; }
    uint64_t GetFreeDiskSpace() const { return m_Free; }
    uint64_t GetUsedDiskSpace() const { return m_Total > m_Free ? m_Total - m_Free : 0; }
    // Sets both figures (free is capped at total).
    void SetDiskSpace(uint64_t total, uint64_t free);
    // Free space in percent of the total, 0 when the total is 0.
    double GetFreeSpacePercent() const;
    // 1 when the other share answers the space of this one's file system:
    // the same size and nearly the same free space (it moves between two
    // questions). Shares of one server often export folders of one disk.
    int IsSameFileSystem(const TRV_NetEnumShare* other) const;

private:
    char m_Path[TRV_MAX_PATH] = {};
    char m_ShareName[TRV_MAX_NAME] = {};
    char m_Comment[TRV_MAX_NAME] = {};
    int32_t m_Accessible = 0;
    int32_t m_ReadOnly = 0;
    int32_t m_Selected = 0;
    uint64_t m_Total = 0;
    uint64_t m_Free = 0;
};
