// TRV_HbkBookmark: one entry of the GUI navigator's bookmark list, a named
// place (directory, disk root, network path) or a separator between groups,
// optionally opened by a key sequence. The user configuration's bookmark
// list (TRV_HbkBookmarkList) owns them. Copied field by field; used by one
// thread at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_XmlExporter;

constexpr uint32_t TRV_BOOKMARK_SEPARATOR = 0;
constexpr uint32_t TRV_BOOKMARK_PLACE = 1;

class TRV_HbkBookmark : public TRV_Object {
public:
    TRV_HbkBookmark();
    TRV_HbkBookmark(const TRV_HbkBookmark&) = default;
    TRV_HbkBookmark& operator=(const TRV_HbkBookmark&) = default;
    ~TRV_HbkBookmark() override;

    uint32_t GetId() const { return m_Id; }
    void SetId(uint32_t id) { m_Id = id; }
    // 1 bookmark, 0 separator.
    uint32_t GetType() const { return m_Type; }
    void SetType(uint32_t type) { m_Type = type; }
    const char* GetName() const { return m_Name; }
    // Cut to 259 bytes (reported); 0 when cut.
    int SetName(const char* name);
    const char* GetShortcut() const { return m_Shortcut; }
    int SetShortcut(const char* shortcut);
    const char* GetAddress() const { return m_Address; }
    // An address that does not fit is refused: emptied, reported, 0.
    int SetAddress(const char* address);

    // Keys "Id", "Type", "Name", "Address", "Shortcut", in this order.
    // Deserialize leaves fields of missing keys; 0 when a stored address is
    // too long for the field.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);
    // One line: "<separator/>" for a separator, "<bookmark name='...'
    // shortcut='...'>address</bookmark>" when a shortcut is set, else
    // "<bookmark name='...'>address</bookmark>"; texts escaped.
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;

private:
    uint32_t m_Id = TRV_NO_ID;
    uint32_t m_Type = TRV_BOOKMARK_PLACE;
    char m_Name[TRV_MAX_NAME] = {};
    char m_Shortcut[TRV_MAX_NAME] = {};
    char m_Address[TRV_MAX_PATH] = {};
};
