/*
 * Each FTP operation is one libcurl request on a handle that the client keeps for its lifetime.
 * Perform sets the options common to all requests, lets the caller add its own through a callback,
 * runs the request and turns the outcome into a status text, a reply code and an error. The
 * current directory is kept here as a path and put into each URL, so it does not depend on the
 * state of the server's session. Connect must succeed before directories or files can be used;
 * configuration objects travel through local temporary files.
 */
#include "net/TRV_FtpClient.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "net/private/TRV_Curl.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

int FtpClientFail(uint32_t* error, uint32_t code)
{
    if (error)
        *error = code;
    return 0;
}

// The name becomes part of an RNFR or RNTO command and the last component of a URL. A slash would
// lead into another directory, and a line break would end the command and begin a new one.
bool IsPlainFtpName(const char* name)
{
    return name && *name && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0 &&
           !strpbrk(name, "\r\n");
}

// The path of a directory below another ("a/b" or "/a/b"), with "." and
// empty components dropped; "" when it climbs with "..".
bool JoinFtpDirectory(const std::string& current, const char* directory, std::string* result)
{
    // An absolute directory starts from nothing, a relative one from the current path: "docs//./x"
    // below "/home" gives "/home/docs/x".
    std::string path = directory && directory[0] == '/' ? "" : current;
    std::string rest = directory ? directory : "";
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = rest.find('/', start);
        const std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        // No slash is added after a path that already ends in one, so "a" below "/" gives "/a",
        // not "//a".
        if (!part.empty() && part != ".")
            path += (path.empty() || path.back() == '/' ? "" : "/") + part;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Leading slashes were lost with the empty components, so the root is put back here; "/" alone
    // ends up as "/" instead of "".
    if (directory && directory[0] == '/' && (path.empty() || path[0] != '/'))
        path = "/" + path;
    *result = path;
    // The result is already written at this point, so callers must go by the return value, which
    // is false for a path with a line break.
    return !strpbrk(path.c_str(), "\r\n");
}

// Shared by the two upload callbacks. It lives on PutFile's stack and owns none of its pointers,
// so it is valid only while that request runs. Progress and StopEvent may be null, File may not.
struct FtpUpload {
    TRV_File* File;
    tagTRV_FTP_PROGRESS* Progress;
    TRV_Event* StopEvent;
    std::chrono::steady_clock::time_point Start;
};

// libcurl takes 0 as the end of the data, so a failed read must return the abort code, or a
// cut-off file would look finished.
size_t FtpReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<FtpUpload*>(user);
    uint32_t done = 0;
    uint32_t error = 0;
    if (!upload->File->Read(buffer, static_cast<uint32_t>(size * count), &done, &error))
        return CURL_READFUNC_ABORT;
    return done;
}

// Runs on the thread that performs the transfer; the values are stored atomically, so another
// thread can poll them. With 512000 of 2048000 bytes sent after 2 seconds, Percent is 25 and Rate
// is 250 KiB per second.
int FtpUploadProgress(void* user, curl_off_t, curl_off_t, curl_off_t total, curl_off_t now)
{
    auto* upload = static_cast<FtpUpload*>(user);
    if (upload->Progress && now >= 0) {
        upload->Progress->Bytes.store(static_cast<uint64_t>(now));
        // The total is 0 while unknown and for an empty file.
        if (total > 0)
            upload->Progress->Percent.store(static_cast<uint32_t>(now * 100 / total));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - upload->Start).count();
        if (seconds > 0)
            upload->Progress->Rate.store(static_cast<double>(now) / 1024.0 / seconds);
    }
    // Wait(0) only polls the event. A result other than 0 makes libcurl abort the transfer, which
    // TRV_CurlError reports as TRV_ERR_STOP_REQUESTED.
    return upload->StopEvent && upload->StopEvent->Wait(0) == 1 ? 1 : 0;
}

// libcurl treats a count other than the one it passed as a write error and ends the download,
// hence 0 on failure.
size_t FtpWriteDownload(char* data, size_t size, size_t count, void* user)
{
    uint32_t written = 0;
    uint32_t error = 0;
    return static_cast<TRV_File*>(user)->Write(data, static_cast<uint32_t>(size * count), &written, &error)
               ? size * count
               : 0;
}

// The stop check for requests without progress figures. Perform installs it first, and PutFile's
// setup replaces it with FtpUploadProgress.
int FtpStopProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* event = static_cast<TRV_Event*>(user);
    return event && event->Wait(0) == 1 ? 1 : 0;
}

