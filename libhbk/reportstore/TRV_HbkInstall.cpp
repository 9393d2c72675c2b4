/*
 * Installs and removes products as systemd services and prepares what those services need. An
 * installation creates the service account, writes the product configuration, hands the
 * directories to the account, and only then registers the unit; product and text service
 * installations also start it. The text service has its own pair of functions, to which the
 * product functions pass its short name on. Functions return 1 or 0 and put the reason into the
 * optional error argument, which the public ones that take it clear first. The order matters: the
 * service must find its account, key, configuration and directory rights in place at its first
 * start.
 */
#include "reportstore/TRV_HbkInstall.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "common/TRV_HbkDirs.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "reportstore/TRV_HbkService.h"
#include "tika/TRV_TikaConfig.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    // Callers may pass a null error pointer, so results go through here instead of being stored
    // directly.
    if (error)
        *error = value;
}

// The directory of the running program; 0 when it cannot be had or does
// not exist.
int GetBinDir(char* buffer, uint32_t capacity)
{
    char exe[TRV_MAX_PATH];
    if (!TRV_GetExeFileName(exe, sizeof(exe)) || !*exe) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallProduct: Cannot get EXE file name");
        return 0;
    }
    // The path is cut down to its directory: /opt/app/bin/tool gives /opt/app/bin, which must also
    // exist.
    if (!TRV_GetDirName(exe, buffer, capacity) || !TRV_IsDirExists(buffer)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallProduct: Bin directory does not exist.");
        return 0;
    }
    return 1;
}

bool IsDesktopProduct(uint32_t type)
{
    return type >= 20 && type <= 22;
}

bool IsServerProduct(uint32_t type)
{
    return type == 23 || type == 24;
}

// The service of a product type: its name and program; false for a type
// that installs none.
bool ProductService(uint32_t type, std::string* name, const char** program)
{
    if (IsDesktopProduct(type)) {
        *name = std::string(TRV_HbkGetProductName(type)) + " Service";
        *program = "hbkagent";
        return true;
    }
    if (IsServerProduct(type)) {
        *name = TRV_HbkGetProductName(type);
        *program = "hbkserver";
        return true;
    }
    // Both outputs stay untouched here, so callers must test the result before they use the name
    // or the program.
    return false;
}

bool IsTikaProduct(const char* productSName)
{
    // A null name is simply not the text service; the callers deal with null further on.
    return productSName && strcmp(productSName, TRV_HbkGetProductSName(TRV_HBK_PRODUCT_TEXT_SERVICE)) == 0;
}

bool IsAbsoluteDir(const char* dir)
{
    return dir && dir[0] == '/';
}

// Gives the configuration and state directories to the service account
// so that the service can read its configuration and write its state. A
// configuration directory that is the program's own directory (no
// configuration directory of the system) stays as it is: the service must
// not be able to change its programs.
int GiveServiceDirectories(const char* function, uint32_t* error)
{
    char conf[TRV_MAX_PATH];
    char state[TRV_MAX_PATH];
    char exe[TRV_MAX_PATH];
    char programDir[TRV_MAX_PATH];
    if (!TRV_HbkGetConfDir(conf, sizeof(conf)) || !TRV_HbkGetStateDir(state, sizeof(state))) {
        SetError(error, TRV_ERR_PATH_TOO_LONG);
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot get service directories (ERR:%" PRIu32 ")", function,
                   TRV_ERR_PATH_TOO_LONG);
        return 0;
    }
    // With the program /opt/app/bin/hbkserver and the configuration directory /opt/app/bin the two
    // strings match, and only the state directory changes hands.
    const bool confIsProgramDir = TRV_GetExeFileName(exe, sizeof(exe)) &&
                                  TRV_GetDirName(exe, programDir, sizeof(programDir)) &&
                                  strcmp(programDir, conf) == 0;
    if (confIsProgramDir)
        TRV_REPORT(TRV_LEVEL_WARNING, "%s: Configuration directory left to its owner - %s", function, conf);
    // The state (the service's own configuration, its reports and data) is
    // the service's and its group's alone; the configuration directory
    // holds only files of mode 0600 besides the certificate the service
    // publishes for its users.
    return (confIsProgramDir || TRV_HbkServiceGiveDirectory(conf, error)) &&
           TRV_HbkServiceGiveDirectory(state, error, 0750);
}

// The product type whose service the server program is.
constexpr uint32_t kServerProduct = 23;

