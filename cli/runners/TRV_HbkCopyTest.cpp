#include "runners/TRV_HbkCopyTest.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/TRV_DirSignature.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "options/TRV_ProcessOptions.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkTestScratch.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_CopyManager.h"
#include "sync/TRV_SyncManager.h"
#include "sync/TRV_SyncTypes.h"
#include "text/TRV_String.h"
#include "tool/TRV_HbkTool.h"

namespace {

// Longest source or destination path read from the options or a line of
// the input file, with its terminator.
constexpr uint32_t kCopyTestPath = 260;
// The pauses between source directories and passes, and before the
// destination is modified.
constexpr uint32_t kCopyTestPassPause = 1000;
constexpr uint32_t kCopyTestModifyPause = 3000;
// What the synchronization test modifies: at most 25 files larger than
// 64 KiB.
constexpr uint32_t kSyncTestModifyCount = 25;
constexpr uint64_t kSyncTestModifySize = 65536;
// The smallest buffer "sync_test" takes.
constexpr uint32_t kSyncTestMinBuffer = 4096;
constexpr const char* kSyncTestName = "Sync Test";
// The copy modes and stream counts of the "_ex" tests, in their order.
constexpr uint32_t kCopyTestModes[] = {0, 3, 2};
constexpr uint32_t kCopyTestStreams[] = {1, 2, 4};

struct CopyModeName {
    const char* Name;
    uint32_t Mode;
};
constexpr CopyModeName kCopyModeNames[] = {{"AUTO", 0}, {"BF", 1}, {"FT", 2}, {"OS", 3}};

// "cpm": the mode of its upper-case text, 0 for any other.
uint32_t CopyModeOf(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    for (const CopyModeName& known : kCopyModeNames)
        if (text == known.Name)
            return known.Mode;
    return 0;
}

std::string SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME];
    if (!TRV_FormatSize(bytes, text, sizeof(text)))
        snprintf(text, sizeof(text), "%" PRIu64, bytes);
    return text;
}

std::string NormalDir(const std::string& path)
{
    char normal[TRV_MAX_PATH];
    if (!TRV_NormalizePath(path.c_str(), normal, sizeof(normal), 1))
        return std::string();
    return normal;
}

int DirectoryExists(const char* path)
{
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    return TRV_GetFileInfo(path, TRV_FILE_INFO_FOLLOW_LINKS, &info, &error) &&
                   (info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY)
               ? 1
               : 0;
}

// Compares the trees; prints "OK" or "ERROR" (the difference goes to the
// error log). 1 when they match.
int CompareCopyTrees(TRV_DirSignature* signature, const char* source, const char* dest)
{
    if (!signature->CompareDirectories(source, dest)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DirSignature: %s", signature->GetDifference().c_str());
        printf("ERROR\n");
        fflush(stdout);
        return 0;
    }
    printf("OK\n");
    fflush(stdout);
    return 1;
}

int CopyTestFail(const char* message)
{
    printf("%s", message);
    fflush(stdout);
    return 0;
}

