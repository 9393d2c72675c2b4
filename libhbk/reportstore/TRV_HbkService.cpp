/*
 * Turns a product service into a systemd unit and drives it by running systemctl as a child
 * process. The settings sit in one lock-guarded global and are copied out for use, so a change
 * reaches the next call that reads them. Registration derives the unit name, builds the whole unit
 * text, compares it with the file on disk, writes it when different, then reloads systemd and
 * enables or disables the unit. Start, stop, status and removal first check that systemctl runs,
 * then query the unit and act on its state. Creating the account and handing over directories are
 * separate steps that registration does not call.
 */
#include "reportstore/TRV_HbkService.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "common/TRV_HbkDirs.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "process/TRV_RunProgram.h"

namespace {

// Limits handed to TRV_RunProgram for each program started here. kOutputLimit also bounds how much
// of an existing unit file TRV_HbkServiceRegister reads for its comparison.
constexpr uint32_t kOutputLimit = 65536;
constexpr uint32_t kTimeout = 60000;

// Guards g_Settings. The mutex is not recursive and the getter takes it itself, so code that holds
// it must not call TRV_HbkGetServiceSettings.
std::mutex g_SettingsLock;
tagTRV_SERVICE_SETTINGS g_Settings;

// Lets callers pass a null error pointer. Code that must log or test the number therefore keeps it
// in a local of its own, or logs 0 when there is no pointer.
void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// Runs the program with the arguments and waits for it. 1 when it ran to
// its end (its exit code and standard output given); 0 with the error when
// it could not be run.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments, int32_t* exitCode,
               std::string* output, uint32_t* error)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return TRV_RunProgram(argv, kTimeout, kOutputLimit, exitCode, output, error);
}

int RunSystemctl(const std::vector<std::string>& arguments, int32_t* exitCode, std::string* output,
                 uint32_t* error)
{
    return RunProgram(TRV_HbkGetServiceSettings().Systemctl, arguments, exitCode, output, error);
}

// Runs systemctl and counts a non-zero exit as a refusal (100101).
int Systemctl(const std::vector<std::string>& arguments, uint32_t* error)
{
    int32_t code = 0;
    // When systemctl could not be run, the error already tells why and must stay;
    // TRV_ERR_ACTION_FAILED is only for a run that ended with a non-zero exit code.
    if (!RunSystemctl(arguments, &code, nullptr, error))
        return 0;
    if (code != 0) {
        SetError(error, TRV_ERR_ACTION_FAILED);
        return 0;
    }
    return 1;
}

// The service control manager is there when systemctl runs.
int Connect(const char* function, const char* serviceName, uint32_t* error)
{
    // systemctl answers --version without contacting the manager, so this passes where systemd is
    // installed but not running. There it is the later QueryUnit call that fails.
    if (Systemctl({"--version"}, error))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot connect to the service control manager (ERR:%" PRIu32 ")", function,
               error ? *error : 0);
    (void)serviceName;
    return 0;
}

// systemctl runs and reaches a running service manager (it cannot where
// systemd is not the system's init, as in most containers).
bool ServiceManagerRuns()
{
    // Unlike --version, show-environment needs an answer from the manager. The error stays local
    // because "not running" is an ordinary answer here, not a failure to pass on.
    int32_t code = 0;
    uint32_t error = 0;
    return RunSystemctl({"show-environment"}, &code, nullptr, &error) && code == 0;
}

struct UnitState {
    bool Exists = false;
    bool Running = false;
};

