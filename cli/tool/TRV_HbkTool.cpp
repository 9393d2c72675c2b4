/*
 * Drives one run of the utility from the command line to a handler's result. Init loads the
 * configurations, registers the commands and parses the arguments into Params and the context's
 * input lists; Run then takes the first field of Params as the command, checks its options, makes
 * its paths absolute and calls its handler. Handlers mostly pass the work to a runner built on
 * this tool. Params is copied into the context whenever it has changed, so the order parse, check,
 * rewrite, copy, run has to be kept. The rest serves the runners: network inputs, task file names,
 * and the helpers that change files and directories for self-tests.
 */
#include "tool/TRV_HbkTool.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cmdfiles/TRV_HbkCommandAdmin.h"
#include "cmdfiles/TRV_HbkPluginAdmin.h"
#include "cmdfiles/TRV_HbkCommandRunner.h"
#include "common/TRV_HbkProduct.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AbsolutePath.h"
#include "fs/TRV_File.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileDates.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "help/TRV_HbkUsage.h"
#include "tool/TRV_HbkCommandTable.h"
#include "tool/TRV_HbkOptionTable.h"
#include "net/TRV_NetEnumManager.h"
#include "net/TRV_ShareMounts.h"
#include "process/TRV_ProcessId.h"
#include "text/TRV_Time.h"
#include "runners/TRV_HbkAttrRunner.h"
#include "runners/TRV_HbkClsRunner.h"
#include "runners/TRV_HbkDupRunner.h"
#include "runners/TRV_HbkFimRunner.h"
#include "runners/TRV_HbkHashRunner.h"
#include "runners/TRV_HbkMonRunner.h"
#include "runners/TRV_HbkPerfRunner.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkSearchRunner.h"
#include "runners/TRV_HbkSigScanRunner.h"
#include "runners/TRV_HbkZipRunner.h"
#include "runners/TRV_HbkSpaceRunner.h"
#include "runners/TRV_HbkCompareRunner.h"
#include "runners/TRV_HbkCopyRunner.h"
#include "runners/TRV_HbkDeleteRunner.h"
#include "runners/TRV_HbkSyncRunner.h"

namespace {

// One line of an input list holds one path, so its buffer has the size of a path.
constexpr uint32_t kInputListLine = TRV_MAX_PATH;

// Why a command of the table cannot run in this build.
constexpr const char* kEngineNotBuilt = "its engine is not built";
constexpr const char* kServerNotBuilt = "the server interface is not built";
constexpr const char* kSelfTestNotBuilt = "the self-test suite is not built";
// The list of commands marks those that cannot run.
constexpr const char* kUnavailableMark = "  (not available in this version)";

constexpr const char* kExcludeDirOption = "exclude_dir";

// The options whose value is a path of this machine that an engine takes
// (the inputs and excluded directories are made absolute as they are
// read). "dest" of a command that sends files to another server names a
// directory there, and stays as given.
constexpr const char* kLocalPathOptions[] = {"source", "dest", "data", "rules", "regex_file", "efs", "exp_uns"};

// The absolute form of each path of a value (one path, or with list the
// ";"-separated paths of one); a path whose absolute form cannot be had
// stays as given.
std::string AbsoluteValue(const std::string& value, bool list)
{
    std::string result;
    size_t start = 0;
    // The "<=" gives an empty last part its turn, so the number of parts stays the same: in the
    // directory /w, "a;b;" becomes "/w/a;/w/b;". Without list, a ";" is an ordinary character of
    // the one path.
    while (start <= value.size()) {
        size_t end = list ? value.find(';', start) : std::string::npos;
        if (end == std::string::npos)
            end = value.size();
        const std::string part = value.substr(start, end - start);
        if (start)
            result += ';';
        char path[TRV_MAX_PATH];
        result += !part.empty() && TRV_GetAbsolutePath(part.c_str(), path, sizeof(path)) ? std::string(path) : part;
        start = end + 1;
    }
    return result;
}

// The value of "exclude_dir" for its paths: one path as it is, several
// separated by blanks, those with blanks or quotes in double quotes (a
// quote inside written twice).
std::string JoinExcludeDirs(const std::vector<std::string>& paths)
{
    // A single path is not quoted even when it holds blanks. The two paths "/a b" and /c become
    // one value in which the first stands in double quotes, then a blank, then /c.
    if (paths.size() == 1)
        return paths[0];
    std::string value;
    for (const std::string& path : paths) {
        if (!value.empty())
            value += ' ';
        if (path.find_first_of(" \t\"") == std::string::npos) {
            value += path;
            continue;
        }
        value += '"';
        for (char c : path)
            value += c == '"' ? std::string("\"\"") : std::string(1, c);
        value += '"';
    }
    return value;
}

}  // namespace

TRV_HbkTool::TRV_HbkTool()
    : m_Config(0xFFFFFFFFu), m_Params("Params", nullptr), m_UserConfig(&m_Config, &m_Params), m_Context(this)
{
    m_Valid = 1;
}

// The commands are owned here and deleted first. The task directory is removed last and only if
// BuildTaskFileName made one.
TRV_HbkTool::~TRV_HbkTool()
{
    ClearCommands();
    // The task files' directory goes when its files are gone.
    if (!m_TaskFileDir.empty())
        TRV_RemoveDirectory(m_TaskFileDir.c_str());
}

const char* TRV_HbkTool::GetProductName() const
{
    return TRV_HbkGetProductName(m_Config.GetProductType());
}

// The day this source file was compiled, which changes only when the file itself is compiled
// again.
const char* TRV_HbkTool::GetBuildDate()
{
    return __DATE__;
}

// Prints the given sentence, then how to name the option. When inputs were given with -dir or
// -file, it adds that this command does not take them, because a path typed there is a likely
// reason for the option being absent; directories are looked at first and only one of the two
// hints appears.
void TRV_HbkTool::SayMissingOption(const char* line, const char* option, const char* argument)
{
    printf("%s\nName it with -%s %s", line, option, argument);
    if (m_Context.GetInputDirs()->Count())
        printf("; -dir is not an option of -%s", m_CommandName.c_str());
    else if (m_Context.GetInputFiles()->Count())
        printf("; -file is not an option of -%s", m_CommandName.c_str());
    printf(".\n");
}

