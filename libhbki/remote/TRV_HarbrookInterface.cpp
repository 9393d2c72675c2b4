/*
 * Turns the raw object calls inherited from TRV_HarbrookClient into calls on typed records, and
 * adds the operations that take several of them: login, saving and restoring the server
 * configuration, fetching a report file. Most methods go through two helpers: Receive takes the
 * object a remote call hands over, lets the record read it and destroys it, while Send serialises
 * a record into a local object and passes that on. Methods return nonzero for success and 0 for
 * failure; many report the reason through TRV_REPORT, some fail silently. Login also leaves its
 * outcome in members that each attempt resets. A restore takes a snapshot of the server before its
 * first change, so that ApplyBackup can put the old state back by the same route.
 */
#include "remote/TRV_HarbrookInterface.h"

#include <cerrno>

#include <cinttypes>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_ExportProfiles.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_LoginVerifier.h"
#include "engine/TRV_HbkCounters.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_DiskVolumeList.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Users.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobList.h"
#include "logs/TRV_HbkLog.h"
#include "logs/TRV_ProcessLog.h"
#include "monitor/TRV_MonReport.h"
#include "monitors/TRV_SmartReport.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonList.h"
#include "net/TRV_NetShareList.h"
#include "remote/TRV_HbkBackupSecrets.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportView.h"
#include "settings/TRV_TikaService.h"
#include "remote/TRV_BatchCommand.h"
#include "remote/TRV_BatchTaskList.h"
#include "settings/TRV_TikaServiceList.h"
#include "fs/TRV_PrivateTempFile.h"
#include "remote/TRV_HarbrookProtocol.h"

namespace {

// Every bit set, so a mask built from it covers all sections; ApplyBackup takes the commands part
// out of it before sending.
constexpr uint32_t kAllSections = 0xFFFFFFFF;

// Takes over an object that a call returned through a raw pointer. Null gives an empty owner, so
// callers can wrap first and test the result afterwards.
std::unique_ptr<TRV_ConfigObj> Own(TRV_ConfigObj* object)
{
    return std::unique_ptr<TRV_ConfigObj>(object);
}

// A remote call that hands over one object, read into the caller's record:
// callFailed reports a failed call, readFailed a record that cannot read
// the object; the object is destroyed on every path.
template <typename Call, typename Read, typename CallFailed, typename ReadFailed>
int Receive(Call call, Read read, CallFailed callFailed, ReadFailed readFailed)
{
    // Starts as null, so the delete after a failed call does nothing when the call set no object,
    // and frees it when it did.
    TRV_ConfigObj* received = nullptr;
    if (!call(&received)) {
        delete received;
        callFailed();
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> object = Own(received);
    // A call that succeeds without handing over an object counts as a read failure: readFailed
    // runs, not callFailed, and the record is not asked to read null.
    if (!object || !read(object.get())) {
        readFailed();
        return 0;
    }
    return 1;
}

// The caller's record serialised into a fresh object, handed to a remote
// call: writeFailed reports a record that cannot be written, callFailed a
// failed call.
template <typename Write, typename Call, typename WriteFailed, typename CallFailed>
int Send(Write write, Call call, WriteFailed writeFailed, CallFailed callFailed)
{
    // The object dies with this function, so a call passed in here must not keep a pointer to it
    // after it returns.
    TRV_ConfigObj object("Object", nullptr);
    // The remote call is made only after a complete write, so a record that cannot be serialised
    // does not reach the server.
    if (!write(&object)) {
        writeFailed();
        return 0;
    }
    if (!call(&object)) {
        callFailed();
        return 0;
    }
    return 1;
}

// For methods that return a plain 0 without a report. It fits either failure slot, because Receive
// and Send call both without arguments.
void Quiet() {}

}  // namespace

// Both constructors set the valid flag in their body, that is, only after the base class has been
// constructed.
TRV_HarbrookInterface::TRV_HarbrookInterface()
{
    SetObjectValid(1);
}

TRV_HarbrookInterface::TRV_HarbrookInterface(const TRV_NetSettings& settings) : TRV_HarbrookClient(settings)
{
    SetObjectValid(1);
}

// Chooses the sentence for a failed connection, the most telling cause first: the server's own
// refusal text, a certificate that is not trusted, a reset, a failed address lookup, and last the
// errors where the port may be wrong. portHint is optional and becomes 1 only for that last group.
// Example: ECONNREFUSED with port 9000 and no refusal gives "no Harbrook server listens on port
// 9000 there" and a hint of 1; with a refusal text the same error gives that text and a hint of 0.
std::string TRV_HarbrookInterface::ConnectFailureText(uint32_t error, uint16_t port, const std::string& refusal,
                                                      int* portHint)
{
    // Cleared before the first test, because the early returns below do not touch it again.
    if (portHint)
        *portHint = 0;
    if (!refusal.empty())
        return "The server refused the connection: " + refusal;
    // The TLS check of the server failed: the port is right and no
    // password was sent.
    if (error == TRV_ERR_LOGIN_REFUSED)
        return "The server's certificate is not trusted: this client trusts the server.crt beside its "
               "configuration, $HARBROOK_TLS_CA_FILE or $HARBROOK_TLS_FINGERPRINT.";
    if (error == ECONNRESET)
        return "The server closed the connection before its greeting (a busy server does): try again later.";
    // Fetched ahead of the range test, because both the lookup errors and the last fallback use
    // the text. The range leaves out TRV_ERR_RESOLVE_BASE itself and includes
    // TRV_ERR_RESOLVE_LAST.
    char text[TRV_MAX_NAME] = {};
    TRV_GetErrorDescr(error, text, sizeof(text));
    // No address to try: the port has nothing to do with it.
    if (error > TRV_ERR_RESOLVE_BASE && error <= TRV_ERR_RESOLVE_LAST)
        return std::string(text) + ".";
    // From here on the port may be the cause: nothing listens on it, no answer comes from it, or
    // the error has no sentence of its own.
    if (portHint)
        *portHint = 1;
    if (error == ECONNREFUSED)
        return "The connection was refused: no Harbrook server listens on port " + std::to_string(port) + " there.";
    if (error == ETIMEDOUT)
        return "The connection timed out: no answer came from port " + std::to_string(port) + ".";
    return std::string(text) + ".";
}

// Logs in in one of two modes. Mode 1 sends the password itself; mode 2 makes two round trips, the
// first for the account's salt and iteration count, the second with a proof made from the
// password. A return of 1 means that the server answered and all three outputs were read, not that
// the login was accepted: the caller has to look at loginStatus for that. A return of 0 may leave
// some outputs written, as they are read one after the other.
int TRV_HarbrookInterface::Login(const char* userName, const char* password, uint32_t* loginStatus,
                                 uint32_t* clientUserId, uint32_t* permissions)
{
    TRV_NetTransport* transport = GetNetTransport();
    uint32_t mode = transport->GetServerLoginMode();
    // Reset before the first return, so an attempt that stops early does not show the message or
    // flags of the one before it.
    m_LoginMessage.clear();
    m_LoginUnanswered = 0;
    m_LoginDropped = 0;
    char hostName[260] = {};
    TRV_GetHostName(hostName, sizeof(hostName));
    if (!userName || !password)
        return 0;
    // Mode 0 ends in failure, not in a login without a check. Nothing has been sent by this method
    // at this point.
    if (mode == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::Login: the server asks for no login check, refused over the network");
        return 0;
    }
    // An empty protocol version stands for a connection without TLS. The test comes before any
    // exchange, so the password has not left the client when it fails.
    if (mode == 1 && transport->GetProtocolVersion().empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::Login: a password is sent only over TLS");
        return 0;
    }
    if (mode != 1 && mode != 2) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::Login: invalid server login mode - %u", mode);
        return 0;
    }

