#include "remote/TRV_HarbrookInterface.h"

#include <cstring>
#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_LoginVerifier.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Users.h"
#include "remote/TRV_HbkBackupSecrets.h"
#include "reports/TRV_HbkReport.h"

namespace {

constexpr uint32_t kAllSections = 0xFFFFFFFF;

std::unique_ptr<TRV_ConfigObj> Own(TRV_ConfigObj* object)
{
    return std::unique_ptr<TRV_ConfigObj>(object);
}

// Removes a temporary directory and what it holds on every path.
class PrivateTempDir {
public:
    PrivateTempDir() { m_Made = TRV_MakeTempDir("harbrook_report_", m_Path, sizeof(m_Path)); }
    ~PrivateTempDir()
    {
        if (m_Made) {
            TRV_DeleteFile(File().c_str());
            TRV_RemoveDirectory(m_Path);
        }
    }
    PrivateTempDir(const PrivateTempDir&) = delete;
    PrivateTempDir& operator=(const PrivateTempDir&) = delete;
    int IsMade() const { return m_Made; }
    std::string File() const { return std::string(m_Path) + "/report.qrp"; }

private:
    char m_Path[TRV_MAX_PATH] = {};
    int m_Made = 0;
};

}  // namespace

TRV_HarbrookInterface::TRV_HarbrookInterface()
{
    SetObjectValid(1);
}

TRV_HarbrookInterface::TRV_HarbrookInterface(const TRV_NetSettings& settings) : TRV_HarbrookClient(settings)
{
    SetObjectValid(1);
}

int TRV_HarbrookInterface::Login(const char* userName, const char* password, uint32_t* loginStatus,
                                 uint32_t* clientUserId, uint32_t* permissions)
{
    TRV_NetTransport* transport = GetNetTransport();
    uint32_t mode = transport->GetServerLoginMode();
    char hostName[260] = {};
    TRV_GetHostName(hostName, sizeof(hostName));
    if (!userName || !password)
        return 0;
    if (mode == 0) {
        TRV_REPORT(5, "TRV_HarbrookInterface::Login: the server asks for no login check, refused over the network");
        return 0;
    }
    if (mode == 1 && transport->GetProtocolVersion().empty()) {
        TRV_REPORT(5, "TRV_HarbrookInterface::Login: a password is sent only over TLS");
        return 0;
    }
    if (mode != 1 && mode != 2) {
        TRV_REPORT(5, "TRV_HarbrookInterface::Login: invalid server login mode - %u", mode);
        return 0;
    }

    auto exchange = [&](const char* secretName, const char* secret, std::unique_ptr<TRV_ConfigObj>* results) {
        TRV_ConfigObj data("LoginData", nullptr);
        if (!data.AddField("HostName", hostName, 1) || !data.AddField("UserName", userName, 1) ||
            (secretName && !data.AddField(secretName, secret, 1))) {
            TRV_REPORT(5, "TRV_HarbrookInterface::Login: login data error");
            return 0;
        }
        // The request links the object for the call only; it stays ours.
        TRV_ConfigObj* received = nullptr;
        int ok = LoginEx2(&data, &received);
        results->reset(received);
        if (!ok)
            TRV_REPORT(5, "TRV_HarbrookInterface::Login: cannot communicate with the server");
        return ok;
    };

    std::unique_ptr<TRV_ConfigObj> results;
    if (mode == 1) {
        if (!exchange("Password", password, &results))
            return 0;
    } else {
        // The account's salt first, then the proof for this connection.
        if (!exchange(nullptr, nullptr, &results))
            return 0;
        char salt[260] = {};
        uint32_t iterations = 0;
        if (!results->GetField("Salt", salt, sizeof(salt)) || !results->GetField("Iterations", &iterations)) {
            TRV_REPORT(5, "TRV_HarbrookInterface::Login: login results error");
            return 0;
        }
        std::string message = TRV_MakeLoginMessage(userName, transport->GetLoginNonce().c_str(), salt);
        std::string proof = TRV_MakeLoginProof(password, salt, iterations, message.c_str());
        if (proof.empty()) {
            TRV_REPORT(5, "TRV_HarbrookInterface::Login: login data error");
            return 0;
        }
        if (!exchange("AuthSig", proof.c_str(), &results))
            return 0;
    }
    if (!results->GetField("LoginStatus", loginStatus)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::Login: cannot get login status");
        return 0;
    }
    if (!results->GetField("ClientUserId", clientUserId)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::Login: cannot get client user ID");
        return 0;
    }
    if (!results->GetField("Permissions", permissions)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::Login: cannot get user permissions");
        return 0;
    }
    return 1;
}

