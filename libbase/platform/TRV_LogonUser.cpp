/*
 * Checks a user's password and account through PAM, and answers group questions from the name
 * service. A logon first refuses empty credentials and a service without its own file, then
 * fetches the PAM functions, which are loaded once per process and shared by all threads. PAM asks
 * for the password through a callback while it authenticates; the account check follows only if
 * that succeeds. The group functions do not need PAM and work on numeric ids, using the reentrant
 * lookups with buffers of their own.
 */
#include "platform/TRV_LogonUser.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <security/pam_appl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "hbk_loaded_libraries.h"
#include "platform/TRV_SharedLibrary.h"

namespace {

// The logon library's functions, loaded by the first logon (a command
// that logs nobody on does not load it, nor the libraries it brings).
struct PamApi {
    decltype(&pam_start) Start = nullptr;
    decltype(&pam_start_confdir) StartConfDir = nullptr;
    decltype(&pam_authenticate) Authenticate = nullptr;
    decltype(&pam_acct_mgmt) AccountManagement = nullptr;
    decltype(&pam_end) End = nullptr;
    decltype(&pam_strerror) StrError = nullptr;
    // Set only when loading failed; the function pointers are then all null.
    std::string Error;
};

// A failed load is remembered as well: call_once does not run again after a normal return, so
// later logons get the same error.
const PamApi& Pam()
{
    static PamApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        // Static, so that the library object outlives this lambda; the bound pointers lead into
        // the library.
        static TRV_SharedLibrary library;
        std::string message;
        if (!library.Open(HBK_PAM_SONAME, &message)) {
            api.Error = "Cannot load " + std::string(HBK_PAM_SONAME) + " - " + message;
            return;
        }
        // Bound into a local first and copied only when every function was found, so a non-null
        // Start means that the others can be called too.
        PamApi loaded;
        if (!library.Bind("pam_start", &loaded.Start) || !library.Bind("pam_start_confdir", &loaded.StartConfDir) ||
            !library.Bind("pam_authenticate", &loaded.Authenticate) ||
            !library.Bind("pam_acct_mgmt", &loaded.AccountManagement) || !library.Bind("pam_end", &loaded.End) ||
            !library.Bind("pam_strerror", &loaded.StrError)) {
            api.Error = "Cannot load " + std::string(HBK_PAM_SONAME) + " - a function is missing";
            return;
        }
        api = loaded;
    });
    return api;
}

