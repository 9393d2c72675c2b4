/*
 * Serves the plug-in commands through one dispatcher, Run, which maps a command's name to its
 * handler. The handlers that take a plug-in file share a path: PluginFile turns the option into an
 * absolute path, LoadPluginFile loads and validates it into a module on the stack, and the handler
 * then works on that module. The installed plug-ins are the user configuration's module list;
 * import, update and delete change that list first and then call SaveRegistry, while list, export
 * and validate leave the configuration unsaved.
 */
#include "cmdfiles/TRV_HbkPluginAdmin.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AbsolutePath.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "tool/TRV_HbkTool.h"

int TRV_HbkPluginAdmin::Run(const char* command)
{
    struct Row {
        const char* Name;
        int (TRV_HbkPluginAdmin::*Handler)();
    };
    // The names must equal the command names passed to Run, as strcmp compares them exactly, case
    // included. A new plug-in command needs a row here as well as its handler, or Run reports it
    // as an invalid name.
    static const Row rows[] = {
        {"list_plugins", &TRV_HbkPluginAdmin::CmdListPlugins},
        {"export_plugin", &TRV_HbkPluginAdmin::CmdExportPlugin},
        {"validate_plugin", &TRV_HbkPluginAdmin::CmdValidatePlugin},
        {"import_plugin", &TRV_HbkPluginAdmin::CmdImportPlugin},
        {"update_plugin", &TRV_HbkPluginAdmin::CmdUpdatePlugin},
        {"delete_plugin", &TRV_HbkPluginAdmin::CmdDeletePlugin},
    };
    for (const Row& row : rows) {
        if (command && strcmp(command, row.Name) == 0)
            return (this->*row.Handler)();
    }
    printf("Invalid command name - %s\n", command ? command : "");
    return 0;
}

int TRV_HbkPluginAdmin::CmdListPlugins()
{
    TRV_ClsModuleList* list = m_Tool->GetUserConfig()->GetModuleList();
    // Having no plug-ins is an answer and not a failure, so the result is still 1.
    if (!list->GetHead()) {
        printf("No classification plugins installed.\n");
        return 1;
    }
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        if (node->m_Item)
            printf("%s\n", node->m_Item->GetModuleName());
    }
    return 1;
}

std::string TRV_HbkPluginAdmin::PluginFile(const char* option)
{
    std::string value = m_Tool->GetOption(option, TRV_MAX_PATH);
    if (value.empty()) {
        printf("Plugin file name is missing.\n");
        return std::string();
    }
    char path[TRV_MAX_PATH];
    // The path is made absolute before the test, so the existence check and the later load see the
    // same file. The message prints the value as typed, because the buffer may hold nothing useful
    // when the conversion fails.
    if (!TRV_GetAbsolutePath(value.c_str(), path, sizeof(path)) || !TRV_IsFileExists(path)) {
        printf("The specified plugin file does not exist - %s\n", value.c_str());
        return std::string();
    }
    return path;
}

int TRV_HbkPluginAdmin::LoadPluginFile(const std::string& path, TRV_ClsModule* module)
{
    // The rules are prepared too, so that a rule that cannot run (a bad
    // pattern, say) is found here rather than by the first classification.
    if (!module->IsObjectValid() || !module->Load(path.c_str(), 1, 0) || !module->Validate()) {
        printf("Invalid file classification plugin file - %s\n", path.c_str());
        return 0;
    }
    return 1;
}

int TRV_HbkPluginAdmin::SaveRegistry()
{
    // Call it after the module list has been changed, since the whole configuration is written as
    // it stands at that moment.
    if (!m_Tool->GetUserConfig()->SaveConfig()) {
        printf("Error saving configuration file.\n");
        return 0;
    }
    return 1;
}