    // One login round trip with the host name, the user name and, when secretName is given, one
    // secret field. An earlier answer in results is replaced even if the call fails. On failure
    // the status code and the transport's refusal text decide the message and the flags that the
    // caller of Login can look at.
    auto exchange = [&](const char* secretName, const char* secret, std::unique_ptr<TRV_ConfigObj>* results) {
        TRV_ConfigObj data("LoginData", nullptr);
        if (!data.AddField("HostName", hostName, 1) || !data.AddField("UserName", userName, 1) ||
            (secretName && !data.AddField(secretName, secret, 1))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::Login: login data error");
            return 0;
        }
        // The request links the object for the call only; it stays ours.
        TRV_ConfigObj* received = nullptr;
        // Cleared so that the code read after a failure belongs to this call and not to an earlier
        // one.
        SetLastStatusCode(0);
        int ok = LoginEx2(&data, &received);
        // Taken over before the result is tested, so an object that came with a failed call is
        // freed as well.
        results->reset(received);
        if (!ok) {
            // Said as it is: a login without an answer is no wrong password.
            const uint32_t code = GetLastStatusCode();
            const std::string& refusal = transport->GetRefusal();
            // The order of the tests matters: a timeout goes before a refusal text, and a refusal
            // text before the reset codes, so the server's own words are preferred to the general
            // sentence about a closed connection. A failure that fits no branch leaves the message
            // empty and m_LoginUnanswered at 0, and is then reported at error level.
            if (code == ETIMEDOUT) {
                m_LoginUnanswered = 1;
                // The timeout is in milliseconds and is rounded up to whole seconds: 30000 gives
                // 30999 / 1000 = 30, and 1500 gives 2499 / 1000 = 2. Plain division would show a
                // timeout of 500 as 0 seconds.
                m_LoginMessage = "The server did not answer the login within " +
                                 std::to_string((GetReplyTimeout() + 999) / 1000) + " seconds.";
            } else if (!refusal.empty()) {
                m_LoginUnanswered = 1;
                // Set only in this branch, where the server closed the connection and said why. A
                // timeout, a cancelled login and a bare reset leave it at 0.
                m_LoginDropped = 1;
                m_LoginMessage = "The server closed the connection: " + refusal;
            } else if (code == ECANCELED) {
                // The user cancelled it: nothing to tell.
                m_LoginUnanswered = 1;
            } else if (code == ECONNRESET || code == ENOTCONN) {
                m_LoginUnanswered = 1;
                m_LoginMessage = "The server closed the connection during the login.";
            }
            // Where the login's own message says why, the plain fact is for
            // the debug log only.
            TRV_REPORT(m_LoginUnanswered ? TRV_LEVEL_DEBUG : TRV_LEVEL_ERROR,
                       "TRV_HarbrookInterface::Login: cannot communicate with the server");
        }
        return ok;
    };

    // Holds the latest answer. In mode 2 the reply with the salt gives way to the reply to the
    // proof, so the fields read at the end come from the final exchange in both modes.
    std::unique_ptr<TRV_ConfigObj> results;
    if (mode == 1) {
        if (!exchange("Password", password, &results))
            return 0;
    } else {
        // The account's salt first, then the proof for this connection.
        if (!exchange(nullptr, nullptr, &results))
            return 0;
        // Copied out now, because the second exchange replaces the object they are read from.
        char salt[260] = {};
        uint32_t iterations = 0;
        if (!results->GetField("Salt", salt, sizeof(salt)) || !results->GetField("Iterations", &iterations)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::Login: login results error");
            return 0;
        }
        // The server chooses the cost of the client's key derivation: a
        // count outside the accepted range is either a proof cheap to guess
        // the password from or minutes of CPU for this login.
        if (!TRV_IsLoginIterationsAccepted(iterations)) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_HarbrookInterface::Login: the server asks for %" PRIu32 " key derivation rounds for the login; accepted are %" PRIu32
                       " to %" PRIu32 ". Login refused.",
                       iterations, TRV_LOGIN_MIN_ITERATIONS, TRV_LOGIN_MAX_ITERATIONS);
            // Set although the server did answer: no proof was sent, so the password was not put
            // to the test, and the message gives the reason.
            m_LoginUnanswered = 1;
            m_LoginMessage = "The server asks for " + std::to_string(iterations) +
                             " key derivation rounds for the login; accepted are " +
                             std::to_string(TRV_LOGIN_MIN_ITERATIONS) + " to " +
                             std::to_string(TRV_LOGIN_MAX_ITERATIONS) + ". Login refused.";
            return 0;
        }
        // The message joins the user name, the connection's login nonce and the salt, and the
        // proof is made over it with the password. A proof made for one nonce therefore belongs to
        // that login only. In this mode the password is used on this side and is not a field of
        // either request.
        std::string message = TRV_MakeLoginMessage(userName, transport->GetLoginNonce().c_str(), salt);
        std::string proof = TRV_MakeLoginProof(password, salt, iterations, message.c_str());
        // An empty string means that the proof could not be made; the second request is then not
        // sent.
        if (proof.empty()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::Login: login data error");
            return 0;
        }
        if (!exchange("AuthSig", proof.c_str(), &results))
            return 0;
    }
    // A reply without a status is a failed call, which the caller must not mistake for a refused
    // login.
    if (!results->GetField("LoginStatus", loginStatus)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::Login: cannot get login status");
        return 0;
    }
    // The server's text is read only for a status other than 1, so a login with status 1 leaves
    // m_LoginMessage empty. A reply without the text is no error.
    char message[260] = {};
    if (*loginStatus != 1 && results->GetField("LoginMessage", message, sizeof(message)))
        m_LoginMessage = message;
    // The user ID and the permissions are required whatever the status is: a reply that turns the
    // login down must carry them too for this method to return 1. m_LoginMessage is already set by
    // then.
    if (!results->GetField("ClientUserId", clientUserId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::Login: cannot get client user ID");
        return 0;
    }
    if (!results->GetField("Permissions", permissions)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::Login: cannot get user permissions");
        return 0;
    }
    return 1;
}

