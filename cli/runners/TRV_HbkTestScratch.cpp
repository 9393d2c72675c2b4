/*
 * Guards the directories a self-test is about to empty and keeps their marker files. Accept brings
 * a path into canonical form, turns it down when clearing it could reach the root, the home
 * directory or another directory of the test, and records an accepted path in m_Accepted. The
 * destructor walks that list when the test is over and creates the marker where it is absent,
 * which is what lets Accept take a non-empty directory on the next run. Pause uses none of this
 * state.
 */
#include "runners/TRV_HbkTestScratch.h"

#include <cstdio>
#include <cstdlib>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AbsolutePath.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "text/TRV_Time.h"

namespace {

// Special and hidden entries are listed too, so a directory that holds just a dot file or a socket
// does not pass for empty in Accept.
constexpr uint32_t kScratchListing =
    TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_SPECIAL | TRV_DIR_PARSE_HIDDEN;

// Gives an empty string when the joined path cannot be built; the destructor then skips the
// directory, and Accept treats it as holding no marker.
std::string ScratchMarkerOf(const std::string& directory)
{
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(directory.c_str(), TRV_HBK_TEST_SCRATCH_MARKER, path, sizeof(path)))
        return std::string();
    return path;
}

int RefuseScratch(const char* path, const std::string& reason)
{
    printf("Cannot use %s as a test directory: %s.\n", path, reason.c_str());
    fflush(stdout);
    return 0;
}

}  // namespace

TRV_HbkTestScratch::~TRV_HbkTestScratch()
{
    for (const std::string& directory : m_Accepted) {
        tagTRV_FILE_INFO info{};
        uint32_t error = 0;
        if (!TRV_GetFileInfo(directory.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &info, &error) ||
            !(info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const std::string marker = ScratchMarkerOf(directory);
        if (marker.empty() || TRV_GetFileInfo(marker.c_str(), 0, &info, &error))
            continue;
        TRV_File file;
        if (file.Open(marker.c_str(), TRV_FILE_FLAG_CREATE | TRV_FILE_FLAG_WRITE, &error))
            file.Close();
    }
}

std::string TRV_HbkTestScratch::CanonicalOf(const char* path)
{
    char absolute[TRV_MAX_PATH];
    if (TRV_GetAbsolutePath(path, absolute, sizeof(absolute)))
        return absolute;
    char normal[TRV_MAX_PATH];
    if (TRV_NormalizePath(path, normal, sizeof(normal), 1))
        return normal;
    return path ? path : "";
}

int TRV_HbkTestScratch::Accept(const char* path, const std::vector<std::string>& others, int mayBeMissing)
{
    if (!path || !*path)
        return RefuseScratch("\"\"", "no directory given");
    const std::string canonical = CanonicalOf(path);
    if (canonical == "/")
        return RefuseScratch(path, "it is the root directory");
    char home[TRV_MAX_PATH];
    if (TRV_GetUserDir(home, sizeof(home))) {
        const std::string homeDir = CanonicalOf(home);
        if (homeDir == canonical)
            return RefuseScratch(path, "it is the home directory");
        // Clearing would take the home directory along: with the home at /home/user, a path of
        // /home is refused here, while /home/user/scratch passes this step.
        if (TRV_IsPathInside(homeDir.c_str(), canonical.c_str()))
            return RefuseScratch(path, "it holds the home directory");
    }
    for (const std::string& other : others) {
        const std::string otherDir = CanonicalOf(other.c_str());
        if (otherDir == canonical)
            return RefuseScratch(path, "it is also " + other);
        if (TRV_IsPathInside(canonical.c_str(), otherDir.c_str()))
            return RefuseScratch(path, "it lies inside " + other);
        if (TRV_IsPathInside(otherDir.c_str(), canonical.c_str()))
            return RefuseScratch(path, "it holds " + other);
    }
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(path, TRV_FILE_INFO_FOLLOW_LINKS, &info, &error)) {
        // mayBeMissing excuses a path that was not found and no other error, so a directory that
        // could not be examined is refused as well.
        if (error != TRV_ERR_NOT_FOUND || !mayBeMissing)
            return RefuseScratch(path, "it does not exist");
        m_Accepted.push_back(canonical);
        return 1;
    }
    if (!(info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY))
        return RefuseScratch(path, "it is not a directory");
    TRV_Directory listing;
    if (!listing.Parse(path, "*", kScratchListing, 0, 0, &error))
        return RefuseScratch(path, "it cannot be read");
    // Entries the listing could not read count as content, so they too make the marker necessary.
    const bool empty = listing.GetFileList()->Count == 0 && listing.GetDirList()->Count == 0 &&
                       listing.GetUnreadEntries() == 0;
    if (!empty) {
        const std::string marker = ScratchMarkerOf(canonical);
        tagTRV_FILE_INFO markerInfo{};
        if (marker.empty() || !TRV_GetFileInfo(marker.c_str(), 0, &markerInfo, &error) ||
            (markerInfo.Attributes & (TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_REPARSE_POINT)))
            return RefuseScratch(path, std::string("it is not empty and holds no ") + TRV_HBK_TEST_SCRATCH_MARKER +
                                           " file");
    }
    m_Accepted.push_back(canonical);
    return 1;
}

void TRV_HbkTestScratch::Pause(uint32_t milliseconds)
{
    // The variable counts when its whole text is a decimal number up to 60000: "250" replaces the
    // pause, "0" drops it, and "250ms" or "70000" leaves the caller's time in place.
    if (const char* text = getenv(TRV_HBK_TEST_PAUSE_ENV)) {
        char* end = nullptr;
        const unsigned long value = strtoul(text, &end, 10);
        if (*text && end && !*end && value <= 60000)
            milliseconds = static_cast<uint32_t>(value);
    }
    if (milliseconds)
        TRV_Sleep(milliseconds);
}
