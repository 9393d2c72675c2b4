/*
 * Carries out the command-line actions on saved commands, the user configuration, classification
 * plug-ins and report files. Actions that take values read them through m_Tool->GetOption, test
 * them in turn, and return 1 on success or 0 on failure. Saved commands are reached through the
 * command list of the user configuration that m_Tool holds, so the actions share that one state.
 * Report validation first reads the type from the file, then uses the table in ReportChecks to
 * pick the checker for that type, which loads the report into a local object and tests its
 * contents.
 */
#include "cmdfiles/TRV_HbkCommandAdmin.h"

#include <cstdio>
#include <string>

#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AbsolutePath.h"
#include "fs/TRV_Dir.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "dup/TRV_DupFile.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "size/TRV_SizeClassifier.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkTool.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

// Date and time of the search result lines.
constexpr uint32_t kResultDateFormat = 1027;

// Opens a progress line that EndStep closes. The line has no newline yet, so without the flush a
// buffered stdout could hold it back until the slow step was over.
void StartStep(const char* name)
{
    printf("%-38s ... ", name);
    fflush(stdout);
}

// Returns the outcome as 1 or 0, so a checker can close its line and leave at once with return
// EndStep(0).
int EndStep(int ok)
{
    printf("%s\n", ok ? "Ok." : "Error.");
    return ok ? 1 : 0;
}

// Gives the ending to put after a noun: Plural(1, "es") is empty, while counts of 0 and 2 give
// "es", as in "0 Classes".
const char* Plural(uint32_t count, const char* many)
{
    return count == 1 ? "" : many;
}

}  // namespace

// Turns a command name into a single path component. Separators and control characters become
// underscores, then leading dots go: "../a" becomes ".._a" and then "_a". A null name or one made
// of dots alone gives an empty string, which the caller has to reject.
std::string TRV_HbkCommandAdmin::SafeFileName(const char* name)
{
    std::string text = name ? name : "";
    for (char& c : text) {
        // Compared as unsigned, because a signed char would make bytes from 0x80 up negative and
        // so below 0x20, and UTF-8 letters would be replaced.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
            c = '_';
    }
    size_t first = text.find_first_not_of('.');
    return first == std::string::npos ? std::string() : text.substr(first);
}

int TRV_HbkCommandAdmin::CmdListCommands()
{
    // An empty list says so rather than printing nothing.
    if (!m_Tool->GetUserConfig()->GetCommandList()->GetHead()) {
        printf("No saved commands.\n");
        return 1;
    }
    for (auto* node = m_Tool->GetUserConfig()->GetCommandList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item)
            printf("%s\n", node->m_Item->GetName());
    }
    return 1;
}

// Loads the saved command into a temporary object and writes that out, printing its line only
// after both succeed. CmdExportCommand and CmdExportCommands share this, and each makes the path
// absolute beforehand.
int TRV_HbkCommandAdmin::ExportCommandFile(TRV_CommandInfo* info, const char* path)
{
    TRV_Command command(m_Tool->GetUserConfig());
    if (!m_Tool->GetUserConfig()->GetCommandList()->LoadCommand(info, &command))
        return 0;
    if (!command.ExportXml(path, TRV_COMMAND_XML_SAVE_FLAGS))
        return 0;
    printf("%-22s - exported to - %s\n", info->GetName(), path);
    return 1;
}

int TRV_HbkCommandAdmin::CmdExportCommand()
{
    std::string name = m_Tool->GetOption("export_command", TRV_MAX_NAME);
    std::string xml = m_Tool->GetOption("xml", TRV_MAX_NAME);
    if (name.empty()) {
        printf("Command name is missing.\n");
        return 0;
    }
    if (xml.empty()) {
        printf("XML File name is missing.\n");
        return 0;
    }
    TRV_CommandInfo* info = nullptr;
    if (!m_Tool->GetUserConfig()->GetCommandList()->GetCommandInfo(name.c_str(), &info) || !info) {
        printf("Invalid command name - %s\n", name.c_str());
        return 0;
    }
    char path[TRV_MAX_PATH];
    if (!TRV_GetAbsolutePath(xml.c_str(), path, sizeof(path)))
        return 0;
    return ExportCommandFile(info, path);
}

