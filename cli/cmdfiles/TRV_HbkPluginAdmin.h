// TRV_HbkPluginAdmin: the classification plug-in commands of the
// command-line utility - list the installed plug-ins, export one as an XML
// plug-in file, validate a plug-in file, import (install) one, update an
// installed one from a file, delete one. One handler serves the six
// commands and picks the step by the command's name. Installed plug-ins
// live in the user's plug-ins directory; the registry reaches disk with the
// user configuration, which the changing commands save. Bound to the tool;
// main thread.
//
// Results: 1 for success, 0 with the reason printed on the console.
#pragma once

#include <string>

class TRV_ClsModule;
class TRV_HbkTool;

class TRV_HbkPluginAdmin {
public:
    explicit TRV_HbkPluginAdmin(TRV_HbkTool* tool) : m_Tool(tool) {}

    // Runs the plug-in command of that name ("list_plugins",
    // "export_plugin", "validate_plugin", "import_plugin", "update_plugin",
    // "delete_plugin").
    int Run(const char* command);

    int CmdListPlugins();
    int CmdExportPlugin();
    int CmdValidatePlugin();
    int CmdImportPlugin();
    int CmdUpdatePlugin();
    int CmdDeletePlugin();

private:
    // The plug-in file named by the option's value: its absolute path, or
    // "" after printing why there is none.
    std::string PluginFile(const char* option);
    // Loads and checks a plug-in file; prints why it cannot be used.
    int LoadPluginFile(const std::string& path, TRV_ClsModule* module);
    // Saves the user configuration (which holds the registry).
    int SaveRegistry();

    TRV_HbkTool* m_Tool;
};
