// One column of a file list view: its name, the kind of value it shows,
// its width and whether it is shown. Owned by TRV_InfoFieldList; copied
// field by field.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

// Column kinds.
constexpr uint32_t TRV_INFO_FIELD_SIZE = 0;
constexpr uint32_t TRV_INFO_FIELD_CREATED = 1;
constexpr uint32_t TRV_INFO_FIELD_MODIFIED = 2;
constexpr uint32_t TRV_INFO_FIELD_ACCESSED = 3;
constexpr uint32_t TRV_INFO_FIELD_TYPE = 4;
constexpr uint32_t TRV_INFO_FIELD_ATTRIBUTES = 5;

class TRV_InfoField : public TRV_Object {
public:
    TRV_InfoField();
    TRV_InfoField(const TRV_InfoField&) = default;
    TRV_InfoField& operator=(const TRV_InfoField&) = default;
    ~TRV_InfoField() override;

    const char* GetName() const { return m_Name; }
    int SetName(const char* name);
    uint32_t GetType() const { return m_Type; }
    void SetType(uint32_t type) { m_Type = type; }
    uint32_t GetWidth() const { return m_Width; }
    void SetWidth(uint32_t width) { m_Width = width; }
    int32_t GetEnabled() const { return m_Enabled; }
    void SetEnabled(int32_t enabled) { m_Enabled = enabled ? 1 : 0; }

    // Keys "Name", "Type", "Width", "Enabled"; Deserialize leaves fields of
    // missing keys.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    char m_Name[TRV_MAX_NAME] = {};
    uint32_t m_Type = TRV_INFO_FIELD_SIZE;
    uint32_t m_Width = 100;
    int32_t m_Enabled = 1;
};
