/*
 * Picks the directories and files an operation runs on and calls the given process function for
 * them. Run tries the sources in a fixed order: hosts named by -server, then -network, then
 * -batch, then the plain inputs; the first that applies decides. Both host cases go through
 * RunOnShares, which clears the context's inputs before it runs on the shares found. A process
 * call that gives 0 ends a batch at once, so the directories after it are not run.
 */
#include "runners/TRV_HbkInputRunner.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr uint32_t kBatchPause = 1000;

// Returns a string because the local buffer ends with the function.
std::string ErrorText(uint32_t error)
{
    char text[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, text, sizeof(text));
    return text;
}

}  // namespace

// A null list counts as empty, and empty lists pass, so a caller that needs at least one input has
// to test that itself.
int TRV_HbkInputRunner::CheckInputs(const TRV_List<uint32_t>* dirs, const TRV_List<uint32_t>* files)
{
    for (auto* node = dirs ? dirs->GetHead() : nullptr; node; node = node->m_Next) {
        const char* path = node->m_Name ? node->m_Name : "";
        uint32_t error = 0;
        if (!TRV_IsPathExists(path)) {
            printf("Input directory does not exist - %s\n", path);
            return 0;
        }
        // Existence was settled above, so a path refused here is of the other kind: -dir
        // /data/a.txt on an existing file stops here and is pointed to -file.
        if (!TRV_IsDirExists(path)) {
            printf("Input is not a directory - %s (use -file for a file)\n", path);
            return 0;
        }
        if (!TRV_CheckDirReadable(path, &error)) {
            printf("Cannot read input directory - %s: %s\n", path, ErrorText(error).c_str());
            return 0;
        }
    }
    for (auto* node = files ? files->GetHead() : nullptr; node; node = node->m_Next) {
        const char* path = node->m_Name ? node->m_Name : "";
        if (!TRV_IsPathExists(path)) {
            printf("Input file does not exist - %s\n", path);
            return 0;
        }
        if (TRV_IsDirExists(path)) {
            printf("Input is a directory - %s (use -dir for a directory)\n", path);
            return 0;
        }
    }
    return 1;
}

int TRV_HbkInputRunner::Run(TRV_HbkTool* tool, TRV_HbkContext* context, const TRV_List<uint32_t>* settingsInputs,
                            const Process& process, int logHostErrors)
{
    // An empty -server value does not count as given and falls through to the tests below.
    std::string hosts = tool->GetOption("server", TRV_MAX_PATH);
    if (!hosts.empty())
        return RunOnShares(tool, context, hosts.c_str(), process);
    if (tool->HasOption("network")) {
        std::string networkHosts;
        if (!tool->EnumNetworkHosts(&networkHosts, logHostErrors))
            return 0;
        return RunOnShares(tool, context, networkHosts.c_str(), process);
    }
    if (tool->HasOption("batch")) {
        std::vector<std::string> directories;
        for (auto* node = context->GetInputDirs()->GetHead(); node; node = node->m_Next)
            directories.emplace_back(node->m_Name ? node->m_Name : "");
        // The settings' directories serve only when the command line gave none; file items and
        // empty names are passed over.
        if (directories.empty()) {
            for (auto* node = settingsInputs->GetHead(); node; node = node->m_Next)
                if (node->m_Item == TRV_INPUT_DIRECTORY && node->m_Name && *node->m_Name)
                    directories.emplace_back(node->m_Name);
        }
        for (size_t i = 0; i < directories.size(); ++i) {
            // No pause before the first run: three directories make two pauses.
            if (i)
                TRV_Sleep(kBatchPause);
            printf("Processing Directory: %s\n\n", directories[i].c_str());
            TRV_List<uint32_t> one;
            TRV_List<uint32_t> none;
            one.AddItemToTail(TRV_INPUT_DIRECTORY, directories[i].c_str());
            if (!CheckInputs(&one, &none) || !process(&one, &none))
                return 0;
        }
        return 1;
    }
    if (!CheckInputs(context->GetInputDirs(), context->GetInputFiles()))
        return 0;
    return process(context->GetInputDirs(), context->GetInputFiles());
}

int TRV_HbkInputRunner::RunOnShares(TRV_HbkTool* tool, TRV_HbkContext* context, const char* hosts,
                                    const Process& process)
{
    std::vector<std::string> shares;
    if (!tool->EnumNetworkShares(hosts, &shares))
        return 0;
    // Done only after the shares were found, so a failed search leaves the context's inputs as
    // they were.
    context->ClearInputs();
    TRV_List<uint32_t> none;
    if (tool->HasOption("batch")) {
        for (size_t i = 0; i < shares.size(); ++i) {
            if (i)
                TRV_Sleep(kBatchPause);
            printf("Processing Network Share: %s\n\n", shares[i].c_str());
            TRV_List<uint32_t> one;
            one.AddItemToTail(TRV_INPUT_DIRECTORY, shares[i].c_str());
            if (!process(&one, &none))
                return 0;
        }
        return 1;
    }
    // The shares go into the context's own list, so code that reads its inputs from the context
    // sees them as well.
    for (const std::string& share : shares)
        context->GetInputDirs()->AddItemToTail(TRV_INPUT_DIRECTORY, share.c_str());
    printf("Processing Network Shares:\n\n");
    for (const std::string& share : shares)
        printf("%s\n", share.c_str());
    printf("\n");
    return process(context->GetInputDirs(), &none);
}