// The copy settings of the options: "cpm" (when read), "buffer" (a value
// of at least minBuffer), "vmode" (empty texts ignored) and the copy
// metadata flags; then the common processing options. 0 when those fail.
template <class Operation>
int ApplyTestOptions(TRV_HbkTool* tool, Operation* operation, bool readCopyMode, uint32_t minBuffer, int sync)
{
    auto text = [&](const char* name) { return tool->HasOption(name) ? tool->GetOption(name, TRV_MAX_NAME) : ""; };
    if (readCopyMode && !text("cpm").empty())
        operation->SetCopyMode(CopyModeOf(text("cpm")));
    const std::string buffer = text("buffer");
    const unsigned long bufferSize = strtoul(buffer.c_str(), nullptr, 10);
    if (!buffer.empty() && bufferSize >= minBuffer && bufferSize <= 0xFFFFFFFFul)
        operation->SetBufferSize(static_cast<uint32_t>(bufferSize));
    if (!text("vmode").empty())
        operation->SetVerifyMode(static_cast<uint32_t>(strtoul(text("vmode").c_str(), nullptr, 10)));
    uint32_t bits = sync ? 0 : TRV_COPY_META_FILE_TIMES;
    if (tool->HasOption("attr"))
        bits |= TRV_COPY_META_ATTRIBUTES;
    if (tool->HasOption("security"))
        bits |= TRV_COPY_META_OWNER | TRV_COPY_META_DACL | TRV_COPY_META_SACL;
    if (sync && tool->HasOption("bit"))
        bits |= TRV_SYNC_META_BIT_LEVEL;
    if (sync && tool->HasOption("dtime"))
        bits |= TRV_COPY_META_DIR_TIMES;
    if (tool->HasOption("wth"))
        bits |= TRV_SYNC_META_WRITE_THROUGH;
    if (tool->HasOption("nbf"))
        bits |= TRV_SYNC_META_NO_BUFFERING;
    operation->GetProcessOptions()->AddMetaDataFlags(bits);
    return TRV_HbkRunFrame(tool).ParseProcessOptions(operation->GetProcessOptions());
}

}  // namespace

uint32_t TRV_HbkCopyTest::ReadCount(const char* name, uint32_t def) const
{
    if (!m_Tool->HasOption(name))
        return def;
    const std::string text = m_Tool->GetOption(name, TRV_MAX_NAME);
    if (text.empty())
        return def;
    return static_cast<uint32_t>(strtoul(text.c_str(), nullptr, 10));
}

int TRV_HbkCopyTest::ReadSourceList(std::vector<std::string>* sources)
{
    const std::string source = m_Tool->GetOption("source", kCopyTestPath);
    if (source.empty())
        return CopyTestFail("Please, specify a source directory.\n");
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    if (TRV_GetFileInfo(source.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &info, &error) &&
        !(info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY)) {
        TRV_File file;
        if (!file.Open(source.c_str(), TRV_FILE_FLAG_OPEN_EXISTING | TRV_FILE_FLAG_READ, &error)) {
            printf("Cannot open input file - %s\n", source.c_str());
            return 0;
        }
        char line[kCopyTestPath];
        while (file.ReadString(line, sizeof(line), &error)) {
            const std::string normal = NormalDir(line);
            if (!normal.empty())
                sources->push_back(normal);
        }
        file.Close();
        return 1;
    }
    sources->push_back(NormalDir(source));
    return 1;
}

int TRV_HbkCopyTest::ReadDestList(TRV_CopyOperation* operation, const std::vector<std::string>& sources,
                                  TRV_HbkTestScratch* scratch)
{
    const std::string dest = m_Tool->GetOption("dest", TRV_MAX_PATH * 4);
    if (dest.empty())
        return CopyTestFail("Please, specify a destination directory.\n");
    size_t start = 0;
    while (start <= dest.size()) {
        size_t end = dest.find(';', start);
        if (end == std::string::npos)
            end = dest.size();
        const std::string part = dest.substr(start, std::min<size_t>(end - start, kCopyTestPath - 1));
        start = end + 1;
        if (part.empty())
            continue;
        const std::string normal = NormalDir(part);
        if (normal.empty() || !operation->AddDestDirectory(normal.c_str())) {
            printf("Cannot add dest directory - %s\n", part.c_str());
            return 0;
        }
    }
    // The tests empty every destination: each must be a scratch directory.
    for (auto* node = operation->GetDestDirList()->GetHead(); node; node = node->m_Next)
        if (node->m_Name && !scratch->Accept(node->m_Name, sources, 1))
            return 0;
    return 1;
}

