// TRV_HbkTool: the command-line utility "harbrook" - one object carries the
// whole run: the product and user configuration, "Params" (one field per
// command-line option, in command-line order), the main run context and the
// command table. Init loads the configurations, registers the commands and
// parses the command line; Run checks the options against the command's help
// (TRV_HbkOptionTable) and dispatches the first option to its handler.
// One command runs per start, on the main thread; the engines a command
// starts run on their own threads and are only polled from here.
//
// The handlers are members (the command table, TRV_HbkCommandTable, binds
// them by member pointer); each area's work lives in its own class (help texts, the run frame, the disk
// space runner, command files and configuration commands), which the
// handlers call.
//
// Output: the program's own lines go to standard output; failures of the
// libraries go to the platform reporter (standard error, in the plain form
// of TRV_HbkReporterSink unless -debug is given).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "tool/TRV_HbkCmd.h"
#include "tool/TRV_HbkContext.h"

// The program's version and name.
constexpr const char* TRV_HBK_TOOL_VERSION = "16.8.24";
constexpr const char* TRV_HBK_TOOL_NAME = "harbrook";
// The product type the utility runs as when no product configuration file
// is installed (the embedded defaults).
constexpr uint32_t TRV_HBK_TOOL_DEFAULT_PRODUCT = 20;
// The file name of the embedded SQLite report database.
constexpr const char* TRV_HBK_TOOL_DEFAULT_DATABASE = "harbrook_reports.db";
// Environment variable holding the report database password, read when the
// user configuration holds none (never printed).
constexpr const char* TRV_HBK_TOOL_ODBC_PASSWORD_ENV = "HARBROOK_ODBC_PASSWORD";

class TRV_Operation;

// One run of an operation on the context's inputs: the step a runner takes
// once the network inputs (if any) have become the context's inputs.
using TRV_HbkRunInputs = std::function<int(TRV_HbkContext* context, TRV_Operation* settings)>;

class TRV_HbkTool : public TRV_Object {
public:
    TRV_HbkTool();
    ~TRV_HbkTool() override;
    TRV_HbkTool(const TRV_HbkTool&) = delete;
    TRV_HbkTool& operator=(const TRV_HbkTool&) = delete;

    // Loads the configurations, registers the commands, parses the command
    // line and prints the banner (unless "quiet"). 1 when ready to run.
    int Init(int argc, const char* const* argv);
    // Runs the command. 1 when it succeeded, or when help or the version
    // was shown.
    int Run();

    // ---- command table and help
    int RegisterCommand(const char* name, TRV_HbkCmdHandler handler, uint32_t id, int hidden);
    int RegisterCommands();
    // Shows the list of commands, or the help of the command named by
    // "help"; 0 when no command has that name.
    int ShowUsage();
    void BuildCommandsSyntax();
    TRV_List<TRV_HbkCmd*>* GetCommands() { return &m_Commands; }

    // Why the command cannot run in this build (its engine, the server
    // interface or the self-test suite is not built); null when it runs.
    const char* GetUnavailableReason(const TRV_HbkCmd* command) const;
    // Checks "Params" against the options the command's help shows (for
    // the commands that run saved commands, those of the operations they
    // run as well); prints the faults. 1 when the command line is valid.
    int CheckOptions(const TRV_HbkCmd* command);
    // The values of the options that name paths of this machine in their
    // absolute form; 0 when one cannot be stored.
    int MakePathOptionsAbsolute(const TRV_HbkCmd* command);
    // Prints "Did you mean ..." with the visible command closest to a
    // mistyped name, when one is close.
    void SuggestCommand(const std::string& typed);

    // ---- command line
    int ParseCommandLine(int argc, const char* const* argv);
    int LoadInputList(TRV_List<uint32_t>* directories, TRV_List<uint32_t>* files);

    // ---- accessors
    int IsValid() const { return m_Valid; }
    TRV_HbkConfig* GetConfig() { return &m_Config; }
    TRV_HbkConfigUser* GetUserConfig() { return &m_UserConfig; }
    TRV_ConfigObj* GetParams() { return &m_Params; }
    TRV_HbkContext* GetContext() { return &m_Context; }
    // The name of the running command ("" before Run found one).
    const char* GetCommandName() const { return m_CommandName.c_str(); }
    // The product name, the version and the build date of the banner.
    const char* GetProductName() const;
    static const char* GetBuildDate();

    // Prints the line that says a required option is missing, then the
    // option that names it ("Name it with -source DIR."); where the command
    // line gave -dir or -file inputs, which this command does not take, it
    // says so too ("...; -dir is not an option of -sync.").
    void SayMissingOption(const char* line, const char* option, const char* argument);

