/*
 * Runs ZIP compression and its preview from the command line or from saved commands. CmdCompress
 * checks the destination and builds an operation from the options, ExecuteCompressCommand restores
 * one from a saved command, and both hand it to RunCompress, which starts the engine and waits for
 * it. The preview takes its own path: LoadCompressionPreviewCommand loads the operation and
 * ProcessCompressionPreview runs it, saves the requested reports and prints the report if none was
 * saved. Both runs take their inputs from the context and check them before a manager is created.
 */
#include "runners/TRV_HbkZipRunner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "commands/TRV_Command.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "runners/TRV_HbkInputRunner.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_PZipOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"
#include "zip/TRV_PZipManager.h"
#include "zip/TRV_PZipReporter.h"
#include "zip/TRV_ZipManager.h"

const TRV_HbkReportTexts TRV_HbkZipRunner::kPreviewTexts = {
    "Compression Preview",
    "\nSaving Compression Preview Report ...\n",
    "\nCompression Preview Report Saved To:\n\n%s\n",
    5,
    0,
};

namespace {

constexpr const char* kCompressName = "File Compression";

}  // namespace

int TRV_HbkZipRunner::CmdCompress()
{
    TRV_ZipOperation operation(m_Tool->GetUserConfig());
    operation.SetCommandName(kCompressName);
    // Workers and scanners by the machine, as every other engine takes
    // them; -workers and -scanners still decide.
    TRV_HbkRunFrame::ApplyMachineDefaults(operation.GetProcessOptions());
    const std::string dest = m_Tool->HasOption("dest") ? m_Tool->GetOption("dest", TRV_MAX_PATH) : std::string();
    if (dest.empty()) {
        printf("Please, specify a destination file or directory.\n");
        return 0;
    }
    char path[TRV_MAX_PATH];
    if (!TRV_NormalizePath(dest.c_str(), path, sizeof(path), 1)) {
        printf("Cannot get destination directory name.\n");
        return 0;
    }
    // A name ending in "/" names a directory, which must exist: never an
    // archive under that name without its slash.
    if (m_Tool->NamesDirectory("dest") && !TRV_IsDirExists(path)) {
        printf("The specified destination directory does not exist - %s\n", path);
        return 0;
    }
    // A path that does not exist yet is accepted as long as its parent does: /data/out.zip needs
    // the directory /data.
    if (!TRV_IsPathExists(path)) {
        char parent[TRV_MAX_PATH];
        if (!TRV_GetDirName(path, parent, sizeof(parent))) {
            printf("Cannot get destination directory name.\n");
            return 0;
        }
        if (!TRV_IsDirExists(parent)) {
            printf("The specified destination directory does not exist - %s\n", parent);
            return 0;
        }
    }
    // The kernel's file systems (/proc, /sys ...) take no archive: said
    // before anything is read.
    char holder[TRV_MAX_PATH];
    // holder becomes the directory that would receive the output: the destination itself when it
    // is a directory, otherwise its parent. It stays empty when no parent can be derived, and the
    // file system check is then skipped.
    if (TRV_IsDirExists(path))
        TRV_StrnCpy(holder, path, sizeof(holder));
    else if (!TRV_GetDirName(path, holder, sizeof(holder)))
        holder[0] = '\0';
    if (holder[0] && TRV_IsKernelFileSystem(holder)) {
        printf("The destination %s is on a pseudo file system of the kernel (such as /proc or /sys), which "
               "stores no files.\nChoose a directory on a disk.\n",
               holder);
        return 0;
    }
    operation.SetDestName(path);
    if (m_Tool->HasOption("dest_mode")) {
        const std::string mode = m_Tool->GetOption("dest_mode", TRV_MAX_NAME);
        uint64_t value = 0;
        // TRV_ZIP_DEST_PER_FILE bounds the accepted number, so a larger mode is refused in the
        // same way as text that is no number.
        if (!TRV_ParseUnsigned(mode.c_str(), TRV_ZIP_DEST_PER_FILE, &value)) {
            printf("Invalid destination mode - %s\n", mode.c_str());
            return 0;
        }
        operation.SetDestMode(static_cast<uint32_t>(value));
    }
    // Parsed after the machine defaults were set at the top, so that the command line has the last
    // word.
    if (!TRV_HbkRunFrame(m_Tool).ParseProcessOptions(operation.GetProcessOptions()))
        return 0;
    return RunCompress(m_Tool->GetContext(), &operation);
}