// A program's path quoted for a unit's ExecStart=.
std::string QuoteCommand(const char* path)
{
    std::string line = "\"";
    // systemd reads backslash escapes inside the quotes and expands variables after a dollar sign,
    // so a quote or backslash gets a backslash before it and a dollar sign is doubled: /opt/a
    // b$c/x becomes "/opt/a b$$c/x". The quotes keep a path with spaces in one piece.
    for (const char* c = path; *c; ++c) {
        if (*c == '"' || *c == '\\')
            line += '\\';
        else if (*c == '$')
            line += '$';
        line += *c;
    }
    line += '"';
    return line;
}

}  // namespace

// Joins the directory, "bin" and the program: /opt/app and textsvchost give
// "/opt/app/bin/textsvchost", quotes included. An empty string stands for failure: a relative or
// null directory, no program name, or a path that does not fit the buffer.
std::string TRV_HbkInstallCommandLine(const char* installDir, const char* program)
{
    if (!IsAbsoluteDir(installDir) || !program || !*program)
        return "";
    char bin[TRV_MAX_PATH];
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(installDir, "bin", bin, sizeof(bin)) || !TRV_PathJoin(bin, program, path, sizeof(path)))
        return "";
    return QuoteCommand(path);
}

// Registers the running program itself as the server service, so it has to be called from the
// server's own executable. It does not start the service.
int TRV_HbkInstallServerService(std::string* unitFile, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    char exe[TRV_MAX_PATH];
    // The unit needs an absolute path, since systemd does not start the program from the
    // installer's working directory.
    if (!TRV_GetExeFileName(exe, sizeof(exe)) || exe[0] != '/') {
        SetError(error, TRV_ERR_NOT_FOUND);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallServerService: Cannot get EXE file name");
        return 0;
    }
    // Account, key, configuration and directories come first; if one of them fails, no unit is
    // registered.
    if (!TRV_HbkPrepareServerService(error))
        return 0;
    const char* service = TRV_HbkGetProductName(kServerProduct);
    // The last flag is the one that TRV_HbkInstallProduct calls notifyReady; it is 1 for this
    // program.
    const int registered = TRV_HbkServiceRegister(service, QuoteCommand(exe).c_str(), 1, 1, error);
    // TRV_ERR_INVALID is taken to mean that the unit file was written although registering failed,
    // so the caller still learns its path. With a null error pointer only success counts.
    const bool written = registered || (error && *error == TRV_ERR_INVALID);
    if (unitFile && written) {
        char file[TRV_MAX_PATH];
        *unitFile = TRV_PathJoin(TRV_HbkGetServiceSettings().UnitDir.c_str(),
                                 (TRV_HbkServiceUnitName(service) + ".service").c_str(), file, sizeof(file))
                        ? file
                        : "";
    }
    return registered;
}

