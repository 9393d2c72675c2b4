#include "settings/TRV_TikaConfigUser.h"


#include <cinttypes>
#include <cstring>
#include <memory>
#include <new>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "tika/TRV_TikaConfig.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// Makes the directory when missing; *created tells whether it did.
bool EnsureDirectory(const char* path, int* created)
{
    if (TRV_IsDirExists(path))
        return true;
    if (!TRV_CreateDirectory(path, nullptr, TRV_DIR_MODE_PRIVATE))
        return false;
    *created = 1;
    return true;
}

}  // namespace

TRV_TikaConfigUser::TRV_TikaConfigUser(TRV_TikaConfig* config, TRV_ConfigObj* params)
    : m_Config(config), m_Params(params)
{
    SetObjectValid(1);
}

TRV_TikaConfigUser::~TRV_TikaConfigUser() = default;

std::string TRV_TikaConfigUser::Cut(const char* text)
{
    std::string value = text ? text : "";
    if (value.size() >= TRV_TIKA_LONG_PATH)
        value.resize(TRV_TIKA_LONG_PATH - 1);
    return value;
}

int TRV_TikaConfigUser::IsServiceAccount(const char* userName)
{
    return TRV_IsSuperUser() || (userName && strcmp(userName, TRV_HBK_SERVICE_USER_NAME) == 0) ? 1 : 0;
}

int TRV_TikaConfigUser::Init()
{
    m_Changed = 0;
    char user[TRV_MAX_NAME];
    if (!TRV_GetUserName(user, sizeof(user))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfigUser::Init: Cannot get user name.");
        return 0;
    }
    char base[TRV_TIKA_LONG_PATH] = {};
    if (IsServiceAccount(user)) {
        if (!m_Config || !TRV_PathJoin(m_Config->GetRootDir(), "config", base, sizeof(base)) ||
            !EnsureDirectory(base, &m_Changed)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create product config directory - %s", base);
            return 0;
        }
    } else {
        char confDir[TRV_TIKA_LONG_PATH] = {};
        if (!TRV_GetUserAppConfDir(confDir, sizeof(confDir))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get user app-config directory");
            return 0;
        }
        if (!TRV_PathJoin(confDir, "tika-service", base, sizeof(base)) || !EnsureDirectory(base, &m_Changed)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create directory - %s", base);
            return 0;
        }
    }
    char path[TRV_TIKA_LONG_PATH] = {};
    if (!TRV_PathJoin(base, "data", path, sizeof(path)) || !EnsureDirectory(path, &m_Changed)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create data directory - %s", path);
        return 0;
    }
    m_DataDirectory = path;
    if (!TRV_PathJoin(base, TRV_TIKA_USER_CONFIG_FILE_NAME, path, sizeof(path))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save default configuration file.");
        return 0;
    }
    m_ConfigFileName = path;
    if (TRV_IsFileExists(path))
        return 1;
    uint32_t error = 0;
    if (!SaveConfig(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save default configuration file.");
        return 0;
    }
    return 1;
}

int TRV_TikaConfigUser::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    int ok = object->AddField("FileType", TRV_TIKA_USER_CONFIG_FILE_TYPE, 1) &&
             object->AddField("Version", TRV_TIKA_SERVICE_VERSION, 1) &&
             object->AddField("DataDirectory", m_DataDirectory.c_str(), 1) &&
             object->AddField("ControlPort", m_ControlPort, 1) &&
             object->AddField("SaveMessages", static_cast<int32_t>(m_SaveMessages), 1) &&
             object->AddField("MessagesLogDir", m_MessagesLogDir.c_str(), 1) &&
             object->AddField("SaveTikaLog", static_cast<int32_t>(m_SaveTikaLog), 1) &&
             object->AddField("TikaLogDir", m_TikaLogDir.c_str(), 1) &&
             object->AddField("TikaBindAddress", m_TikaBindAddress.c_str(), 1);
    if (!ok)
        return 0;
    auto transport = std::make_unique<TRV_ConfigObj>("Transport", nullptr);
    if (!m_Transport.Save(transport.get()) || !object->AddField(transport.get(), 1))
        return 0;
    transport.release();
    return 1;
}