// The settings come from the command's stored data alone: unlike CmdCompress and the preview, this
// path applies neither the machine defaults nor the process options of the command line.
int TRV_HbkZipRunner::ExecuteCompressCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_ZipOperation operation(m_Tool->GetUserConfig());
    if (!operation.Deserialize(command->GetData())) {
        printf("Cannot load ZIP command - %s\n", command->GetName());
        return 0;
    }
    operation.SetCommandName(command->GetName());
    return RunCompress(context, &operation);
}

int TRV_HbkZipRunner::RunCompress(TRV_HbkContext* context, TRV_ZipOperation* operation)
{
    TRV_List<uint32_t>* dirs = context->GetInputDirs();
    TRV_List<uint32_t>* files = context->GetInputFiles();
    if (!TRV_HbkRunnerSteps::HasInputs(dirs, files) || !TRV_HbkInputRunner::CheckInputs(dirs, files))
        return 0;
    // Declared before the manager, which is given its address, so that it is destroyed after the
    // manager on every way out of this method.
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    auto manager =
        std::make_unique<TRV_ZipManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    if (!manager->Init(operation, {dirs, files, context->GetInputsMode()}) || !manager->StartProcess())
        return 0;
    int result = TRV_HbkRunFrame(m_Tool).WaitForOperation(context, manager.get());
    manager->SetActionCtrl(nullptr);
    // Nothing found to compress: no archive was written, and the run did
    // not do what was asked (a user's stop is no failure).
    if (!manager->GetTotalFiles() && manager->GetProcessStatus() != TRV_STATUS_CANCELED) {
        printf("No files to compress\n");
        result = 0;
    }
    return result;
}

int TRV_HbkZipRunner::LoadCompressionPreviewCommand(TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkRunnerSteps::LoadSavedCommand<TRV_PZipOperation>(
        m_Tool, command, "PZIP",
        [&](TRV_PZipOperation* operation) { return ProcessCompressionPreview(context, operation); });
}

int TRV_HbkZipRunner::ProcessCompressionPreview(TRV_HbkContext* context, TRV_PZipOperation* operation)
{
    TRV_List<uint32_t>* dirs = context->GetInputDirs();
    TRV_List<uint32_t>* files = context->GetInputFiles();
    if (!TRV_HbkRunnerSteps::HasInputs(dirs, files) || !TRV_HbkInputRunner::CheckInputs(dirs, files))
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    // The command line's process options are laid over those of the saved operation, so they must
    // be parsed before the manager is initialised with it.
    if (!frame.ParseProcessOptions(operation->GetProcessOptions()))
        return 0;
    auto manager =
        std::make_unique<TRV_PZipManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!manager->Init(operation, {dirs, files, context->GetInputsMode()}) || !manager->StartProcess())
        return 0;
    const int result = frame.WaitForOperation(context, manager.get());
    TRV_PZipReport* report = manager->GetPZipReport();
    // saved decides below whether the report is still printed, while written goes into the
    // method's result.
    uint32_t saved = 0;
    TRV_HbkReportOutput output(m_Tool, kPreviewTexts);
    const int written = output.SaveReportFiles<TRV_PZipReporter>(report, "", &saved);
    // Printing is the fallback: it is left out when the report went to a file or to the database,
    // when it counts no files, or when no_results was given.
    if (!m_Tool->HasOption("save_to_database") && !saved && report->GetTotalFiles() &&
        !m_Tool->HasOption("no_results"))
        report->Show();
    // Reports are saved even when the run itself gave 0, but the command succeeds only if both the
    // run and the saving did.
    return result && written;
}