// True for an option given without a value too, since the parser adds the field with an empty
// value as soon as it sees the name. Use GetOption to learn whether there is a value.
int TRV_HbkTool::HasOption(const char* name) const
{
    return m_Params.IsFieldExists(name) ? 1 : 0;
}

// Tells whether the option's value was typed with a "/" at its end. The answer comes from the list
// MakePathOptionsAbsolute fills before it rewrites the values, so it means something only after
// that step.
int TRV_HbkTool::NamesDirectory(const char* name) const
{
    for (const std::string& option : m_DirectoryOptions)
        if (option == name)
            return 1;
    return 0;
}

// The capacity counts the terminating zero of the buffer the value is meant for: 5 keeps at most 4
// characters, and 0 sets no limit. An absent option and one without a value both give an empty
// string, which only HasOption tells apart.
std::string TRV_HbkTool::GetOption(const char* name, uint32_t capacity) const
{
    const char* value = m_Params.IsFieldExists(name) ? m_Params.GetField(name) : nullptr;
    std::string text = value ? value : "";
    if (capacity && text.size() > capacity - 1)
        text.resize(capacity - 1);
    return text;
}

// The order matters: the installation key comes first, then the product configuration, then the
// user configuration. A failure that cannot be repaired by a reset ends the start with 0.
int TRV_HbkTool::LoadConfigurations()
{
    // The product configuration: its file when one is installed and this
    // account can read it, else the embedded defaults. With the installation
    // key in force, which seals it.
    uint32_t error = 0;
    if (!m_UserConfig.PrepareInstallationKey()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to init user configuration.");
        return 0;
    }
    if (m_Config.Init(TRV_HBK_TOOL_NAME)) {
        if (!m_Config.LoadConfigIfReadable(&error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load product configuration (ERR:%lu)",
                       static_cast<unsigned long>(error));
            return 0;
        }
    }
    // A product type outside the known range is replaced by the default, so the product name and
    // later checks work with a valid one.
    if (m_Config.GetProductType() < TRV_HBK_PRODUCT_FIRST || m_Config.GetProductType() > TRV_HBK_PRODUCT_LAST)
        m_Config.SetProductType(TRV_HBK_TOOL_DEFAULT_PRODUCT);
    if (!m_UserConfig.Init(nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to init user configuration.");
        return 0;
    }
    if (!m_UserConfig.LoadConfig()) {
        // A file refused as it is (said why) is never reset.
        if (m_UserConfig.IsConfigRefused())
            return 0;
        // The failed load may have left the object partly filled, so it is initialized again
        // before the defaults are set. They are saved at once, and the next start then finds a
        // configuration it can load.
        if (!m_UserConfig.Init(nullptr) || !m_UserConfig.InitDefConfig() || !m_UserConfig.SaveConfig()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unable to reset user configuration.");
            return 0;
        }
    }
    return 1;
}

// The configurations come first because the product name, printed both in the banner and in the
// error messages, depends on them. Nothing is run here; a 0 means that Run should not be called.
int TRV_HbkTool::Init(int argc, const char* const* argv)
{
    if (!LoadConfigurations())
        return 0;
    if (!RegisterCommands())
        return 0;
    if (!ParseCommandLine(argc, argv)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s v%s (%s)", GetProductName(), TRV_HBK_TOOL_VERSION, GetBuildDate());
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command line.");
        TRV_REPORT(TRV_LEVEL_ERROR, "Use 'harbrook -help' for command line syntax.");
        return 0;
    }
    // The context copied Params when it was constructed, before any argument was read, so it needs
    // the parsed ones now. The saved inputs are the ones the commands of a batch start from again.
    m_Context.GetParams()->SetContent(&m_Params);
    m_Context.SaveCommandLineInputs();
    if (!HasOption("quiet"))
        printf("\n%s v%s (%s)\n\n", GetProductName(), TRV_HBK_TOOL_VERSION, GetBuildDate());
    fflush(stdout);
    return 1;
}

// Answers help and version requests before anything else, so they work without a valid command.
// Otherwise it resolves the command, prepares its options and calls its handler; the result is 1
// or 0 whatever non-zero value the handler returns.
int TRV_HbkTool::Run()
{
    if (HasOption("help") || HasOption("-help"))
        return ShowUsage();
    // The line Init prints is the whole answer to a version request, so nothing is left to do.
    if (HasOption("v") || HasOption("V"))
        return 1;
    if (HasOption("input_list")) {
        if (!LoadInputList(m_Context.GetInputDirs(), m_Context.GetInputFiles()))
            return 0;
        // The list's paths join those from -dir and -file, so the inputs are saved a second time;
        // otherwise a batch would restore only the ones typed on the command line.
        m_Context.SaveCommandLineInputs();
    }
    if (m_Params.GetFieldCount() == 0) {
        printf("The command line is invalid.\n\n");
        printf("Type 'harbrook -help' for the command line usage information.\n\n");
        return 0;
    }
    // The command is the first option typed that became a field: "-quiet -analyze" would look for
    // a command named "quiet". The inputs -dir and -file make no field, so they may stand before
    // the command.
    TRV_Field* first = nullptr;
    if (!m_Params.GetFieldByIndex(0, &first) || !first)
        return 0;
    m_CommandName = first->GetName() ? first->GetName() : "";
    TRV_HbkCmd* command = nullptr;
    if (!m_Commands.GetItem(m_CommandName.c_str(), &command) || !command) {
        printf("Invalid command name - '%s'\n\n", m_CommandName.c_str());
        SuggestCommand(m_CommandName);
        printf("Use 'harbrook -help' for command line syntax.\n\n");
        return 0;
    }
    // A command that runs takes only the options its help shows; one that
    // is not built says so whatever its options.
    if (!GetUnavailableReason(command)) {
        // Evaluated from left to right, stopping at the first failure. Checking comes first so
        // that faults are reported with the values as typed, and the report directories are looked
        // at only once the paths are absolute.
        if (!CheckOptions(command) || !MakePathOptionsAbsolute(command) ||
            !TRV_HbkReportOutput::CheckReportDirectories(this))
            return 0;
        // Both steps above may have rewritten values: a choice in the spelling of the help, a path
        // in its absolute form. Without this copy the context would still hold the typed ones.
        m_Context.GetParams()->SetContent(&m_Params);
    }
    int result = (this->*command->GetHandler())();
    fflush(stdout);
    return result ? 1 : 0;
}

// Builds a table for this one check. The command itself has to be added first, as the table takes
// the first one as the command being checked.
int TRV_HbkTool::CheckOptions(const TRV_HbkCmd* command)
{
    // A self-test reads the options it needs and passes the setup's on to
    // the commands it runs.
    const TRV_HbkCommandSpec* row = TRV_HbkCommandTable::FindByName(command->GetName());
    if (row && (row->Flags & TRV_HBK_CMD_ANY_OPTIONS))
        return 1;
    TRV_HbkOptionTable table;
    table.AddCommand(command);
    // A saved command runs one of the operations that load saved
    // commands, with their options.
    if (row && (row->Flags & TRV_HBK_CMD_RUNS_SAVED)) {
        // Walks the registered commands rather than the table's rows, because the help is built
        // from command objects. Only operations with a command-file loader count, as only those
        // can be run from a saved command.
        for (auto* node = m_Commands.GetHead(); node; node = node->m_Next) {
            const TRV_HbkCommandSpec* operation = TRV_HbkCommandTable::FindByName(node->m_Item->GetName());
            if (operation && operation->Load)
                table.AddCommand(node->m_Item);
        }
    }
    table.AddProgramOptions();
    return table.Check(&m_Params);
}

// Rewrites the values in Params itself and notes which were typed as directories. An option
// without a value is left alone, and 0 means a field could not be read or set.
int TRV_HbkTool::MakePathOptionsAbsolute(const TRV_HbkCmd* command)
{
    // Once, before the command runs: every engine then takes the same
    // absolute paths, and a relative one means the working directory of
    // the command line, not whatever directory an engine works from.
    const TRV_HbkCommandSpec* row = TRV_HbkCommandTable::FindByName(command->GetName());
    const uint32_t flags = row ? row->Flags : 0;
    m_DirectoryOptions.clear();
    // A self-test passes its options on to other commands, so their values stay as typed.
    if (flags & TRV_HBK_CMD_ANY_OPTIONS)
        return 1;
    for (const char* name : kLocalPathOptions) {
        const bool dest = strcmp(name, "dest") == 0;
        // "dest" is the one option here whose meaning depends on the command: it is skipped when
        // it names a directory of another server, and may be a list when the row says so.
        if ((dest && (flags & TRV_HBK_CMD_REMOTE_DEST)) || !m_Params.IsFieldExists(name))
            continue;
        TRV_Field* field = nullptr;
        if (!m_Params.GetFieldByName(name, &field) || !field)
            return 0;
        const char* value = field->GetValue();
        if (!value || !*value)
            continue;
        // Has to be read before the value is replaced below, as it is the typed "/" that
        // NamesDirectory answers for.
        if (value[strlen(value) - 1] == '/')
            m_DirectoryOptions.emplace_back(name);
        if (!field->SetValue(AbsoluteValue(value, dest && (flags & TRV_HBK_CMD_DEST_LIST)).c_str()))
            return 0;
    }
    return 1;
}

// Prints nothing when no name is close. Hidden commands are left out, so a typing error does not
// reveal them.
void TRV_HbkTool::SuggestCommand(const std::string& typed)
{
    std::vector<std::string> names;
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->IsHidden())
            names.emplace_back(node->m_Item->GetName());
    }
    std::string closest = TRV_HbkOptionTable::Closest(typed, names);
    if (!closest.empty())
        printf("Did you mean '-%s'?\n\n", closest.c_str());
}