// Queries the unit: absent when systemd knows no unit of that name and no
// unit file of ours is there. 0 with the error when the query fails.
int QueryUnit(const std::string& unit, UnitState* state, uint32_t* error)
{
    int32_t code = 0;
    std::string output;
    // systemctl show exits with 0 even for a unit it does not know and prints LoadState=not-found,
    // so whether the unit exists has to be read from the output, not from the exit code.
    if (!RunSystemctl({"show", "--property=LoadState", "--property=ActiveState", "--", unit + ".service"}, &code,
                      &output, error))
        return 0;
    if (code != 0) {
        SetError(error, TRV_ERR_ACTION_FAILED);
        return 0;
    }
    std::string loadState;
    std::string activeState;
    size_t start = 0;
    // Lines are recognised by their prefix, so their order does not matter. With
    // "LoadState=loaded\nActiveState=active\n" the first line ends at 16 and the next starts at
    // 17; cutting 10 and 12 characters of prefix leaves "loaded" and "active". A last line without
    // a line break is read too.
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        if (line.rfind("LoadState=", 0) == 0)
            loadState = line.substr(10);
        else if (line.rfind("ActiveState=", 0) == 0)
            activeState = line.substr(12);
        start = end + 1;
    }
    char file[TRV_MAX_PATH];
    // The settings copy is a temporary that lives to the end of this full expression, so the
    // c_str() pointer holds for the join. A path that does not fit the buffer counts as no file.
    const bool haveFile = TRV_PathJoin(TRV_HbkGetServiceSettings().UnitDir.c_str(), (unit + ".service").c_str(),
                                       file, sizeof(file)) &&
                          TRV_IsPathExists(file);
    // The file alone is enough: a unit written while no manager was running, or not yet reloaded,
    // still counts as existing and can be removed.
    state->Exists = haveFile || (!loadState.empty() && loadState != "not-found");
    // Other states, such as "activating", "deactivating" or "failed", count as not running.
    state->Running = activeState == "active" || activeState == "reloading";
    return 1;
}

// Full path of the unit's file, or empty when it does not fit in TRV_MAX_PATH; registration then
// fails as for an invalid parameter.
std::string UnitFile(const std::string& unit)
{
    char file[TRV_MAX_PATH];
    if (!TRV_PathJoin(TRV_HbkGetServiceSettings().UnitDir.c_str(), (unit + ".service").c_str(), file, sizeof(file)))
        return "";
    return file;
}

// A line break inside a value would end its line in the unit file and let the rest be read as
// another setting. The cast keeps UTF-8 bytes from 0x80 up from turning negative and being taken
// for control characters. The text must not be null.
bool HasControlCharacter(const char* text)
{
    for (const char* c = text; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return true;
    }
    return false;
}

// systemd expands "%x" specifiers in these settings: a literal '%' is "%%".
std::string EscapeSpecifiers(const char* text)
{
    std::string out;
    for (const char* c = text; *c; ++c) {
        out += *c;
        if (*c == '%')
            out += '%';
    }
    return out;
}

// A path as one word of a unit's path list: quoted, '"' and '\' escaped,
// '%' doubled; the '-' before it lets the unit start when the path is
// missing.
std::string OptionalPathWord(const char* path)
{
    // The path /a"b%c comes out as -"/a\"b%%c".
    std::string word = "-\"";
    for (const char* c = path; *c; ++c) {
        if (*c == '"' || *c == '\\')
            word += '\\';
        else if (*c == '%')
            word += '%';
        word += *c;
    }
    return word + "\"";
}

// The service's writable directories as a ReadWritePaths= value; false
// when one cannot go into a unit.
bool WritablePaths(std::string* value)
{
    // Both directories must be absolute, as systemd requires for these paths. *value is left
    // untouched on failure.
    char conf[TRV_MAX_PATH];
    char state[TRV_MAX_PATH];
    if (!TRV_HbkGetConfDir(conf, sizeof(conf)) || !TRV_HbkGetStateDir(state, sizeof(state)) ||
        HasControlCharacter(conf) || HasControlCharacter(state) || conf[0] != '/' || state[0] != '/')
        return false;
    *value = OptionalPathWord(conf);
    // With the same directory in both roles it is listed once.
    if (strcmp(conf, state) != 0)
        *value += " " + OptionalPathWord(state);
    return true;
}

}  // namespace

