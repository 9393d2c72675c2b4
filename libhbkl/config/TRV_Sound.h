// TRV_Sound: the sound the GUI client plays on one operation event. The
// sound list (TRV_SoundList) owns them. Used by one thread at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

// Operation events.
constexpr uint32_t TRV_SOUND_OPERATION_STARTED = 0;
constexpr uint32_t TRV_SOUND_OPERATION_COMPLETED = 1;
constexpr uint32_t TRV_SOUND_OPERATION_COMPLETED_WITH_ERRORS = 2;
constexpr uint32_t TRV_SOUND_OPERATION_FAILED = 3;

class TRV_Sound : public TRV_Object {
public:
    TRV_Sound();
    TRV_Sound(const TRV_Sound& other) = default;
    TRV_Sound& operator=(const TRV_Sound& other) = default;
    ~TRV_Sound() override;

    uint32_t GetType() const { return m_Type; }
    void SetType(uint32_t type) { m_Type = type; }
    int32_t IsEnabled() const { return m_Enabled; }
    void SetEnabled(int32_t enabled) { m_Enabled = enabled; }
    const char* GetFileName() const { return m_FileName; }
    // A path that does not fit (4095 bytes) is refused: the old path stays,
    // the refusal is reported at level 4 with error 100114 and 0 is given.
    int SetFileName(const char* fileName);
    const char* GetDescription() const { return m_Description; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetDescription(const char* description);

    // Writes "Type", "Enabled", "FileName" and "Description"; 0 for a null
    // object.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads each key that is present (a missing key, or a path that does not
    // fit, leaves its field); 0 for a null object.
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_Type;
    int32_t m_Enabled;
    char m_FileName[TRV_MAX_PATH];
    char m_Description[TRV_MAX_NAME];
};