int TRV_HbkCopyTest::RunGrid(TRV_Operation* operation, uint32_t passes,
                             const std::function<void(uint32_t)>& setCopyMode, const std::function<int()>& test)
{
    for (uint32_t pass = 0; pass < passes; ++pass) {
        if (pass)
            TRV_HbkTestScratch::Pause(kCopyTestPassPause);
        for (uint32_t mode : kCopyTestModes) {
            for (uint32_t streams : kCopyTestStreams) {
                setCopyMode(mode);
                operation->GetProcessOptions()->SetStreamCount(streams);
                printf("\n%.4lu CPM:%lu W:%lu -----------------------------\n\n", static_cast<unsigned long>(pass),
                       static_cast<unsigned long>(mode), static_cast<unsigned long>(streams));
                fflush(stdout);
                if (!test())
                    return 0;
            }
        }
    }
    return 1;
}

int TRV_HbkCopyTest::RunSources(uint32_t passes, const std::vector<std::string>& sources,
                                const std::function<int(const std::string&)>& test)
{
    for (uint32_t pass = 0; pass < passes; ++pass) {
        if (pass)
            TRV_HbkTestScratch::Pause(kCopyTestPassPause);
        for (size_t i = 0; i < sources.size(); ++i) {
            if (i)
                TRV_HbkTestScratch::Pause(kCopyTestPassPause);
            printf("\n%.4lu ----------------------------- %s\n\n", static_cast<unsigned long>(pass),
                   sources[i].c_str());
            fflush(stdout);
            if (!test(sources[i]))
                return 0;
        }
    }
    return 1;
}

// ---- copy tests

int TRV_HbkCopyTest::CmdCopyTest()
{
    TRV_CopyOperation operation(m_Tool->GetUserConfig());
    const uint32_t passes = ReadCount("i", 1);
    const uint32_t maxFiles = ReadCount("mfc", 25);
    const uint32_t minSize = ReadCount("mfs", 65536);
    std::vector<std::string> sources;
    if (!ReadSourceList(&sources))
        return 0;
    TRV_HbkTestScratch scratch;
    if (!ReadDestList(&operation, sources, &scratch) || !ApplyTestOptions(m_Tool, &operation, true, 0, 0))
        return 0;
    return RunSources(passes, sources,
                      [&](const std::string& source) { return DoCopyTest(&operation, source.c_str(), maxFiles, minSize); });
}

int TRV_HbkCopyTest::CmdCopyTestEx()
{
    TRV_CopyOperation operation(m_Tool->GetUserConfig());
    const uint32_t passes = ReadCount("i", 1);
    const uint32_t maxFiles = ReadCount("mfc", 25);
    const uint32_t minSize = ReadCount("mfs", 65536);
    const std::string sourceText = m_Tool->GetOption("source", kCopyTestPath);
    if (sourceText.empty())
        return CopyTestFail("Please, specify a source directory.\n");
    const std::string source = NormalDir(sourceText);
    TRV_HbkTestScratch scratch;
    if (!ReadDestList(&operation, {source}, &scratch) || !ApplyTestOptions(m_Tool, &operation, false, 0, 0))
        return 0;
    return RunGrid(
        &operation, passes, [&](uint32_t mode) { operation.SetCopyMode(mode); },
        [&]() { return DoCopyTest(&operation, source.c_str(), maxFiles, minSize); });
}