// Fills list with one named object per command, asking the server for the name at each index and
// then for the command of that name. BackupServerConfiguration uses it for the file,
// RestoreServerConfiguration to remember the present state; the report texts name the first in
// both cases. After a failure list may hold the commands read so far, so the callers give up on
// it.
int TRV_HarbrookInterface::SnapshotCommands(TRV_ConfigObj* list)
{
    uint32_t count = 0;
    if (!GetCommandCount(&count)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::BackupServerConfiguration: cannot get server command count");
        return 0;
    }
    // The count was read once, before the loop. If an index or a name can no longer be answered,
    // the whole snapshot fails, and a partial list is not passed off as complete.
    for (uint32_t index = 0; index < count; ++index) {
        uint32_t id = 0, type = 0;
        char name[260] = {};
        if (!GetCommandInfoByIndex(index, &id, &type, name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::BackupServerConfiguration: cannot get command info - %u", index);
            return 0;
        }
        TRV_ConfigObj* command = nullptr;
        if (!GetCommand(name, &command)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::BackupServerConfiguration: cannot get command - %s", name);
            return 0;
        }
        // Each entry carries the name the server listed, because ApplyBackup names the restored
        // command after its entry and a restore rejects entries without a name. Until AddField
        // succeeds the object belongs to this method, hence the delete when either step fails.
        if (!command->SetName(name) || !list->AddField(command, 0)) {
            delete command;
            return 0;
        }
    }
    return 1;
}

// Builds the whole backup in memory and writes it in the last step, so an earlier failure leaves
// filePath untouched. RestoreServerConfiguration looks up the file type, UserConfig and
// CommandList by the same names as are used here, so a change of a name has to be made in both
// methods.
int TRV_HarbrookInterface::BackupServerConfiguration(const char* filePath, const char* passphrase)
{
    uint32_t productType = 0;
    char version[260] = {}, host[260] = {};
    if (!GetServerInfo(&productType, version, host)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::BackupServerConfiguration: cannot get server info");
        return 0;
    }
    TRV_ConfigObj root("Backup", nullptr);
    // The restore tests this value before it uses anything else from the file. The product type
    // and the version are stored beside it but not compared there.
    root.AddField("FileType", TRV_HBK_BACKUP_FILE_TYPE, 1);
    root.AddField("ProductType", productType, 1);
    root.AddField("Version", version, 1);
    TRV_ConfigObj* config = nullptr;
    if (!GetUserConfig(&config)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::BackupServerConfiguration: cannot get server configuration object");
        return 0;
    }
    // Seal works on the configuration before it is attached and saved, so the file gets the object
    // as Seal left it. Root does not own config yet, which is why this failure path and the next
    // one delete it.
    if (!TRV_HbkBackupSecrets::Seal(&root, config, passphrase)) {
        delete config;
        return 0;
    }
    if (!config->SetName("UserConfig") || !root.AddField(config, 0)) {
        delete config;
        return 0;
    }
    // Made by root as its own child, so unlike config it is not deleted here when the snapshot
    // fails.
    TRV_ConfigObj* commands = root.AddConfigObj("CommandList");
    if (!commands) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::BackupServerConfiguration: cannot add server command list object");
        return 0;
    }
    if (!SnapshotCommands(commands))
        return 0;
    uint32_t error = 0;
    if (!root.Save(filePath, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::BackupServerConfiguration: cannot save backup file - %s", filePath);
        return 0;
    }
    return 1;
}

// Switches off the periodic jobs that refer to a command id absent from commands, then writes the
// job list back into userConfig. Example: with commands 3 and 5 saved, a job that uses 3 and 7 is
// disabled because of 7, while a job that uses only 5 stays as it is. The object is changed in
// place, so ApplyBackup hands in a clone. A result of 0 means that the job list could not be read
// or written.
int TRV_HarbrookInterface::DisableOrphanJobs(TRV_ConfigObj* userConfig, TRV_ConfigObj* commands)
{
    // A configuration without periodic jobs has nothing to check, which counts as success.
    TRV_ConfigObj* jobObject = userConfig->GetConfigObj("PeriodicJobs");
    if (!jobObject)
        return 1;
    std::set<uint32_t> ids;
    // Entries without an Id add nothing to the set. ApplyBackup has such a command imported under
    // a new id, so a saved job cannot refer to it.
    for (uint32_t i = 0; i < commands->GetFieldCount(); ++i) {
        TRV_Field* entry = nullptr;
        uint32_t id = TRV_NO_ID;
        if (commands->GetFieldByIndex(i, &entry) && entry->IsConfigObj() &&
            static_cast<TRV_ConfigObj*>(entry)->GetField("Id", &id))
            ids.insert(id);
    }
    TRV_JobList jobs;
    if (!jobs.Deserialize(jobObject))
        return 0;
    int changed = 0;
    for (auto* node = jobs.GetHead(); node; node = node->m_Next) {
        TRV_Job* job = node->m_Item;
        for (auto* command = job->GetCommands()->GetHead(); command; command = command->m_Next) {
            if (ids.count(command->m_Item))
                continue;
            // Never pointed at another command: a job whose command is gone
            // waits, disabled, for the administrator.
            if (job->IsEnabled()) {
                // A job that was already disabled does not set changed, though its warning is
                // still reported. A job that lacks two commands gets two warnings.
                job->SetEnabled(0);
                changed = 1;
            }
            TRV_REPORT(TRV_LEVEL_WARNING,
                       "Periodic job disabled - %s: its command (id %" PRIu32 ") is not in the configuration",
                       job->GetJobName(), command->m_Item);
        }
    }
    // When no job was switched off the object is left exactly as it was saved.
    if (!changed)
        return 1;
    // Emptied first, because the jobs go back into the object they were read from; otherwise the
    // old entries would still be there when the new ones are written. If clearing fails, nothing
    // is serialised.
    return jobObject->Clear() && jobs.Serialize(jobObject);
}

// Replaces what the server holds in three steps: delete all commands, set the configuration
// without its commands part, add the saved commands one by one. The steps are not one transaction:
// a result of 0 with *changed at 1 means that the server stands part-way, and
// RestoreServerConfiguration then calls this again with its snapshot. context is appended to the
// report texts, so the two runs can be told apart in the log. Requests are made with copies of
// userConfig and of the command entries.
int TRV_HarbrookInterface::ApplyBackup(TRV_ConfigObj* userConfig, TRV_ConfigObj* commands, const char* context,
                                       int* changed)
{
    *changed = 0;
    // The flag rises only after the deletion has succeeded. While it is 0 the caller takes the
    // server as unchanged and does not try to put anything back.
    if (!DeleteAllCommands()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot delete commands%s", context);
        return 0;
    }
    *changed = 1;
    // A request links the caller's object itself: it goes as a copy of its own.
    // Its list of saved commands stays out: the commands come back below,
    // each once, so that the server holds exactly those of the backup.
    std::unique_ptr<TRV_ConfigObj> config(userConfig->Clone());
    // The jobs are checked on the clone before it is sent, so the server is not given an enabled
    // job whose command the backup lacks, not even for the time until the commands are added.
    if (!config || !DisableOrphanJobs(config.get(), commands) ||
        !SetUserConfig(config.get(), kAllSections & ~TRV_CFG_PART_COMMANDS)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot update configuration%s", context);
        return 0;
    }
    // The commands were all deleted: each comes back under the id it had, so
    // that the periodic jobs start the commands they were made for (a
    // command saved without an id gets a new one).
    for (uint32_t i = 0; i < commands->GetFieldCount(); ++i) {
        // The lookup's result is not tested, so commands must hold named objects only.
        // RestoreServerConfiguration has checked the entries of the backup beforehand, and
        // SnapshotCommands names each object it adds.
        TRV_Field* entry = nullptr;
        commands->GetFieldByIndex(i, &entry);
        // The request gets an object of its own, as with the configuration above, and the saved
        // entry stays in its list.
        std::unique_ptr<TRV_ConfigObj> copy(new TRV_ConfigObj());
        if (!copy->SetContent(entry) || !copy->SetName(entry->GetName())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot copy command - %s%s",
                       entry->GetName(), context);
            return 0;
        }
        uint32_t id = TRV_NO_ID;
        // An entry with Id 12 goes to AddCommand with 12, so a job that names command 12 finds it
        // again. An entry without an Id, or with TRV_NO_ID, goes to ImportCommand, which takes no
        // id.
        const int added = copy->GetField("Id", &id) && id != TRV_NO_ID ? AddCommand(copy.get(), id)
                                                                       : ImportCommand(copy.get());
        if (!added) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot update command - %s%s",
                       entry->GetName(), context);
            return 0;
        }
    }
    return 1;
}