// Judges by the handler registered for the command, not by the row's flags. A new reason for being
// unavailable therefore needs a handler of its own and a branch here; without the branch, Run
// would check the options before the handler could say what is not built.
const char* TRV_HbkTool::GetUnavailableReason(const TRV_HbkCmd* command) const
{
    if (!command)
        return nullptr;
    const TRV_HbkCmdHandler handler = command->GetHandler();
    if (handler == &TRV_HbkTool::CmdEngineNotBuilt)
        return kEngineNotBuilt;
    if (handler == &TRV_HbkTool::CmdServerNotBuilt)
        return kServerNotBuilt;
    if (handler == &TRV_HbkTool::CmdSelfTestNotBuilt)
        return kSelfTestNotBuilt;
    return nullptr;
}

// ---- command table

void TRV_HbkTool::ClearCommands()
{
    // The list holds plain pointers, so the objects are deleted first and the list is emptied
    // right after; between the two steps its pointers are dangling.
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Commands.Clear();
}

// Creates the command object and hands it to the list, which ClearCommands later empties with its
// objects. An empty name, a name already registered or a failed allocation gives 0 and leaves the
// list unchanged.
int TRV_HbkTool::RegisterCommand(const char* name, TRV_HbkCmdHandler handler, uint32_t id, int hidden)
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::RegisterCommand: command name is missing.");
        return 0;
    }
    // Commands are looked up by name, so a second one with the same name could not be told from
    // the first.
    if (m_Commands.GetListItem(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::RegisterCommand: Duplicate command name - %s", name);
        return 0;
    }
    auto* command = new (std::nothrow) TRV_HbkCmd();
    if (!command || !command->IsValid()) {
        delete command;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::RegisterCommand: Cannot create command object");
        return 0;
    }
    command->SetName(name);
    command->SetHandler(handler);
    command->SetId(id);
    command->SetHidden(hidden);
    // From here on the list's pointer is the one that gets deleted; if adding fails, the object is
    // still this method's to delete.
    if (!m_Commands.AddItemToTail(command, command->GetName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::RegisterCommand: Unable to register command - %s", name);
        delete command;
        return 0;
    }
    return 1;
}

// Starts from an empty list, so it can be called again without running into duplicate names. A row
// without a name stands for a saved command type only and cannot be typed, so it is skipped. The
// first failure stops the registration.
int TRV_HbkTool::RegisterCommands()
{
    ClearCommands();
    for (const TRV_HbkCommandSpec& row : TRV_HbkCommandTable::Rows()) {
        if (!row.Name)
            continue;
        if (!RegisterCommand(row.Name, TRV_HbkCommandTable::HandlerOf(row), row.CliId,
                             (row.Flags & TRV_HBK_CMD_HIDDEN) ? 1 : 0))
            return 0;
    }
    return 1;
}

void TRV_HbkTool::BuildCommandsSyntax()
{
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next)
        TRV_HbkUsage::BuildCommandSyntax(node->m_Item);
}

