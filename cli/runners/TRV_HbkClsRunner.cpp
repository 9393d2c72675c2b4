/*
 * Classifies files with a plug-in and delivers the results as console text, report files, a
 * database row, class definitions or sample files. New and saved commands meet in one method that
 * passes a callback to the shared input step. For each call, the callback settles the plug-in,
 * applies the scan options, runs the manager to its end and only then reads the report the manager
 * owns. The manager must therefore live until the last export has finished. Reports belong to the
 * plain classification mode, while the two exports at the end are reached in other modes too.
 */
#include "runners/TRV_HbkClsRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "classify/TRV_ClsManager.h"
#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "commands/TRV_Command.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfigUser.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_Dir.h"
#include "fs/TRV_FileMove.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "runners/TRV_HbkInputRunner.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkReportTargets.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_ClsOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

// Serves both as the number of directory entries that makes a class full and as the most files
// tried for one class in a run.
constexpr uint32_t kSamples = 5;
// 30 * 1024 * 1024 bytes. The limit is exclusive: a file of exactly this size is skipped.
constexpr uint64_t kMaxSampleSize = 31457280;
// Default levels and files per class of the formats other than the
// native report file.
constexpr uint32_t kDefaultLevels = 3;
constexpr uint32_t kDefaultFilesPerClass = 20;
constexpr uint32_t kDatabaseLevels = 1000000;

// Entries of a directory (every name but "." and ".."); -1 when it cannot
// be listed.
long CountEntries(const std::string& directory)
{
    // Subdirectories and unrelated files count as well, because the pattern takes any name. A
    // caller must test for -1 before using the number, or an unreadable directory would pass for
    // one with no samples.
    TRV_Dir dir;
    uint32_t error = 0;
    if (!dir.Parse(directory.c_str(), "*", &error))
        return -1;
    return static_cast<long>(dir.Count());
}

}  // namespace

// The first text is also the command name given to a classification started from the command line.
const TRV_HbkReportTexts TRV_HbkClsRunner::kReportTexts = {
    "File Classification",
    "\nSaving File Classification Report ...\n",
    "\nFile Classification Report Saved To:\n\n%s\n\n",
    TRV_CLS_MODE_FULL_FILES,
    TRV_HBK_REPORT_JSON,
};

int TRV_HbkClsRunner::CmdClassify()
{
    TRV_ClsOperation operation(m_Tool->GetUserConfig());
    operation.InitDefaultOptions();
    // These defaults go in before the scan options are parsed in ProcessClassify, so an option
    // given by the user has the last word. Saved commands do not pass through here and keep their
    // own stored settings.
    TRV_HbkRunFrame::ApplySharedMachineDefaults(operation.GetProcessOptions());
    const std::string plugin = m_Tool->GetOption("plugin", TRV_MAX_NAME);
    if (!plugin.empty())
        operation.SetPluginName(plugin.c_str());
    operation.SetCommandName(kReportTexts.Word);
    return RunClassify(m_Tool->GetContext(), &operation);
}

int TRV_HbkClsRunner::LoadClassifyCommand(TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkRunnerSteps::LoadSavedCommand<TRV_ClsOperation>(
        m_Tool, command, "classify", [&](TRV_ClsOperation* operation) { return RunClassify(context, operation); });
}

int TRV_HbkClsRunner::RunClassify(TRV_HbkContext* context, TRV_ClsOperation* operation)
{
    // This runner reports a network without hosts in the error log.
    auto process = [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t inputsMode) {
        return ProcessClassify(context, operation, dirs, files, inputsMode);
    };
    return TRV_HbkRunnerSteps::RunOnInputs(m_Tool, context, operation, process, 1);
}

int TRV_HbkClsRunner::ApplyScanOptions(TRV_ClsOperation* operation)
{
    TRV_HbkRunFrame(m_Tool).ParseScanOptions(operation->GetProcessOptions(), 1);
    if (m_Tool->HasOption("show_users"))
        operation->SetProcessUserNames(1);
    return 1;
}