// Asks for the server's status and returns 1 when changes may be sent. If the status cannot be
// read, or ReadOnlyMode is present and not 0, it returns 0; the text, which starts with operation,
// is reported and also stored in reason when the caller gave one. On success reason keeps its old
// content, so it is meaningful only after a 0.
int TRV_HarbrookInterface::CheckServerTakesChanges(const char* operation, std::string* reason)
{
    TRV_ConfigObj* server = nullptr;
    TRV_ConfigObj* commands = nullptr;
    TRV_ConfigObj* monitors = nullptr;
    const int read = GetServerStatusEx(&server, &commands, &monitors);
    // All three are owned before the result is tested, so they are freed whether the call worked
    // or not. Only the server object is read here.
    std::unique_ptr<TRV_ConfigObj> ownServer = Own(server), ownCommands = Own(commands), ownMonitors = Own(monitors);
    std::string refused;
    uint32_t readOnly = 0;
    if (!read || !ownServer)
        refused = std::string(operation) + ": cannot get the server status";
    else if (ownServer->GetField("ReadOnlyMode", &readOnly) && readOnly)
        refused = std::string(operation) + ": " + TRV_HBK_READ_ONLY_REFUSAL;
    // A server that does not say so takes changes as far as it tells.
    if (refused.empty())
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", refused.c_str());
    if (reason)
        *reason = refused;
    return 0;
}

// Loads a backup file and makes the server match it. The checks of the file, the opening of its
// secrets and the snapshot of the server all come before the first change, so a failure in any of
// them leaves the server as it was. If applying the backup fails after something has changed, the
// snapshot is applied instead.
int TRV_HarbrookInterface::RestoreServerConfiguration(const char* filePath, const char* passphrase)
{
    uint32_t productType = 0;
    char version[260] = {}, host[260] = {};
    if (!GetServerInfo(&productType, version, host)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot get server info");
        return 0;
    }
    TRV_ConfigObj root("Backup", nullptr);
    uint32_t error = 0;
    if (!root.Load(filePath, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot load backup file - %s", filePath);
        return 0;
    }
    uint32_t fileType = 0;
    if (!root.GetField("FileType", &fileType) || fileType != TRV_HBK_BACKUP_FILE_TYPE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: invalid backup file - %s", filePath);
        return 0;
    }
    // Both are borrowed from root, which stays in scope until the method ends, so they are not
    // deleted here.
    TRV_ConfigObj* userConfig = root.GetConfigObj("UserConfig");
    TRV_ConfigObj* commands = root.GetConfigObj("CommandList");
    if (!userConfig || !commands) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot get configuration object");
        return 0;
    }
    // The whole list is checked before anything is sent, because ApplyBackup begins by deleting
    // the server's commands; a bad entry found only there would come too late. An empty list
    // passes, and restoring it leaves the server without commands.
    for (uint32_t i = 0; i < commands->GetFieldCount(); ++i) {
        TRV_Field* entry = nullptr;
        if (!commands->GetFieldByIndex(i, &entry) || !entry->IsConfigObj() || !entry->GetName() ||
            !*entry->GetName()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: invalid backup file - %s", filePath);
            return 0;
        }
    }

    // Has to come before the merge of secrets further down, which goes by the fields that
    // userConfig holds after this call.
    if (!TRV_HbkBackupSecrets::Open(&root, userConfig, passphrase))
        return 0;

    // What the server holds now, to put back when the restore fails half-way.
    TRV_ConfigObj* current = nullptr;
    if (!GetUserConfig(&current)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: cannot get server configuration object");
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> previousConfig = Own(current);
    TRV_ConfigObj previousCommands("CommandList", nullptr);
    // Without a complete snapshot there would be nothing to go back to, so the restore stops while
    // the server is still unchanged.
    if (!SnapshotCommands(&previousCommands))
        return 0;
    // Secrets the backup does not bring stay the server's.
    uint32_t secretCount = 0;
    const char* const* secrets = TRV_HbkBackupSecrets::GetSecretFields(&secretCount);
    // A field that exists in the backup wins, whatever its value; the server's value is added only
    // where the backup has no such field. This must happen before ApplyBackup, which sends
    // userConfig to the server.
    for (uint32_t i = 0; i < secretCount; ++i) {
        const char* secret = secrets[i];
        const char* value = previousConfig->GetField(secret);
        if (value && !userConfig->IsFieldExists(secret))
            userConfig->AddField(secret, value, 1);
    }
    int changed = 0;
    if (ApplyBackup(userConfig, commands, "", &changed))
        return 1;
    // Refused at its first step (read-only mode, a permission): the server
    // holds what it held.
    if (!changed)
        return 0;
    // The snapshot goes through the same steps as the backup did, the check for orphan jobs
    // included, this time against the commands the server held before. changed is written again
    // but no longer read.
    if (!ApplyBackup(previousConfig.get(), &previousCommands, " (while putting the previous state back)", &changed))
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::RestoreServerConfiguration: the previous configuration could not be "
                      "put back");
    // 0 even when the previous state is back in place: the result speaks of the restore that was
    // asked for.
    return 0;
}

