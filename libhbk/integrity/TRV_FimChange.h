// TRV_FimChange: one difference an integrity verification found: its type,
// the file's full path and a description for people. A plain value owned by
// the integrity report's change list.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

// Change types.
constexpr uint32_t TRV_FIM_CHANGE_MISSING = 0;
constexpr uint32_t TRV_FIM_CHANGE_NO_ACCESS = 1;
constexpr uint32_t TRV_FIM_CHANGE_CONTENTS = 2;
constexpr uint32_t TRV_FIM_CHANGE_CREATION = 3;
constexpr uint32_t TRV_FIM_CHANGE_MODIFICATION = 4;
constexpr uint32_t TRV_FIM_CHANGE_OWNER = 5;
constexpr uint32_t TRV_FIM_CHANGE_ATTRIBUTES = 6;
constexpr uint32_t TRV_FIM_CHANGE_UNEXPECTED = 7;
constexpr uint32_t TRV_FIM_CHANGE_TYPES = 8;

class TRV_FimChange : public TRV_Object {
public:
    TRV_FimChange();
    ~TRV_FimChange() override;

    uint32_t GetId() const { return m_Id; }
    void SetId(uint32_t id) { m_Id = id; }
    uint32_t GetType() const { return m_Type; }
    void SetType(uint32_t type) { m_Type = type; }
    const char* GetFileName() const { return m_FileName; }
    // Copies at most 4095 bytes; 0 when cut.
    int SetFileName(const char* name);
    const char* GetDescription() const { return m_Description; }
    // Copies at most 259 bytes; 0 when cut.
    int SetDescription(const char* description);

private:
    uint32_t m_Id;
    uint32_t m_Type;
    char m_FileName[TRV_MAX_PATH];
    char m_Description[TRV_MAX_NAME];
};