// Writes one XML file per saved command and stops at the first failure; files written before it
// stay. An empty command list succeeds and writes nothing.
int TRV_HbkCommandAdmin::CmdExportCommands()
{
    std::string dest = m_Tool->GetOption("dest", TRV_MAX_NAME);
    if (dest.empty()) {
        printf("Destination directory is missing.\n");
        return 0;
    }
    char directory[TRV_MAX_PATH];
    if (!TRV_GetAbsolutePath(dest.c_str(), directory, sizeof(directory)) || !TRV_IsDirExists(directory)) {
        printf("Destination directory does not exist.\n");
        return 0;
    }
    for (auto* node = m_Tool->GetUserConfig()->GetCommandList()->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item)
            continue;
        // A command's name is one file name inside the directory.
        std::string file = SafeFileName(node->m_Item->GetName());
        char path[TRV_MAX_PATH];
        // Tested before the extension is added, since an empty name would otherwise become a file
        // called ".xml".
        if (file.empty() || !TRV_PathJoin(directory, (file + ".xml").c_str(), path, sizeof(path)))
            return 0;
        if (!ExportCommandFile(node->m_Item, path))
            return 0;
    }
    return 1;
}

int TRV_HbkCommandAdmin::CmdImportCommand()
{
    std::string xml = m_Tool->GetOption("xml", TRV_MAX_PATH);
    if (xml.empty()) {
        printf("XML File name is missing.\n");
        return 0;
    }
    TRV_CommandInfo* info = nullptr;
    if (!m_Tool->GetUserConfig()->GetCommandList()->ImportCommand(m_Tool->GetParams(), xml.c_str(), &info) || !info)
        return 0;
    printf("%s - imported as - %s\n", xml.c_str(), info->GetName());
    return 1;
}

// Loading is the whole test: the command is a local object that this method neither adds to the
// command list nor saves.
int TRV_HbkCommandAdmin::CmdValidateCommand()
{
    std::string xml = m_Tool->GetOption("xml", TRV_MAX_PATH);
    if (xml.empty()) {
        printf("XML File name is missing.\n");
        return 0;
    }
    TRV_Command command(m_Tool->GetUserConfig());
    if (!command.LoadXml(m_Tool->GetParams(), xml.c_str(), TRV_COMMAND_XML_LOAD_FLAGS))
        return 0;
    printf("%s - successfully validated.\n", xml.c_str());
    return 1;
}

int TRV_HbkCommandAdmin::CmdValidateCommands()
{
    std::string value = m_Tool->GetOption("validate_commands", TRV_MAX_PATH);
    if (value.empty()) {
        printf("Commands directory is missing.\n");
        return 0;
    }
    char directory[TRV_MAX_PATH];
    if (!TRV_GetAbsolutePath(value.c_str(), directory, sizeof(directory)) || !TRV_IsDirExists(directory)) {
        printf("Commands directory '%s' does not exist\n", value.c_str());
        return 0;
    }
    TRV_Dir listing;
    uint32_t error = 0;
    if (!listing.Parse(directory, "*.xml", &error)) {
        printf("Cannot parse commands directory - %s\n", directory);
        return 0;
    }
    // Every file gets its line; one that is broken fails the validation.
    int valid = 1;
    for (auto* node = listing.GetHead(); node; node = node->m_Next) {
        char path[TRV_MAX_PATH];
        if (!node->m_Name || !TRV_PathJoin(directory, node->m_Name, path, sizeof(path)))
            continue;
        printf("%-48s ... ", path);
        fflush(stdout);
        // A new object for each file, so nothing loaded from one file can carry over into the
        // check of the next.
        TRV_Command command(m_Tool->GetUserConfig());
        int ok = command.LoadXml(m_Tool->GetParams(), path, TRV_COMMAND_XML_LOAD_FLAGS);
        printf("%s\n", ok ? "ok." : "error.");
        if (!ok)
            valid = 0;
    }
    return valid;
}