int TRV_HarbrookInterface::SnapshotCommands(TRV_ConfigObj* list)
{
    uint32_t count = 0;
    if (!GetCommandCount(&count)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::BackupServerConfiguration: cannot get server command count");
        return 0;
    }
    for (uint32_t index = 0; index < count; ++index) {
        uint32_t id = 0, type = 0;
        char name[260] = {};
        if (!GetCommandInfoByIndex(index, &id, &type, name)) {
            TRV_REPORT(5, "TRV_HarbrookInterface::BackupServerConfiguration: cannot get command info - %u", index);
            return 0;
        }
        TRV_ConfigObj* command = nullptr;
        if (!GetCommand(name, &command)) {
            TRV_REPORT(5, "TRV_HarbrookInterface::BackupServerConfiguration: cannot get command - %s", name);
            return 0;
        }
        if (!command->SetName(name) || !list->AddField(command, 0)) {
            delete command;
            return 0;
        }
    }
    return 1;
}

int TRV_HarbrookInterface::BackupServerConfiguration(const char* filePath, const char* passphrase)
{
    uint32_t productType = 0;
    char version[260] = {}, host[260] = {};
    if (!GetServerInfo(&productType, version, host)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::BackupServerConfiguration: cannot get server info");
        return 0;
    }
    TRV_ConfigObj root("Backup", nullptr);
    root.AddField("FileType", TRV_HBK_BACKUP_FILE_TYPE, 1);
    root.AddField("ProductType", productType, 1);
    root.AddField("Version", version, 1);
    TRV_ConfigObj* config = nullptr;
    if (!GetUserConfig(&config)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::BackupServerConfiguration: cannot get server configuration object");
        return 0;
    }
    if (!TRV_HbkBackupSecrets::Seal(&root, config, passphrase)) {
        delete config;
        return 0;
    }
    if (!config->SetName("UserConfig") || !root.AddField(config, 0)) {
        delete config;
        return 0;
    }
    TRV_ConfigObj* commands = root.AddConfigObj("CommandList");
    if (!commands) {
        TRV_REPORT(5, "TRV_HarbrookInterface::BackupServerConfiguration: cannot add server command list object");
        return 0;
    }
    if (!SnapshotCommands(commands))
        return 0;
    uint32_t error = 0;
    if (!root.Save(filePath, nullptr, &error)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::BackupServerConfiguration: cannot save backup file - %s", filePath);
        return 0;
    }
    return 1;
}

int TRV_HarbrookInterface::ApplyBackup(TRV_ConfigObj* userConfig, TRV_ConfigObj* commands, const char* context)
{
    if (!DeleteAllCommands()) {
        TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot delete commands%s", context);
        return 0;
    }
    // A request links the caller's object itself: it goes as a copy of its own.
    std::unique_ptr<TRV_ConfigObj> config(userConfig->Clone());
    if (!config || !SetUserConfig(config.get(), kAllSections)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot update configuration%s", context);
        return 0;
    }
    // The commands were all deleted: each comes back as a new saved command.
    for (uint32_t i = 0; i < commands->GetFieldCount(); ++i) {
        TRV_Field* entry = nullptr;
        commands->GetFieldByIndex(i, &entry);
        std::unique_ptr<TRV_ConfigObj> copy(new TRV_ConfigObj());
        if (!copy->SetContent(entry) || !copy->SetName(entry->GetName())) {
            TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot copy command - %s%s",
                       entry->GetName(), context);
            return 0;
        }
        if (!ImportCommand(copy.get())) {
            TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot update command - %s%s",
                       entry->GetName(), context);
            return 0;
        }
    }
    return 1;
}

