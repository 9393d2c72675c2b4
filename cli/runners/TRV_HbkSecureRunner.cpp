#include "runners/TRV_HbkSecureRunner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "commands/TRV_Command.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AbsolutePath.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_Path.h"
#include "rts/TRV_ScopyManager.h"
#include "rts/TRV_SsyncManager.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkServerRunner.h"
#include "runners/TRV_HbkSyncRunner.h"
#include "settings/TRV_ScopyOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr const char* kSsyncName = "Secure File Sync";
constexpr uint32_t kSecureText = 260;
constexpr const char* kHostMissing = "Destination Harbrook Server host name is missing.";
constexpr const char* kDirMissing = "Destination Harbrook Server directory is missing.";

// The extra copy-metadata bits the command line asks for.
uint32_t SecureFlags(TRV_HbkTool* tool, int withTime)
{
    uint32_t flags = 0;
    if (tool->HasOption("attr"))
        flags |= 0x1;
    if (withTime && tool->HasOption("time"))
        flags |= 0x4;
    if (tool->HasOption("verify"))
        flags |= 0x8000;
    if (tool->HasOption("compress"))
        flags |= 0x10000;
    if (tool->HasOption("encrypt"))
        flags |= 0x20000;
    return flags;
}

// The files of a tree in name order: "name/" for directories, "name size"
// for files, recursively.
void SecureListing(const std::string& root, const std::string& prefix, std::string* out)
{
    TRV_Directory listing;
    uint32_t error = 0;
    if (!listing.Parse(root.c_str(), "*", TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS |
                                              TRV_DIR_PARSE_HIDDEN,
                       0, 0, &error))
        return;
    listing.Sort();
    for (const tagTRV_DIR_ITEM* item = listing.GetFileList()->First; item; item = item->Next)
        *out += prefix + item->Name + " " + std::to_string(item->Size) + "\n";
    for (const tagTRV_DIR_ITEM* item = listing.GetDirList()->First; item; item = item->Next) {
        *out += prefix + item->Name + "/\n";
        SecureListing(root + "/" + item->Name, prefix + item->Name + "/", out);
    }
}

}  // namespace

template <class Operation>
int TRV_HbkSecureRunner::ReadRemote(Operation* operation)
{
    const std::string host = m_Tool->HasOption("server") ? m_Tool->GetOption("server", kSecureText) : "";
    if (host.empty()) {
        printf("%s\n", kHostMissing);
        return 0;
    }
    const std::string dest = m_Tool->HasOption("dest") ? m_Tool->GetOption("dest", TRV_MAX_PATH) : "";
    if (dest.empty()) {
        printf("%s\n", kDirMissing);
        return 0;
    }
    operation->SetDestPort(TRV_REMOTE_DEFAULT_PORT);
    if (m_Tool->HasOption("port")) {
        const unsigned long port = strtoul(m_Tool->GetOption("port", kSecureText).c_str(), nullptr, 10);
        if (port == 0 || port > 65535) {
            printf("Invalid port number - %s\n", m_Tool->GetOption("port", kSecureText).c_str());
            return 0;
        }
        operation->SetDestPort(static_cast<uint32_t>(port));
    }
    std::string user = m_Tool->HasOption("user") ? m_Tool->GetOption("user", kSecureText) : "";
    if (user.empty())
        user = TRV_HBK_DEFAULT_ACCOUNT_NAME;
    // The password: "-" reads it without echo; without the option the
    // environment gives it, so that it stays out of the process list.
    std::string password = m_Tool->HasOption("password") ? m_Tool->GetOption("password", kSecureText) : "";
    if (password == "-") {
        password = TRV_HbkServerRunner::PromptPassword();
    } else if (password.empty()) {
        const char* fromEnvironment = getenv("HARBROOK_SERVER_PASSWORD");
        password = fromEnvironment && *fromEnvironment ? fromEnvironment : "";
    }
    if (password.empty()) {
        TRV_HbkServerRunner::PrintPasswordMissing();
        return 0;
    }
    char normal[TRV_MAX_PATH];
    if (!TRV_NormalizePath(dest.c_str(), normal, sizeof(normal), 1) || normal[0] != '/') {
        printf("The destination directory of the server must be an absolute path - %s\n", dest.c_str());
        return 0;
    }
    operation->SetDestHost(host.c_str());
    operation->SetDestUser(user.c_str());
    operation->SetDestPassword(password.c_str());
    operation->SetDestDirectory(normal);
    return 1;
}

int TRV_HbkSecureRunner::CompareTrees(const char* source, const char* dest)
{
    std::string left, right;
    SecureListing(source, "", &left);
    SecureListing(dest, "", &right);
    if (left != right) {
        printf("ERROR: Source and destination directories are not identical.\n");
        return 0;
    }
    printf("OK: Source and destination directories are identical.\n");
    return 1;
}

