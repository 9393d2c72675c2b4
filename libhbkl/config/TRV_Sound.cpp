/*
 * Keeps one event sound as plain values in fixed buffers and moves it to and from a configuration
 * object under four key names. Loading goes through the same text setters that other callers use,
 * so the length rules hold for stored values too. A key that is absent leaves the value the sound
 * already had.
 */
#include "config/TRV_Sound.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* KEY_TYPE = "Type";
constexpr const char* KEY_ENABLED = "Enabled";
constexpr const char* KEY_FILE_NAME = "FileName";
constexpr const char* KEY_DESCRIPTION = "Description";

}  // namespace

TRV_Sound::TRV_Sound()
    : m_Type(TRV_SOUND_OPERATION_FAILED), m_Enabled(0), m_FileName{}, m_Description{}
{
    SetObjectValid(1);
}

TRV_Sound::~TRV_Sound() = default;

int TRV_Sound::SetFileName(const char* fileName)
{
    if (!fileName)
        fileName = "";
    // The terminator needs a byte, so 4095 characters fit and 4096 are refused. A cut path would
    // name a different file.
    if (strlen(fileName) >= sizeof(m_FileName)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_Sound::SetFileName: path too long, refused (ERR:%" PRIu32 ") - %.128s...",
                   TRV_ERR_PATH_TOO_LONG, fileName);
        return 0;
    }
    return TRV_StrnCpy(m_FileName, fileName, sizeof(m_FileName));
}

int TRV_Sound::SetDescription(const char* description)
{
    return TRV_StrnCpy(m_Description, description, sizeof(m_Description));
}

int TRV_Sound::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Stops at the first field that fails; those added before it stay in the object.
    if (!object->AddField(KEY_TYPE, m_Type, 0) || !object->AddField(KEY_ENABLED, m_Enabled, 0) ||
        !object->AddField(KEY_FILE_NAME, m_FileName, 0) || !object->AddField(KEY_DESCRIPTION, m_Description, 0))
        return 0;
    return 1;
}

int TRV_Sound::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField(KEY_TYPE, &m_Type);
    object->GetField(KEY_ENABLED, &m_Enabled);
    std::string text;
    if (object->GetField(KEY_FILE_NAME, &text))
        SetFileName(text.c_str());
    if (object->GetField(KEY_DESCRIPTION, &text))
        SetDescription(text.c_str());
    return 1;
}
