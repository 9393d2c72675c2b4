/*
 * Keeps one image's rotation within a full turn and refreshes the size and time shown for its
 * file; the path normalised at construction is what UpdateImageInfo later examines.
 */
#include "icons/TRV_ImageData.h"

#include "common/TRV_HbkDateTime.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

TRV_ImageData::TRV_ImageData(const char* path)
{
    TRV_NormalizePath(path ? path : "", m_Path, sizeof(m_Path), 1);
    SetObjectValid(1);
}

void TRV_ImageData::AddAngle(unsigned long degrees)
{
    // Both terms are below 360, so one subtraction is enough: 350 plus 730 gives 350 + 10 = 360,
    // stored as 0.
    uint64_t angle = static_cast<uint64_t>(m_RequiredAngle) + degrees % 360;
    m_RequiredAngle = static_cast<uint32_t>(angle >= 360 ? angle - 360 : angle);
}

void TRV_ImageData::SubstractAngle(unsigned long degrees)
{
    // Signed arithmetic lets the difference go negative: 10 minus 30 gives -20, stored as 340.
    int64_t angle = static_cast<int64_t>(m_RequiredAngle) - static_cast<int64_t>(degrees % 360);
    m_RequiredAngle = static_cast<uint32_t>(angle < 0 ? angle + 360 : angle);
}

int TRV_ImageData::UpdateImageInfo()
{
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    // On failure the earlier size and time stay as they were.
    if (!TRV_GetFileInfo(m_Path, TRV_FILE_INFO_FOLLOW_LINKS, &info, &error))
        return 0;
    // The record keeps the size in 32 bits; larger files show the largest.
    m_FileSize = info.Size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(info.Size);
    TRV_HbkBuildDateTimeString(info.FileDate.ModificationDate, 0, m_LastModified, sizeof(m_LastModified));
    return 1;
}
