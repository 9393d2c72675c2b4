/*
 * Prepares a scanner for a run from the run's inputs, parameters, settings and process options,
 * and reports extended attributes that could not be set. Excluded directories pass from the
 * parameter text through the splitter to the scanner's exclude list, with the settings' list as
 * the alternative. The functions keep no state between calls: results go into the scanner, the
 * options and the lists passed in. A step that fails part way does not take back what it has
 * already added.
 */
#include "engine/TRV_HbkEngineKit.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <string>

#include "commands/TRV_CommandInputs.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "logs/TRV_ProcessLog.h"
#include "options/TRV_ProcessOptions.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_Operation.h"

namespace {

// The next path of an "exclude_dir" text from *position; empty at its end.
std::string NextExcludePath(const char* text, size_t* position)
{
    // The position moves past the path just read, so repeated calls walk the text. From "a b" /c
    // the first call gives a b and stops behind the closing quote, the second gives /c, the third
    // an empty string.
    size_t p = *position;
    while (text[p] == ' ' || text[p] == '\t')
        ++p;
    std::string path;
    if (text[p] == '"') {
        ++p;
        while (text[p]) {
            // The doubled quote has to be tested before the single one, or the first of the pair
            // would end the path.
            if (text[p] == '"' && text[p + 1] == '"') {
                path += '"';
                p += 2;
                continue;
            }
            if (text[p] == '"')
                break;
            path += text[p++];
        }
        // With no closing quote the path runs to the end of the text, and this test keeps the
        // position from stepping over the terminator.
        if (text[p] == '"')
            ++p;
    } else {
        // Only a leading quote is special; one inside an unquoted path is kept as an ordinary
        // character.
        while (text[p] && text[p] != ' ' && text[p] != '\t')
            path += text[p++];
    }
    *position = p;
    return path;
}

}  // namespace

void TRV_HbkEngineKit::SayXattrsNotSet(uint32_t notSet, uint32_t opTag, TRV_ConfigObj* results, TRV_ProcessLog* log)
{
    if (!notSet)
        return;
    if (results)
        results->AddField(TRV_HBK_FIELD_XATTRS_NOT_SET, std::to_string(notSet).c_str(), 1);
    if (log)
        log->AddError(opTag, TRV_ERR_ACCESS_DENIED, "NA",
                      "Extended Attributes Not Set - %" PRIu32 " (not permitted here, or not kept by the destination's file "
                      "system)",
                      notSet);
}

int TRV_HbkEngineKit::SetupInputs(TRV_HbkConfigUser* userConfig, TRV_FileScanner* scanner,
                                  const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                                  uint32_t flags, const char* noInputsText, TRV_List<uint32_t>* inputList)
{
    inputList->Clear();
    TRV_CommandInputs expanded(userConfig);
    if (inputDirs)
        expanded.Init(inputDirs, flags);
    const uint32_t fileCount = inputFiles ? inputFiles->Count() : 0;
    // The count is taken after expansion, so directories that expand to nothing count as no input
    // unless there are files as well.
    if (expanded.Count() == 0 && fileCount == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", noInputsText ? noInputsText : "");
        return 0;
    }
    for (auto* node = expanded.GetHead(); node; node = node->m_Next) {
        const char* path = node->m_Name ? node->m_Name : "";
        // The scanner is asked first, so inputList names only directories it has accepted. After a
        // failure the list still holds the earlier ones.
        if (!scanner->AddInputDirectory(path, flags, nullptr))
            return 0;
        if (!inputList->AddItemToTail(TRV_INPUT_DIRECTORY, path)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add input directory - %s", path);
            return 0;
        }
    }
    if (fileCount) {
        // The scanner takes a list with another item type than the caller's, so items and names
        // are copied over one by one.
        TRV_List<unsigned long> files;
        for (auto* node = inputFiles->GetHead(); node; node = node->m_Next) {
            if (!files.AddItemToTail(node->m_Item, node->m_Name))
                return 0;
        }
        if (!scanner->AddInputFiles(&files, flags, nullptr))
            return 0;
    }
    return 1;
}

std::vector<std::string> TRV_HbkEngineKit::SplitExcludeDirs(const char* text)
{
    std::vector<std::string> paths;
    std::string whole = text ? text : "";
    while (!whole.empty() && (whole.back() == ' ' || whole.back() == '\t'))
        whole.pop_back();
    const size_t start = whole.find_first_not_of(" \t");
    whole = start == std::string::npos ? std::string() : whole.substr(start);
    // The whole value is tried before any splitting. An unquoted /data/my docs is one path if that
    // directory exists; otherwise it falls apart into /data/my and docs.
    if (!whole.empty() && TRV_IsDirExists(whole.c_str())) {
        paths.push_back(whole);
        return paths;
    }
    size_t position = 0;
    for (;;) {
        std::string path = NextExcludePath(whole.c_str(), &position);
        if (path.empty())
            return paths;
        paths.push_back(path);
    }
}