// Fetches a report in three steps: the server names the file for the id, the transport downloads
// it to a temporary file, and report loads it from there. The failure of each step has its own
// report text, which tells how far it got.
int TRV_HarbrookInterface::GetReport(uint32_t reportId, TRV_HbkReport* report)
{
    char remote[260] = {};
    if (!GetReportFileName(reportId, remote)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetReport: cannot get report info - %u", reportId);
        return 0;
    }
    // For report 42 the second argument is "42.qrp". The object must outlive both the download and
    // the load, because local below is a reference to the path it holds.
    TRV_PrivateTempFile temp("harbrook_report_", std::to_string(reportId) + ".qrp");
    if (!temp.IsMade()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetReport: cannot access temp directory");
        return 0;
    }
    const std::string& local = temp.GetPath();
    uint32_t error = 0;
    if (!GetNetTransport()->DownloadFile(remote, local.c_str(), 16384, 0, &error, nullptr, nullptr, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetReport: cannot download report file - %s", remote);
        return 0;
    }
    if (!report->Load(local.c_str(), 1, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetReport: cannot load report file - %s", local.c_str());
        return 0;
    }
    return 1;
}

// Turns the two lists into the objects that the inherited call takes. Each node's name becomes a
// field with an empty value, and the number stored in the node is not used: nodes named docs and
// mail give an object with the fields docs and mail.
int TRV_HarbrookInterface::StartCommandEx(const char* commandName, TRV_List<uint32_t>* inputDirs,
                                          TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t* taskId)
{
    TRV_ConfigObj dirs("InputDirs", nullptr), files("InputFiles", nullptr);
    auto fill = [](TRV_List<uint32_t>* list, TRV_ConfigObj* object) {
        // A null list and an empty one both give an object without fields. A node without a name
        // is passed over and is no error.
        for (auto* node = list ? list->GetHead() : nullptr; node; node = node->m_Next) {
            if (node->m_Name && !object->AddField(node->m_Name, "", 0))
                return 0;
        }
        return 1;
    };
    if (!fill(inputDirs, &dirs) || !fill(inputFiles, &files))
        return 0;
    // The class prefix selects the inherited version that takes objects, so the call cannot come
    // back to this method.
    return TRV_HarbrookClient::StartCommandEx(commandName, &dirs, &files, startMode, taskId);
}

// Reads a directory listing into the caller's record. It does not use Receive, because the caller
// also wants the server's status code: success takes a completed call, a status of 1, an object
// and a readable record. statusCode is written on each path. If the reply had status 1 but could
// not be read, it becomes TRV_ERR_INVALID, so that a failure does not come with a code of 1.
int TRV_HarbrookInterface::GetDirectory(const char* path, const char* filter, uint32_t flags, uint32_t level,
                                        uint32_t updateAttributes, uint32_t* statusCode, TRV_Directory* directory)
{
    uint32_t status = 0;
    TRV_ConfigObj* received = nullptr;
    int ok = TRV_HarbrookClient::GetDirectory(path, filter, flags, level, updateAttributes, &status, &received);
    std::unique_ptr<TRV_ConfigObj> object = Own(received);
    // Without a reply no status code was read: it stays 0.
    *statusCode = status;
    if (!ok || status != 1 || !object)
        return 0;
    if (!directory->Deserialize(object.get())) {
        *statusCode = TRV_ERR_INVALID;
        return 0;
    }
    return 1;
}

// One call brings two objects, which Receive cannot handle, so both are owned here before the
// test. Neither output is written unless both objects arrived. After that the counters are filled
// first, so they may hold new values even when copying the results fails and the method returns 0.
int TRV_HarbrookInterface::GetTaskResults(uint32_t taskId, tagTRV_HBK_COUNTERS* counters, TRV_ConfigObj* results)
{
    TRV_ConfigObj* receivedCounters = nullptr;
    TRV_ConfigObj* receivedResults = nullptr;
    int ok = TRV_HarbrookClient::GetTaskResults(taskId, &receivedCounters, &receivedResults);
    std::unique_ptr<TRV_ConfigObj> countersObject = Own(receivedCounters);
    std::unique_ptr<TRV_ConfigObj> resultsObject = Own(receivedResults);
    if (!ok || !countersObject || !resultsObject)
        return 0;
    TRV_HbkDeserializeCounters(counters, countersObject.get());
    // The content goes into the caller's own object, since resultsObject is destroyed on return.
    return results->SetContent(resultsObject.get());
}

// Gets one window of a task's changes and adds it to report, which can thus be filled over several
// calls. The inner call has the same name but takes a pointer to an object pointer, which selects
// the raw version. A failed call is reported; a reply without a list gives 0 silently.
int TRV_HarbrookInterface::GetMonitorChanges(uint32_t taskId, uint32_t start, uint32_t count, TRV_MonReport* report)
{
    TRV_ConfigObj* received = nullptr;
    if (!GetMonitorChanges(taskId, start, count, &received)) {
        delete received;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get change list for task - %" PRIu32, taskId);
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> list = Own(received);
    if (!list)
        return 0;
    // A window past the last change holds only where the next one starts.
    if (list->GetFieldCount() == 1 && list->IsFieldExists("StartId"))
        return 1;
    // Only a lone StartId field counts as a window without changes, and leaves report as it is.
    // Anything else, a list without fields included, is passed on, and its result decides the
    // return value.
    return report->AddChanges(list.get());
}

// Through Receive a missing object is reported too, as a state that could not be updated;
// GetMonitorChanges returns 0 without a report in that case.
int TRV_HarbrookInterface::GetMonitorReportState(uint32_t taskId, TRV_MonReport* report)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return GetReportState(taskId, object); },
        [&](TRV_ConfigObj* object) { return report->SetReportState(object); },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetMonitorReportState: Cannot get report state for task - %" PRIu32,
                       taskId);
        },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_HarbrookInterface::GetMonitorReportState: Cannot update report state for task - %" PRIu32,
                       taskId);
        });
}

// ---- records received

int TRV_HarbrookInterface::GetProductConfig(TRV_HbkConfig* config)
{
    // The pattern of the methods below: the first lambda makes the remote call, the second reads
    // the object into the caller's record, and the last two report which of these failed. The
    // class prefix names the inherited version, which differs from this method only in its
    // parameters.
    return Receive([&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetProductConfig(object); },
                   [&](TRV_ConfigObj* object) { return config->Deserialize(object); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetProductConfig: Cannot get config object."); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetProductConfig: Cannot deserialize config object."); });
}

// checkPluginFiles is not sent to the server: it goes to Deserialize only and so affects just how
// the reply is read on this side.
int TRV_HarbrookInterface::GetUserConfig(uint32_t checkPluginFiles, TRV_HbkConfigUser* config)
{
    return Receive([&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetUserConfig(object); },
                   [&](TRV_ConfigObj* object) {
                       return config->Deserialize(static_cast<int>(checkPluginFiles), object, 0xFFFFFFFF);
                   },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetUserConfig: Cannot get config object."); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetUserConfig: Cannot deserialize config object."); });
}

