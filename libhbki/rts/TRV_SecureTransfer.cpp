/*
 * Opens and holds one authenticated connection to a destination server and offers the helpers that
 * the secure engines share around it. Connect builds the TLS settings, then goes through
 * connecting, login and the transfer grant in that order, and stores the connection only when each
 * step has succeeded. From then on GetTransport gives the channel for file operations, which
 * CreateRemoteDirectory uses as well. ClientSettings and AddRunResults are static and need no
 * connection.
 */
#include "rts/TRV_SecureTransfer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkDirs.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "logs/TRV_HbkLog.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Milliseconds a connection may take (TCP, TLS and the greeting).
constexpr uint32_t kSecureConnectTimeout = 10000;

}  // namespace

// Constructor and destructor are defined here because the header only declares
// TRV_HarbrookInterface, and the unique_ptr needs the complete type to delete it.
TRV_SecureTransfer::TRV_SecureTransfer() = default;

TRV_SecureTransfer::~TRV_SecureTransfer() = default;

TRV_NetSettings TRV_SecureTransfer::ClientSettings(const TRV_HbkConfigUser* userConfig)
{
    TRV_NetSettings settings = TRV_NetSettings::GetDefaults();
    const char* caFile = getenv("HARBROOK_TLS_CA_FILE");
    const char* fingerprint = getenv("HARBROOK_TLS_FINGERPRINT");
    if (caFile && *caFile)
        settings.CaFile = caFile;
    if (fingerprint && *fingerprint)
        settings.Fingerprint = fingerprint;
    // The certificate files are looked for only when the environment named neither a CA file nor a
    // fingerprint. A caller without a user configuration gets the settings without this search.
    if (settings.CaFile.empty() && settings.Fingerprint.empty() && userConfig) {
        char directory[TRV_MAX_PATH] = {};
        char path[TRV_MAX_PATH] = {};
        if (TRV_GetDirName(userConfig->GetConfigFileName(), directory, sizeof(directory)) &&
            TRV_PathJoin(directory, "server.crt", path, sizeof(path)) && TRV_IsFileExists(path))
            settings.CaFile = path;
        else if (TRV_HbkGetConfDir(directory, sizeof(directory)) &&
                 TRV_PathJoin(directory, "server.crt", path, sizeof(path)) && TRV_IsFileExists(path))
            settings.CaFile = path;
    }
    return settings;
}

void TRV_SecureTransfer::AddRunResults(TRV_ConfigObj* results, const char* done, uint32_t totalFiles,
                                       uint64_t totalSpace, uint32_t doneFiles, uint64_t doneSpace,
                                       uint64_t processTime)
{
    char date[TRV_MAX_NAME];
    char clock[TRV_MAX_NAME];
    char text[TRV_MAX_NAME];
    results->Clear();
    TRV_HbkGetNowTexts(1027, date, sizeof(date), clock, sizeof(clock));
    results->AddField("Date", date, 0);
    results->AddField("Time", clock, 0);
    results->AddField("Total Files", totalFiles, 1);
    TRV_FormatSize(totalSpace, text, sizeof(text));
    results->AddField("Total Space", text, 1);
    // The word given becomes the prefix of two row names: "Sync" yields "Sync Files" and "Sync
    // Space".
    const std::string word = done;
    results->AddField((word + " Files").c_str(), doneFiles, 1);
    TRV_FormatSize(doneSpace, text, sizeof(text));
    results->AddField((word + " Space").c_str(), text, 1);
    TRV_FormatTime(processTime, text, sizeof(text));
    results->AddField("Process Time", text, 1);
}