int TRV_HbkClsRunner::ProcessClassify(TRV_HbkContext* context, TRV_ClsOperation* operation,
                                      TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t inputsMode)
{
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    if (!TRV_HbkRunnerSteps::HasInputs(dirs, files))
        return 0;
    auto manager =
        std::make_unique<TRV_ClsManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    TRV_ClsModuleList* plugins = m_Tool->GetUserConfig()->GetModuleList();
    const char* name = operation->GetPluginName();
    // Without a name the first loaded plug-in is taken and its name is stored in the operation, so
    // Init gets a named plug-in either way. A given name must match a loaded module exactly,
    // including case; otherwise the run ends here instead of falling back to another plug-in.
    if (!name || !*name) {
        auto* first = plugins->GetHead();
        if (!first || !first->m_Item) {
            printf("No classification plugins loaded.\n");
            return 0;
        }
        operation->SetPluginName(first->m_Item->GetModuleName());
    } else {
        bool found = false;
        for (auto* node = plugins->GetHead(); node && !found; node = node->m_Next)
            found = node->m_Item && strcmp(node->m_Item->GetModuleName(), name) == 0;
        if (!found) {
            printf("Invalid classification plugin name - %s\n", name);
            return 0;
        }
    }
    // The options have to be in the operation before Init receives it.
    ApplyScanOptions(operation);
    if (!manager->Init(operation, {dirs, files, inputsMode}) || !manager->StartProcess())
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    // The report is read below only after this wait has returned, when the run has ended.
    int result = frame.WaitForOperation(context, manager.get());
    manager->SetActionCtrl(nullptr);

    TRV_ClsReport* report = manager->GetClsReport();
    TRV_ClsOperation* settings = manager->GetClsOperation();
    if (settings->GetProcessMode() == TRV_CLS_PROCESS_CLASSIFY) {
        // Inputs without files are a result too: the report and database
        // row are written like any other.
        if (!manager->GetTotalFiles())
            printf("No files found.\n");
        else if (!m_Tool->HasOption("no_results"))
            report->ShowClassificationResults();
        // A failed engine save leaves at once, skipping the report files, the database and the
        // exports. The two saves after it behave differently: each is tried even if the other
        // failed, and a failure just turns the result into 0.
        if (settings->GetSaveReport() && !manager->SaveReport())
            return 0;
        uint32_t saved = 0;
        if (!SaveReportFiles(report, TRV_HbkReportTargets::BatchInputName(m_Tool, dirs, files), &saved))
            result = 0;
        if (m_Tool->HasOption("save_to_database") && !SaveReportToDatabase(report))
            result = 0;
    }
    const std::string unknown = m_Tool->GetOption("exp_uns", TRV_MAX_PATH);
    const std::string samples = m_Tool->GetOption("efs", TRV_MAX_PATH);
    // One export at most runs per call: when both options are given, exp_uns wins and efs is
    // ignored.
    if (!unknown.empty()) {
        ExportUnknownClasses(report->GetResultsModule(), unknown.c_str());
    } else if (!samples.empty()) {
        printf("\nExporting File Samples:\n\n");
        ExportFileSamples(report->GetPathHash(), report->GetResultsModule(), samples.c_str());
    }
    // Output to a pipe or file is block buffered, so this pushes the text out before the caller
    // goes on.
    fflush(stdout);
    return result;
}

int TRV_HbkClsRunner::SaveReportFiles(TRV_ClsReport* report, const std::string& batchInput, uint32_t* saved)
{
    TRV_HbkReportOutput output(m_Tool, kReportTexts);
    // Applied to a reporter before it writes. The native format defaults to the largest 32-bit
    // level count, in effect no limit, and to a per-class file count derived from the total; other
    // formats use the small fixed defaults.
    auto levels = [&](TRV_ClsReporter& reporter, bool native) {
        const uint32_t levels = output.NumberOption("levels", native ? 0xFFFFFFFFu : kDefaultLevels);
        // Zero levels is raised to 1, so the reporter is never given a depth of 0.
        reporter.SetExportLevels(levels == 0 ? 1 : levels);
        reporter.SetFilesPerClass(output.NumberOption(
            "files_per_class", native ? TRV_GetFilesPerLevel(report->GetTotalFiles()) : kDefaultFilesPerClass));
    };
    return output.SaveReportFiles<TRV_ClsReporter>(report, batchInput, saved, levels);
}

int TRV_HbkClsRunner::SaveReportToDatabase(TRV_ClsReport* report)
{
    TRV_HbkReportOutput output(m_Tool, kReportTexts);
    // The database gets a very high default depth in place of the short one for exported formats,
    // and the per-class count comes from the total number of files, as for the native format. The
    // options levels and files_per_class override both.
    auto levels = [&](TRV_ClsReporter& reporter) {
        const uint32_t levels = output.NumberOption("levels", kDatabaseLevels);
        reporter.SetExportLevels(levels == 0 ? 1 : levels);
        const uint32_t filesPerClass = TRV_GetFilesPerLevel(report->GetTotalFiles());
        reporter.SetFilesPerClass(output.NumberOption("files_per_class", filesPerClass));
    };
    return output.SaveReportToDatabase<TRV_ClsReporter>(report, levels);
}