// Like checkPluginFiles above, fileCheck stays on the client and reaches only Deserialize.
int TRV_HarbrookInterface::GetModuleList(uint32_t fileCheck, TRV_ClsModuleList* list)
{
    return Receive([&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetModuleList(object); },
                   [&](TRV_ConfigObj* object) { return list->Deserialize(static_cast<int>(fileCheck), object); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "Error receiving server plugins"); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "Error deserializing plugin list"); });
}

// The failure lambdas capture by reference in order to print moduleName. This works because
// Receive runs them before it returns and keeps none of them.
int TRV_HarbrookInterface::GetModule(const char* moduleName, TRV_ClsModule* module)
{
    return Receive([&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetModule(moduleName, object); },
                   [&](TRV_ConfigObj* object) { return module->Deserialize(object); },
                   [&] { TRV_REPORT(TRV_LEVEL_ERROR, "Error receiving plugin - %s", moduleName); },
                   [&] { TRV_REPORT(TRV_LEVEL_ERROR, "Error deserializing plugin - %s", moduleName); });
}

// Brings the list in a single request, unlike SnapshotCommands, which asks for the commands one by
// one and keeps the raw objects.
int TRV_HarbrookInterface::GetCommandList(TRV_CommandList* list)
{
    return Receive([&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetCommandList(object); },
                   [&](TRV_ConfigObj* object) { return list->Deserialize(object); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "Error receiving Command list object."); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "Error deserializing Command list object."); });
}

// The inner call has no class prefix: the type of object, a pointer to an object pointer, selects
// the raw version, whereas this method takes a TRV_Command.
int TRV_HarbrookInterface::GetCommand(const char* commandName, TRV_Command* command)
{
    return Receive([&](TRV_ConfigObj** object) { return GetCommand(commandName, object); },
                   [&](TRV_ConfigObj* object) { return command->Deserialize(object); },
                   [&] { TRV_REPORT(TRV_LEVEL_ERROR, "Error accessing command - %s", commandName); },
                   [&] { TRV_REPORT(TRV_LEVEL_ERROR, "Error deserializing command - %s", commandName); });
}

// The index is printed as a signed number, so 0xFFFFFFFF shows as -1 in the report, while the
// request gets the value unchanged.
int TRV_HarbrookInterface::GetCommandByIndex(uint32_t commandIndex, TRV_Command* command)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetCommandByIndex(commandIndex, object); },
        [&](TRV_ConfigObj* object) { return command->Deserialize(object); },
        [&] { TRV_REPORT(TRV_LEVEL_ERROR, "Error accessing command by index - %" PRId32, static_cast<int32_t>(commandIndex)); },
        [&] { TRV_REPORT(TRV_LEVEL_ERROR, "Error deserializing command by index - %" PRId32, static_cast<int32_t>(commandIndex)); });
}

// sessionId is handed to the remote call and not to the reading of the object, so it may have been
// written even when the result is 0. A log that cannot be read is not reported.
int TRV_HarbrookInterface::GetDebugLog(uint32_t lastMessageId, uint32_t count, uint32_t* sessionId, TRV_HbkLog* log)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetDebugLog(lastMessageId, count, sessionId, object); },
        [&](TRV_ConfigObj* object) { return log->Deserialize(object); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access remote debug log"); }, Quiet);
}

// Asks for a single record of the server's debug log and returns its text. An empty result may
// mean a failed request, a log without a record or a record without text; the caller cannot tell
// which.
std::string TRV_HarbrookInterface::GetLastServerMessage()
{
    TRV_HbkLog log(nullptr, 1, 0);
    uint32_t sessionId = 0;
    tagTRV_ERROR_DESCR record{};
    if (!GetDebugLog(TRV_NO_ID, 1, &sessionId, &log) || !log.GetMessageByPos(0, &record))
        return std::string();
    // The text is copied into the returned string, so it does not depend on log or record, which
    // both end here.
    return record.Message;
}

// Neither failure is reported here, so the return value is this method's only sign of one.
int TRV_HarbrookInterface::GetTaskProcessLog(uint32_t taskId, TRV_ProcessLog* log)
{
    return Receive([&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetTaskProcessLog(taskId, object); },
                   [&](TRV_ConfigObj* object) { return log->Deserialize(object); }, Quiet, Quiet);
}

// The id is printed as signed, as in GetCommandByIndex: one with its top bit set appears negative
// in the report.
int TRV_HarbrookInterface::GetJobA(uint32_t jobId, TRV_Job* job)
{
    return Receive([&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetJobA(jobId, object); },
                   [&](TRV_ConfigObj* object) { return job->Deserialize(object); },
                   [&] { TRV_REPORT(TRV_LEVEL_ERROR, "Error accessing job - %" PRId32, static_cast<int32_t>(jobId)); },
                   [&] { TRV_REPORT(TRV_LEVEL_ERROR, "Error deserializing job - %" PRId32, static_cast<int32_t>(jobId)); });
}

int TRV_HarbrookInterface::GetJobList(TRV_JobList* list)
{
    return Receive([&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetJobList(object); },
                   [&](TRV_ConfigObj* object) { return list->Deserialize(object); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "Error accessing job list."); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "Error deserializing job list"); });
}

// Only a failed call is reported. A reply that is missing or cannot be read gives 0 without a
// report from here.
int TRV_HarbrookInterface::GetDiskVolumeList(TRV_DiskVolumeList* list)
{
    return Receive([&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetDiskVolumeList(object); },
                   [&](TRV_ConfigObj* object) { return list->Deserialize(object); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetDiskVolumeList: Cannot get disk volume list"); },
                   Quiet);
}

// The raw call has a name of its own, so no class prefix is needed. As with the disk volumes, an
// unreadable reply is not reported here.
int TRV_HarbrookInterface::GetSmartReport(TRV_SmartReport* report)
{
    return Receive([&](TRV_ConfigObj** object) { return GetSmartReportObj(object); },
                   [&](TRV_ConfigObj* object) { return report->Deserialize(object); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetSmartReport: Cannot get SMART report object"); },
                   Quiet);
}

int TRV_HarbrookInterface::GetReportIndex(TRV_HbkReportIndex* index)
{
    return Receive([&](TRV_ConfigObj** object) { return GetReportIndexObj(object); },
                   [&](TRV_ConfigObj* object) { return index->Deserialize(object); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetReportIndex: cannot get report index"); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetReportIndex: cannot deserialize report index"); });
}

// Fills a record about the report and makes no temporary file; the report's own content comes
// through GetReport.
int TRV_HarbrookInterface::GetReportInfo(uint32_t reportId, TRV_HbkReportInfo* info)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return GetReportInfoObj(reportId, object); },
        [&](TRV_ConfigObj* object) { return info->Deserialize(object); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetReportInfo: cannot get report info object"); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetReportInfo: cannot deserialize report info object"); });
}