int TRV_HarbrookInterface::RestoreServerConfiguration(const char* filePath, const char* passphrase)
{
    uint32_t productType = 0;
    char version[260] = {}, host[260] = {};
    if (!GetServerInfo(&productType, version, host)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot get server info");
        return 0;
    }
    TRV_ConfigObj root("Backup", nullptr);
    uint32_t error = 0;
    if (!root.Load(filePath, nullptr, &error)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot load backup file - %s", filePath);
        return 0;
    }
    uint32_t fileType = 0;
    if (!root.GetField("FileType", &fileType) || fileType != TRV_HBK_BACKUP_FILE_TYPE) {
        TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: invalid backup file - %s", filePath);
        return 0;
    }
    TRV_ConfigObj* userConfig = root.GetConfigObj("UserConfig");
    TRV_ConfigObj* commands = root.GetConfigObj("CommandList");
    if (!userConfig || !commands) {
        TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot get configuration object");
        return 0;
    }
    for (uint32_t i = 0; i < commands->GetFieldCount(); ++i) {
        TRV_Field* entry = nullptr;
        if (!commands->GetFieldByIndex(i, &entry) || !entry->IsConfigObj() || !entry->GetName() ||
            !*entry->GetName()) {
            TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: invalid backup file - %s", filePath);
            return 0;
        }
    }

    if (!TRV_HbkBackupSecrets::Open(&root, userConfig, passphrase))
        return 0;

    // What the server holds now, to put back when the restore fails half-way.
    TRV_ConfigObj* current = nullptr;
    if (!GetUserConfig(&current)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot get server configuration object");
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> previousConfig = Own(current);
    TRV_ConfigObj previousCommands("CommandList", nullptr);
    if (!SnapshotCommands(&previousCommands))
        return 0;
    // Secrets the backup does not bring stay the server's.
    uint32_t secretCount = 0;
    const char* const* secrets = TRV_HbkBackupSecrets::GetSecretFields(&secretCount);
    for (uint32_t i = 0; i < secretCount; ++i) {
        const char* secret = secrets[i];
        const char* value = previousConfig->GetField(secret);
        if (value && !userConfig->IsFieldExists(secret))
            userConfig->AddField(secret, value, 1);
    }
    if (ApplyBackup(userConfig, commands, ""))
        return 1;
    if (!ApplyBackup(previousConfig.get(), &previousCommands, " (while putting the previous state back)"))
        TRV_REPORT(5, "TRV_HarbrookInterface::RestoreServerConfiguration: the previous configuration could not be "
                      "put back");
    return 0;
}

int TRV_HarbrookInterface::GetReport(uint32_t reportId, TRV_HbkReport* report)
{
    char remote[260] = {};
    if (!GetReportFileName(reportId, remote)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::GetReport: cannot get report info - %u", reportId);
        return 0;
    }
    PrivateTempDir dir;
    if (!dir.IsMade()) {
        TRV_REPORT(5, "TRV_HarbrookInterface::GetReport: cannot access temp directory");
        return 0;
    }
    std::string local = dir.File();
    uint32_t error = 0;
    if (!GetNetTransport()->DownloadFile(remote, local.c_str(), 16384, 0, &error, nullptr, nullptr, nullptr)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::GetReport: cannot download report file - %s", remote);
        return 0;
    }
    if (!report->Load(local.c_str(), 1, nullptr, &error)) {
        TRV_REPORT(5, "TRV_HarbrookInterface::GetReport: cannot load report file - %s", local.c_str());
        return 0;
    }
    return 1;
}

int TRV_HarbrookInterface::StartCommandEx(const char* commandName, TRV_List<uint32_t>* inputDirs,
                                          TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t* taskId)
{
    TRV_ConfigObj dirs("InputDirs", nullptr), files("InputFiles", nullptr);
    auto fill = [](TRV_List<uint32_t>* list, TRV_ConfigObj* object) {
        for (auto* node = list ? list->GetHead() : nullptr; node; node = node->m_Next) {
            if (node->m_Name && !object->AddField(node->m_Name, "", 0))
                return 0;
        }
        return 1;
    };
    if (!fill(inputDirs, &dirs) || !fill(inputFiles, &files))
        return 0;
    return TRV_HarbrookClient::StartCommandEx(commandName, &dirs, &files, startMode, taskId);
}