    // ---- reading options
    // 1 when "Params" holds the option.
    int HasOption(const char* name) const;
    // The option's value ("" when absent), cut to capacity - 1 characters.
    std::string GetOption(const char* name, uint32_t capacity) const;
    // 1 when the value of a path option (such as "dest") ended in "/" as
    // given: it names a directory, though its absolute form lost the "/".
    int NamesDirectory(const char* name) const;

    // ---- network inputs
    // "-server HOSTS" or "-network" turn the hosts' shares into the inputs
    // before run is called; without either run is called on the inputs as
    // they are. A share is reached through its mount point on this machine
    // (the network mounts of the host in the mount table); "-network" takes
    // the hosts of the network mounts. 1/0 (run's result, or 0 when no
    // host or share is found).
    int ProcessNetworkHosts(TRV_HbkContext* context, TRV_Operation* settings, const TRV_HbkRunInputs& run);
    int ProcessNetworkShares(TRV_HbkContext* context, TRV_Operation* settings, const char* hosts,
                             const TRV_HbkRunInputs& run);
    // The two halves the runners share: the hosts of the network mounts
    // joined with ";" (0 with "No servers detected on the network." when
    // there is none), and the shares (mount points) of a host list,
    // printed with their count (0 with "No accessible network shares
    // detected." when there is none). With toLog the hosts' message goes
    // to the error reporter instead of the console.
    int EnumNetworkHosts(std::string* hosts, int toLog = 0);
    int EnumNetworkShares(const char* hosts, std::vector<std::string>* shares);
    // The local name of a file received for a task: "<pid>_<id>.qly" in a
    // private temporary directory of this run (mode 0700, made on first
    // use, removed at exit when empty). 1/0.
    int BuildTaskFileName(int32_t id, char* buffer, uint32_t size);

    // ---- self-test helpers
    // Changes the file so that a later copy or sync notices: the four bytes
    // after the first four become their complement (a shorter file grows),
    // and with changeDate the modification year becomes 1980. A read-only
    // file is made writable for the change and read-only again. 1/0.
    int ModifyFile(const char* path, int changeDate);
    // ModifyFile on the files larger than minSize under the directory (its
    // subdirectories in name order, links not followed) until count
    // reaches maxCount; count and total (bytes) go on from the caller's
    // values. 0 at the first failure.
    int ModifyFiles(const char* directory, uint32_t maxCount, uint64_t minSize, int changeDate, uint32_t* count,
                    uint64_t* total);
    // 1 when the directory has no entry at all (hidden ones included); 0
    // when it has one or cannot be listed (reported).
    int IsDirectoryEmpty(const char* directory);
    // Deletes the directory's entries matching the mask: files, links
    // (never followed) and subdirectories with their contents. The
    // directory itself stays. 1 when it is empty afterwards.
    int ClearDirectory(const char* directory, const char* mask);

    // ---- handlers
    int CmdSpaceAnalysis();
    int CmdDuplicates();
    int CmdClassify();
    int CmdSearch();
    int CmdFimUpdate();
    int CmdFimVerify();
    int CmdHash();
    int CmdMonitor();
    int CmdSync();
    int CmdCopy();
    int CmdCompare();
    int CmdDelete();
    int CmdAttributes();
    int CmdBenchmark();
    int CmdSignatureScan();
    int CmdCompress();
    int CmdExecute();
    int CmdBatchExecute();
    int CmdListCommands();
    int CmdExportCommand();
    int CmdExportCommands();
    int CmdImportCommand();
    int CmdValidateCommand();
    int CmdValidateCommands();
    int CmdRenameCommand();
    int CmdDeleteCommand();
    int CmdExportConfig();
    int CmdImportConfig();
    int CmdShowPlugin();
    int CmdShowPluginClassList();
    int CmdPlugin();
    int CmdValidateReport();
    // A command whose table row gives a plain function runs it.
    int CmdRunFunction();
    // Commands whose engine or interface this build does not have.
    int CmdEngineNotBuilt();
    int CmdServerNotBuilt();
    int CmdSelfTestNotBuilt();

private:
    int m_Valid = 0;
    TRV_HbkConfig m_Config;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_UserConfig;
    [[maybe_unused]] uint32_t m_SelfTestServerId = 0;
    TRV_HbkContext m_Context;
    TRV_List<TRV_HbkCmd*> m_Commands;
    std::string m_CommandName;
    std::string m_ServerHostName;
    std::string m_ServerVersion;
    std::string m_ServerUser;
    [[maybe_unused]] uint32_t m_ServerProductType = 0;
    std::string m_TaskFileDir;
    std::vector<std::string> m_DirectoryOptions;

    void ClearCommands();
    int LoadConfigurations();
};