int TRV_HarbrookInterface::GetReportView(uint32_t viewId, TRV_HbkReportView* view)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return GetReportViewObj(viewId, object); },
        [&](TRV_ConfigObj* object) { return view->Deserialize(object); },
        [&] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetReportView: cannot get report view - %" PRIu32, viewId); },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetReportView: cannot deserialize report view - %" PRIu32, viewId);
        });
}

// The list is read with 1 as the second argument, while the methods for a single service pass 0
// both when reading and when writing.
int TRV_HarbrookInterface::GetTikaServices(TRV_TikaServiceList* list)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetTikaServices(object); },
        [&](TRV_ConfigObj* object) { return list->Deserialize(object, 1); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetTikaServices: Cannot get Tika service list"); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetTikaServices: Cannot deserialize Tika service list"); });
}

// Reads with 0, the same value that AddTikaService and SetTikaService write with; change them
// together.
int TRV_HarbrookInterface::GetTikaService(uint32_t serviceId, TRV_TikaService* service)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetTikaService(serviceId, object); },
        [&](TRV_ConfigObj* object) { return service->Deserialize(object, 0); },
        [&] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetTikaService: Cannot get Tika service - %" PRIu32, serviceId); },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetTikaService: Cannot deserialize Tika service - %" PRIu32,
                       serviceId);
        });
}

// The shares arrive as one list in one object, and SetNetShareList sends them back in the same
// way.
int TRV_HarbrookInterface::GetNetShareList(TRV_NetShareList* list)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetNetShareList(object); },
        [&](TRV_ConfigObj* object) { return list->Deserialize(object); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetNetShareList: cannot get network shares config object"); },
        [] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetNetShareList: cannot deserialize network shares config object");
        });
}

int TRV_HarbrookInterface::GetExportProfiles(TRV_ExportProfiles* profiles)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetExportProfiles(object); },
        [&](TRV_ConfigObj* object) { return profiles->Deserialize(object); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetExportProfiles: cannot get export profiles config object"); },
        [] {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_HarbrookInterface::GetExportProfiles: cannot deserialize export profiles config object");
        });
}

// runTimeData is used twice, in the request and in Deserialize, so the reply is read with the same
// setting it was asked for with. The report texts say GetSpaceMonList, which is the name to search
// a log for.
int TRV_HarbrookInterface::GetSpaceMonitorList(TRV_SpaceMonList* list, uint32_t runTimeData)
{
    return Receive([&](TRV_ConfigObj** object) { return GetSpaceMonitorListObj(object, runTimeData); },
                   [&](TRV_ConfigObj* object) { return list->Deserialize(object, static_cast<int>(runTimeData)); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetSpaceMonList: cannot get space monitor list"); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetSpaceMonList: cannot deserialize space mon list"); });
}

// runTimeData goes to both the request and the reading, as for the list. The two methods that send
// a monitor have no such parameter and write with 0.
int TRV_HarbrookInterface::GetSpaceMonitor(uint32_t monitorId, TRV_SpaceMon* monitor, uint32_t runTimeData)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return GetSpaceMonitorObj(monitorId, object, runTimeData); },
        [&](TRV_ConfigObj* object) { return monitor->Deserialize(object, static_cast<int>(runTimeData)); },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetSpaceMonitor: cannot get space monitor - %" PRIu32, monitorId);
        },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetSpaceMonitor: cannot deserialize space monitor - %" PRIu32,
                       monitorId);
        });
}

int TRV_HarbrookInterface::GetUserList(TRV_HbkUserList* list)
{
    return Receive([&](TRV_ConfigObj** object) { return GetUserListObj(object); },
                   [&](TRV_ConfigObj* object) { return list->Deserialize(object); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetUserList: cannot get user list"); },
                   [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetUserList: cannot deserialize user list"); });
}

int TRV_HarbrookInterface::GetBatchCommand(const char* commandName, TRV_BatchCommand* batchCommand)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetBatchCommandObj(commandName, object); },
        [&](TRV_ConfigObj* object) { return batchCommand->Deserialize(object); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetBatchCommand: cannot get batch command config object"); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetBatchCommand: cannot deserialize batch command config object"); });
}

// Starting is a request with an answer, the list of tasks, and therefore goes through Receive. A
// result of 0 does not prove that nothing was started: if the reply is missing or unreadable, the
// remote call itself had already succeeded. The two report texts tell these cases apart.
int TRV_HarbrookInterface::StartBatchCommand(const char* commandName, TRV_BatchTaskList* tasks)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return TRV_HarbrookClient::StartBatchCommand(commandName, object); },
        [&](TRV_ConfigObj* object) { return tasks->Deserialize(object); },
        [&] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::StartBatchCommand: cannot start batch command - %s", commandName); },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::StartBatchCommand: cannot deserialize batch task list for - %s",
                       commandName);
        });
}

// Fills the same type of list as StartBatchCommand from a separate request, so the tasks can be
// asked for without calling the start again.
int TRV_HarbrookInterface::GetBatchCommandTasks(const char* commandName, TRV_BatchTaskList* tasks)
{
    return Receive(
        [&](TRV_ConfigObj** object) { return TRV_HarbrookClient::GetBatchCommandTasks(commandName, object); },
        [&](TRV_ConfigObj* object) { return tasks->Deserialize(object); },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetBatchCommandTasks: cannot get tasks for batch command - %s",
                       commandName);
        },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::GetBatchCommandTasks: cannot deserialize batch command tasks for - %s",
                       commandName);
        });
}

// ---- records sent

int TRV_HarbrookInterface::SetProductConfig(const TRV_HbkConfig* config)
{
    // The pattern of the methods below: the first lambda writes the record into the object that
    // Send made, the second hands that object to the inherited call, and the last two report a
    // failed write and a failed call. The caller's record is const throughout.
    return Send([&](TRV_ConfigObj* object) { return config->Serialize(object); },
                [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::SetProductConfig(object); },
                [] { TRV_REPORT(TRV_LEVEL_ERROR, "Unable to serialize configuration."); },
                [] { TRV_REPORT(TRV_LEVEL_ERROR, "Error saving configuration."); });
}

// The record is serialised the same way whatever sections says; the mask is only passed along with
// the remote call. ApplyBackup works with a raw object and so uses the inherited version directly.
int TRV_HarbrookInterface::SetUserConfig(const TRV_HbkConfigUser* config, uint32_t sections)
{
    return Send(
        [&](TRV_ConfigObj* object) { return config->Serialize(object); },
        [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::SetUserConfig(object, sections); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetUserConfig: Cannot serialize user configuration."); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetUserConfig: Cannot set user configuration."); });
}