int TRV_HbkCopyTest::DoCopyTest(TRV_CopyOperation* operation, const char* source, uint32_t maxFiles,
                                uint64_t minSize)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    TRV_DirSignature signature(options->GetCopyMetaData() & TRV_COPY_META_ATTRIBUTES, 0);
    TRV_List<uint32_t> inputs;
    inputs.AddItemToTail(0u, source);
    std::vector<std::string> dests;
    for (auto* node = operation->GetDestDirList()->GetHead(); node; node = node->m_Next)
        if (node->m_Name)
            dests.push_back(node->m_Name);
    for (const std::string& dest : dests) {
        if (!DirectoryExists(dest.c_str()))
            continue;
        printf("%s - clear destination directory ... ", dest.c_str());
        fflush(stdout);
        if (!m_Tool->ClearDirectory(dest.c_str(), "*")) {
            printf("DoCopyTest: Cannot clear directory - %s\n", dest.c_str());
            return 0;
        }
        if (!m_Tool->IsDirectoryEmpty(dest.c_str())) {
            printf("DoCopyTest: Dest directory is not empty - %s\n", dest.c_str());
            return 0;
        }
        printf("OK\n");
    }
    // Where each destination holds its copy of the source.
    std::vector<std::string> copies;
    char name[TRV_MAX_PATH];
    if (!TRV_GetSubDirName(source, name, sizeof(name)))
        name[0] = '\0';
    for (const std::string& dest : dests)
        copies.push_back(NormalDir(dest + "/" + name));
    auto compareAll = [&]() {
        for (const std::string& copy : copies) {
            printf("%s - comparing source and destination ... ", copy.c_str());
            fflush(stdout);
            if (!CompareCopyTrees(&signature, source, copy.c_str()))
                return 0;
        }
        return 1;
    };

    tagTRV_COPY_TEST_RESULT first{};
    options->SetOverwriteMode(TRV_OVERWRITE_ALWAYS);
    if (!ExecuteTestCopy(operation, &inputs, &first, 1))
        return 0;
    if (first.ErrorFiles)
        return CopyTestFail("ERROR: Unexpected error files.\n");
    if (!compareAll())
        return 0;

    tagTRV_COPY_TEST_RESULT second{};
    options->SetOverwriteMode(TRV_OVERWRITE_IF_NEWER);
    if (!ExecuteTestCopy(operation, &inputs, &second, 1))
        return 0;
    if (second.TotalFiles != first.TotalFiles) {
        printf("ERROR: Total files mismatch: expected %lu, actual %lu\n", static_cast<unsigned long>(first.TotalFiles),
               static_cast<unsigned long>(second.TotalFiles));
        return 0;
    }
    if (second.TotalSpace != first.TotalSpace) {
        printf("ERROR: Total space mismatch: expected %" PRIu64 ", actual %" PRIu64 "\n", first.TotalSpace,
               second.TotalSpace);
        return 0;
    }
    if (second.CopyFiles)
        return CopyTestFail("ERROR: Unexpected copy files.\n");
    if (second.CopySpace)
        return CopyTestFail("ERROR: Unexpected copy space.\n");
    if (second.ErrorFiles)
        return CopyTestFail("ERROR: Unexpected error files.\n");

    printf("Waiting 3 Seconds ... ");
    fflush(stdout);
    TRV_HbkTestScratch::Pause(kCopyTestModifyPause);
    printf("Ok\n\n");
    uint32_t modified = 0;
    uint64_t modifiedBytes = 0;
    for (const std::string& dest : dests) {
        printf("Modifying Files ... ");
        fflush(stdout);
        if (!m_Tool->ModifyFiles(dest.c_str(), maxFiles, minSize, 1, &modified, &modifiedBytes))
            return 0;
        printf("%lu Files, %s\n", static_cast<unsigned long>(modified), SizeText(modifiedBytes).c_str());
    }

    tagTRV_COPY_TEST_RESULT third{};
    if (!ExecuteTestCopy(operation, &inputs, &third, 1))
        return 0;
    if (third.TotalFiles != first.TotalFiles) {
        printf("ERROR: Third copy total files mismatch: expected %lu, actual %lu\n",
               static_cast<unsigned long>(first.TotalFiles), static_cast<unsigned long>(third.TotalFiles));
        return 0;
    }
    if (third.TotalSpace != first.TotalSpace) {
        printf("ERROR: Third copy total space mismatch: expected %" PRIu64 ", actual %" PRIu64 "\n",
               first.TotalSpace, third.TotalSpace);
        return 0;
    }
    if (third.ErrorFiles)
        return CopyTestFail("ERROR: Third copy unexpected error files.\n");
    if (third.CopyFiles != modified) {
        printf("ERROR: Third copy the number of copied files mismatch: expected %lu, actual %lu.\n",
               static_cast<unsigned long>(third.CopyFiles), static_cast<unsigned long>(modified));
        return 0;
    }
    if (third.CopySpace != modifiedBytes) {
        printf("ERROR: Third copy the amount of copied disk space mismatch: expected %" PRIu64 ", actual %" PRIu64
               "\n",
               third.CopySpace, modifiedBytes);
        return 0;
    }
    return compareAll();
}

