// TRV_TikaConfigUser: the per-user settings of the text-extraction service
// host: the file "tika_service.qly" (a configuration object "QuilConf" of
// file type 9001) with the host's data directory, control port, message
// log and extraction-server log choices. For the service account the files
// live in "config" under the host's root directory, for any other user in
// "tika-service" under the user's configuration directory. Besides the
// fields of the file's first version it keeps the address the extraction
// servers listen on ("TikaBindAddress", 127.0.0.1 unless set) and the
// control port's transport ("Transport": bind address, TLS files, client
// CA), both optional. Not thread-safe: one owner at a time.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "net/TRV_NetSettings.h"

class TRV_ConfigObj;
class TRV_TikaConfig;

constexpr const char* TRV_TIKA_USER_CONFIG_FILE_NAME = "tika_service.qly";
constexpr const char* TRV_TIKA_USER_CONFIG_ROOT = "QuilConf";
constexpr uint32_t TRV_TIKA_USER_CONFIG_FILE_TYPE = 9001;
constexpr uint32_t TRV_TIKA_LONG_PATH = 4096;

class TRV_TikaConfigUser : public TRV_Object {
public:
    // The host settings and the command-line parameters stay the caller's.
    TRV_TikaConfigUser(TRV_TikaConfig* config, TRV_ConfigObj* params);
    TRV_TikaConfigUser(const TRV_TikaConfigUser& other) = default;
    TRV_TikaConfigUser& operator=(const TRV_TikaConfigUser& other) = default;
    ~TRV_TikaConfigUser() override;

    // Chooses and makes the directories, and writes the defaults when the
    // file does not exist yet. 0 (reported) when a step fails.
    int Init();
    // 100138 without a file name or for content that is not this file's;
    // the load's error number when it cannot be read.
    int LoadConfig(uint32_t* error);
    int SaveConfig(uint32_t* error);
    int Serialize(TRV_ConfigObj* object) const;
    // Needs "FileType" 9001 (reported otherwise). A file of another
    // version is written again at once.
    int Deserialize(const TRV_ConfigObj* object);
    int SetConfig(const TRV_TikaConfigUser* other);
    TRV_TikaConfigUser* Clone() const;
    int ClearAll() { return 1; }

    TRV_TikaConfig* GetConfig() const { return m_Config; }
    TRV_ConfigObj* GetParams() const { return m_Params; }
    int IsChanged() const { return m_Changed; }
    const char* GetConfigFileName() const { return m_ConfigFileName.c_str(); }
    void SetConfigFileName(const char* path) { m_ConfigFileName = Cut(path); }
    const char* GetVersion() const { return m_Version.c_str(); }
    const char* GetDataDirectory() const { return m_DataDirectory.c_str(); }
    void SetDataDirectory(const char* path) { m_DataDirectory = Cut(path); }
    uint16_t GetControlPort() const { return m_ControlPort; }
    void SetControlPort(uint16_t port) { m_ControlPort = port; }
    int GetSaveMessages() const { return m_SaveMessages; }
    void SetSaveMessages(int save) { m_SaveMessages = save ? 1 : 0; }
    const char* GetMessagesLogDir() const { return m_MessagesLogDir.c_str(); }
    void SetMessagesLogDir(const char* path) { m_MessagesLogDir = Cut(path); }
    int GetSaveTikaLog() const { return m_SaveTikaLog; }
    void SetSaveTikaLog(int save) { m_SaveTikaLog = save ? 1 : 0; }
    const char* GetTikaLogDir() const { return m_TikaLogDir.c_str(); }
    void SetTikaLogDir(const char* path) { m_TikaLogDir = Cut(path); }
    const char* GetTikaBindAddress() const { return m_TikaBindAddress.c_str(); }
    void SetTikaBindAddress(const char* address) { m_TikaBindAddress = address ? address : ""; }
    const TRV_NetSettings& GetTransport() const { return m_Transport; }
    void SetTransport(const TRV_NetSettings& settings) { m_Transport = settings; }

    // 1 when the account is the one the service runs as (per-user files
    // then under the root directory).
    static int IsServiceAccount(const char* userName);

private:
    // The fields of the object, without writing anything back.
    int ReadFields(const TRV_ConfigObj* object);
    static std::string Cut(const char* text);

    TRV_TikaConfig* m_Config;
    TRV_ConfigObj* m_Params;
    int m_Changed = 0;
    std::string m_ConfigFileName;
    std::string m_Version;
    std::string m_DataDirectory;
    uint16_t m_ControlPort = 9500;
    int m_SaveMessages = 0;
    std::string m_MessagesLogDir;
    int m_SaveTikaLog = 0;
    std::string m_TikaLogDir;
    std::string m_TikaBindAddress = "127.0.0.1";
    TRV_NetSettings m_Transport;
};