// A local temporary file, removed with the object.
class FtpLocalTemp {
public:
    FtpLocalTemp() { m_Made = TRV_MakeTempFile(nullptr, "hbk-ftp-", m_Path, sizeof(m_Path)) != 0; }
    ~FtpLocalTemp()
    {
        if (m_Made)
            TRV_DeleteFile(m_Path);
    }
    // A copy would delete the same file a second time, possibly while the other object still uses
    // it.
    FtpLocalTemp(const FtpLocalTemp&) = delete;
    FtpLocalTemp& operator=(const FtpLocalTemp&) = delete;
    bool Made() const { return m_Made; }
    const char* Path() const { return m_Path; }

private:
    char m_Path[TRV_MAX_PATH] = {};
    bool m_Made = false;
};

}  // namespace

TRV_FtpClient::TRV_FtpClient()
{
    // Must come before curl_easy_init, which would otherwise do the global initialisation itself,
    // outside the once flag.
    TRV_CurlInit();
    m_Curl = TRV_Curl().curl_easy_init();
    SetObjectValid(m_Curl ? 1 : 0);
}

TRV_FtpClient::~TRV_FtpClient()
{
    // Disconnect resets the handle, so it has to run before the handle is freed.
    Disconnect();
    if (m_Curl)
        TRV_Curl().curl_easy_cleanup(static_cast<CURL*>(m_Curl));
}

void TRV_FtpClient::SetStatusText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_StatusLock);
    m_StatusText = text;
}

// Returns a copy made under the lock, so another thread can ask for the text while Perform changes
// it.
std::string TRV_FtpClient::GetStatusText() const
{
    std::lock_guard<std::mutex> lock(m_StatusLock);
    return m_StatusText;
}

std::string TRV_FtpClient::UrlOf(const std::string& directory, const char* name) const
{
    std::string url = "ftp://" + m_Host + "/";
    CURL* curl = static_cast<CURL*>(m_Curl);
    std::string path = directory;
    if (!path.empty() && path[0] == '/') {
        url += "%2F";  // an absolute path: the first CWD goes to "/"
        path.erase(0, 1);
    }
    size_t start = 0;
    while (start < path.size()) {
        const size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Each component is escaped on its own so that the slashes between them survive, while a
        // "?" or "#" inside a name does not cut the URL short.
        char* escaped = TRV_Curl().curl_easy_escape(curl, part.c_str(), static_cast<int>(part.size()));
        if (escaped) {
            url += escaped;
            url += "/";
            TRV_Curl().curl_free(escaped);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (name) {
        char* escaped = TRV_Curl().curl_easy_escape(curl, name, 0);
        if (escaped) {
            url += escaped;
            TRV_Curl().curl_free(escaped);
        }
    }
    return url;
}

int TRV_FtpClient::Perform(const std::string& url, const char* step, uint32_t* error,
                           const std::function<bool(void*)>& setup)
{
    CURL* curl = static_cast<CURL*>(m_Curl);
    if (!curl)
        return FtpClientFail(error, TRV_ERR_NO_MEMORY);
    // The reset removes options left by the previous request, such as NOBODY or pointers to a
    // finished upload, but keeps open connections, so the next request can reuse the login.
    TRV_Curl().curl_easy_reset(curl);
    const long timeout = static_cast<long>(m_ReplyTimeout);
    // This option takes whole seconds, and 0 would not mean a short wait, so 500 ms becomes 1 and
    // 2500 ms becomes 2.
    const long replySeconds = timeout >= 1000 ? timeout / 1000 : 1;
    // The chain stops at the first option refused, so no request goes out with one of them
    // missing, for instance on a libcurl too old to know it. CURLUSESSL_ALL makes the request fail
    // if the server offers no TLS, instead of sending the login in clear text. A transfer that
    // moves less than 1 byte per second for replySeconds ends as a timeout. The caller's setup
    // comes last so that it can replace options set here.
    bool ok = TRV_Curl().curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp") == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL)) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_USERNAME, m_User.c_str()) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_PASSWORD, m_Password.c_str()) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT, replySeconds) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, replySeconds) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, FtpStopProgress) == CURLE_OK &&
              TRV_Curl().curl_easy_setopt(curl, CURLOPT_XFERINFODATA, m_StopEvent) == CURLE_OK &&
              (m_CaFile.empty() || TRV_Curl().curl_easy_setopt(curl, CURLOPT_CAINFO, m_CaFile.c_str()) == CURLE_OK) &&
              (!m_ActiveMode || TRV_Curl().curl_easy_setopt(curl, CURLOPT_FTPPORT, "-") == CURLE_OK) &&
              (!m_BlockSize ||
               TRV_Curl().curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, static_cast<long>(m_BlockSize)) == CURLE_OK) &&
              (!setup || setup(curl));
    if (!ok)
        return FtpClientFail(error, TRV_ERR_INVALID_PARAM);
    SetStatusText(step);
    char text[CURL_ERROR_SIZE] = {};
    TRV_Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, text);
    const CURLcode code = TRV_Curl().curl_easy_perform(curl);
    // The handle outlives this buffer, so it must not keep a pointer to it once the function
    // returns.
    TRV_Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    long reply = 0;
    TRV_Curl().curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    // Recorded after success and failure alike; 0 means the server sent no reply.
    m_LastReplyCode = static_cast<uint32_t>(reply);
    if (code == CURLE_OK)
        return 1;
    // libcurl does not fill the buffer for every error, so the general text for the code is the
    // fallback.
    const std::string why = text[0] ? text : TRV_Curl().curl_easy_strerror(code);
    SetStatusText(std::string(step) + ": " + why);
    // The URL holds the host and path only; the login never reaches a report.
    TRV_REPORT(TRV_LEVEL_DEBUG, "TRV_FtpClient: %s: %s - %s", step, why.c_str(), url.c_str());
    // Here the caller gets the server's own reply number, such as 550, in place of a translated
    // error.
    if (code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_REMOTE_ACCESS_DENIED)
        return FtpClientFail(error, reply ? static_cast<uint32_t>(reply) : TRV_FTP_NO_SUCH_FILE);
    return FtpClientFail(error, TRV_CurlError(code, TRV_ERR_GENERIC));
}

