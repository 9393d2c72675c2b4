/*
 * Mounts, finds and unmounts SMB shares below one base directory. Connecting brings the remote
 * name into one spelling, derives the mount point from the local name or the share, and runs the
 * mount program. Disconnecting looks the resource up in the mount table and unmounts the point
 * found there. No list of connected drives is kept: the mount table is asked on every call. The
 * base directory and the mount program are the shared state, copied out under one lock so that it
 * is not held while a mount runs.
 */
#include "net/TRV_NetworkDrive.h"

#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "net/TRV_ShareMounts.h"
#include "process/TRV_RunProgram.h"

namespace {

std::mutex g_DriveLock;
std::string g_DriveBase = "/mnt/harbrook";
std::string g_MountProgram = "mount.cifs";

int DriveFail(uint32_t* error, uint32_t code)
{
    if (error)
        *error = code;
    return 0;
}

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// One path component of a share: no option-like start, no separators of
// mount options, no control characters, not "." or "..".
bool IsSharePart(const std::string& part)
{
    if (part.empty() || part == "." || part == ".." || part[0] == '-')
        return false;
    // Unsigned on purpose: with a signed char the bytes of UTF-8 names (0x80 and up) would be
    // negative, fall below 0x20 and be refused as control characters.
    for (unsigned char c : part) {
        if (c < 0x20 || c == 0x7F || c == ',' || c == '=' || c == '\\')
            return false;
    }
    return true;
}

// A credentials text value: one line, no NUL.
bool IsCredential(const char* text)
{
    return !strpbrk(text, "\r\n");
}

std::string Base()
{
    std::lock_guard<std::mutex> lock(g_DriveLock);
    return g_DriveBase;
}

// The mount point of a mount below the base named by the resource.
int FindDriveMount(const std::string& resource, std::string* point)
{
    // Works on one copy of the base, so a change of base during the search cannot mix two
    // directories. The first matching entry in table order wins, and *point is written only on a
    // match.
    const std::string base = Base();
    std::string share;
    const bool isShare = TRV_NormalizeShareName(resource.c_str(), &share) == 1;
    for (const tagTRV_MOUNT_ENTRY& mount : TRV_GetMountEntries()) {
        // The slash belongs to the comparison: with base "/mnt/harbrook" it keeps out
        // "/mnt/harbrook2/H" as well as a mount on the base itself.
        if (mount.Point.compare(0, base.size() + 1, base + "/") != 0)
            continue;
        // For a mount of "//nas/data" on "/mnt/harbrook/H", the resources "/mnt/harbrook/H", "H"
        // and "\\nas\data" all match. The source is compared exactly, letter case included.
        const bool named = mount.Point == resource || mount.Point == base + "/" + resource ||
                           (isShare && mount.Source == share);
        if (named) {
            *point = mount.Point;
            return 1;
        }
    }
    return 0;
}

}  // namespace

void TRV_SetNetworkDriveBase(const char* directory)
{
    std::lock_guard<std::mutex> lock(g_DriveLock);
    std::string base = directory && *directory ? directory : "/mnt/harbrook";
    // Other functions append their own "/" and compare the result with mount table text, so
    // "/mnt/x//" has to become "/mnt/x". The size test keeps a plain "/" from becoming empty.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    g_DriveBase = base;
}

std::string TRV_GetNetworkDriveBase()
{
    return Base();
}

void TRV_SetNetworkMountProgram(const char* program)
{
    std::lock_guard<std::mutex> lock(g_DriveLock);
    g_MountProgram = program && *program ? program : "mount.cifs";
}