int TRV_HbkSecureRunner::CmdScopy()
{
    TRV_ScopyOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame(m_Tool).ParseProcessOptions(operation.GetProcessOptions()))
        return 0;
    TRV_ProcessOptions* options = operation.GetProcessOptions();
    options->SetCopyMetaData(options->GetCopyMetaData() | SecureFlags(m_Tool, 1));
    if (!ReadRemote(&operation))
        return 0;
    if (!RunScopy(m_Tool->GetContext(), &operation))
        return 0;
    if (m_Tool->HasOption("test")) {
        auto* first = m_Tool->GetContext()->GetInputDirs()->GetHead();
        if (!first || !first->m_Name) {
            printf("ERROR: Source and destination directories are not identical.\n");
            return 0;
        }
        char name[TRV_MAX_PATH] = {};
        TRV_GetSubDirName(first->m_Name, name, sizeof(name));
        const std::string dest = std::string(operation.GetDestDirectory()) + "/" + name;
        return CompareTrees(first->m_Name, dest.c_str());
    }
    return 1;
}

int TRV_HbkSecureRunner::ExecuteScopyCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_ScopyOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "secure copy"))
        return 0;
    return RunScopy(context, &operation);
}

int TRV_HbkSecureRunner::RunScopy(TRV_HbkContext* context, TRV_ScopyOperation* operation)
{
    TRV_List<uint32_t>* dirs = context->GetInputDirs();
    TRV_List<uint32_t>* files = context->GetInputFiles();
    if (!dirs->Count() && !files->Count()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "No source directories or files specified.");
        return 0;
    }
    if (!operation->GetDestHost()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kHostMissing);
        return 0;
    }
    if (!operation->GetDestDirectory()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kDirMissing);
        return 0;
    }
    auto manager =
        std::make_unique<TRV_ScopyManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!manager->Init(operation, {dirs, files, context->GetInputsMode()}) || !manager->StartProcess())
        return 0;
    return TRV_HbkRunFrame(m_Tool).WaitForOperation(context, manager.get());
}

int TRV_HbkSecureRunner::CmdSsync()
{
    TRV_SsyncOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame(m_Tool).ParseProcessOptions(operation.GetProcessOptions()))
        return 0;
    TRV_ProcessOptions* options = operation.GetProcessOptions();
    options->SetCopyMetaData(options->GetCopyMetaData() | SecureFlags(m_Tool, 0));
    if (m_Tool->HasOption("workers") || m_Tool->HasOption("streams"))
        operation.SetSyncWorkers(options->GetStreamCount());
    const std::string source = m_Tool->HasOption("source") ? m_Tool->GetOption("source", TRV_MAX_PATH) : "";
    if (source.empty()) {
        printf("Source directory is missing.\n");
        return 0;
    }
    const std::string mode = m_Tool->HasOption("sync_mode") ? m_Tool->GetOption("sync_mode", kSecureText) : "";
    if (!mode.empty()) {
        uint32_t syncMode = 0;
        if (!TRV_HbkSyncRunner::ParseSyncMode(mode.c_str(), &syncMode)) {
            printf("Invalid file synchronization mode - %s\n\n%s\n", mode.c_str(), TRV_HbkSyncRunner::kSyncModesText);
            return 0;
        }
        operation.SetSyncMode(syncMode);
    }
    if (m_Tool->HasOption("preview"))
        operation.SetPreviewMode(1);
    if (!ReadRemote(&operation))
        return 0;
    char normal[TRV_MAX_PATH];
    char absolute[TRV_MAX_PATH];
    if (!TRV_GetAbsolutePath(source.c_str(), absolute, sizeof(absolute)) ||
        !TRV_NormalizePath(absolute, normal, sizeof(normal), 1)) {
        printf("Source directory is missing.\n");
        return 0;
    }
    operation.SetSourceDirectory(normal);
    if (!RunSsync(m_Tool->GetContext(), &operation, kSsyncName))
        return 0;
    if (m_Tool->HasOption("test"))
        return CompareTrees(operation.GetSourceDirectory(), operation.GetDestDirectory());
    return 1;
}

int TRV_HbkSecureRunner::ExecuteSsyncCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_SsyncOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "secure sync"))
        return 0;
    return RunSsync(context, &operation, command->GetName());
}

int TRV_HbkSecureRunner::RunSsync(TRV_HbkContext* context, TRV_SsyncOperation* operation, const char* name)
{
    if (!operation->GetSourceDirectory()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Source directory is missing.");
        return 0;
    }
    if (!operation->GetDestHost()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kHostMissing);
        return 0;
    }
    if (!operation->GetDestDirectory()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kDirMissing);
        return 0;
    }
    auto manager =
        std::make_unique<TRV_SsyncManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!manager->Init(operation, name)) {
        TRV_ProcessLog* log = manager->GetProcessLog();
        for (auto* node = log->GetOperationList()->GetHead(); node; node = node->m_Next)
            if (node->m_Item)
                printf("%s - %s\n", node->m_Item->GetDescription() ? node->m_Item->GetDescription() : "",
                       node->m_Item->GetName() ? node->m_Item->GetName() : "");
        return 0;
    }
    if (!manager->StartProcess())
        return 0;
    const int result = TRV_HbkRunFrame(m_Tool).WaitForOperation(context, manager.get());
    if (operation->GetPreviewMode()) {
        printf("Preview (nothing was changed):\n\n");
        for (const std::string& line : manager->GetPreviewActions())
            printf("%s\n", line.c_str());
        printf("\n");
    }
    return result;
}