// Without a value it lists the commands that are not hidden; with one it shows that command's
// syntax and usage block, and a hidden command can be asked for by name. An unknown name gives 0,
// so the run counts as failed.
int TRV_HbkTool::ShowUsage()
{
    // The field "-help" comes from "--help", as the parser takes off one dash only. When both are
    // given, "help" decides.
    std::string value = HasOption("help") ? GetOption("help", TRV_MAX_NAME) : GetOption("-help", TRV_MAX_NAME);
    if (value.empty()) {
        BuildCommandsSyntax();
        printf("Commands:\n\n");
        for (auto* node = m_Commands.GetHead(); node; node = node->m_Next) {
            if (node->m_Item->IsHidden())
                continue;
            printf("%s -%s %s%s\n", TRV_HBK_TOOL_NAME, node->m_Item->GetName(), node->m_Item->GetSyntax(),
                   GetUnavailableReason(node->m_Item) ? kUnavailableMark : "");
        }
        printf("\nFor detailed command line usage type: %s -help <CommandName>\n\n", TRV_HBK_TOOL_NAME);
        printf("Every command also takes -quiet (no name and version first), -debug (the details\n"
               "of error messages) and -v (the version only).\n\n");
        return 1;
    }
    TRV_HbkCmd* command = nullptr;
    if (m_Commands.GetItem(value.c_str(), &command) && command) {
        // Builds on the registered command itself, not on a copy. That is enough because Run
        // returns straight after the help, so the usage block is built once.
        TRV_HbkUsage::BuildCommandSyntax(command);
        TRV_HbkUsage::BuildCommandUsage(command);
        printf("\nCommand Line Syntax:\n\n\n");
        printf("%s -%s %s\n", TRV_HBK_TOOL_NAME, command->GetName(), command->GetSyntax());
        printf("%s", command->GetUsageText().c_str());
        if (const char* reason = GetUnavailableReason(command))
            printf("\nThis command is not available: %s in this version of harbrook.\n\n", reason);
        return 1;
    }
    printf("Invalid command name - %s\n", value.c_str());
    SuggestCommand(value);
    printf("Use 'harbrook -help' for the list of commands.\n\n");
    return 0;
}

// ---- command line

int TRV_HbkTool::ParseCommandLine(int argc, const char* const* argv)
{
    // The mode says where the next plain argument goes and stays until another option changes it.
    // "-analyze -dir /a /b -levels 3" gives the directories /a and /b and the fields "analyze"
    // (empty) and "levels" (3).
    enum class Mode { None, Dir, File, Value };
    Mode mode = Mode::None;
    std::string current;
    std::vector<std::string> excluded;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i] ? argv[i] : "";
        // A lone "-" after an option is its value (-password -: asked for),
        // and so is a negative number after a number option (refused by
        // its range, not taken for an option).
        const char* valueSoFar = mode == Mode::Value ? m_Params.GetField(current.c_str()) : nullptr;
        const bool dashValue =
            mode == Mode::Value &&
            (strcmp(argument, "-") == 0 ||
             (isdigit(static_cast<unsigned char>(argument[1])) && (!valueSoFar || !*valueSoFar) &&
              TRV_HbkOptionTable::IsNumberOption(current.c_str(), nullptr, nullptr)));
        if (argument[0] == '-' && !dashValue) {
            const char* name = argument + 1;
            // The two input options switch the mode only and make no field, so HasOption does not
            // see them. In these modes an argument with a leading dash is taken as an option; a
            // path that begins with one has to be written as ./-name.
            if (strcmp(name, "dir") == 0) {
                mode = Mode::Dir;
            } else if (strcmp(name, "file") == 0) {
                mode = Mode::File;
            } else {
                mode = Mode::Value;
                current = name;
                // A repeated option keeps its first field and place. A later value replaces the
                // earlier one, so "-levels 1 -levels 2" ends with 2.
                if (!m_Params.IsFieldExists(name))
                    m_Params.AddField(name, "", 1);
                if (!m_Params.IsFieldExists(name)) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::ParseCommandLine: Internal error (ERR:1123)");
                    return 0;
                }
            }
            continue;
        }
        char path[TRV_MAX_PATH];
        switch (mode) {
        case Mode::Value:
        {
            TRV_Field* field = nullptr;
            if (!m_Params.GetFieldByName(current.c_str(), &field) || !field)
                return 0;
            // The excluded directories are a list: every value counts, in
            // the absolute form the inputs have.
            if (current == kExcludeDirOption) {
                // Collected apart and joined anew for each value, because setting the field
                // replaces its whole content. A path without an absolute form is kept as typed.
                excluded.emplace_back(TRV_GetAbsolutePath(argument, path, sizeof(path)) ? path : argument);
                if (!field->SetValue(JoinExcludeDirs(excluded).c_str()))
                    return 0;
                break;
            }
            if (!field->SetValue(argument))
                return 0;
            break;
        }
        case Mode::Dir:
            // Inputs are taken in their absolute, canonical form.
            if (!TRV_GetAbsolutePath(argument, path, sizeof(path)) || !m_Context.AddInputDir(path))
                return 0;
            break;
        case Mode::File:
            if (!TRV_GetAbsolutePath(argument, path, sizeof(path)) || !m_Context.AddInputFile(path))
                return 0;
            break;
        case Mode::None:
            TRV_REPORT(TRV_LEVEL_DEBUG, "TRV_HbkTool::ParseCommandLine: Internal error (1125)");
            printf("The argument '%s' comes before the first option: a command line starts with a\n"
                   "command, which begins with '-' as every option does (harbrook -analyze -dir DIR).\n",
                   argument);
            return 0;
        }
    }
    return 1;
}