// Makes everything the server needs before its unit is registered. Each step relies on the ones
// before it: the account owns the key, the directory holds the key, the key seals the
// configuration, and the hand-over comes last.
int TRV_HbkPrepareServerService(uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!TRV_HbkServiceCreateUser(error))
        return 0;
    // A key that an earlier installation gave to the service account is
    // still the service's key.
    uint32_t serviceUid = 0;
    // The owner has to be named before the key file is used below. An empty user setting or an
    // unknown account skips this without an error.
    const std::string serviceUser = TRV_HbkGetServiceSettings().User;
    if (!serviceUser.empty() && TRV_GetUserIdsFromName(serviceUser.c_str(), &serviceUid, nullptr))
        TRV_SetDckServiceOwner(serviceUid);
    // The daemon reads its configuration from /etc/harbrook only when that
    // exists (else from the program's directory, which is not the
    // service's to write).
    const char* confFromEnvironment = getenv(TRV_HBK_CONF_DIR_ENV);
    // A directory named in the environment takes the place of the fixed one, which is then not
    // created. Otherwise it has to exist before TRV_HbkGetConfDir is called, because the choice of
    // directory depends on it.
    uint32_t dirError = 0;
    if ((!confFromEnvironment || !*confFromEnvironment) && !TRV_IsDirExists(TRV_HBK_INSTALL_CONF_DIR) &&
        !TRV_CreateDirectory(TRV_HBK_INSTALL_CONF_DIR, &dirError, 0755)) {
        SetError(error, dirError);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallServerService: Cannot create directory (ERR:%" PRIu32 ") - %s",
                   dirError, TRV_HBK_INSTALL_CONF_DIR);
        return 0;
    }
    char conf[TRV_MAX_PATH];
    char key[TRV_MAX_PATH];
    if (!TRV_HbkGetConfDir(conf, sizeof(conf)) || !TRV_PathJoin(conf, TRV_HBK_KEY_FILE_NAME, key, sizeof(key))) {
        SetError(error, TRV_ERR_PATH_TOO_LONG);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallServerService: Cannot get service directories (ERR:%" PRIu32 ")",
                   TRV_ERR_PATH_TOO_LONG);
        return 0;
    }
    // The service's key, as the daemon finds it, seals its configuration.
    const char* namedKey = getenv(TRV_DCK_FILE_ENV);
    // A key file named in the environment wins over the one in the configuration directory.
    if (!namedKey || !*namedKey)
        TRV_SetDckFile(key);
    // This comes before the configuration is saved or loaded, since both need the key.
    if (!TRV_CreateDckFile(TRV_GetDckFile().c_str())) {
        SetError(error, TRV_ERR_ACTION_FAILED);
        return 0;
    }
    TRV_HbkConfig config(kServerProduct);
    uint32_t configError = 0;
    const bool initialised = config.Init(TRV_HBK_CONFIG_BASE_NAME) != 0;
    // A first installation saves a new configuration. An existing one is only loaded, which keeps
    // its settings and shows that this key opens it; if it cannot be loaded, preparation stops
    // without overwriting it.
    if (initialised && !TRV_IsFileExists(config.GetConfigFileName())) {
        if (!config.SaveConfig(&configError)) {
            SetError(error, configError);
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_HbkInstallServerService: Cannot save product configuration (ERR:%" PRIu32 ")",
                       configError);
            return 0;
        }
    } else if (!initialised || !config.LoadConfig(&configError)) {
        // When Init fails, LoadConfig is not called and configError is still 0, so a general "not
        // found" takes its place.
        SetError(error, configError ? configError : TRV_ERR_NOT_FOUND);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallServerService: Cannot load product configuration (ERR:%" PRIu32 ")",
                   configError);
        return 0;
    }
    // Done last, when the key and the configuration have already been written.
    return GiveServiceDirectories("TRV_HbkInstallServerService", error);
}

int TRV_HbkInstallTikaService(const char* installDir, const char* productSName, const char*, const char*,
                              uint32_t* error)
{
    (void)productSName;
    SetError(error, TRV_ERR_NONE);
    const char* service = TRV_HbkGetProductName(TRV_HBK_PRODUCT_TEXT_SERVICE);
    if (!IsAbsoluteDir(installDir)) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallTikaService: invalid installation directory - %s",
                   installDir ? installDir : "");
        return 0;
    }
    // The account must exist before directories can be given to it.
    if (!TRV_HbkServiceCreateUser(error))
        return 0;
    TRV_TikaConfig config;
    if (!config.Init()) {
        SetError(error, TRV_ERR_NOT_FOUND);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallTikaService: Cannot init product configuration (ERR:%" PRIu32 ")",
                   TRV_ERR_NOT_FOUND);
        return 0;
    }
    uint32_t saveError = 0;
    if (!config.SetRootDir(installDir) || !config.SaveConfig(&saveError)) {
        // SetRootDir gives no error code. If it fails, SaveConfig is skipped and saveError stays
        // 0, so the error is set here.
        if (!saveError)
            saveError = TRV_ERR_PATH_TOO_LONG;
        SetError(error, saveError);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallTikaService: Cannot save product configuration (ERR:%" PRIu32 ")",
                   saveError);
        return 0;
    }
    if (!GiveServiceDirectories("TRV_HbkInstallTikaService", error))
        return 0;
    const std::string commandLine = TRV_HbkInstallCommandLine(installDir, "textsvchost");
    // The start is tried only after the unit was registered; whichever of the two fails leaves its
    // code in error.
    return TRV_HbkServiceRegister(service, commandLine.c_str(), 1, error) && TRV_HbkServiceStart(service, error);
}

int TRV_HbkUninstallTikaService(const char*, const char*, const char*, const char*, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    const char* service = TRV_HbkGetProductName(TRV_HBK_PRODUCT_TEXT_SERVICE);
    uint32_t stopError = 0;
    // The outcome of the stop is ignored and its code kept in a separate variable: a service that
    // is not running must not prevent its removal or change the caller's error.
    TRV_HbkServiceStop(service, &stopError);
    return TRV_HbkServiceUnregister(service, error);
}

