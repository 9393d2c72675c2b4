// The object through which programs drive a server: the client proxy plus the
// login exchange, the configuration backup and restore, report download and
// the start of a saved command with explicit inputs. Every member answers 1
// or 0 and reports its own failure at level 5. Used by one thread at a time,
// like the client it extends; holds no state of its own.
//
// Login keeps the password off the wire and out of the server's files: in
// mode 2 the client proves the password against the account's salted PBKDF2
// verifier with a proof bound to the connection's random nonce (first a
// request for the account's salt, then the proof); mode 1 sends the password
// only inside TLS; mode 0 (trusting the client's own check) is refused over
// the network.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "remote/TRV_HarbrookClient.h"

class TRV_HbkReport;

constexpr uint32_t TRV_HBK_BACKUP_FILE_TYPE = 1010;

class TRV_HarbrookInterface : public TRV_HarbrookClient {
public:
    TRV_HarbrookInterface();
    explicit TRV_HarbrookInterface(const TRV_NetSettings& settings);

    int Login(const char* userName, const char* password, uint32_t* loginStatus, uint32_t* clientUserId,
              uint32_t* permissions);

    // The server's product identity, user configuration and saved commands
    // into one sealed file, written only once everything was received. The
    // configuration's stored secrets are left out, or, with an operator
    // passphrase, kept sealed under it (TRV_HbkBackupSecrets).
    int BackupServerConfiguration(const char* filePath, const char* passphrase = nullptr);
    // Checks the whole file first (with the passphrase, its secrets too);
    // then replaces the server's configuration and commands, putting the
    // previous ones back when any step fails. Secrets the file does not
    // bring stay the server's.
    int RestoreServerConfiguration(const char* filePath, const char* passphrase = nullptr);
    // Downloads a stored report into a private temporary directory and loads
    // it into the report; the copy is removed on every path.
    int GetReport(uint32_t reportId, TRV_HbkReport* report);
    // The names of the lists' items are the input paths, in list order.
    int StartCommandEx(const char* commandName, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                       uint32_t startMode, uint32_t* taskId);
    using TRV_HarbrookClient::StartCommandEx;

private:
    int SnapshotCommands(TRV_ConfigObj* list);
    int ApplyBackup(TRV_ConfigObj* userConfig, TRV_ConfigObj* commands, const char* context);
};
