#include "tika/TRV_TikaConfig.h"

#include <cstring>

#include "common/TRV_HbkDirs.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "text/TRV_String.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

}  // namespace

TRV_TikaConfig::TRV_TikaConfig() : m_ConfigFileName{}, m_RootDir{}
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
    if (!TRV_IsDirExists(dir))
        return 0;
    return TRV_HbkBuildSafePath(dir, TRV_TIKA_CONFIG_FILE_NAME, m_ConfigFileName, sizeof(m_ConfigFileName));
}

int TRV_TikaConfig::SetRootDir(const char* path)
{
    const char* text = path ? path : "";
    if (strlen(text) >= sizeof(m_RootDir))
        return 0;
    TRV_StrnCpy(m_RootDir, text, sizeof(m_RootDir));
    return 1;
}

int TRV_TikaConfig::LoadConfig(uint32_t* error)
{
    TRV_ConfigObj root(TRV_TIKA_CONFIG_ROOT, nullptr);
    uint32_t loadError = 0;
    if (!root.Load(m_ConfigFileName, nullptr, &loadError)) {
        SetError(error, loadError);
        return 0;
    }
    char rootDir[TRV_MAX_PATH] = {};
    if (!root.GetField("RootDir", rootDir, sizeof(rootDir)) || !SetRootDir(rootDir)) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_TikaConfig::SaveConfig(uint32_t* error)
{
    TRV_ConfigObj root(TRV_TIKA_CONFIG_ROOT, nullptr);
    if (!root.AddField("RootDir", m_RootDir, 1)) {
        SetError(error, TRV_ERR_NO_MEMORY);
        return 0;
    }
    uint32_t saveError = 0;
    if (!root.Save(m_ConfigFileName, nullptr, &saveError)) {
        SetError(error, saveError);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}