// Installs a product by its short name, which also names its configuration. That configuration
// must already exist, as the product type in it decides whether there is a service and which
// program it runs.
int TRV_HbkInstallProduct(const char* installDir, const char* productSName, const char* unused1,
                          const char* unused2, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (IsTikaProduct(productSName))
        return TRV_HbkInstallTikaService(installDir, productSName, unused1, unused2, error);
    char bin[TRV_MAX_PATH];
    // Only a precondition: the unit's command is built from the installation directory, not from
    // this one.
    if (!GetBinDir(bin, sizeof(bin))) {
        SetError(error, TRV_ERR_NOT_FOUND);
        return 0;
    }
    char httpd[TRV_MAX_PATH];
    if (!IsAbsoluteDir(installDir) || !TRV_PathJoin(installDir, "httpd", httpd, sizeof(httpd))) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallProduct: invalid installation directory - %s",
                   installDir ? installDir : "");
        return 0;
    }
    // The type is not known yet; it is read from the loaded configuration below.
    TRV_HbkConfig config(TRV_NO_ID);
    // Preset because a null name or a failed Init ends the condition before LoadConfig can set a
    // code.
    uint32_t loadError = TRV_ERR_NOT_FOUND;
    if (!productSName || !config.Init(productSName) || !config.LoadConfig(&loadError)) {
        SetError(error, loadError);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallProduct: Cannot load product configuration (ERR:%" PRIu32 ")",
                   loadError);
        return 0;
    }
    std::string service;
    const char* program = nullptr;
    const bool hasService = ProductService(config.GetProductType(), &service, &program);
    // Created before the configuration is changed, so a failure here leaves the saved file as it
    // was.
    if (hasService && !TRV_HbkServiceCreateUser(error))
        return 0;
    uint32_t saveError = 0;
    if (!config.SetRootDir(installDir) || !config.SetHttpdDir(httpd) || !config.SaveConfig(&saveError)) {
        if (!saveError)
            saveError = TRV_ERR_PATH_TOO_LONG;
        SetError(error, saveError);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkInstallProduct: Cannot save product configuration (ERR:%" PRIu32 ")",
                   saveError);
        return 0;
    }
    // A type outside 20 to 24 has no service; storing the directories completes its installation.
    if (!hasService)
        return 1;
    if (!GiveServiceDirectories("TRV_HbkInstallProduct", error))
        return 0;
    const std::string commandLine = TRV_HbkInstallCommandLine(config.GetRootDir(), program);
    // The server tells systemd when its start-up has succeeded.
    const int notifyReady = strcmp(program, "hbkserver") == 0 ? 1 : 0;
    return TRV_HbkServiceRegister(service.c_str(), commandLine.c_str(), 1, notifyReady, error) &&
           TRV_HbkServiceStart(service.c_str(), error);
}

// Removes the service and then the configuration files. A missing name, program directory or
// configuration object means that there is nothing to remove and counts as success.
int TRV_HbkUninstallProduct(const char* installDir, const char* productSName, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (IsTikaProduct(productSName))
        return TRV_HbkUninstallTikaService(installDir, productSName, nullptr, nullptr, error);
    char bin[TRV_MAX_PATH];
    if (!productSName || !GetBinDir(bin, sizeof(bin)))
        return 1;
    int result = 1;
    TRV_HbkConfig config(TRV_NO_ID);
    if (!config.Init(productSName))
        return 1;
    uint32_t loadError = 0;
    std::string service;
    const char* program = nullptr;
    // The type in the configuration names the service, so the configuration must be read before
    // its file is deleted below.
    if (config.LoadConfig(&loadError) && ProductService(config.GetProductType(), &service, &program)) {
        uint32_t stopError = 0;
        TRV_HbkServiceStop(service.c_str(), &stopError);
        result = TRV_HbkServiceUnregister(service.c_str(), error);
    }
    // The configuration files go whatever became of the service.
    char dir[TRV_MAX_PATH];
    char old[TRV_MAX_PATH];
    // The second configuration file sits beside the first: the short name abc gives abc_old.qly.
    const std::string oldName = std::string(productSName) + "_old.qly";
    if (TRV_IsFileExists(config.GetConfigFileName()))
        TRV_DeleteFile(config.GetConfigFileName());
    if (TRV_GetDirName(config.GetConfigFileName(), dir, sizeof(dir)) &&
        TRV_HbkBuildSafePath(dir, oldName.c_str(), old, sizeof(old)) && TRV_IsFileExists(old))
        TRV_DeleteFile(old);
    // Only unregistering the service can make this 0; deleting the files does not affect it.
    return result;
}
