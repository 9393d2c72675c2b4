/*
 * Reads one directory in a single pass and collects names, with one shared routine behind both
 * public calls and a flag choosing between regular files and every entry. A failure partway
 * empties the result, so a caller never gets a partial list along with a 0.
 */
#include "fs/TRV_DirNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/TRV_Errors.h"

namespace {

// Lists the directory: every entry's name, or only the regular files'.
int ListNames(const char* directory, int regularOnly, std::vector<std::string>* names, uint32_t* error)
{
    if (error)
        *error = 0;
    if (!directory || !*directory || !names) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    names->clear();
    DIR* dir = opendir(directory);
    if (!dir) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    const int dirFd = dirfd(dir);
    int result = 1;
    for (;;) {
        // readdir gives null both at the end and on an error; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        struct dirent* entry = readdir(dir);
        if (!entry) {
            if (errno != 0) {
                if (error)
                    *error = TRV_TranslateOsError(errno);
                result = 0;
            }
            break;
        }
        if (!regularOnly) {
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                names->push_back(entry->d_name);
            continue;
        }
        unsigned char type = entry->d_type;
        // Some file systems leave d_type unset, so the inode is asked. Links are not followed
        // here, which matches DT_LNK being left out below.
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;  // gone meanwhile
            type = S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_REG)
            names->push_back(entry->d_name);
    }
    closedir(dir);
    // Names gathered before the read error are dropped.
    if (!result)
        names->clear();
    return result;
}

}  // namespace

int TRV_GetDirFileNames(const char* directory, std::vector<std::string>* names, uint32_t* error)
{
    return ListNames(directory, 1, names, error);
}

int TRV_GetDirEntryNames(const char* directory, std::vector<std::string>* names, uint32_t* error)
{
    return ListNames(directory, 0, names, error);
}
