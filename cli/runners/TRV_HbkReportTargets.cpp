#include "runners/TRV_HbkReportTargets.h"

#include <cstdio>
#include <set>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "tool/TRV_HbkTool.h"

namespace {

// The most numbered names tried for one report before giving up.
constexpr int kMaxNumber = 1000;

// The files written by this process (one run of the utility).
std::set<std::string>& WrittenFiles()
{
    static std::set<std::string> written;
    return written;
}

bool EndsWithZip(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".zip";
}

// The path with the text added to its file name, before the extension.
std::string WithSuffix(const std::string& path, const std::string& suffix)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

// Why no file can be created at the path now; "" when one can.
std::string CreateFailure(const std::string& path)
{
    if (TRV_IsDirExists(path.c_str()))
        return "Is a directory";
    // A directory named with its trailing separator.
    if (path.size() > 1 && path.back() == '/')
        return "the directory " + path.substr(0, path.size() - 1) + " does not exist";
    TRV_AtomicFile probe;
    uint32_t error = 0;
    if (probe.Create(path.c_str(), &error)) {
        probe.Abort();
        return std::string();
    }
    char directory[TRV_MAX_PATH] = "";
    if (error == TRV_ERR_NOT_FOUND && TRV_GetDirName(path.c_str(), directory, sizeof(directory)) &&
        !TRV_IsDirExists(directory))
        return std::string("the directory ") + directory + " does not exist";
    char text[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, text, sizeof(text));
    return text;
}

}  // namespace

int TRV_HbkReportTargets::BuildTarget(TRV_HbkTool* tool, const TRV_HbkReportOption* option, const char* reportWord,
                                      const std::string& batchInput, std::string* path, int* generated)
{
    const std::string destination = tool->GetOption(option->Name, option->Capacity);
    char fileName[TRV_MAX_PATH];
    *generated = 0;
    // A directory named with its trailing separator that is not there: its
    // one message here.
    if (destination.size() > 1 && destination.back() == '/' && !TRV_IsDirExists(destination.c_str())) {
        PrintFailure(destination, "");
        return 0;
    }
    if (!TRV_HbkBuildReportFileName(option->Format, reportWord, destination.empty() ? nullptr : destination.c_str(),
                                    generated, fileName, sizeof(fileName))) {
        PrintFailure(destination.empty() ? "the home directory" : destination, "no free file name");
        return 0;
    }
    std::string target = fileName;
    // A fixed name serves every entry of a batch: each gets its input's name.
    if (!*generated && !batchInput.empty())
        target = WithSuffix(target, "_" + batchInput);
    if (tool->HasOption("compress") && !EndsWithZip(target))
        target += ".zip";
    const std::string first = target;
    for (int number = 2; WrittenFiles().count(target) && number < kMaxNumber; ++number)
        target = WithSuffix(first, "_" + std::to_string(number));
    const std::string failure = CreateFailure(target);
    if (!failure.empty()) {
        printf("Cannot save the report to %s: %s\n", target.c_str(), failure.c_str());
        fflush(stdout);
        return 0;
    }
    *path = target;
    return 1;
}

void TRV_HbkReportTargets::AddWritten(const std::string& path)
{
    WrittenFiles().insert(path);
}

std::string TRV_HbkReportTargets::FullDiskReason(const std::string& path)
{
    // Less than this is no room for a report (nor for a database page and
    // its journal).
    constexpr uint64_t kNoRoom = 1024 * 1024;
    char directory[TRV_MAX_PATH] = {};
    if (!TRV_GetDirName(path.c_str(), directory, sizeof(directory)) || !*directory)
        return std::string();
    tagTRV_FILE_SYSTEM_INFO info{};
    uint32_t error = 0;
    std::string at = directory;
    // A directory the report was to make may not exist: its parent's file
    // system holds it.
    while (!TRV_GetFileSystemInfo(at.c_str(), &info, &error)) {
        const size_t slash = at.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            return std::string();
        at.erase(slash);
    }
    return info.FreeBlocks * info.BlockSize < kNoRoom ? "No space left on device" : std::string();
}

void TRV_HbkReportTargets::PrintFailure(const std::string& path, const char* reason)
{
    std::string why = CreateFailure(path);
    if (why.empty())
        why = FullDiskReason(path);
    if (why.empty())
        why = reason && *reason ? reason : "the report could not be written";
    printf("Cannot save the report to %s: %s\n", path.c_str(), why.c_str());
    fflush(stdout);
}

std::string TRV_HbkReportTargets::BatchInputName(TRV_HbkTool* tool, TRV_List<uint32_t>* dirs,
                                                 TRV_List<uint32_t>* files)
{
    if (!tool->HasOption("batch") || !dirs || dirs->Count() != 1 || (files && files->Count()))
        return std::string();
    const char* dir = dirs->GetHead() ? dirs->GetHead()->m_Name : nullptr;
    char name[TRV_MAX_NAME] = "";
    if (!dir || !TRV_GetSubDirName(dir, name, sizeof(name)))
        snprintf(name, sizeof(name), "%s", "root");
    char safe[TRV_MAX_NAME];
    TRV_NormalizeFileName(name, safe, sizeof(safe));
    return safe;
}

std::string TRV_HbkReportTargets::DatabaseName(const std::string& dataSource)
{
    auto valueOf = [&](const std::string& key) -> std::string {
        std::string lower = dataSource;
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        size_t at = lower.find(key);
        if (at == std::string::npos || (at && lower[at - 1] != ';'))
            return std::string();
        at += key.size();
        return dataSource.substr(at, dataSource.find(';', at) - at);
    };
    if (dataSource.find('=') == std::string::npos)
        return dataSource;
    std::string name = valueOf("database=");
    if (name.empty())
        name = valueOf("dsn=");
    return name.empty() ? "the report database" : name;
}