namespace {

// Nested objects and fields without a name are passed over before strcmp, which needs a real
// string.
bool IsExcludeParam(const TRV_Field* field)
{
    return !field->IsConfigObj() && field->GetName() && strcmp(field->GetName(), TRV_HBK_PARAM_EXCLUDE_DIR) == 0;
}

}  // namespace

int TRV_HbkEngineKit::HasExcludeParam(const TRV_ConfigObj* params)
{
    for (TRV_Field* field = params ? params->GetFieldList()->GetHead() : nullptr; field; field = field->GetNext()) {
        if (IsExcludeParam(field))
            return 1;
    }
    return 0;
}

int TRV_HbkEngineKit::AddExcludeParams(const TRV_ConfigObj* params, TRV_FileScanner* scanner)
{
    for (TRV_Field* field = params ? params->GetFieldList()->GetHead() : nullptr; field; field = field->GetNext()) {
        if (!IsExcludeParam(field))
            continue;
        for (const std::string& path : SplitExcludeDirs(field->GetValue())) {
            // The first missing directory ends the run through the parameters; paths before it are
            // already on the exclude list.
            if (!TRV_IsDirExists(path.c_str())) {
                TRV_REPORT(TRV_LEVEL_ERROR, TRV_HBK_MSG_NO_EXCLUDE_DIR, path.c_str());
                return 0;
            }
            if (!scanner->GetExcludeList()->AddExcludeDir(path.c_str()))
                return 0;
        }
    }
    return 1;
}

int TRV_HbkEngineKit::InitExcludeDirs(const TRV_ConfigObj* params, TRV_FileScanner* scanner,
                                      const TRV_ConfigObj* settingsExcludes)
{
    // The name alone decides: an "exclude_dir" with an empty value adds no path, yet still keeps
    // the settings' list from being used.
    if (HasExcludeParam(params))
        return AddExcludeParams(params, scanner);
    scanner->GetExcludeList()->SetExcludeList(settingsExcludes);
    return 1;
}

void TRV_HbkEngineKit::SetScanOptions(TRV_FileScanner* scanner, const TRV_ProcessOptions* options, uint32_t parts)
{
    scanner->SetDirScanThreads(options->GetDirScanThreads());
    if (parts & TRV_HBK_SCAN_MODE)
        scanner->SetDirScanMode(options->GetDirScanMode());
    if (parts & TRV_HBK_SCAN_INPUT_LIST)
        scanner->SetMaxInputList(options->GetMaxInputList());
}

void TRV_HbkEngineKit::SetDiskWaitThreads(TRV_FileScanner* scanner, const TRV_ProcessOptions* options)
{
    // The most scanner threads a cold scan runs, its disk-wait threads included.
    constexpr uint32_t kMostDiskWaitScanners = 64;
    // A configured 0 counts as one thread. 4 threads get min(12, 60) = 12 more, 16 get 48, and 32
    // get only 32. From 64 on the result is 0, tested first because the unsigned subtraction would
    // wrap above 64.
    const uint32_t scanners = std::max<uint32_t>(options->GetDirScanThreads(), 1);
    scanner->SetDiskWaitThreads(
        scanners >= kMostDiskWaitScanners ? 0 : std::min(3 * scanners, kMostDiskWaitScanners - scanners));
}

const TRV_HbkPerformanceMode* TRV_HbkEngineKit::ApplyPerformanceMode(std::span<const TRV_HbkPerformanceMode> modes,
                                                                     uint32_t mode, const char* className,
                                                                     TRV_ProcessOptions* options,
                                                                     TRV_FileScanner* scanner)
{
    // The mode is unsigned, so a negative number handed in becomes a huge one and fails here too;
    // the casts print it as negative again.
    if (mode >= modes.size()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SetPerformanceMode: invalid performance mode - %ld",
                   className ? className : "", static_cast<long>(static_cast<int32_t>(mode)));
        return nullptr;
    }
    const TRV_HbkPerformanceMode& row = modes[mode];
    // Has to be read before SetPerfMode below, after which the comparison would be true for every
    // mode. With the row {10, 20} already carried, delays of 5 and 30 become 10 and 30; on a
    // change to that mode they become 10 and 20.
    const bool carried = options->GetPerfMode() == mode;
    options->SetFileDelay(carried ? std::max(options->GetFileDelay(), row.FileDelay) : row.FileDelay);
    options->SetBlockDelay(carried ? std::max(options->GetBlockDelay(), row.BlockDelay) : row.BlockDelay);
    options->SetPerfMode(mode);
    if (scanner)
        scanner->SetFileDelay(options->GetFileDelay());
    // Points into the caller's table and holds the plain row, so its delays can be shorter than
    // those now in the options.
    return &row;
}