int TRV_HbkPluginAdmin::CmdExportPlugin()
{
    // Both options are read before either is checked, and a missing plug-in name is reported ahead
    // of a missing XML file name.
    std::string name = m_Tool->GetOption("export_plugin", TRV_MAX_NAME);
    std::string xml = m_Tool->GetOption("xml", TRV_MAX_PATH);
    if (name.empty()) {
        printf("Plugin name is missing.\n");
        return 0;
    }
    if (xml.empty()) {
        printf("XML File name is missing.\n");
        return 0;
    }
    TRV_ClsModuleInfo* info = nullptr;
    if (!m_Tool->GetUserConfig()->GetModuleList()->GetModule(name.c_str(), &info) || !info) {
        printf("Invalid file classification plugin - %s\n", name.c_str());
        return 0;
    }
    TRV_ClsModule module(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    // The installed file is loaded with 0 where LoadPluginFile passes 1, and Validate is not
    // called: the module is only written out again here, not used to classify.
    if (!module.IsObjectValid() || !module.Load(info->GetFileName(), 0, 0)) {
        printf("Cannot load plugin file - %s\n", info->GetFileName());
        return 0;
    }
    char path[TRV_MAX_PATH];
    if (!TRV_GetAbsolutePath(xml.c_str(), path, sizeof(path)) || !module.ExportXml(path)) {
        printf("Cannot export plugin to - %s\n", xml.c_str());
        return 0;
    }
    printf("%s - exported to - %s\n", name.c_str(), path);
    return 1;
}

int TRV_HbkPluginAdmin::CmdValidatePlugin()
{
    std::string path = PluginFile("validate_plugin");
    if (path.empty())
        return 0;
    // The module lives only for this call and never reaches the module list, so a validation
    // installs nothing.
    TRV_ClsModule module(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!LoadPluginFile(path, &module))
        return 0;
    printf("%s - successfully validated.\n", path.c_str());
    return 1;
}

int TRV_HbkPluginAdmin::CmdImportPlugin()
{
    std::string path = PluginFile("import_plugin");
    if (path.empty())
        return 0;
    TRV_ClsModule module(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!LoadPluginFile(path, &module))
        return 0;
    TRV_ClsModuleList* list = m_Tool->GetUserConfig()->GetModuleList();
    // Installing over a plug-in of the same name is what update_plugin is
    // for; an import never replaces one.
    if (list->IsModuleExists(module.GetModuleName())) {
        printf("A plugin named '%s' is already installed; use -update_plugin to replace it.\n",
               module.GetModuleName());
        return 0;
    }
    // The order is check, add, save: the configuration is written only once the list has accepted
    // the module.
    if (!list->AddModule(m_Tool->GetConfig(), m_Tool->GetUserConfig(), &module)) {
        printf("Cannot install plugin - %s\n", module.GetModuleName());
        return 0;
    }
    if (!SaveRegistry())
        return 0;
    printf("%s - imported as - %s\n", path.c_str(), module.GetModuleName());
    return 1;
}

int TRV_HbkPluginAdmin::CmdUpdatePlugin()
{
    std::string path = PluginFile("update_plugin");
    if (path.empty())
        return 0;
    TRV_ClsModule module(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!LoadPluginFile(path, &module))
        return 0;
    TRV_ClsModuleList* list = m_Tool->GetUserConfig()->GetModuleList();
    TRV_ClsModuleInfo* info = nullptr;
    // The plug-in to replace is found by the name stored in the file, so the command takes no
    // separate name. A file whose plug-in is not installed is refused, which leaves first installs
    // to the import.
    if (!list->GetModule(module.GetModuleName(), &info) || !info) {
        printf("Invalid file classification plugin - %s\n", module.GetModuleName());
        return 0;
    }
    // The plug-ins that come with the program are shared by every user and
    // stay as installed.
    std::string userDir;
    char directory[TRV_MAX_PATH] = {};
    // A plug-in counts as the user's own only if the directory part of its file name equals the
    // user's plug-in directory. The comparison is of exact text, so both strings must spell the
    // directory alike. A failed call on either side ends in the same refusal, before anything is
    // written.
    if (!list->GetUserPluginDir(&userDir) || !TRV_GetDirName(info->GetFileName(), directory, sizeof(directory)) ||
        userDir != directory) {
        printf("'%s' is a plugin of the installation and cannot be updated; import the file under another plugin "
               "name.\n",
               module.GetModuleName());
        return 0;
    }
    if (!list->SaveModule(m_Tool->GetConfig(), m_Tool->GetUserConfig(), &module)) {
        printf("Cannot update plugin - %s\n", module.GetModuleName());
        return 0;
    }
    if (!SaveRegistry())
        return 0;
    printf("%s - updated from - %s\n", module.GetModuleName(), path.c_str());
    return 1;
}

int TRV_HbkPluginAdmin::CmdDeletePlugin()
{
    std::string name = m_Tool->GetOption("delete_plugin", TRV_MAX_NAME);
    if (name.empty()) {
        printf("Plugin name is missing.\n");
        return 0;
    }
    TRV_ClsModuleList* list = m_Tool->GetUserConfig()->GetModuleList();
    // Checked ahead of the deletion so that an unknown name gets its own message.
    if (!list->IsModuleExists(name.c_str())) {
        printf("Invalid file classification plugin - %s\n", name.c_str());
        return 0;
    }
    if (!list->DeleteModule(name.c_str()))
        return 0;
    if (!SaveRegistry())
        return 0;
    printf("%s - plugin deleted.\n", name.c_str());
    return 1;
}