int TRV_NormalizeShareName(const char* remoteName, std::string* share)
{
    if (!remoteName)
        return 0;
    std::string text = remoteName;
    if (text.size() < 2 || !((text[0] == '/' && text[1] == '/') || (text[0] == '\\' && text[1] == '\\')))
        return 0;
    // Both spellings are brought to '/' before the split, so one loop serves them and mixed
    // separators work too.
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    std::vector<std::string> parts;
    size_t start = 2;
    // Empty parts are dropped, so "\\nas\data\\docs\" becomes "//nas/data/docs". After a trailing
    // slash start equals the size, where substr still gives an empty part and the loop ends.
    while (start <= text.size()) {
        const size_t end = text.find('/', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) {
            if (!IsSharePart(part))
                return 0;
            parts.push_back(part);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // A host alone cannot be mounted, so at least host and share are needed. *share is written
    // only after this check, so a refused name leaves it unchanged.
    if (parts.size() < 2 || !TRV_IsValidHostName(parts[0].c_str()))
        return 0;
    std::string out = "/";
    for (const std::string& part : parts)
        out += "/" + part;
    *share = out;
    return 1;
}

int TRV_GetNetworkDriveMountPoint(const char* localName, const char* share, std::string* mountPoint)
{
    const std::string base = Base();
    std::string name = localName ? localName : "";
    // A ':' after a letter name ("H:") is the old spelling of the same name.
    if (name.size() == 2 && name[1] == ':')
        name.pop_back();
    // Lets a full path below the base stand for its last part: "/mnt/harbrook/H" becomes "H".
    // Deeper paths keep a '/' and are refused by the character check below.
    if (name.compare(0, base.size() + 1, base + "/") == 0)
        name = name.substr(base.size() + 1);
    // Without a local name the share supplies the path: dropping the first slash of "//nas/data"
    // gives "/mnt/harbrook/nas/data". A local name holding only the base and its slash ends up
    // here as well.
    if (name.empty()) {
        std::string normalized;
        if (!share || !TRV_NormalizeShareName(share, &normalized))
            return 0;
        *mountPoint = base + normalized.substr(1);
        return 1;
    }
    if (name == "." || name == ".." || name.size() > 255)
        return 0;
    // Since '/' is not a name character, the result is one component directly below the base and
    // cannot lead out of it.
    for (char c : name) {
        if (!IsNameChar(c))
            return 0;
    }
    *mountPoint = base + "/" + name;
    return 1;
}

int TRV_ConnectNetworkDrive(const char* localName, const char* remoteName, const char* userName,
                            const char* password, uint32_t* error)
{
    std::string share;
    std::string point;
    if (!TRV_NormalizeShareName(remoteName, &share) || !TRV_GetNetworkDriveMountPoint(localName, share.c_str(), &point))
        return DriveFail(error, TRV_ERR_INVALID_PARAM);
    // Empty strings count as not given, so a call with an empty user name and password mounts as
    // guest.
    const char* user = userName && *userName ? userName : nullptr;
    const char* secret = password && *password ? password : nullptr;
    // The credentials file holds one key per line, so a line break inside a value would start a
    // further key. Checked before anything is created.
    if ((user && !IsCredential(user)) || (secret && !IsCredential(secret)))
        return DriveFail(error, TRV_ERR_INVALID_PARAM);
    // Only the mount point has to be free; the same share may already be mounted on another point.
    std::string existing;
    if (FindDriveMount(point, &existing))
        return DriveFail(error, TRV_ERR_ALREADY_EXISTS);
    uint32_t made = 0;
    if (!TRV_CreateDirectory(point.c_str(), &made))
        return DriveFail(error, made);

    // The credentials reach mount.cifs through a file only it reads.
    char tempDir[] = "/tmp/hbk-mount-XXXXXX";
    std::string options = "guest";
    std::string credentials;
    if (user || secret) {
        if (!mkdtemp(tempDir))
            return DriveFail(error, TRV_TranslateOsError(errno));
        credentials = std::string(tempDir) + "/credentials";
        // Makes the file private from the moment it is created, before the secret is written. The
        // umask belongs to the whole process, so it is put back straight after the write.
        const mode_t old = umask(077);
        bool written = false;
        {
            // The inner block closes the stream before the mount program is given the file.
            std::ofstream file(credentials, std::ios::binary | std::ios::trunc);
            if (user)
                file << "username=" << user << "\n";
            if (secret)
                file << "password=" << secret << "\n";
            // The stream state after the flush covers the open and the writes too, so one test
            // finds a failure in any of them.
            written = static_cast<bool>(file.flush());
        }
        umask(old);
        if (!written || chmod(credentials.c_str(), 0600) != 0) {
            unlink(credentials.c_str());
            rmdir(tempDir);
            return DriveFail(error, TRV_ERR_CANNOT_CREATE);
        }
        options = "credentials=" + credentials;
    }
    std::string program;
    {
        // Copied under the lock, which is released before the run: a slow mount does not block
        // other callers.
        std::lock_guard<std::mutex> lock(g_DriveLock);
        program = g_MountProgram;
    }
    int32_t exitCode = 0;
    std::string output;
    uint32_t runError = 0;
    const int ran = TRV_RunProgram({program, share, point, "-o", options}, 60000, 65536, &exitCode, &output, &runError);
    // Done before the result is looked at, so the password file goes away whether the run failed,
    // the mount was refused or it succeeded.
    if (!credentials.empty()) {
        unlink(credentials.c_str());
        rmdir(tempDir);
    }
    // Two kinds of failure: a run that fails passes on its own error, while a program that ran and
    // gave a nonzero exit code has its output reported and becomes TRV_ERR_ACTION_FAILED.
    if (!ran)
        return DriveFail(error, runError);
    if (exitCode != 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot mount %s on %s (exit code %d): %s", share.c_str(), point.c_str(),
                   static_cast<int>(exitCode), output.c_str());
        return DriveFail(error, TRV_ERR_ACTION_FAILED);
    }
    if (error)
        *error = 0;
    return 1;
}

int TRV_DisconnectNetworkDrive(const char* resourceName, int force, uint32_t* error)
{
    if (!resourceName || !*resourceName)
        return DriveFail(error, TRV_ERR_INVALID_PARAM);
    std::string name = resourceName;
    if (name.size() == 2 && name[1] == ':')
        name.pop_back();
    std::string point;
    if (!FindDriveMount(name, &point))
        return DriveFail(error, TRV_ERR_NOT_FOUND);
    // The point comes from the table search, not from the caller's text, so nothing outside the
    // base is unmounted. MNT_DETACH takes a busy mount out of the tree at once and completes the
    // unmount when its last user is gone.
    if (umount2(point.c_str(), force ? MNT_DETACH : 0) != 0)
        return DriveFail(error, TRV_TranslateOsError(errno));
    if (error)
        *error = 0;
    return 1;
}

int TRV_GetAvailableDiskLetters(TRV_ConfigObj* letters)
{
    if (!letters)
        return 0;
    const std::string base = Base();
    std::vector<std::string> used;
    // One snapshot of the table serves all 26 names.
    for (const tagTRV_MOUNT_ENTRY& mount : TRV_GetMountEntries())
        used.push_back(mount.Point);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string name(1, letter);
        const std::string point = base + "/" + name;
        bool taken = false;
        for (const std::string& mounted : used)
            taken = taken || mounted == point;
        // A mount on "/mnt/harbrook/H" takes out only "H"; one on "/mnt/harbrook/projects" takes
        // out none. If adding a field fails, the fields added so far stay in the object.
        if (!taken && !letters->AddField(name.c_str(), point.c_str(), 1))
            return 0;
    }
    return 1;
}
