// TRV_TikaConfig: the configuration of the text-extraction service host
// program, as its installation writes it: the file "textsvchost.qly" in the
// product configuration directory (TRV_HbkGetConfDir) holding a
// configuration object "QuilCfg" with the service's root directory (the
// installation directory). Not thread-safe: one owner at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

constexpr const char* TRV_TIKA_CONFIG_FILE_NAME = "textsvchost.qly";
constexpr const char* TRV_TIKA_CONFIG_ROOT = "QuilCfg";

class TRV_TikaConfig : public TRV_Object {
public:
    TRV_TikaConfig();
    ~TRV_TikaConfig() override;

    // Sets the file to "textsvchost.qly" in the product configuration
    // directory. 0 when the directory cannot be had (reported) or does not
    // exist (not reported).
    int Init();
    // Reads the file; 0 with the load's error number, 100139 when the
    // content is not a configuration of the service.
    int LoadConfig(uint32_t* error);
    // Writes the file atomically; 0 with 100137 when the settings cannot go
    // into the object, else with the save's error number.
    int SaveConfig(uint32_t* error);

    const char* GetConfigFileName() const { return m_ConfigFileName; }
    const char* GetRootDir() const { return m_RootDir; }
    // Refuses (0) a path that does not fit; the field keeps its value.
    int SetRootDir(const char* path);

private:
    char m_ConfigFileName[TRV_MAX_PATH];
    char m_RootDir[TRV_MAX_PATH];
};
