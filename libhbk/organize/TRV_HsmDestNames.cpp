/*
 * Destination paths are worked out here as text, from a source's recorded names and an action
 * directory, and handed back to the caller. A mirrored path comes from BuildDestFileName; a flat
 * one comes from FlatDestFileName and can be passed on to GenerateUniqueDestName, which rewrites
 * it in place with a number. Both of those, like the mirrored case, join directories through one
 * helper, so a root directory does not produce a double slash. No state is kept between calls.
 */
#include "organize/TRV_HsmDestNames.h"

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"

namespace {

std::string WithoutTrailingSlash(const char* path)
{
    std::string out = path ? path : "";
    // The size test keeps a last lone slash, so "///" shrinks to "/" and then becomes empty below,
    // while "/Archive//" becomes "/Archive".
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    if (out == "/")
        out.clear();  // joined with "/" below
    return out;
}

}  // namespace

int TRV_HsmDestNames::BuildDestFileName(const tagTRV_HSM_SOURCE& source, const char* actionDir,
                                        const char* callerName, std::string* destination, int dirIsRoot)
{
    std::string dest = WithoutTrailingSlash(actionDir);
    // A negative dirIsRoot means the caller does not know, and only then is the disk root looked
    // up.
    if (source.DirectScan || (dirIsRoot < 0 ? TRV_IsDiskRoot(source.DirName.c_str()) : dirIsRoot)) {
        dest += "/" + source.FileName;
    } else {
        char rootName[TRV_MAX_PATH] = {};
        if (!TRV_GetSubDirName(source.ScanRoot.c_str(), rootName, sizeof(rootName)))
            rootName[0] = '\0';
        std::string relative;
        // Only lengths are compared, so ScanRoot has to be a leading part of DirName. With
        // "/Data/Projects" under "/Data" the rest is "/Projects", and its slash is removed next;
        // equal paths leave it empty and add no level.
        if (source.DirName.size() > source.ScanRoot.size())
            relative = source.DirName.substr(source.ScanRoot.size());
        if (!relative.empty() && relative[0] == '/')
            relative.erase(0, 1);
        if (rootName[0])
            dest += std::string("/") + rootName;
        if (!relative.empty())
            dest += "/" + relative;
        dest += "/" + source.FileName;
    }
    // On a match the caller's string stays untouched, so it must not be used after a 0.
    if (dest == source.FullName) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: source and destination file names are equal.",
                   callerName ? callerName : "TRV_HsmEngine::BuildDestFileName");
        return 0;
    }
    *destination = dest;
    return 1;
}

std::string TRV_HsmDestNames::FlatDestFileName(const char* actionDir, const std::string& fileName, const char* suffix)
{
    char normalized[TRV_MAX_PATH] = {};
    const std::string joined = WithoutTrailingSlash(actionDir) + "/" + fileName + (suffix ? suffix : "");
    // If normalising fails, the plain joined path is still returned, so the result is never empty.
    if (!TRV_NormalizePath(joined.c_str(), normalized, sizeof(normalized), 0))
        return joined;
    return normalized;
}

int TRV_HsmDestNames::GenerateUniqueDestName(std::string* destination)
{
    char directory[TRV_MAX_PATH] = {};
    char base[TRV_MAX_PATH] = {};
    char extension[TRV_MAX_PATH] = {};
    if (!TRV_SplitFileName(destination->c_str(), directory, sizeof(directory), base, sizeof(base), extension,
                           sizeof(extension)))
        return 0;
    const std::string dir = WithoutTrailingSlash(directory);
    // For a file in the root, dir is empty: the search needs "/" spelled out, whereas the final
    // join supplies its own slash.
    const std::string name = TRV_FirstFreeName({dir.empty() ? std::string("/") : dir}, TRV_HSM_MAX_COPY_NUMBER,
                                               [&](uint32_t n) {
                                                   return extension[0]
                                                              ? TRV_FormatString("%s_copy(%u).%s", base, n, extension)
                                                              : TRV_FormatString("%s_copy(%u)", base, n);
                                               });
    if (name.empty())
        return 0;
    *destination = dir + "/" + name;
    return 1;
}

int TRV_HsmDestNames::IsSourceNewer(const char* source, const char* destination)
{
    tagTRV_FILE_INFO sourceInfo{};
    tagTRV_FILE_INFO destInfo{};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(source, 0, &sourceInfo, &error) || !TRV_GetFileInfo(destination, 0, &destInfo, &error))
        return 0;
    // Equal modification times count as not newer.
    return sourceInfo.FileDate.ModificationDate > destInfo.FileDate.ModificationDate ? 1 : 0;
}