int TRV_FtpClient::Connect(const char* host, const char* user, const char* password, uint32_t* error)
{
    // Runs before the arguments are checked, so even a refused call ends the earlier login.
    Disconnect();
    // The host goes into the URL unescaped, so characters that would end it or add a user part are
    // refused. A colon passes, which allows "host:2121".
    if (!host || !*host || strpbrk(host, "/@?# \r\n"))
        return FtpClientFail(error, TRV_ERR_INVALID_PARAM);
    m_Host = host;
    m_User = user ? user : "";
    m_Password = password ? password : "";
    // Logging in and reading the login directory: a request without a body.
    if (!Perform("ftp://" + m_Host + "/", "Connecting", error, [](void* curl) {
            return TRV_Curl().curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_NOBODY, 1L) == CURLE_OK;
        })) {
        // Forgets the login again but leaves the status text and the last reply code, so the
        // caller can still read why it failed.
        Disconnect();
        return 0;
    }
    char* entry = nullptr;
    // The string belongs to the handle, so it is copied at once. Later relative directories are
    // joined to this path.
    TRV_Curl().curl_easy_getinfo(static_cast<CURL*>(m_Curl), CURLINFO_FTP_ENTRY_PATH, &entry);
    m_Directory = entry && *entry ? entry : "/";
    m_Connected = 1;
    return 1;
}

void TRV_FtpClient::Disconnect()
{
    m_Connected = 0;
    // clear() alone would only set the length to 0 and leave the characters in the buffer.
    std::fill(m_Password.begin(), m_Password.end(), '\0');
    m_Password.clear();
    m_User.clear();
    m_Directory.clear();
    if (m_Curl)
        TRV_Curl().curl_easy_reset(static_cast<CURL*>(m_Curl));
}

int TRV_FtpClient::SetRemoteDir(const char* directory, uint32_t* error)
{
    std::string path;
    if (!m_Connected)
        return FtpClientFail(error, TRV_ERR_INVALID);
    if (!directory || !JoinFtpDirectory(m_Directory, directory, &path))
        return FtpClientFail(error, TRV_ERR_INVALID_PARAM);
    // A directory listing request changes into the directory, which must
    // exist, and lists nothing.
    if (!Perform(UrlOf(path, nullptr), "Changing directory", error, [](void* curl) {
            return TRV_Curl().curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_NOBODY, 1L) == CURLE_OK;
        }))
        return 0;
    // Stored only after the server accepted the directory; after a failure the former one stays
    // current.
    m_Directory = path;
    return 1;
}

int TRV_FtpClient::GetCurrentDir(char* buffer, uint32_t capacity, uint32_t* error) const
{
    if (!m_Connected)
        return FtpClientFail(error, TRV_ERR_INVALID);
    if (!buffer || !TRV_StrnCpy(buffer, m_Directory.c_str(), capacity))
        return FtpClientFail(error, TRV_ERR_INVALID_PARAM);
    return 1;
}