int TRV_HbkCopyTest::ExecuteTestCopy(TRV_CopyOperation* operation, TRV_List<uint32_t>* inputs,
                                     tagTRV_COPY_TEST_RESULT* result, int showErrors)
{
    printf("\n");
    fflush(stdout);
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    auto manager = std::make_unique<TRV_CopyManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    const int ran = RunCopyManager(manager.get(), operation, inputs);
    printf("Total: %lu Files, %s Copy: %lu Files, %s Perf: %.0f Files/Sec, %.2f MB/Sec\n\n",
           static_cast<unsigned long>(manager->GetTotalFiles()), SizeText(manager->GetTotalSpace()).c_str(),
           static_cast<unsigned long>(manager->GetCopyFiles()), SizeText(manager->GetCopySpace()).c_str(),
           manager->GetFilesPerSec(), manager->GetMBPerSec());
    fflush(stdout);
    result->TotalSpace = manager->GetTotalSpace();
    result->TotalFiles = manager->GetTotalFiles();
    result->ReadySpace = manager->GetReadySpace();
    result->ReadyFiles = manager->GetReadyFiles();
    result->CopySpace = manager->GetCopySpace();
    result->CopyFiles = manager->GetCopyFiles();
    result->ErrorFiles = manager->GetErrorFiles();
    if (showErrors && result->ErrorFiles)
        TRV_HbkRunFrame(m_Tool).ShowErrors(manager->GetProcessLog());
    manager->SetActionCtrl(nullptr);
    return ran;
}

int TRV_HbkCopyTest::RunCopyManager(TRV_CopyManager* manager, TRV_CopyOperation* operation,
                                    TRV_List<uint32_t>* inputs)
{
    if (!manager->Init(operation, inputs, nullptr) || !manager->StartProcess())
        return 0;
    TRV_HbkRunFrame::WatchProgress(manager, !TRV_ConsoleKeyboard::IsOutputTerminal());
    return 1;
}

// ---- synchronization tests

int TRV_HbkCopyTest::CmdSyncTest()
{
    TRV_SyncOperation operation(m_Tool->GetUserConfig());
    const uint32_t passes = ReadCount("i", 1);
    std::vector<std::string> sources;
    if (!ReadSourceList(&sources))
        return 0;
    const std::string dest = m_Tool->GetOption("dest", kCopyTestPath);
    if (dest.empty())
        return CopyTestFail("Please, specify a destination directory.\n");
    operation.SetDestDir(NormalDir(dest).c_str());
    TRV_HbkTestScratch scratch;
    if (!scratch.Accept(operation.GetDestDir(), sources, 1) ||
        !ApplyTestOptions(m_Tool, &operation, true, kSyncTestMinBuffer, 1))
        return 0;
    return RunSources(passes, sources, [&](const std::string& source) {
        operation.SetSourceDir(source.c_str());
        return DoSyncTest(&operation);
    });
}

int TRV_HbkCopyTest::CmdSyncTestEx()
{
    TRV_SyncOperation operation(m_Tool->GetUserConfig());
    const uint32_t passes = ReadCount("i", 1);
    const std::string source = m_Tool->GetOption("source", kCopyTestPath);
    if (source.empty())
        return CopyTestFail("Please, specify a source directory.\n");
    operation.SetSourceDir(NormalDir(source).c_str());
    const std::string dest = m_Tool->GetOption("dest", kCopyTestPath);
    if (dest.empty())
        return CopyTestFail("Please, specify a destination directory.\n");
    operation.SetDestDir(NormalDir(dest).c_str());
    TRV_HbkTestScratch scratch;
    if (!scratch.Accept(operation.GetDestDir(), {operation.GetSourceDir()}, 1) ||
        !ApplyTestOptions(m_Tool, &operation, false, 0, 1))
        return 0;
    return RunGrid(
        &operation, passes, [&](uint32_t mode) { operation.SetCopyMode(mode); },
        [&]() { return DoSyncTest(&operation); });
}

