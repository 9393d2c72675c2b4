// One image file of an image view: its normalised path, size, modification
// time text, dimensions and rotation (required and current angle, 0..359
// degrees), and the list item that shows it (not owned). A plain record,
// copied whole; GUI thread only.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class QTreeWidgetItem;

class TRV_ImageData : public TRV_Object {
public:
    explicit TRV_ImageData(const char* path);
    TRV_ImageData(const TRV_ImageData& other) = default;
    TRV_ImageData& operator=(const TRV_ImageData& other) = default;

    const char* GetPath() const { return m_Path; }
    uint32_t GetImageId() const { return m_ImageId; }
    void SetImageId(uint32_t id) { m_ImageId = id; }
    QTreeWidgetItem* GetTreeItem() const { return m_TreeItem; }
    void SetTreeItem(QTreeWidgetItem* item) { m_TreeItem = item; }
    uint32_t GetRequiredAngle() const { return m_RequiredAngle; }
    void SetRequiredAngle(uint32_t angle) { m_RequiredAngle = angle; }
    uint32_t GetCurrentAngle() const { return m_CurrentAngle; }
    void SetCurrentAngle(uint32_t angle) { m_CurrentAngle = angle; }
    uint32_t GetFileSize() const { return m_FileSize; }
    const char* GetLastModified() const { return m_LastModified; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }

    // Turns the required angle on by the degrees (wrapping at 360).
    void AddAngle(unsigned long degrees);
    // Turns the required angle back by the degrees (wrapping below 0).
    void SubstractAngle(unsigned long degrees);
    // Reads the file's size and modification time; 0 when the file cannot
    // be examined, else 1.
    int UpdateImageInfo();

private:
    char m_Path[TRV_MAX_PATH] = "";
    uint32_t m_ImageId = 0xFFFFFFFFu;
    uint32_t m_FileSize = 0;
    char m_LastModified[TRV_MAX_NAME] = "";
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_RequiredAngle = 0;
    uint32_t m_CurrentAngle = 0;
    QTreeWidgetItem* m_TreeItem = nullptr;
};