// Uploads under a temporary name and renames at the end, so remoteName never shows a partly sent
// file: "a.cfg" travels as ".a.cfg.part".
int TRV_FtpClient::PutFile(const char* localFile, const char* remoteName, tagTRV_FTP_PROGRESS* progress,
                           uint32_t* error)
{
    if (!m_Connected)
        return FtpClientFail(error, TRV_ERR_INVALID);
    if (!localFile || !IsPlainFtpName(remoteName))
        return FtpClientFail(error, TRV_ERR_INVALID_PARAM);
    TRV_File file;
    uint64_t size = 0;
    if (!file.Open(localFile, TRV_FILE_OPEN_READ_ONLY, error) || !file.GetFileSize(&size, error))
        return 0;
    // Cleared before the transfer, so a reader does not take figures of an earlier upload for this
    // one.
    if (progress) {
        progress->TotalBytes.store(size);
        progress->Bytes.store(0);
        progress->Percent.store(0);
        progress->Rate.store(0);
    }
    const std::string temporary = std::string(".") + remoteName + ".part";
    const std::string from = "RNFR " + temporary;
    const std::string to = std::string("RNTO ") + remoteName;
    curl_slist* rename = TRV_Curl().curl_slist_append(nullptr, from.c_str());
    // A failed append returns null but leaves the existing list alone; a second variable keeps the
    // first entry reachable so it can be freed.
    curl_slist* last = rename ? TRV_Curl().curl_slist_append(rename, to.c_str()) : nullptr;
    if (!last) {
        TRV_Curl().curl_slist_free_all(rename);
        return FtpClientFail(error, TRV_ERR_NO_MEMORY);
    }
    FtpUpload upload{&file, progress, m_StopEvent, std::chrono::steady_clock::now()};
    const int ok = Perform(UrlOf(m_Directory, temporary.c_str()), "Uploading", error, [&](void* handle) {
        CURL* curl = static_cast<CURL*>(handle);
        // The known size gives the progress callback its total. POSTQUOTE commands are sent only
        // after a successful transfer, and a refused rename makes the whole request fail.
        return TRV_Curl().curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L) == CURLE_OK &&
               TRV_Curl().curl_easy_setopt(curl, CURLOPT_READFUNCTION, FtpReadUpload) == CURLE_OK &&
               TRV_Curl().curl_easy_setopt(curl, CURLOPT_READDATA, &upload) == CURLE_OK &&
               TRV_Curl().curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size)) == CURLE_OK &&
               TRV_Curl().curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, FtpUploadProgress) == CURLE_OK &&
               TRV_Curl().curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &upload) == CURLE_OK &&
               TRV_Curl().curl_easy_setopt(curl, CURLOPT_POSTQUOTE, rename) == CURLE_OK;
    });
    // libcurl keeps only the pointer to the list, so it may be freed only after Perform has
    // returned.
    TRV_Curl().curl_slist_free_all(rename);
    // The last callback may come before the final byte, and an empty file never sets a percentage,
    // so completion is written here.
    if (ok && progress) {
        progress->Bytes.store(size);
        progress->Percent.store(100);
    }
    if (ok)
        SetStatusText("Uploaded");
    return ok;
}

// The object is saved to a local file first, and PutFile then checks the connection and the name.
// The local file goes away on return, after success or failure.
int TRV_FtpClient::PutConfig(const char* remoteName, const char* key, const TRV_ConfigObj* object, uint32_t* error)
{
    FtpLocalTemp local;
    if (!object || !local.Made())
        return FtpClientFail(error, TRV_ERR_CANNOT_CREATE);
    if (!object->Save(local.Path(), key, error))
        return 0;
    return PutFile(local.Path(), remoteName, nullptr, error);
}

int TRV_FtpClient::GetConfig(const char* remoteName, const char* key, TRV_ConfigObj* object, uint32_t* error)
{
    if (!m_Connected)
        return FtpClientFail(error, TRV_ERR_INVALID);
    if (!object || !IsPlainFtpName(remoteName))
        return FtpClientFail(error, TRV_ERR_INVALID_PARAM);
    FtpLocalTemp local;
    // Declared after the temporary, so it is destroyed first and the file is closed before it is
    // deleted.
    TRV_File file;
    if (!local.Made() || !file.Open(local.Path(), TRV_FILE_CREATE_WRITE, error))
        return FtpClientFail(error, error && *error ? *error : TRV_ERR_CANNOT_CREATE);
    const int ok = Perform(UrlOf(m_Directory, remoteName), "Downloading", error, [&](void* handle) {
        CURL* curl = static_cast<CURL*>(handle);
        return TRV_Curl().curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, FtpWriteDownload) == CURLE_OK &&
               TRV_Curl().curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file) == CURLE_OK;
    });
    // Closed before Load opens the same path. After a failed download Load is not reached, so the
    // caller's object never takes in partial data.
    file.Close();
    if (!ok)
        return 0;
    return object->Load(local.Path(), key, error);
}