int TRV_HbkCommandAdmin::CmdRenameCommand()
{
    std::string name = m_Tool->GetOption("rename_command", TRV_MAX_NAME);
    std::string to = m_Tool->GetOption("to", TRV_MAX_NAME);
    if (name.empty()) {
        printf("Command name is missing.\n");
        return 0;
    }
    if (to.empty()) {
        printf("New command name is missing.\n");
        return 0;
    }
    TRV_CommandList* list = m_Tool->GetUserConfig()->GetCommandList();
    if (!list->IsCommandExists(name.c_str())) {
        printf("Invalid command name - %s\n", name.c_str());
        return 0;
    }
    // The old name is tested first, then the new one, so each gets its own message. Renaming a
    // command to its present name ends here too, as that name exists.
    if (list->IsCommandExists(to.c_str())) {
        printf("New command name is already in use.\n");
        return 0;
    }
    if (!list->RenameCommand(name.c_str(), to.c_str()))
        return 0;
    printf("%s - renamed to - %s\n", name.c_str(), to.c_str());
    return 1;
}

int TRV_HbkCommandAdmin::CmdDeleteCommand()
{
    std::string name = m_Tool->GetOption("delete_command", TRV_MAX_NAME);
    if (name.empty()) {
        printf("Command name is missing.\n");
        return 0;
    }
    TRV_CommandList* list = m_Tool->GetUserConfig()->GetCommandList();
    if (!list->IsCommandExists(name.c_str())) {
        printf("Invalid command name - %s\n", name.c_str());
        return 0;
    }
    if (!list->DeleteCommand(name.c_str()))
        return 0;
    printf("%s - command deleted.\n", name.c_str());
    return 1;
}

int TRV_HbkCommandAdmin::CmdExportConfig()
{
    std::string xml = m_Tool->GetOption("xml", TRV_MAX_PATH);
    if (xml.empty()) {
        printf("XML file name is missing.\n");
        return 0;
    }
    // ExportXml fills the exporter and only SaveFile is given the path, so a configuration that
    // can't be exported never gets as far as the output file.
    TRV_XmlExporter exporter(TRV_HBK_TOOL_VERSION);
    if (!m_Tool->GetUserConfig()->ExportXml(&exporter))
        return 0;
    uint32_t error = 0;
    if (!exporter.SaveFile(xml.c_str(), TRV_COMMAND_XML_SAVE_FLAGS, &error))
        return 0;
    printf("Configuration exported to - %s\n", xml.c_str());
    return 1;
}

int TRV_HbkCommandAdmin::CmdImportConfig()
{
    std::string xml = m_Tool->GetOption("xml", TRV_MAX_PATH);
    if (xml.empty()) {
        printf("XML file name is missing.\n");
        return 0;
    }
    TRV_XmlParser parser;
    TRV_XmlFile file;
    if (!parser.LoadXmlFile(xml.c_str(), &file)) {
        printf("Error loading XML file - %s\n", xml.c_str());
        return 0;
    }
    // ImportXml works on the configuration the tool is using, and SaveConfig then stores it. The
    // XML is parsed before this, so a file that can't be loaded changes no settings.
    if (!m_Tool->GetUserConfig()->ImportXml(&file))
        return 0;
    if (!m_Tool->GetUserConfig()->SaveConfig()) {
        printf("Error saving configuration file.\n");
        return 0;
    }
    printf("Configuration imported from - %s\n", xml.c_str());
    return 1;
}