int TRV_HbkClsRunner::ExportUnknownClasses(TRV_ClsResultsModule* results, const char* fileName)
{
    TRV_ClsResultsGroup* group = nullptr;
    // The condition on group ends the loop at the first match.
    for (auto* node = results->GetGroupList()->GetHead(); node && !group; node = node->m_Next)
        if (node->m_Item && strcmp(node->m_Item->GetGroupName(), TRV_CLS_UNKNOWN_FILES_GROUP) == 0)
            group = node->m_Item;
    if (!group) {
        printf("Unable to access '%s' class group\n", TRV_CLS_UNKNOWN_FILES_GROUP);
        return 0;
    }
    // An empty group counts as success, but no output file is created or replaced.
    if (!group->GetClassCount()) {
        printf("%s class group is empty\n", TRV_CLS_UNKNOWN_FILES_GROUP);
        return 1;
    }
    printf("\nExporting %ld unknown classes...\n\n", static_cast<long>(group->GetClassCount()));
    std::string text;
    for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsClass* cls = node->m_Item;
        tagTRV_HBK_FILE_EX* first = nullptr;
        // The first file stands for its whole class, supplying both the class name and the
        // extension. If it cannot be read the export stops; since the text is still only in
        // memory, the target file has not been touched.
        if (!cls->GetFilePool() || !cls->GetFilePool()->GetFile(0, &first) || !first) {
            printf("Cannot access first file in - %s\n", cls->GetClassName());
            return 0;
        }
        char name[TRV_MAX_NAME] = "";
        TRV_HbkExtractName(first->FileName, name, sizeof(name));
        std::string extension = TRV_GetExtension(first->FileName) ? TRV_GetExtension(first->FileName) : "";
        // Converts just the ASCII letters a to z, independent of locale: "jpg" becomes "JPG",
        // while digits and bytes of multi-byte characters pass unchanged.
        for (char& c : extension)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        printf("%s\n", name);
        text += "<class name='" + std::string(name) + "'>\n\t<rule>EXTENSION = " + extension +
                "</rule>\n</class>\n\n";
    }
    uint32_t error = 0;
    TRV_AtomicFile file;
    // The steps run in order and stop at the first failure, so the commit is reached only after
    // the complete text has been written. Mode 0644 lets the owner write and others read.
    if (!file.Create(fileName, &error, 0644) || !file.Write(text, &error) || !file.Commit(&error)) {
        printf("Cannot create file - %s\n", fileName);
        return 0;
    }
    return 1;
}

int TRV_HbkClsRunner::ExportFileSamples(const TRV_HbkPathHash* paths, TRV_ClsResultsModule* results,
                                        const char* directory)
{
    long classes = 0;
    long full = 0;
    long partial = 0;
    long none = 0;
    for (auto* node = results->GetClassList()->GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsClass* cls = node->m_Item;
        // A substring test, unlike the exact comparison in ExportUnknownClasses: a class whose
        // name merely contains the group name is left out, and out of the total as well.
        if (strstr(cls->GetClassName(), TRV_CLS_UNKNOWN_FILES_GROUP))
            continue;
        ++classes;
        // The class name is one directory name below the given directory.
        std::string component;
        TRV_ClsManager::BuildDestComponent(cls->GetClassName(), &component);
        const std::string sampleDir = std::string(directory) + "/" + component;
        uint32_t error = 0;
        // An existing directory is reused, which lets a later run add to samples collected
        // earlier.
        if (!TRV_IsDirExists(sampleDir.c_str()) && !TRV_CreateDirectory(sampleDir.c_str(), &error)) {
            printf("Unable to create class directory - %s\n", sampleDir.c_str());
            return 0;
        }
        const long entries = CountEntries(sampleDir);
        if (entries < 0) {
            printf("Cannot open class directory - %s\n", sampleDir.c_str());
            return 0;
        }
        const uint32_t fileCount = cls->GetFilePool() ? cls->GetFilePool()->GetFileCount() : 0;
        // The class is judged by what was there before copying. With 5 entries nothing is copied
        // and it counts as full; with 2 entries and 8 known files, the first 5 files are tried and
        // it counts as partial, whatever the copies achieve.
        if (entries >= static_cast<long>(kSamples)) {
            printf("%-44s - %ld samples in place\n", cls->GetClassName(), entries);
            ++full;
        } else if (fileCount) {
            const uint32_t n = std::min(fileCount, kSamples);
            printf("%-44s - exporting %ld sample%s\n", cls->GetClassName(), static_cast<long>(n), n == 1 ? "" : "s");
            for (uint32_t i = 0; i < n; ++i) {
                tagTRV_HBK_FILE_EX* file = nullptr;
                // A file that is unavailable or too large is passed over without a substitute from
                // further down the pool, so the number printed above is an upper limit.
                if (!cls->GetFilePool()->GetFile(i, &file) || !file || file->Size >= kMaxSampleSize)
                    continue;
                // The file record holds only a path id; the directory text comes from the report's
                // path table, and an id without a path skips the file.
                const char* dir = paths->GetPath(file->PathId);
                if (!dir)
                    continue;
                char source[TRV_MAX_PATH];
                char target[TRV_MAX_PATH];
                // Both joins must fit their buffers; a path that is too long skips this sample
                // rather than being used in a shortened form.
                if (!TRV_PathJoin(dir, file->FileName, source, sizeof(source)) ||
                    !TRV_PathJoin(sampleDir.c_str(), file->FileName, target, sizeof(target)))
                    continue;
                // Copy failures are passed over; nothing present is replaced.
                TRV_CopyFileNew(source, target, &error);
            }
            ++partial;
        } else {
            printf("%-44s - %ld samples in place\n", cls->GetClassName(), entries);
            if (entries)
                ++partial;
            else
                ++none;
        }
    }
    printf("\n-----------------------------------------------------------------\n\n");
    printf("Total Classes           - %ld\n\n", classes);
    printf("Fully Populated         - %ld\n", full);
    printf("Partially Populated     - %ld\n", partial);
    printf("Not Populated           - %ld\n", none);
    printf("\n");
    return 1;
}
