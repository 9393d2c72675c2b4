/*
 * Keeps the service host's settings in memory and moves them to and from one configuration file.
 * Init or SetConfigFileName has to name that file before LoadConfig or SaveConfig, since the
 * constructor leaves the name empty. Loading runs through Deserialize, saving through SaveAs and
 * Serialize, each with a temporary root object.
 */
#include "tika/TRV_TikaConfig.h"

#include <cinttypes>
#include <cstring>

#include "common/TRV_HbkDirs.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "text/TRV_String.h"

namespace {

// Lets callers that do not want the error number pass null.
void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

int CopyIfFits(char* field, size_t size, const char* value)
{
    const char* text = value ? value : "";
    // Equality is refused too, because the terminator needs a byte. The test comes before the
    // copy, so a refused text leaves the field as it was.
    if (strlen(text) >= size)
        return 0;
    TRV_StrnCpy(field, text, static_cast<uint32_t>(size));
    return 1;
}

}  // namespace

TRV_TikaConfig::TRV_TikaConfig() : m_ConfigFileName{}, m_SavedVersion{}, m_RootDir{}
{
    SetObjectValid(1);
}

TRV_TikaConfig::~TRV_TikaConfig() = default;

int TRV_TikaConfig::Init()
{
    char dir[TRV_MAX_PATH];
    if (!TRV_HbkGetConfDir(dir, sizeof(dir))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfig::Init: Cannot get EXE file name (ERR:%lu)",
                   static_cast<unsigned long>(TRV_ERR_NOT_FOUND));
        return 0;
    }
    // Checked before the path is built, so a missing directory leaves the file name unchanged.
    if (!TRV_IsDirExists(dir))
        return 0;
    return TRV_HbkBuildSafePath(dir, TRV_TIKA_CONFIG_FILE_NAME, m_ConfigFileName, sizeof(m_ConfigFileName));
}

int TRV_TikaConfig::SetConfigFileName(const char* path)
{
    return CopyIfFits(m_ConfigFileName, sizeof(m_ConfigFileName), path);
}

int TRV_TikaConfig::SetRootDir(const char* path)
{
    return CopyIfFits(m_RootDir, sizeof(m_RootDir), path);
}

void TRV_TikaConfig::GetSavedProductVersion(const char* version)
{
    // In spite of its name this overload stores the version, cut to the field if it is longer.
    TRV_StrnCpy(m_SavedVersion, version ? version : "", sizeof(m_SavedVersion));
}

int TRV_TikaConfig::Serialize(TRV_ConfigObj* object) const
{
    // The version written is the program's own constant, not the one last read, so loading and
    // saving a file stamps it anew.
    return object && object->AddField("FileType", TRV_TIKA_CONFIG_FILE_TYPE, 1) &&
           object->AddField("Platform", "Harbrook", 1) && object->AddField("Version", TRV_TIKA_SERVICE_VERSION, 1) &&
           object->AddField("RootDir", m_RootDir, 1) && object->AddField("ControlPort", m_ControlPort, 1);
}

int TRV_TikaConfig::Deserialize(const TRV_ConfigObj* object)
{
    uint32_t type = 0;
    if (!object || !object->GetField("FileType", &type)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfig::Deserialize: cannot get the config file type");
        return 0;
    }
    // The type is settled before any member is touched, so another kind of file changes nothing
    // here.
    if (type != TRV_TIKA_CONFIG_FILE_TYPE) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_TikaConfig::Deserialize: the config file type mismatch, expected %" PRIu32 ", actual %" PRIu32,
                   TRV_TIKA_CONFIG_FILE_TYPE, type);
        return 0;
    }
    char text[TRV_MAX_PATH] = {};
    // The buffer is shared with the root directory, but the read is limited to the size of the
    // version field.
    if (object->GetField("Version", text, sizeof(m_SavedVersion)))
        GetSavedProductVersion(text);
    if (object->GetField("RootDir", text, sizeof(text)) && !SetRootDir(text))
        return 0;
    // The port is optional, so the result is not checked.
    object->GetField("ControlPort", &m_ControlPort);
    return 1;
}

int TRV_TikaConfig::LoadConfig(uint32_t* error)
{
    TRV_ConfigObj root(TRV_TIKA_CONFIG_ROOT, nullptr);
    uint32_t loadError = 0;
    if (!root.Load(m_ConfigFileName, nullptr, &loadError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfig::LoadConfig: cannot load configuration file - %s",
                   m_ConfigFileName);
        // A failed load that gives no number is reported as an invalid file, so the caller never
        // sees 0 as the error of a failure.
        SetError(error, loadError ? loadError : TRV_ERR_INVALID_FILE);
        return 0;
    }
    if (!Deserialize(&root)) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_TikaConfig::SaveConfig(uint32_t* error)
{
    return SaveAs(m_ConfigFileName, error);
}

int TRV_TikaConfig::SaveAs(const char* path, uint32_t* error)
{
    // The path is used for this write only; m_ConfigFileName stays, and a later SaveConfig still
    // goes there.
    TRV_ConfigObj root(TRV_TIKA_CONFIG_ROOT, nullptr);
    if (!Serialize(&root)) {
        SetError(error, TRV_ERR_NO_MEMORY);
        return 0;
    }
    uint32_t saveError = 0;
    if (!root.Save(path, nullptr, &saveError)) {
        SetError(error, saveError);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}