// Adds the paths of a text file, one per line, to the lists it is given. Each path is made
// absolute and sorted in by what exists there, a file or a directory. Empty lines are skipped; the
// first path that is neither ends the reading with 0, and the paths added before it stay in the
// lists.
int TRV_HbkTool::LoadInputList(TRV_List<uint32_t>* directories, TRV_List<uint32_t>* files)
{
    std::string name = GetOption("input_list", TRV_MAX_PATH);
    if (name.empty()) {
        printf("Input list file name is missing.\n");
        return 0;
    }
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(name.c_str(), TRV_FILE_OPEN_READ, &error)) {
        printf("Unable to open input list file - %s\n", name.c_str());
        return 0;
    }
    printf("Loading input list from - %s ...\n\n", name.c_str());
    char line[kInputListLine];
    int result = 1;
    while (file.ReadString(line, sizeof(line), &error)) {
        size_t length = strlen(line);
        // A list written on another system may end its lines with "\r".
        while (length && (line[length - 1] == '\r' || line[length - 1] == '\n'))
            line[--length] = '\0';
        if (!length)
            continue;
        char path[TRV_MAX_PATH];
        // A relative line counts from the working directory, not from the directory the list file
        // is in.
        bool absolute = TRV_GetAbsolutePath(line, path, sizeof(path));
        if (absolute && TRV_IsFileExists(path)) {
            files->AddItemToTail(0u, path);
        } else if (absolute && TRV_IsDirExists(path)) {
            directories->AddItemToTail(0u, path);
        } else {
            printf("Invalid input - %s\n", line);
            result = 0;
            break;
        }
    }
    file.Close();
    return result;
}

// ---- handlers

int TRV_HbkTool::CmdSpaceAnalysis()
{
    // The runner is a temporary built on this tool; it lives until the return statement is done,
    // so nothing it holds carries over to another command. The handlers below that call a runner
    // or an admin class follow the same pattern.
    return TRV_HbkSpaceRunner(this).CmdSpaceAnalysis();
}

int TRV_HbkTool::CmdDuplicates()
{
    return TRV_HbkDupRunner(this).CmdDuplicates();
}

int TRV_HbkTool::CmdFimUpdate()
{
    return TRV_HbkFimRunner(this).CmdFimUpdate();
}

int TRV_HbkTool::CmdFimVerify()
{
    return TRV_HbkFimRunner(this).CmdFimVerify();
}

int TRV_HbkTool::CmdHash()
{
    return TRV_HbkHashRunner(this).CmdHash();
}

int TRV_HbkTool::CmdMonitor()
{
    return TRV_HbkMonRunner(this).CmdMonitor();
}

int TRV_HbkTool::CmdClassify()
{
    return TRV_HbkClsRunner(this).CmdClassify();
}

int TRV_HbkTool::CmdSearch()
{
    return TRV_HbkSearchRunner(this).CmdSearch();
}

int TRV_HbkTool::CmdSync()
{
    return TRV_HbkSyncRunner(this).CmdSync();
}

int TRV_HbkTool::CmdCopy()
{
    return TRV_HbkCopyRunner(this).CmdCopy();
}

int TRV_HbkTool::CmdCompare()
{
    return TRV_HbkCompareRunner(this).CmdCompare();
}

int TRV_HbkTool::CmdDelete()
{
    return TRV_HbkDeleteRunner(this).CmdDelete();
}

int TRV_HbkTool::CmdAttributes()
{
    return TRV_HbkAttrRunner(this).CmdAttributes();
}

int TRV_HbkTool::CmdBenchmark()
{
    return TRV_HbkPerfRunner(this).CmdBenchmark();
}

int TRV_HbkTool::CmdSignatureScan()
{
    return TRV_HbkSigScanRunner(this).CmdSignatureScan();
}

int TRV_HbkTool::CmdCompress()
{
    return TRV_HbkZipRunner(this).CmdCompress();
}

int TRV_HbkTool::CmdExecute()
{
    return TRV_HbkCommandRunner(this).CmdExecute();
}

int TRV_HbkTool::CmdBatchExecute()
{
    return TRV_HbkCommandRunner(this).CmdBatchExecute();
}

int TRV_HbkTool::CmdListCommands()
{
    return TRV_HbkCommandAdmin(this).CmdListCommands();
}

int TRV_HbkTool::CmdExportCommand()
{
    return TRV_HbkCommandAdmin(this).CmdExportCommand();
}

int TRV_HbkTool::CmdExportCommands()
{
    return TRV_HbkCommandAdmin(this).CmdExportCommands();
}

int TRV_HbkTool::CmdImportCommand()
{
    return TRV_HbkCommandAdmin(this).CmdImportCommand();
}

int TRV_HbkTool::CmdValidateCommand()
{
    return TRV_HbkCommandAdmin(this).CmdValidateCommand();
}

int TRV_HbkTool::CmdValidateCommands()
{
    return TRV_HbkCommandAdmin(this).CmdValidateCommands();
}

int TRV_HbkTool::CmdRenameCommand()
{
    return TRV_HbkCommandAdmin(this).CmdRenameCommand();
}

int TRV_HbkTool::CmdDeleteCommand()
{
    return TRV_HbkCommandAdmin(this).CmdDeleteCommand();
}

int TRV_HbkTool::CmdExportConfig()
{
    return TRV_HbkCommandAdmin(this).CmdExportConfig();
}

int TRV_HbkTool::CmdImportConfig()
{
    return TRV_HbkCommandAdmin(this).CmdImportConfig();
}

int TRV_HbkTool::CmdShowPlugin()
{
    // The argument is the only difference from CmdShowPluginClassList, which passes 1 for the list
    // of classes.
    return TRV_HbkCommandAdmin(this).CmdShowPlugin(0);
}

int TRV_HbkTool::CmdShowPluginClassList()
{
    return TRV_HbkCommandAdmin(this).CmdShowPlugin(1);
}

int TRV_HbkTool::CmdPlugin()
{
    // Passes the typed command name on, so this one handler can serve several commands that are
    // told apart by name.
    return TRV_HbkPluginAdmin(this).Run(GetCommandName());
}

int TRV_HbkTool::CmdValidateReport()
{
    return TRV_HbkCommandAdmin(this).CmdValidateReport();
}

// Handlers take no argument, so the row is found again through the command name Run has stored.
// That name must be set before this is called; a row without a function gives 0.
int TRV_HbkTool::CmdRunFunction()
{
    const TRV_HbkCommandSpec* row = TRV_HbkCommandTable::FindByName(m_CommandName.c_str());
    return row && row->Run ? row->Run(this) : 0;
}

// Serves any command whose engine is not built, and its address is also the mark
// GetUnavailableReason looks for. It returns 0, so the run ends as failed instead of seeming to
// have done its work. The two handlers after it work the same way.
int TRV_HbkTool::CmdEngineNotBuilt()
{
    printf("The command '-%s' is not available: %s in this version of harbrook.\n\n", m_CommandName.c_str(),
           kEngineNotBuilt);
    return 0;
}

