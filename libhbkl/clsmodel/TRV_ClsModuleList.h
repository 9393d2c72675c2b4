// The registry of the classification plug-ins installed for one user
// configuration: one description (TRV_ClsModuleInfo) per plug-in, each item
// owning its description and named after the plug-in, its item id being the
// plug-in's module id. It installs, updates and removes the user's own
// plug-in files in the user's plug-ins directory. The registry takes no
// lock: its owner (the user configuration) serialises access to it.
#pragma once

#include <cstdint>
#include <string>

#include "clsmodel/TRV_ClsModuleInfo.h"
#include "containers/TRV_List.h"

class TRV_ClsModule;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

// Icon of the plug-ins a user installs.
constexpr const char* TRV_CLS_USER_PLUGIN_ICON = "plugin_16px.png";

class TRV_ClsModuleList : public TRV_List<TRV_ClsModuleInfo*> {
public:
    TRV_ClsModuleList();
    ~TRV_ClsModuleList() override;
    TRV_ClsModuleList(const TRV_ClsModuleList&) = delete;
    TRV_ClsModuleList& operator=(const TRV_ClsModuleList&) = delete;

    // The directory of the user's own plug-in files. Until one is set it
    // is "plugins" in the product's per-user configuration directory
    // (TRV_GetUserAppConfDir); a server that keeps its users' data
    // elsewhere sets it for each user configuration.
    void SetUserPluginDir(const char* directory);
    // The directory in use; 0 when the user's directory is unknown.
    int GetUserPluginDir(std::string* directory) const;

    // The registered description of that name; 0 when absent.
    int GetModule(const char* name, TRV_ClsModuleInfo** info) const;
    int IsModuleExists(const char* name) const;

    // Registers a copy of the description with the next id; 0 for a name
    // already registered.
    int AddModule(const TRV_ClsModuleInfo* info);
    // Installs a plug-in: writes "<name>.qly" into the user's plug-ins
    // directory and registers it; a name already registered is an update
    // (SaveModule). The name must be a single file-name component.
    int AddModule(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ClsModule* module);
    // Writes an edited plug-in over its registered file (which must lie in
    // the user's plug-ins directory) and refreshes its description.
    int SaveModule(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ClsModule* module);
    // Loads a ".qly" or ".xml" plug-in file (without rule preparation) and
    // installs it.
    int ImportModule(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                     const char* path);
    // Unregisters the plug-in and deletes its file when the file lies in
    // the user's plug-ins directory (shared plug-ins stay); 0 when the name
    // is null or not registered.
    int DeleteModule(const char* name);
    // Destroys every description; ids keep growing.
    int ClearAll();

    // "ModuleList" with one child per plug-in.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the registry by the one read from the object; with
    // fileCheck, plug-ins whose file is missing are dropped.
    int Deserialize(int fileCheck, TRV_ConfigObj* object);

private:
    // 1 when the path names a file directly in the user's plug-ins directory.
    int IsUserPluginFile(const char* path) const;

    std::string m_UserPluginDir;
};