int TRV_HbkCopyTest::DoSyncTest(TRV_SyncOperation* operation)
{
    const uint32_t metaData = operation->GetProcessOptions()->GetCopyMetaData();
    TRV_DirSignature signature(metaData & TRV_COPY_META_ATTRIBUTES, metaData & TRV_COPY_META_DIR_TIMES);
    const char* dest = operation->GetDestDir();
    if (DirectoryExists(dest)) {
        printf("Clear Destination Directory ... ");
        fflush(stdout);
        if (!m_Tool->ClearDirectory(dest, "*")) {
            printf("DoSyncTest: Cannot clear directory - %s\n", dest);
            return 0;
        }
        if (!m_Tool->IsDirectoryEmpty(dest)) {
            printf("DoSyncTest: Dest directory is not empty - %s\n", dest);
            return 0;
        }
        printf("OK\n");
    }
    auto compare = [&]() {
        printf("Comparing Source and Destination ... ");
        fflush(stdout);
        return CompareCopyTrees(&signature, operation->GetSourceDir(), dest);
    };

    tagTRV_SYNC_TEST_RESULT first{};
    if (!ExecuteTestSync(operation, &first, 1))
        return 0;
    if (first.TotalFiles != first.SyncFiles)
        return CopyTestFail("ERROR: Total files and sync files mismatch.\n");
    if (first.TotalSpace != first.SyncSpace)
        return CopyTestFail("ERROR: Total space and sync space mismatch.\n");
    if (first.ErrorFiles)
        return CopyTestFail("ERROR: Unexpected error files.\n");
    if (!compare())
        return 0;

    tagTRV_SYNC_TEST_RESULT second{};
    if (!ExecuteTestSync(operation, &second, 1))
        return 0;
    if (second.TotalFiles != first.TotalFiles)
        return CopyTestFail("ERROR: Second sync total files and sync files mismatch.\n");
    if (second.TotalSpace != first.TotalSpace)
        return CopyTestFail("ERROR: Second sync total space and sync space mismatch.\n");
    if (second.SyncSpace || second.SyncFiles)
        return CopyTestFail("ERROR: Second sync unexpected sync files.\n");
    if (second.ErrorFiles)
        return CopyTestFail("ERROR: Second sync unexpected error files.\n");

    printf("Waiting 3 Seconds ... ");
    fflush(stdout);
    TRV_HbkTestScratch::Pause(kCopyTestModifyPause);
    printf("Modifying Files ... ");
    fflush(stdout);
    uint32_t modified = 0;
    uint64_t modifiedBytes = 0;
    if (!m_Tool->ModifyFiles(dest, kSyncTestModifyCount, kSyncTestModifySize, 0, &modified, &modifiedBytes))
        return 0;
    printf("%lu Files, %s\n", static_cast<unsigned long>(modified), SizeText(modifiedBytes).c_str());

    tagTRV_SYNC_TEST_RESULT third{};
    if (!ExecuteTestSync(operation, &third, 1))
        return 0;
    if (m_Tool->HasOption("preview")) {
        if (third.TotalFiles != modified)
            return CopyTestFail("ERROR: Third sync total files and modified files mismatch.\n");
        if (third.TotalSpace != modifiedBytes)
            return CopyTestFail("ERROR: Third sync total space and modified space mismatch.\n");
    } else {
        if (third.TotalFiles != first.TotalFiles)
            return CopyTestFail("ERROR: Third sync total files and sync files mismatch.\n");
        if (third.TotalSpace != first.TotalSpace)
            return CopyTestFail("ERROR: Third sync total space and sync space mismatch.\n");
    }
    if (third.ErrorFiles)
        return CopyTestFail("ERROR: Third sync unexpected error files.\n");
    if (third.SyncFiles != modified)
        return CopyTestFail("ERROR: Third sync the number of sync files is invalid.\n");
    // Nothing modified: nothing may be synchronized either.
    const bool spaceValid =
        modified ? third.SyncSpace != 0 && third.SyncSpace <= modifiedBytes : third.SyncSpace == 0;
    if (!spaceValid)
        return CopyTestFail("ERROR: Third sync the sync disk space is invalid.\n");
    return compare();
}