int TRV_SecureTransfer::Connect(const char* className, const tagTRV_SECURE_DEST& dest, TRV_HbkConfigUser* userConfig,
                                uint32_t* error)
{
    // An earlier connection is dropped first, so a failed Connect leaves the object unconnected
    // rather than on the old server.
    Disconnect();
    TRV_NetSettings settings = ClientSettings(userConfig);
    // "Secure" means TLS with the server checked, whatever a setting says.
    settings.TlsEnabled = 1;
    // Held in a local until the end: each early return below destroys it, and m_Interface stays
    // empty.
    auto connection = std::make_unique<TRV_HarbrookInterface>(settings);
    if (!connection->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::ConnectToServer: cannot create control interface", className);
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    const unsigned long port = dest.Port;
    if (!connection->Connect(dest.Host.c_str(), dest.Port, kSecureConnectTimeout, error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot connect to Harbrook Server - %s:%lu", dest.Host.c_str(), port);
        return 0;
    }
    uint32_t status = 0, userId = 0, permissions = 0;
    // Two different failures: a return of 0 means the login call itself did not work, while a
    // status other than 1 below means the server answered and refused.
    if (!connection->Login(dest.User.c_str(), dest.Password.c_str(), &status, &userId, &permissions)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot login to Harbrook Server - %s:%lu", dest.Host.c_str(), port);
        *error = TRV_ERR_LOGIN_FAILED;
        return 0;
    }
    if (status != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot login to Harbrook Server - %s:%lu as %s", dest.Host.c_str(), port, dest.User.c_str());
        *error = TRV_ERR_LOGIN_REFUSED;
        return 0;
    }
    char hostName[TRV_MAX_NAME] = {};
    TRV_GetHostName(hostName, sizeof(hostName));
    // Cleared because it still holds the login's 1, which would otherwise pass as the transfer
    // grant if the call fails without writing it.
    status = 0;
    if (!connection->EnableFileTransfers(hostName, &status)) {
        // The server's reason, when it refused (its read-only mode).
        TRV_HbkLog log(userConfig, 1, 0);
        uint32_t sessionId = 0;
        tagTRV_ERROR_DESCR record{};
        if (connection->GetDebugLog(0xFFFFFFFFu, 1, &sessionId, &log) && log.GetMessageByPos(0, &record) &&
            strstr(record.Message, "read-only mode")) {
            // The message is reported from the known phrase on, without what precedes it; if only
            // the shorter "read-only mode" matched, the whole message is shown.
            const char* text = strstr(record.Message, "the server is in read-only mode");
            TRV_REPORT(TRV_LEVEL_ERROR, "%s - %s:%lu", text ? text : record.Message, dest.Host.c_str(), port);
            *error = TRV_TranslateOsError(EROFS);
            return 0;
        }
    }
    if (status != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Destination Harbrook Server file transfers are disabled.");
        TRV_REPORT(TRV_LEVEL_ERROR, "Open the Harbrook Server options dialog and enable file transfers.");
        *error = TRV_ERR_TRANSFER_DISABLED;
        return 0;
    }
    m_Interface = std::move(connection);
    *error = 0;
    return 1;
}

// Tries the full path first and climbs only when the server says that something is missing. With
// only /a present, /a/b/c fails, the recursion makes /a/b, and /a/b/c is tried again. *created
// speaks of the last directory alone, not of parents made on the way.
int TRV_SecureTransfer::CreateRemoteDirectory(const std::string& path, int* created, uint32_t* error)
{
    *created = 0;
    TRV_NetTransport* transport = GetTransport();
    if (!transport) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    if (transport->CreateDirectoryA(path.c_str(), error)) {
        *created = 1;
        return 1;
    }
    if (*error == TRV_ERR_REMOTE_EXISTS)
        return 1;
    // A missing parent is made first, then the directory again.
    const size_t slash = path.rfind('/');
    // A path directly below the root, such as "/x", has its slash at 0 and ends the recursion, as
    // the root cannot be created.
    if ((*error != ENOENT && *error != TRV_ERR_NOT_FOUND) || slash == std::string::npos || slash == 0)
        return 0;
    int parentCreated = 0;
    if (!CreateRemoteDirectory(path.substr(0, slash), &parentCreated, error))
        return 0;
    if (transport->CreateDirectoryA(path.c_str(), error)) {
        *created = 1;
        return 1;
    }
    // The directory may have appeared between the two attempts, which counts as success with
    // *created 0. *error keeps its code then, so callers must go by the return value.
    return *error == TRV_ERR_REMOTE_EXISTS;
}

void TRV_SecureTransfer::Disconnect()
{
    m_Interface.reset();
}

// Tells that Connect succeeded and Disconnect has not been called since; it does not probe the
// line.
int TRV_SecureTransfer::IsConnected() const
{
    return m_Interface ? 1 : 0;
}

// Null while unconnected. Fetch it again after each Connect, because Disconnect destroys the
// interface it came from.
TRV_NetTransport* TRV_SecureTransfer::GetTransport()
{
    return m_Interface ? m_Interface->GetNetTransport() : nullptr;
}