// Replaces all the settings together. An operation that reads them more than once, as registration
// does for the text and then for the file path, sees the new ones from its next read on.
void TRV_HbkSetServiceSettings(const tagTRV_SERVICE_SETTINGS& settings)
{
    std::lock_guard<std::mutex> lock(g_SettingsLock);
    g_Settings = settings;
}

tagTRV_SERVICE_SETTINGS TRV_HbkGetServiceSettings()
{
    std::lock_guard<std::mutex> lock(g_SettingsLock);
    return g_Settings;
}

// Each run of other characters becomes a single '-', and none is left at either end: " My_App (v2)
// " gives "my-app-v2". Bytes outside ASCII are separators too. The result holds no '/' or '.', so
// the file lies directly in the unit directory. Different names can share a unit: "My App" and
// "my-app" give the same one.
std::string TRV_HbkServiceUnitName(const char* serviceName)
{
    std::string unit;
    bool dash = false;
    for (const char* c = serviceName ? serviceName : ""; *c; ++c) {
        char ch = *c;
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
            // The '-' is held back until another letter or digit follows, so a trailing separator
            // is never written, and a leading one is dropped because the name is still empty.
            if (dash && !unit.empty())
                unit += '-';
            unit += ch;
            dash = false;
        } else {
            dash = true;
        }
    }
    return unit;
}

std::string TRV_HbkServiceUnitText(const char* serviceName, const char* commandLine, int automaticStart,
                                   uint32_t* error)
{
    return TRV_HbkServiceUnitText(serviceName, commandLine, automaticStart, 0, error);
}

// automaticStart does not change the text. It takes effect through enable or disable in
// TRV_HbkServiceRegister, so switching it alone leaves the unit file as it is.
std::string TRV_HbkServiceUnitText(const char* serviceName, const char* commandLine, int automaticStart,
                                   int notifyReady, uint32_t* error)
{
    (void)automaticStart;
    // A name such as "!!!" passes the character check but leaves an empty unit name, so it is
    // refused here as well.
    if (!serviceName || !commandLine || !*commandLine || HasControlCharacter(serviceName) ||
        HasControlCharacter(commandLine) || TRV_HbkServiceUnitName(serviceName).empty()) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return "";
    }
    const tagTRV_SERVICE_SETTINGS settings = TRV_HbkGetServiceSettings();
    std::string writable;
    if (!WritablePaths(&writable)) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return "";
    }
    // Registration compares this text with the file byte for byte, so equal input must give equal
    // text. Changing any line here makes the next registration rewrite existing units.
    std::string text;
    text += "# Written by the product's service registration; replaced when it registers again.\n";
    text += "[Unit]\n";
    text += "Description=" + EscapeSpecifiers(serviceName) + "\n";
    text += "Wants=network-online.target\n";
    text += "After=network-online.target\n";
    text += "\n[Service]\n";
    // A program that says when it is ready is started only once it did; a
    // failed start then shows as a failed unit.
    text += notifyReady ? "Type=notify\nNotifyAccess=main\n" : "Type=simple\n";
    // Apart from '%', the command line goes in as given: quoting a program path with spaces is up
    // to the caller.
    text += "ExecStart=" + EscapeSpecifiers(commandLine) + "\n";
    if (!settings.User.empty() && !HasControlCharacter(settings.User.c_str()))
        text += "User=" + EscapeSpecifiers(settings.User.c_str()) + "\n";
    // The places this process was given are the service's too.
    for (const char* name : {TRV_HBK_CONF_DIR_ENV, TRV_HBK_STATE_DIR_ENV, TRV_HBK_DATA_DIR_ENV, TRV_DCK_FILE_ENV}) {
        // The values are taken from the environment of the registering process and fixed in the
        // unit; a later change needs another registration.
        const char* value = getenv(name);
        // substr(1) drops the leading '-' of OptionalPathWord, which has a meaning for paths only.
        // What remains is the quoted and escaped "NAME=value" word.
        if (value && *value && !HasControlCharacter(value))
            text += "Environment=" + OptionalPathWord((std::string(name) + "=" + value).c_str()).substr(1) + "\n";
    }
    text += "Restart=on-failure\n";
    text += "NoNewPrivileges=yes\n";
    text += "PrivateTmp=yes\n";
    // This setting makes /usr, /boot and /etc read-only for the service, so a configuration
    // directory below /etc can be written only because ReadWritePaths= lists it.
    text += "ProtectSystem=full\n";
    text += "ReadWritePaths=" + writable + "\n";
    text += "\n[Install]\n";
    text += "WantedBy=multi-user.target\n";
    return text;
}