int TRV_HbkCopyTest::ExecuteTestSync(TRV_SyncOperation* operation, tagTRV_SYNC_TEST_RESULT* result, int showErrors)
{
    printf("\n");
    fflush(stdout);
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    auto manager = std::make_unique<TRV_SyncManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    if (m_Tool->HasOption("preview"))
        RunPreviewSync(manager.get(), operation);
    else
        RunStreamSync(manager.get(), operation);
    printf("Total: %lu Files, %s, Sync: %lu, %s, Perf: %.0f Files/Sec, %.2f MB/Sec\n\n",
           static_cast<unsigned long>(manager->GetTotalFiles()), SizeText(manager->GetTotalSpace()).c_str(),
           static_cast<unsigned long>(manager->GetSyncFiles()), SizeText(manager->GetSyncSpace()).c_str(),
           manager->GetFilesPerSec(), manager->GetMBPerSec());
    fflush(stdout);
    result->TotalSpace = manager->GetTotalSpace();
    result->SyncSpace = manager->GetSyncSpace();
    result->TotalFiles = manager->GetTotalFiles();
    result->SyncFiles = manager->GetSyncFiles();
    result->ErrorFiles = manager->GetErrorFiles();
    if (showErrors && result->ErrorFiles)
        TRV_HbkRunFrame(m_Tool).ShowErrors(manager->GetProcessLog());
    manager->SetActionCtrl(nullptr);
    return 1;
}

int TRV_HbkCopyTest::RunStreamSync(TRV_SyncManager* manager, TRV_SyncOperation* operation)
{
    operation->SetProcessMode(TRV_SYNC_PROCESS_STREAM);
    if (!manager->Init(operation, kSyncTestName, 1) || !manager->StartProcess())
        return 0;
    TRV_HbkRunFrame::WatchProgress(manager, !TRV_ConsoleKeyboard::IsOutputTerminal());
    return 1;
}

int TRV_HbkCopyTest::RunPreviewSync(TRV_SyncManager* manager, TRV_SyncOperation* operation)
{
    const bool quiet = !TRV_ConsoleKeyboard::IsOutputTerminal();
    operation->SetProcessMode(TRV_SYNC_PROCESS_PREVIEW);
    if (!manager->Init(operation, kSyncTestName, 1) || !manager->StartProcess())
        return 0;
    if (TRV_HbkRunFrame::WatchProgress(manager, quiet))
        return 1;
    if (!manager->GetSyncReport()->GetSelectedFiles())
        return 1;
    operation->SetProcessMode(TRV_SYNC_PROCESS_REVIEWED);
    if (!manager->Init(operation, kSyncTestName, 0) || !manager->StartProcess())
        return 0;
    TRV_HbkRunFrame::WatchProgress(manager, quiet);
    return 1;
}

int TRV_HbkCopyTest::SyncDirectories(const char* source, const char* dest, uint32_t copyMetaData)
{
    TRV_SyncOperation operation(m_Tool->GetUserConfig());
    operation.SetSourceDir(source);
    operation.SetDestDir(dest);
    operation.SetSyncMode(TRV_SYNC_MODE_SD);
    operation.SetProcessMode(TRV_SYNC_PROCESS_STREAM);
    operation.GetProcessOptions()->SetCopyMetaData(copyMetaData);
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    auto manager = std::make_unique<TRV_SyncManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    if (!manager->Init(&operation, kSyncTestName, 1) || !manager->StartProcess())
        return 0;
    const int aborted = TRV_HbkRunFrame::WatchProgress(manager.get(), true);
    const int done = !aborted && manager->GetProcessStatus() == TRV_STATUS_COMPLETED && !manager->GetErrorFiles();
    manager->SetActionCtrl(nullptr);
    return done ? 1 : 0;
}