// Takes no id, which is the difference from AddCommand. Neither failure is reported here, so the
// caller has to do it if it matters.
int TRV_HarbrookInterface::ImportCommand(const TRV_Command* command)
{
    return Send([&](TRV_ConfigObj* object) { return command->Serialize(object); },
                [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::ImportCommand(object); }, Quiet, Quiet);
}

// The id travels beside the object as an argument of its own and is not written into the
// serialised command here. Failures are silent, as in ImportCommand.
int TRV_HarbrookInterface::AddCommand(const TRV_Command* command, uint32_t commandId)
{
    return Send([&](TRV_ConfigObj* object) { return command->Serialize(object); },
                [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::AddCommand(object, commandId); }, Quiet,
                Quiet);
}

// commandName is passed on separately, and nothing here compares it with what the record holds.
int TRV_HarbrookInterface::SaveCommand(const char* commandName, const TRV_Command* command)
{
    return Send([&](TRV_ConfigObj* object) { return command->Serialize(object); },
                [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::SaveCommand(commandName, object); },
                [] { TRV_REPORT(TRV_LEVEL_ERROR, "Unable to serialize command object."); },
                [&] { TRV_REPORT(TRV_LEVEL_ERROR, "Error saving command - %s", commandName); });
}

// Starts a command from the caller's record, which travels with the request, where StartCommandEx
// gives only a name. If the record cannot be serialised the remote call is not made, and taskId
// keeps the value the caller gave it.
int TRV_HarbrookInterface::StartCommandObj(const TRV_Command* command, uint32_t startMode, uint32_t* taskId)
{
    return Send([&](TRV_ConfigObj* object) { return command->Serialize(object); },
                [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::StartCommandObj(object, startMode, taskId); },
                Quiet, Quiet);
}

// A job that cannot be written and a call that fails look the same to the caller: both give 0
// without a report from here.
int TRV_HarbrookInterface::AddJobA(const char* jobName, const TRV_Job* job)
{
    return Send([&](TRV_ConfigObj* object) { return job->Serialize(object); },
                [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::AddJobA(jobName, object); }, Quiet, Quiet);
}

// Addresses the job by id, where AddJobA gives a name. There is no way here to send single fields,
// so a caller that wants to keep the other settings should start from a record filled by GetJobA.
int TRV_HarbrookInterface::UpdateJob(uint32_t jobId, const TRV_Job* job)
{
    return Send([&](TRV_ConfigObj* object) { return job->Serialize(object); },
                [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::UpdateJob(jobId, object); }, Quiet, Quiet);
}

// serviceId and status are outputs of the remote call alone. If the service cannot be serialised
// they are not touched, so a caller that reads them after a 0 should set them beforehand.
int TRV_HarbrookInterface::AddTikaService(const TRV_TikaService* service, uint32_t* serviceId, uint32_t* status)
{
    return Send(
        [&](TRV_ConfigObj* object) { return service->Serialize(object, 0); },
        [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::AddTikaService(object, serviceId, status); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::AddTikaService: Cannot serialize Tika service"); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::AddTikaService: Cannot add Tika service"); });
}

// As in AddTikaService, status stays untouched when the service cannot be serialised. The id is an
// input here and appears in both report texts.
int TRV_HarbrookInterface::SetTikaService(uint32_t serviceId, const TRV_TikaService* service, uint32_t* status)
{
    return Send(
        [&](TRV_ConfigObj* object) { return service->Serialize(object, 0); },
        [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::SetTikaService(serviceId, object, status); },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetTikaService: Cannot serialize Tika service - %" PRIu32,
                       serviceId);
        },
        [&] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetTikaService: Cannot set Tika service - %" PRIu32, serviceId); });
}

// The list goes out as one object; there is no call here for a single share, so a change starts
// from the list that GetNetShareList fills.
int TRV_HarbrookInterface::SetNetShareList(const TRV_NetShareList* list)
{
    return Send(
        [&](TRV_ConfigObj* object) { return list->Serialize(object); },
        [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::SetNetShareList(object); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetNetShareList: cannot serialize network shares list object"); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetNetShareList: cannot set network shares list object"); });
}

// The profiles travel together as well, in the same manner as the network shares.
int TRV_HarbrookInterface::SetExportProfiles(const TRV_ExportProfiles* profiles)
{
    return Send(
        [&](TRV_ConfigObj* object) { return profiles->Serialize(object); },
        [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::SetExportProfiles(object); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetExportProfiles: cannot serialize export profiles object"); },
        [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetExportProfiles: cannot set export profiles object"); });
}

// Nothing here checks whether the name is already taken; that is left to the remote call, and a
// refusal shows as "cannot add" in the report.
int TRV_HarbrookInterface::AddBatchCommand(const char* commandName, const TRV_BatchCommand* batchCommand)
{
    return Send(
        [&](TRV_ConfigObj* object) { return batchCommand->Serialize(object); },
        [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::AddBatchCommandObj(commandName, object); },
        [&] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::AddBatchCommand: cannot serialize batch command - %s", commandName); },
        [&] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::AddBatchCommand: cannot add batch command - %s", commandName); });
}

// Differs from AddBatchCommand only in the remote call and the report texts. Whether a command of
// that name exists is not checked on this side.
int TRV_HarbrookInterface::SetBatchCommand(const char* commandName, const TRV_BatchCommand* batchCommand)
{
    return Send(
        [&](TRV_ConfigObj* object) { return batchCommand->Serialize(object); },
        [&](TRV_ConfigObj* object) { return TRV_HarbrookClient::SetBatchCommandObj(commandName, object); },
        [&] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetBatchCommand: cannot serialize batch command - %s", commandName); },
        [&] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetBatchCommand: cannot set batch command - %s", commandName); });
}

// Gives back success or failure only: unlike AddTikaService it has no output for an id.
int TRV_HarbrookInterface::AddSpaceMonitor(const TRV_SpaceMon* monitor)
{
    return Send([&](TRV_ConfigObj* object) { return monitor->Serialize(object, 0); },
                [&](TRV_ConfigObj* object) { return AddSpaceMonitorObj(object); },
                [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::AddSpaceMonitor: cannot serialize space monitor"); },
                [] { TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::AddSpaceMonitor: cannot add space monitor"); });
}

// The monitor is chosen by monitorId, which goes beside the object and is not compared with the
// record. It is written with 0, as in AddSpaceMonitor, so both send the same form.
int TRV_HarbrookInterface::SetSpaceMonitor(uint32_t monitorId, const TRV_SpaceMon* monitor)
{
    return Send(
        [&](TRV_ConfigObj* object) { return monitor->Serialize(object, 0); },
        [&](TRV_ConfigObj* object) { return SetSpaceMonitorObj(monitorId, object); },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetSpaceMonitor: cannot serialize space monitor - %" PRIu32,
                       monitorId);
        },
        [&] {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookInterface::SetSpaceMonitor: cannot set space monitor - %" PRIu32, monitorId);
        });
}