int TRV_HbkServiceCreateUser(uint32_t* error)
{
    SetError(error, 0);
    const tagTRV_SERVICE_SETTINGS settings = TRV_HbkGetServiceSettings();
    if (settings.User.empty())
        return 1;
    const char* user = settings.User.c_str();
    uint32_t lookupError = 0;
    if (TRV_GetUserIdsFromName(user, nullptr, nullptr, &lookupError))
        return 1;
    // Only a clear "not found" leads to creating the account. After any other lookup error it may
    // well exist, so that error is returned instead.
    if (lookupError != TRV_ERR_NOT_FOUND) {
        SetError(error, lookupError);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceCreateUser: Cannot look up service account (ERR:%" PRIu32 ") - %s",
                   lookupError, user);
        return 0;
    }
    int32_t code = 0;
    uint32_t runError = 0;
    // The "--" ends the options, so the account name cannot be read as one. Two failures meet
    // here: a program that could not run has set runError, while a non-zero exit leaves it 0 and
    // gets TRV_ERR_ACTION_FAILED below.
    if (!RunProgram(settings.UserAdd,
                    {"--system", "--no-create-home", "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
                     "--user-group", "--", settings.User},
                    &code, nullptr, &runError) ||
        code != 0) {
        if (!runError)
            runError = TRV_ERR_ACTION_FAILED;
        SetError(error, runError);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceCreateUser: Cannot create service account (ERR:%" PRIu32 ") - %s",
                   runError, user);
        return 0;
    }
    // A zero exit code does not prove that the name service knows the account, and
    // TRV_HbkServiceGiveDirectory depends on that lookup.
    if (!TRV_GetUserIdsFromName(user, nullptr, nullptr, &lookupError)) {
        SetError(error, lookupError);
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_HbkServiceCreateUser: Service account unknown after creating it (ERR:%" PRIu32 ") - %s",
                   lookupError, user);
        return 0;
    }
    return 1;
}

int TRV_HbkServiceGiveDirectory(const char* directory, uint32_t* error, uint32_t mode)
{
    SetError(error, 0);
    const tagTRV_SERVICE_SETTINGS settings = TRV_HbkGetServiceSettings();
    uint32_t uid = 0;
    uint32_t gid = 0;
    // Preset for a null or relative path, where no call runs that could set it.
    uint32_t failure = TRV_ERR_INVALID_PARAM;
    bool ok = directory && directory[0] == '/' && TRV_CreateDirectory(directory, &failure, mode);
    // The account must exist by now, so TRV_HbkServiceCreateUser belongs before this function.
    if (ok && !settings.User.empty())
        ok = TRV_GetUserIdsFromName(settings.User.c_str(), &uid, &gid, &failure) &&
             TRV_SetDirectoryOwner(directory, uid, gid, &failure);
    if (ok)
        return 1;
    SetError(error, failure);
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceGiveDirectory: Cannot prepare service directory (ERR:%" PRIu32 ") - %s",
               failure, directory ? directory : "");
    return 0;
}

bool TRV_HbkServiceControlInstalled()
{
    int32_t code = 0;
    uint32_t error = 0;
    return RunSystemctl({"--version"}, &code, nullptr, &error) && code == 0;
}