// Answers PAM's questions: the password for a prompt without echo, the
// user name for one with echo; messages are not shown.
int AnswerPam(int count, const pam_message** messages, pam_response** responses, void* data)
{
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    // PAM frees the array and its strings with free, hence calloc and strdup. The zeroed entries
    // leave a null answer for messages that only inform.
    auto* answers = static_cast<pam_response*>(calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (!answers)
        return PAM_BUF_ERR;
    const char* password = static_cast<const char*>(data);
    for (int i = 0; i < count; ++i) {
        const int style = messages[i]->msg_style;
        if (style == PAM_PROMPT_ECHO_OFF) {
            answers[i].resp = strdup(password);
            if (!answers[i].resp) {
                // On an error PAM is not given the array, so the answers made so far are freed
                // here; those of messages are null, which free accepts.
                for (int j = 0; j < i; ++j)
                    free(answers[j].resp);
                free(answers);
                return PAM_BUF_ERR;
            }
        } else if (style != PAM_ERROR_MSG && style != PAM_TEXT_INFO) {
            // A question this logon cannot answer (a one-time code...).
            for (int j = 0; j < i; ++j)
                free(answers[j].resp);
            free(answers);
            return PAM_CONV_ERR;
        }
    }
    *responses = answers;
    return PAM_SUCCESS;
}

int LookUpUser(const char* userName, gid_t* gid)
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no size; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry = {};
    passwd* result = nullptr;
    if (getpwnam_r(userName, &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
        return 0;
    *gid = result->pw_gid;
    return 1;
}

int LookUpGroup(const char* groupName, gid_t* gid)
{
    long size = sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    group entry = {};
    group* result = nullptr;
    for (;;) {
        const int code = getgrnam_r(groupName, &entry, buffer.data(), buffer.size(), &result);
        // A group with many members can outgrow the suggested size. The buffer doubles until it
        // has reached 16 MiB: from 16384 bytes that is ten doublings.
        if (code == ERANGE && buffer.size() < (1u << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (code != 0 || !result)
            return 0;
        *gid = result->gr_gid;
        return 1;
    }
}

}  // namespace

int TRV_LogonUser(const char* userName, const char* password, const TRV_LogonService& service, std::string* reason)
{
    std::string ignored;
    if (!reason)
        reason = &ignored;
    reason->clear();
    if (!userName || !*userName || !password || !*password) {
        *reason = "Authentication failure";
        return 0;
    }
    // The service's own file, never the system's fallback service.
    const std::string file =
        (service.ConfigDirectory.empty() ? std::string("/etc/pam.d") : service.ConfigDirectory) + "/" + service.Name;
    // A slash in the name is refused because it could lead out of the directory; stat follows
    // links, so a link to a regular file is accepted.
    struct stat info = {};
    if (service.Name.empty() || service.Name.find('/') != std::string::npos || stat(file.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        *reason = "The logon service is not installed - " + file;
        return 0;
    }
    const PamApi& pam = Pam();
    if (!pam.Start) {
        *reason = pam.Error;
        return 0;
    }
    pam_conv conversation = {AnswerPam, const_cast<char*>(password)};
    pam_handle_t* handle = nullptr;
    // pam_start searches the system's configuration, pam_start_confdir the given directory,
    // matching the file checked above.
    int code = service.ConfigDirectory.empty()
                   ? pam.Start(service.Name.c_str(), userName, &conversation, &handle)
                   : pam.StartConfDir(service.Name.c_str(), userName, &conversation,
                                      service.ConfigDirectory.c_str(), &handle);
    if (code != PAM_SUCCESS) {
        *reason = handle ? pam.StrError(handle, code) : "Cannot start the logon service";
        // A failed start may leave no handle, and there is then nothing to end.
        if (handle)
            pam.End(handle, code);
        return 0;
    }
    code = pam.Authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
    if (code == PAM_SUCCESS)
        code = pam.AccountManagement(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
    // The text is copied into the string before pam_end, as PAM's message need not outlive the
    // handle.
    if (code != PAM_SUCCESS)
        *reason = pam.StrError(handle, code);
    pam.End(handle, code);
    return code == PAM_SUCCESS ? 1 : 0;
}

int TRV_IsUserInGroup(const char* userName, const char* groupName)
{
    gid_t primary = 0, wanted = 0;
    if (!userName || !*userName || !groupName || !*groupName || !LookUpUser(userName, &primary) ||
        !LookUpGroup(groupName, &wanted))
        return 0;
    // Ids are compared, not names: two group names sharing one id count as the same group.
    if (primary == wanted)
        return 1;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    while (getgrouplist(userName, primary, groups.data(), &count) < 0) {
        // When the array is too small, getgrouplist stores the needed number in count: for 100
        // groups, 64 becomes 100 and the second call fits. A count that did not grow, or one above
        // 65536, ends the loop with 0.
        if (count <= static_cast<int>(groups.size()) || count > 65536)
            return 0;
        groups.resize(static_cast<size_t>(count));
    }
    // After success count is the number of groups found, which may be less than the array's size.
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<size_t>(i)] == wanted)
            return 1;
    return 0;
}

std::string TRV_GetOwnGroupName()
{
    long size = sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    group entry = {};
    group* result = nullptr;
    if (getgrgid_r(getegid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
        return std::string();
    // The name lies in the local buffer; the returned string is a copy of it.
    return result->gr_name;
}
