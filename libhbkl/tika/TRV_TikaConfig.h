// TRV_TikaConfig: the program-level settings of the text-extraction service
// host program: the file "textsvchost.qly" in the product configuration
// directory (TRV_HbkGetConfDir), a configuration object "QuilCfg" of file
// type 9000 with the product version that wrote it, the service's root
// directory (the installation directory) and its control port. Written by
// the installation, read by the service host. Not thread-safe: one owner at
// a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

constexpr const char* TRV_TIKA_CONFIG_FILE_NAME = "textsvchost.qly";
constexpr const char* TRV_TIKA_CONFIG_ROOT = "QuilCfg";
constexpr uint32_t TRV_TIKA_CONFIG_FILE_TYPE = 9000;
constexpr const char* TRV_TIKA_SERVICE_VERSION = "16.8.24";
constexpr uint16_t TRV_TIKA_CONFIG_CONTROL_PORT = 9500;

class TRV_TikaConfig : public TRV_Object {
public:
    TRV_TikaConfig();
    TRV_TikaConfig(const TRV_TikaConfig& other) = default;
    TRV_TikaConfig& operator=(const TRV_TikaConfig& other) = default;
    ~TRV_TikaConfig() override;

    // Sets the file to "textsvchost.qly" in the product configuration
    // directory. 0 when the directory cannot be had (reported) or does not
    // exist (not reported).
    int Init();
    // Reads the file; 0 with the load's error number, 100139 when the
    // content is not the service host's configuration.
    int LoadConfig(uint32_t* error);
    // Writes the file atomically; 0 with 100137 when the settings cannot go
    // into the object, else with the save's error number.
    int SaveConfig(uint32_t* error);
    int SaveAs(const char* path, uint32_t* error);
    // "FileType" 9000, "Platform", "Version", "RootDir", "ControlPort".
    int Serialize(TRV_ConfigObj* object) const;
    // Needs "FileType" 9000 (reported otherwise); reads the version, the
    // root directory and the control port present.
    int Deserialize(const TRV_ConfigObj* object);

    const char* GetConfigFileName() const { return m_ConfigFileName; }
    int SetConfigFileName(const char* path);
    const char* GetRootDir() const { return m_RootDir; }
    // Refuses (0) a path that does not fit; the field keeps its value.
    int SetRootDir(const char* path);
    uint16_t GetControlPort() const { return m_ControlPort; }
    void SetControlPort(uint16_t port) { m_ControlPort = port; }
    // The version read from the file ("" before a load).
    const char* GetSavedProductVersion() const { return m_SavedVersion; }
    void GetSavedProductVersion(const char* version);

private:
    char m_ConfigFileName[TRV_MAX_PATH];
    char m_SavedVersion[TRV_MAX_NAME];
    char m_RootDir[TRV_MAX_PATH];
    uint16_t m_ControlPort = TRV_TIKA_CONFIG_CONTROL_PORT;
};