int TRV_HbkServiceRegister(const char* serviceName, const char* commandLine, int automaticStart, uint32_t* error)
{
    return TRV_HbkServiceRegister(serviceName, commandLine, automaticStart, 0, error);
}

int TRV_HbkServiceRegister(const char* serviceName, const char* commandLine, int automaticStart, int notifyReady,
                           uint32_t* error)
{
    SetError(error, 0);
    const std::string unit = TRV_HbkServiceUnitName(serviceName);
    const std::string text = TRV_HbkServiceUnitText(serviceName, commandLine, automaticStart, notifyReady, error);
    const std::string file = unit.empty() ? "" : UnitFile(unit);
    uint32_t fileError = TRV_ERR_INVALID_PARAM;
    bool written = false;
    // Bad input leaves one of the two empty; fileError then still holds its initial
    // TRV_ERR_INVALID_PARAM, which is what the caller gets.
    int ok = !text.empty() && !file.empty();
    if (ok) {
        // An existing unit of that name is ours only when it says what we would.
        std::string current;
        TRV_File reader;
        uint32_t readError = 0;
        // A file that cannot be opened leaves current empty, which never equals the text, so the
        // unit is written.
        if (reader.Open(file.c_str(), TRV_FILE_OPEN_READ, &readError)) {
            char buffer[4096];
            uint32_t count = 0;
            while (reader.Read(buffer, sizeof(buffer), &count, &readError) && count > 0 &&
                   current.size() <= kOutputLimit)
                current.append(buffer, count);
            reader.Close();
        }
        // An identical file is left alone, and the reload below is skipped with it.
        if (current != text) {
            TRV_AtomicFile out;
            ok = out.Create(file.c_str(), &fileError, 0644) && out.Write(text, &fileError) &&
                 out.Commit(&fileError);
            written = ok;
        }
    }
    if (!ok) {
        SetError(error, fileError);
    } else if (!ServiceManagerRuns()) {
        // Written for a system whose service manager is not running here
        // (a container, a root being prepared): the caller says so.
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    // systemd must read the new file before enable or disable acts on the unit.
    if (ok && written)
        ok = Systemctl({"daemon-reload"}, error);
    // This runs for an unchanged file too, so registering again can switch automatic start on or
    // off.
    if (ok)
        ok = Systemctl({automaticStart ? "enable" : "disable", "--", unit + ".service"}, error);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceRegister: Cannot register service (ERR:%" PRIu32 ") - %s",
                   error ? *error : 0, serviceName ? serviceName : "");
        return 0;
    }
    return 1;
}

int TRV_HbkServiceUnregister(const char* serviceName, uint32_t* error)
{
    SetError(error, 0);
    if (!Connect("TRV_HbkServiceUnregister", serviceName, error))
        return 0;
    const std::string unit = TRV_HbkServiceUnitName(serviceName);
    UnitState state;
    // No unit can have been registered under such a name, so there is nothing to remove.
    if (unit.empty())
        return 1;
    int ok = QueryUnit(unit, &state, error);
    if (ok && !state.Exists)
        return 1;
    // Without --no-block, unlike in TRV_HbkServiceStop, systemctl waits for the stop, so the unit
    // is not removed from under a service still shutting down.
    if (ok && state.Running)
        ok = Systemctl({"stop", "--", unit + ".service"}, error);
    // Disabling comes before deleting, while systemctl can still find the unit file.
    if (ok)
        ok = Systemctl({"disable", "--", unit + ".service"}, error);
    if (ok) {
        const std::string file = UnitFile(unit);
        uint32_t fileError = 0;
        if (TRV_IsPathExists(file.c_str()) && !TRV_DeleteFile(file.c_str(), &fileError)) {
            SetError(error, fileError);
            ok = 0;
        }
    }
    // Makes systemd forget the unit whose file is now gone.
    if (ok)
        ok = Systemctl({"daemon-reload"}, error);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceUnregister: Cannot remove service (ERR:%" PRIu32 ") - %s",
                   error ? *error : 0, serviceName ? serviceName : "");
        return 0;
    }
    return 1;
}