// Serves two options: classList picks both the option whose value names the plug-in and what is
// shown of it, the class list or the module itself.
int TRV_HbkCommandAdmin::CmdShowPlugin(int classList)
{
    const char* option = classList ? "show_plugin_class_list" : "show_plugin";
    std::string name = m_Tool->GetOption(option, TRV_MAX_NAME);
    if (name.empty()) {
        printf("Specify a file classification plug-in to show.\n");
        return 0;
    }
    TRV_ClsModuleInfo* info = nullptr;
    if (!m_Tool->GetUserConfig()->GetModuleList()->GetModule(name.c_str(), &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid file classification plugin - %s", name.c_str());
        return 0;
    }
    TRV_ClsModule module(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    // The name typed is only a key into the module list; the file to load comes from the entry
    // found there.
    if (!module.Load(info->GetFileName(), 0, 0))
        return 0;
    if (classList)
        module.ShowClassList();
    else
        module.Show();
    return 1;
}

// Checks a disk space report by using it: after loading, its size tree is classified by extension,
// and the report passes only if that run completes.
int TRV_HbkCommandAdmin::ValidateReportSize(const char* path)
{
    printf("%-38s ... ", "Loading Report File");
    fflush(stdout);
    TRV_SizeReport report(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    uint32_t error = 0;
    if (!report.Load(path, 1, nullptr, &error)) {
        printf("Error.\n");
        return 0;
    }
    printf("Ok.\n");

    printf("%-38s ... ", "Init Size Classifier");
    fflush(stdout);
    // Declared after report, so it is destroyed first and the report it is given below outlives it
    // on each return path.
    TRV_SizeClassifier classifier(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams(), nullptr);
    if (!classifier.Init()) {
        printf("Error.\n");
        return 0;
    }
    printf("Ok.\n");

    printf("%-38s ... ", "Classifying Files");
    fflush(stdout);
    if (!classifier.ClassifySizeTree(&report, report.GetSizeTree(), TRV_SCLS_EXTENSION, 0, nullptr)) {
        printf("Error.\n");
        return 0;
    }
    // ClassifySizeTree starts the work and the status tells when it is over. Once it is no longer
    // running, the wait without limit lets the classifier finish before the final status is read;
    // anything but completed is an error.
    while (classifier.GetProcessStatus() == TRV_STATUS_RUNNING)
        classifier.Wait(100);
    classifier.Wait(TRV_INFINITE);
    if (classifier.GetProcessStatus() != TRV_STATUS_COMPLETED) {
        printf("Error.\n");
        return 0;
    }
    printf("Ok.\n");
    return 1;
}

// Prints each result as it checks it and stops at the first one that lacks a directory or a name,
// so the lines above an error are results that passed.
int TRV_HbkCommandAdmin::ValidateReportSearch(const char* path)
{
    StartStep("Loading Report File");
    TRV_SearchReport report(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    uint32_t error = 0;
    if (!report.IsObjectValid() || !report.Load(path, 1, nullptr, &error))
        return EndStep(0);
    printf("Ok.\n\n");

    const uint32_t count = report.GetResultCount();
    printf("%lu Search Result%s:\n\n", static_cast<unsigned long>(count), Plural(count, "s"));
    for (uint32_t index = 0; index < count; ++index) {
        tagTRV_FILE_FIND_RESULT* result = nullptr;
        if (!report.GetResult(index, &result) || !result) {
            printf("Cannot get search result - %lu\n", static_cast<unsigned long>(index));
            return 0;
        }
        // A result holds its directory as an id, which the report's path hash turns into text. The
        // name is stored apart, so both are tested before they're joined.
        const char* directory = report.GetPathHash()->GetPath(result->DirId);
        if (!directory || !*directory) {
            printf("Invalid search result path - %lu\n", static_cast<unsigned long>(index));
            return 0;
        }
        if (!result->Name || !*result->Name) {
            printf("Invalid search result name - %lu\n", static_cast<unsigned long>(index));
            printf("Full result path - %s\n", directory);
            return 0;
        }
        // Zeroed so that a formatter that writes nothing leaves an empty column and not stray
        // bytes.
        char size[64] = {};
        char created[TRV_MAX_NAME] = {};
        char modified[TRV_MAX_NAME] = {};
        char accessed[TRV_MAX_NAME] = {};
        TRV_FormatSize(result->Size, size, sizeof(size));
        TRV_FormatDateTimeString(result->CreationTime, kResultDateFormat, created, sizeof(created));
        TRV_FormatDateTimeString(result->ModificationTime, kResultDateFormat, modified, sizeof(modified));
        TRV_FormatDateTimeString(result->AccessTime, kResultDateFormat, accessed, sizeof(accessed));
        char full[TRV_MAX_PATH] = {};
        TRV_PathJoin(directory, result->Name, full, sizeof(full));
        // The precision pads the index with zeros to ten digits, so 7 prints as 0000000007. The
        // casts match %lu, which takes unsigned long and not uint32_t.
        printf("%.10lu - %lu %-10s %s %s %s %s\n", static_cast<unsigned long>(index),
               static_cast<unsigned long>(result->ResultType), size, created, modified, accessed, full);
    }
    return 1;
}

// Walks the sets and the copies in them, failing on a null entry or an empty name. The file total
// is counted on the way, while the set total comes from the report.
int TRV_HbkCommandAdmin::ValidateReportDup(const char* path)
{
    StartStep("Loading Report File");
    TRV_DupReport report(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    uint32_t error = 0;
    if (!report.IsObjectValid() || !report.Load(path, 1, nullptr, &error))
        return EndStep(0);
    EndStep(1);

    // Every set lists its copies by full path.
    StartStep("Checking Duplicate File Sets");
    uint32_t files = 0;
    for (auto* node = report.GetSetList()->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item)
            return EndStep(0);
        for (auto* file = node->m_Item->GetFileList()->GetHead(); file; file = file->m_Next) {
            if (!file->m_Item || !file->m_Item->GetName() || !*file->m_Item->GetName())
                return EndStep(0);
            ++files;
        }
    }
    EndStep(1);
    const uint32_t sets = report.GetSetCount();
    printf("\n%lu Duplicate File Set%s, %lu File%s\n", static_cast<unsigned long>(sets), Plural(sets, "s"),
           static_cast<unsigned long>(files), Plural(files, "s"));
    return 1;
}

int TRV_HbkCommandAdmin::ValidateReportCls(const char* path)
{
    StartStep("Loading Report File");
    TRV_ClsReport report(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    uint32_t error = 0;
    if (!report.IsObjectValid() || !report.Load(path, 1, nullptr, &error))
        return EndStep(0);
    EndStep(1);

    // Every class is named and counts no more files than the report.
    StartStep("Checking Classification Results");
    const TRV_ClsResultsModule* results = report.GetResultsModule();
    for (auto* node = results->GetClassList()->GetHead(); node; node = node->m_Next) {
        const TRV_ClsResultsClass* cls = node->m_Item;
        // Each class is held against the report's total on its own; the counts aren't summed. With
        // a total of 10, classes of 6 and 7 pass and one of 11 fails.
        if (!cls || !cls->GetClassName() || !*cls->GetClassName() || cls->GetFileCount() > results->GetTotalFiles())
            return EndStep(0);
    }
    EndStep(1);
    const uint32_t classes = results->GetClassList()->Count();
    const uint32_t files = results->GetTotalFiles();
    printf("\n%lu Class%s, %lu File%s\n", static_cast<unsigned long>(classes), Plural(classes, "es"),
           static_cast<unsigned long>(files), Plural(files, "s"));
    return 1;
}

// A row for each kind whose report row has TRV_RK_VALIDATE.
const std::vector<TRV_HbkCommandAdmin::ReportCheck>& TRV_HbkCommandAdmin::ReportChecks()
{
    // Built on the first call and then reused. A new checker needs its row here and the
    // TRV_RK_VALIDATE flag on its kind, because CmdValidateReport tests the flag before it looks
    // here.
    static const std::vector<ReportCheck> kChecks = {
        {TRV_REPORT_TYPE_DISK_SPACE, &TRV_HbkCommandAdmin::ValidateReportSize},
        {TRV_REPORT_TYPE_SEARCH, &TRV_HbkCommandAdmin::ValidateReportSearch},
        {TRV_REPORT_TYPE_DUPLICATES, &TRV_HbkCommandAdmin::ValidateReportDup},
        {TRV_REPORT_TYPE_CLASSIFICATION, &TRV_HbkCommandAdmin::ValidateReportCls},
    };
    return kChecks;
}

int TRV_HbkCommandAdmin::HasReportCheck(uint32_t type)
{
    for (const ReportCheck& check : ReportChecks()) {
        if (check.Type == type)
            return 1;
    }
    return 0;
}

// Reads the type first, as it decides which report class loads the file. The chosen checker's
// result is returned as it is.
int TRV_HbkCommandAdmin::CmdValidateReport()
{
    std::string path = m_Tool->GetOption("validate_report", TRV_MAX_PATH);
    if (path.empty()) {
        printf("Please specify a report file name to validate.\n");
        return 0;
    }
    if (!TRV_IsFileExists(path.c_str())) {
        printf("The specified report file does not exist.\n");
        return 0;
    }
    uint32_t type = 0;
    if (!TRV_HbkGetReportType(path.c_str(), &type)) {
        printf("Cannot get report type from - %s\n", path.c_str());
        return 0;
    }
    // A kind with the flag but no row in the table falls out of the loop to the same message as an
    // unsupported one.
    if (TRV_ReportKindHas(type, TRV_RK_VALIDATE)) {
        for (const ReportCheck& check : ReportChecks()) {
            if (check.Type == type)
                return (this->*check.Validate)(path.c_str());
        }
    }
    printf("Unsupported report type - %lu\n", static_cast<unsigned long>(type));
    printf("-validate_report checks the native reports of -analyze, -search, -duplicates and -classify.\n");
    return 0;
}