int TRV_TikaConfigUser::Deserialize(const TRV_ConfigObj* object)
{
    if (!ReadFields(object))
        return 0;
    if (m_Version != TRV_TIKA_SERVICE_VERSION)
        m_Changed = 1;
    if (!m_Changed)
        return 1;
    uint32_t error = 0;
    return SaveConfig(&error);
}

int TRV_TikaConfigUser::ReadFields(const TRV_ConfigObj* object)
{
    uint32_t type = 0;
    if (!object || !object->GetField("FileType", &type)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfigUser::Deserialize: cannot get the config file type");
        return 0;
    }
    if (type != TRV_TIKA_USER_CONFIG_FILE_TYPE) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_TikaConfigUser::Deserialize: the config file type mismatch, expected %" PRIu32
                   ", actual %" PRIu32,
                   TRV_TIKA_USER_CONFIG_FILE_TYPE, type);
        return 0;
    }
    std::string text;
    m_Version.clear();
    if (object->GetField("Version", &text))
        m_Version = text.substr(0, 259);
    if (object->GetField("DataDirectory", &text))
        m_DataDirectory = Cut(text.c_str());
    if (object->GetField("MessagesLogDir", &text))
        m_MessagesLogDir = Cut(text.c_str());
    if (object->GetField("TikaLogDir", &text))
        m_TikaLogDir = Cut(text.c_str());
    if (object->GetField("TikaBindAddress", &text))
        m_TikaBindAddress = text;
    object->GetField("ControlPort", &m_ControlPort);
    int32_t flag = 0;
    if (object->GetField("SaveMessages", &flag))
        m_SaveMessages = flag ? 1 : 0;
    if (object->GetField("SaveTikaLog", &flag))
        m_SaveTikaLog = flag ? 1 : 0;
    TRV_ConfigObj* transport = nullptr;
    if (object->GetField("Transport", &transport) && transport && !m_Transport.Load(transport))
        return 0;
    return 1;
}

int TRV_TikaConfigUser::LoadConfig(uint32_t* error)
{
    if (m_ConfigFileName.empty()) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    TRV_ConfigObj root(TRV_TIKA_USER_CONFIG_ROOT, nullptr);
    uint32_t loadError = 0;
    if (!root.Load(m_ConfigFileName.c_str(), nullptr, &loadError)) {
        SetError(error, loadError ? loadError : TRV_ERR_INVALID);
        return 0;
    }
    if (!Deserialize(&root)) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_TikaConfigUser::SaveConfig(uint32_t* error)
{
    if (m_ConfigFileName.empty()) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    TRV_ConfigObj root(TRV_TIKA_USER_CONFIG_ROOT, nullptr);
    uint32_t saveError = TRV_ERR_NO_MEMORY;
    if (!Serialize(&root) || !root.Save(m_ConfigFileName.c_str(), nullptr, &saveError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfigUser::SaveConfig: cannot save user configuration file (ERR:%" PRIu32 ") - %s",
                   saveError, m_ConfigFileName.c_str());
        SetError(error, saveError);
        return 0;
    }
    m_Version = TRV_TIKA_SERVICE_VERSION;
    m_Changed = 0;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_TikaConfigUser::SetConfig(const TRV_TikaConfigUser* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj copy("UserConfig", nullptr);
    if (!other->Serialize(&copy))
        return 0;
    if (!ReadFields(&copy))
        return 0;
    m_ConfigFileName = other->m_ConfigFileName;
    m_Version = other->m_Version;
    return 1;
}

TRV_TikaConfigUser* TRV_TikaConfigUser::Clone() const
{
    auto* copy = new (std::nothrow) TRV_TikaConfigUser(m_Config, m_Params);
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfigUser::Clone: Cannot create TRV_TikaConfigUser");
        return nullptr;
    }
    if (!copy->SetConfig(this)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfigUser::Clone: Cannot copy product configuration");
        delete copy;
        return nullptr;
    }
    return copy;
}