int TRV_HbkServiceStart(const char* serviceName, uint32_t* error)
{
    SetError(error, 0);
    if (!Connect("TRV_HbkServiceStart", serviceName, error))
        return 0;
    const std::string unit = TRV_HbkServiceUnitName(serviceName);
    UnitState state;
    uint32_t queryError = 0;
    // Keeps three cases apart: a failed query returns its own error, an unusable name or absent
    // unit gives TRV_ERR_NOT_FOUND, and otherwise state is valid. A non-empty unit also means
    // serviceName is not null, which the messages rely on.
    const int queried = !unit.empty() && QueryUnit(unit, &state, &queryError);
    if (!unit.empty() && !queried) {
        SetError(error, queryError);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceStart: Cannot query service status (ERR:%" PRIu32 ") - %s",
                   queryError, serviceName);
        return 0;
    }
    if (unit.empty() || !state.Exists) {
        SetError(error, TRV_ERR_NOT_FOUND);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceStart: Cannot access service (ERR:%" PRIu32 ") - %s",
                   TRV_ERR_NOT_FOUND, serviceName ? serviceName : "");
        return 0;
    }
    if (state.Running)
        return 1;
    // With --no-block, success means that the start was queued. Whether the service came up has to
    // be asked with TRV_HbkServiceStatus.
    if (!Systemctl({"start", "--no-block", "--", unit + ".service"}, error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ServiceStart: Cannot start service (ERR:%" PRIu32 ") - %s",
                   error ? *error : 0, serviceName);
        return 0;
    }
    return 1;
}

int TRV_HbkServiceStop(const char* serviceName, uint32_t* error)
{
    SetError(error, 0);
    if (!Connect("TRV_HbkServiceStop", serviceName, error))
        return 0;
    const std::string unit = TRV_HbkServiceUnitName(serviceName);
    // A name that leaves no unit counts as stopped, whereas start and status answer it with
    // TRV_ERR_NOT_FOUND.
    if (unit.empty())
        return 1;
    UnitState state;
    if (!QueryUnit(unit, &state, error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceStop: Cannot query service status (ERR:%" PRIu32 ") - %s",
                   error ? *error : 0, serviceName);
        return 0;
    }
    if (!state.Exists || !state.Running)
        return 1;
    if (!Systemctl({"stop", "--no-block", "--", unit + ".service"}, error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceStop: Cannot stop service (ERR:%" PRIu32 ") - %s",
                   error ? *error : 0, serviceName);
        return 0;
    }
    return 1;
}

int TRV_HbkServiceStatus(const char* serviceName, uint32_t* status, uint32_t* error)
{
    SetError(error, 0);
    // Cleared first, so that each failure leaves 0, which is neither of the two status values.
    if (status)
        *status = 0;
    if (!Connect("TRV_HbkServiceStatus", serviceName, error))
        return 0;
    const std::string unit = TRV_HbkServiceUnitName(serviceName);
    UnitState state;
    uint32_t queryError = 0;
    const int queried = !unit.empty() && QueryUnit(unit, &state, &queryError);
    if (!unit.empty() && !queried) {
        SetError(error, queryError);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceStatus: Cannot query service status (ERR:%" PRIu32 ") - %s",
                   queryError, serviceName);
        return 0;
    }
    if (unit.empty() || !state.Exists) {
        SetError(error, TRV_ERR_NOT_FOUND);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServiceStatus: Cannot access service (ERR:%" PRIu32 ") - %s",
                   TRV_ERR_NOT_FOUND, serviceName ? serviceName : "");
        return 0;
    }
    if (status)
        *status = state.Running ? TRV_SERVICE_STATUS_RUNNING : TRV_SERVICE_STATUS_IDLE;
    return 1;
}