int TRV_HbkTool::CmdServerNotBuilt()
{
    printf("The command '-%s' is not available: %s in this version of harbrook.\n\n", m_CommandName.c_str(),
           kServerNotBuilt);
    return 0;
}

int TRV_HbkTool::CmdSelfTestNotBuilt()
{
    printf("The command '-%s' is not available: %s in this version of harbrook.\n\n", m_CommandName.c_str(),
           kSelfTestNotBuilt);
    return 0;
}

// ---- network inputs

namespace {

// The longest host name a host list entry keeps.
constexpr size_t kMaxHostName = 259;

// Host names are compared without regard to case, so they are brought to one form before
// duplicates are dropped. Only ASCII letters change.
std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

}  // namespace

// Runs the search, waits for it and joins the names found with ";", so "NAS1", "nas1" and "box"
// become "nas1;box". The string is replaced only when a host was found. With toLog, the message
// for an empty result goes to the reporter instead of standard output.
int TRV_HbkTool::EnumNetworkHosts(std::string* hosts, int toLog)
{
    // The hosts of the network are those of the network search: the
    // workgroup browse lists and the hosts whose shares are mounted here,
    // each once. Only the mounted shares can be scanned.
    TRV_NetEnumManager search(1, 5);
    std::vector<std::string> names;
    if (search.EnumServers() && search.StartProcess(0, 1, "Searching Servers and NAS Storage Devices ...")) {
        // Each look-up is bounded by the SMB time-out; the whole search by a
        // minute.
        for (int waited = 0; search.GetProcessStatus() == TRV_STATUS_RUNNING && waited < 60000; waited += 50)
            TRV_Sleep(50);
        // Reached when the search has ended or when the 60000 ms, counted in steps of 50, are
        // over; in the second case it may still be working, so it is stopped before its list is
        // read. What was found by then is used.
        search.StopAll();
        for (auto* node = search.GetServerList()->GetHead(); node; node = node->m_Next) {
            // Cut to the longest length before the comparison, so that two names equal in their
            // kept part count as one.
            std::string name = LowerCase(node->m_Item->GetHostName()).substr(0, kMaxHostName);
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    if (names.empty()) {
        if (toLog)
            TRV_REPORT(TRV_LEVEL_ERROR, "No servers detected on the network.");
        else
            printf("No servers detected on the network.\n");
        return 0;
    }
    hosts->clear();
    for (const std::string& name : names)
        *hosts += (hosts->empty() ? "" : ";") + name;
    return 1;
}

// Splits the host text at ";", ",", blank or tab and gathers the shares mounted from those hosts.
// "a, b" gives "a", an empty part and "b"; the empty part is skipped. Earlier content of shares is
// dropped, and finding none at all gives 0.
int TRV_HbkTool::EnumNetworkShares(const char* hosts, std::vector<std::string>* shares)
{
    printf("Detecting Available Network Shares ...\n\n");
    shares->clear();
    std::string list = hosts ? hosts : "";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find_first_of(";, \t", start);
        if (end == std::string::npos)
            end = list.size();
        std::string host = list.substr(start, std::min(end - start, kMaxHostName));
        start = end + 1;
        // A host that is not a valid name, or has no share mounted here,
        // adds nothing.
        if (!host.empty())
            TRV_GetHostShareMounts(host.c_str(), shares);
    }
    if (shares->empty()) {
        printf("No accessible network shares detected.\n\n");
        return 0;
    }
    printf("%ld - Accessible Network Share%s Detected:\n\n", static_cast<long>(shares->size()),
           shares->size() == 1 ? "" : "s");
    for (const std::string& share : *shares)
        printf("%s\n", share.c_str());
    printf("\n");
    return 1;
}

// Decides where a run takes its inputs from. A host list in -server comes first; -network searches
// for hosts only when that list is empty; with neither, the run keeps the context's current
// inputs. A search that finds no host ends with 0 without calling run.
int TRV_HbkTool::ProcessNetworkHosts(TRV_HbkContext* context, TRV_Operation* settings, const TRV_HbkRunInputs& run)
{
    std::string hosts = GetOption("server", TRV_MAX_PATH);
    if (hosts.empty() && HasOption("network") && !EnumNetworkHosts(&hosts))
        return 0;
    if (hosts.empty())
        return run(context, settings);
    return ProcessNetworkShares(context, settings, hosts.c_str(), run);
}

int TRV_HbkTool::ProcessNetworkShares(TRV_HbkContext* context, TRV_Operation* settings, const char* hosts,
                                      const TRV_HbkRunInputs& run)
{
    std::vector<std::string> shares;
    if (!EnumNetworkShares(hosts, &shares))
        return 0;
    // The shares take the place of the context's files and directories, so nothing typed beside
    // them is processed. The inputs kept by SaveCommandLineInputs are not touched and can be
    // restored afterwards. The lists are cleared only once there are shares to put in.
    context->ClearInputs();
    for (const std::string& share : shares)
        context->GetInputDirs()->AddItemToTail(0u, share.c_str());
    printf("Processing Network Shares:\n\n");
    for (auto* node = context->GetInputDirs()->GetHead(); node; node = node->m_Next)
        printf("%s\n", node->m_Name ? node->m_Name : "");
    printf("\n");
    return run(context, settings);
}

// Gives a path such as DIR/1234_7.qly for process 1234 and id 7. It names the file but does not
// create it. The buffer is emptied first, so a caller reads an empty string if the directory
// cannot be made.
int TRV_HbkTool::BuildTaskFileName(int32_t id, char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    *buffer = '\0';
    // Made on the first request and used for all later ones; the destructor removes it.
    if (m_TaskFileDir.empty()) {
        char directory[TRV_MAX_PATH];
        if (!TRV_MakeTempDir("harbrook_tasks_", directory, sizeof(directory))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::BuildTaskFileName: Cannot access temp directory");
            return 0;
        }
        m_TaskFileDir = directory;
    }
    char name[TRV_MAX_PATH];
    int length = snprintf(name, sizeof(name), "%s/%ld_%ld.qly", m_TaskFileDir.c_str(),
                          static_cast<long>(TRV_GetCurrentProcessId()), static_cast<long>(id));
    // A name that was cut off would point to a different file, so it is refused.
    if (length < 0 || static_cast<size_t>(length) >= sizeof(name))
        return 0;
    return TRV_NormalizePath(name, buffer, size, 1);
}

// ---- self-test helpers

namespace {

constexpr uint32_t kListEverything =
    TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_SPECIAL | TRV_DIR_PARSE_HIDDEN;

// Adds a "/" only where the directory does not end with one: "/a" and "/a/" both give "/a/b" for
// "b". An empty directory gives "/b", a path from the root.
std::string JoinPath(const std::string& directory, const char* name)
{
    return directory + (!directory.empty() && directory.back() == '/' ? "" : "/") + name;
}

// Gives the directories of a tree that lost their write permission (a
// self-test makes directories read-only) their owner's write permission
// back, so that their entries can be removed. Links are not followed.
void MakeTreeWritable(const std::string& root)
{
    // Uses a stack of its own instead of recursion, so a deep tree does not use up the call stack.
    // Failures are passed over: ClearDirectory tries the removal again afterwards and reports what
    // still cannot be deleted.
    std::vector<std::string> stack{root};
    while (!stack.empty()) {
        const std::string path = stack.back();
        stack.pop_back();
        tagTRV_FILE_INFO info{};
        uint32_t error = 0;
        if (TRV_GetFileInfo(path.c_str(), 0, &info, &error) && (info.Attributes & TRV_FILE_ATTRIBUTE_READONLY) &&
            !(info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT))
            TRV_SetFileAttributes(path.c_str(), info.Attributes & ~TRV_FILE_ATTRIBUTE_READONLY, &error);
        TRV_Directory listing;
        if (!listing.Parse(path.c_str(), "*", TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_HIDDEN, 0, 0, &error))
            continue;
        for (const tagTRV_DIR_ITEM* item = listing.GetDirList()->First; item; item = item->Next)
            if (!item->LinkFlag)
                stack.push_back(JoinPath(path, item->Name));
    }
}

}  // namespace

// A directory that cannot be read gives 0, just like one with entries, so 0 does not prove that
// something is in it. Entries the listing could not read count as content.
int TRV_HbkTool::IsDirectoryEmpty(const char* directory)
{
    TRV_Directory listing;
    uint32_t error = 0;
    if (!directory || !listing.Parse(directory, "*", kListEverything, 0, 0, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "IsDirectoryEmpty: Cannot parse directory - %s", directory ? directory : "");
        return 0;
    }
    return listing.GetFileList()->Count == 0 && listing.GetDirList()->Count == 0 &&
                   listing.GetUnreadEntries() == 0
               ? 1
               : 0;
}

// Removes what matches the mask, files first and then subdirectories with all they hold. The
// result is whether the directory is empty at the end: with "*.tmp" and the files a.tmp and b.txt,
// a.tmp is removed and the result is still 0. The first entry that cannot be deleted stops the
// work.
int TRV_HbkTool::ClearDirectory(const char* directory, const char* mask)
{
    const char* pattern = mask && *mask ? mask : "*";
    TRV_Directory listing;
    uint32_t error = 0;
    if (!directory || !listing.Parse(directory, pattern, kListEverything, 0, 0, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "ClearDirectory: Cannot parse directory - %s", directory ? directory : "");
        return 0;
    }
    // The listing applies the mask to files only: directories are matched
    // here.
    std::vector<std::string> files;
    std::vector<std::string> dirs;
    for (const tagTRV_DIR_ITEM* item = listing.GetFileList()->First; item; item = item->Next)
        files.push_back(JoinPath(directory, item->Name));
    for (const tagTRV_DIR_ITEM* item = listing.GetDirList()->First; item; item = item->Next) {
        if (!TRV_MatchFileName(item->Name, pattern))
            continue;
        // A link to a directory is removed as a link.
        (item->LinkFlag ? files : dirs).push_back(JoinPath(directory, item->Name));
    }
    for (const std::string& file : files) {
        if (!TRV_DeleteFile(file.c_str(), &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "ClearDirectory: cannot delete (ERR:%lu) file - %s",
                       static_cast<unsigned long>(error), file.c_str());
            return 0;
        }
    }
    // Subdirectories go through the tree removal that never leaves the
    // directory: a link met on the way is removed as a link.
    char root[TRV_MAX_PATH];
    // The tree removal gets the root and the directory in the same normalized form, so that one
    // can be recognized as lying inside the other.
    if (!TRV_NormalizePath(directory, root, sizeof(root), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "ClearDirectory: Cannot parse directory - %s", directory);
        return 0;
    }
    for (std::string& dir : dirs) {
        char normal[TRV_MAX_PATH];
        if (TRV_NormalizePath(dir.c_str(), normal, sizeof(normal), 1))
            dir = normal;
        // Permissions are changed only after a first attempt has failed, so an ordinary tree is
        // removed without that extra walk. The second failure is the one reported.
        if (!TRV_DeleteTreeInTree(root, dir.c_str(), nullptr, &error)) {
            MakeTreeWritable(dir);
            if (TRV_DeleteTreeInTree(root, dir.c_str(), nullptr, &error))
                continue;
            TRV_REPORT(TRV_LEVEL_ERROR, "ClearDirectory: cannot delete (ERR:%lu) directory - %s",
                       static_cast<unsigned long>(error), dir.c_str());
            return 0;
        }
    }
    return IsDirectoryEmpty(directory);
}

// Changes a file for a self-test and, with changeDate, moves its date back as well. A read-only
// file is made writable for the time of the change; from then on each way out has to call restore,
// or the file would stay writable.
int TRV_HbkTool::ModifyFile(const char* path, int changeDate)
{
    constexpr uint32_t kUpdate = TRV_FILE_FLAG_OPEN_EXISTING | TRV_FILE_FLAG_READ | TRV_FILE_FLAG_WRITE;
    if (!path || !*path)
        return 0;
    TRV_File file;
    uint32_t error = 0;
    uint32_t readOnlyAttributes = 0;
    int restoreReadOnly = 0;
    // Puts the read-only attribute back; 0 when that fails.
    auto restore = [&]() {
        return !restoreReadOnly || TRV_SetFileAttributes(path, readOnlyAttributes, &error) ? 1 : 0;
    };
    if (!file.Open(path, kUpdate, &error)) {
        // Only a refused access can come from the read-only attribute; any other error would not
        // go away by clearing it.
        if (error != TRV_ERR_ACCESS_DENIED) {
            printf("ModifyFile: Cannot open file (ERR:%lu) - %s\n", static_cast<unsigned long>(error), path);
            return 0;
        }
        tagTRV_FILE_INFO info{};
        if (!TRV_GetFileInfo(path, TRV_FILE_INFO_FOLLOW_LINKS, &info, &error)) {
            printf("ModifyFile: Cannot get file attributes (ERR:%lu) - %s\n", static_cast<unsigned long>(error), path);
            return 0;
        }
        if (!(info.Attributes & TRV_FILE_ATTRIBUTE_READONLY)) {
            printf("ModifyFile: Cannot open file (ERR:%lu) - %s\n", static_cast<unsigned long>(TRV_ERR_ACCESS_DENIED),
                   path);
            return 0;
        }
        if (!TRV_SetFileAttributes(path, info.Attributes & ~TRV_FILE_ATTRIBUTE_READONLY, &error)) {
            printf("ModifyFile: Cannot set file attributes (ERR:%lu) - %s\n", static_cast<unsigned long>(error), path);
            return 0;
        }
        // Set only after the attribute has been cleared, so restore does nothing for a file that
        // was writable all along. The whole attribute value is kept, not just the one bit.
        readOnlyAttributes = info.Attributes;
        restoreReadOnly = 1;
        if (!file.Open(path, kUpdate, &error)) {
            // Printed before restore is called, because restore writes to the same error variable.
            printf("ModifyFile: Cannot open file (ERR:%lu) - %s\n", static_cast<unsigned long>(error), path);
            restore();
            return 0;
        }
    }
    // A file shorter than four bytes gets the complement of what it holds,
    // padded with zero bytes, so that it changes too.
    unsigned char bytes[4] = {};
    uint32_t count = 0;
    if (!file.Read(bytes, sizeof(bytes), &count, &error)) {
        printf("ModifyFile: Cannot read file (ERR:%lu) - %s\n", static_cast<unsigned long>(error), path);
        file.Close();
        restore();
        return 0;
    }
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(~byte);
    if (!file.Write(bytes, sizeof(bytes), &count, &error)) {
        printf("ModifyFile: Cannot write file (ERR:%lu) - %s\n", static_cast<unsigned long>(error), path);
        file.Close();
        restore();
        return 0;
    }
    // Writing sets the modification date too, so the date is changed only after the file has been
    // written and closed.
    file.Close();
    if (changeDate) {
        tagTRV_FILE_INFO info{};
        if (!TRV_GetFileInfo(path, TRV_FILE_INFO_FOLLOW_LINKS, &info, &error)) {
            printf("ModifyFile: Cannot get file modification date (ERR:%lu) - %s\n",
                   static_cast<unsigned long>(error), path);
            restore();
            return 0;
        }
        tagTRV_DATE date{};
        tagTRV_TIME time{};
        uint64_t modification = 0;
        if (TRV_ConvertAbsTime(info.FileDate.ModificationDate, &date, &time)) {
            // Only the year changes; month, day and time stay. 1980 is a leap year, so 29 February
            // remains a valid date.
            date.Year = 1980;
            modification = TRV_MakeAbsTime(&date, &time);
        }
        // The value is still 0 when the date could not be converted, and 0 counts as a failure
        // here.
        if (!modification || !TRV_SetFileModificationDate(path, modification, &error)) {
            restore();
            return 0;
        }
    }
    return restore();
}

// Changes files larger than minSize throughout a tree until maxCount is reached. The count and the
// total are added to, not reset, so several calls can share one limit: a count of 3 with a
// maxCount of 5 allows two more files. Reaching the limit is a success; on failure both still hold
// what was changed before it.
int TRV_HbkTool::ModifyFiles(const char* directory, uint32_t maxCount, uint64_t minSize, int changeDate,
                             uint32_t* count, uint64_t* total)
{
    if (!directory || !count || !total)
        return 0;
    if (*count >= maxCount)
        return 1;
    struct Entry {
        std::string Path;
        bool Directory;
        uint64_t Size;
    };
    // One level per directory being walked: its entries in name order and
    // the next one to take.
    struct Level {
        std::vector<Entry> Entries;
        size_t Next;
    };
    // Fills a level with a directory's files and subdirectories. Links are left out, so the walk
    // cannot go round in a circle or change a file outside the tree.
    auto list = [&](const std::string& path, Level* level) {
        TRV_Directory listing;
        uint32_t error = 0;
        if (!listing.Parse(path.c_str(), "*",
                           TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS | TRV_DIR_PARSE_HIDDEN, 0,
                           0, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "ModifyFiles: Cannot parse directory - %s", path.c_str());
            return 0;
        }
        std::vector<std::pair<std::string, Entry>> named;
        for (const tagTRV_DIR_ITEM* item = listing.GetFileList()->First; item; item = item->Next)
            if (!item->LinkFlag)
                named.push_back({item->Name, {JoinPath(path, item->Name), false, item->Size}});
        for (const tagTRV_DIR_ITEM* item = listing.GetDirList()->First; item; item = item->Next)
            if (!item->LinkFlag)
                named.push_back({item->Name, {JoinPath(path, item->Name), true, 0}});
        // Files and directories are sorted together by name, which makes the choice of files
        // repeatable. With a.txt, the directory b holding x, and c.txt, a limit of 2 changes a.txt
        // and b/x.
        std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        level->Entries.clear();
        for (auto& [name, entry] : named)
            level->Entries.push_back(std::move(entry));
        level->Next = 0;
        return 1;
    };
    std::vector<Level> stack(1);
    if (!list(directory, &stack.back()))
        return 0;
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.Next >= level.Entries.size()) {
            stack.pop_back();
            continue;
        }
        // Has to be a copy: adding a level to the stack may move the levels in memory, and a
        // reference into the current one would then be invalid while its path is still needed.
        // Next is advanced here, so the walk goes on after this entry when it comes back.
        const Entry entry = level.Entries[level.Next++];
        if (entry.Directory) {
            stack.emplace_back();
            if (!list(entry.Path, &stack.back()))
                return 0;
            continue;
        }
        // The size must be above the limit, so a minSize of 0 passes over empty files only.
        if (entry.Size <= minSize)
            continue;
        if (!ModifyFile(entry.Path.c_str(), changeDate))
            return 0;
        ++*count;
        *total += entry.Size;
        if (*count >= maxCount)
            return 1;
    }
    return 1;
}
