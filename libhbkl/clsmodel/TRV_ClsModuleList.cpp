/*
 * Keeps the registry of installed plug-ins: a list of owned descriptions, found by name, that is
 * stored in and rebuilt from a configuration object. Importing loads a whole module, writes it
 * into the user's plug-in directory and adds a copy of its description; a name already registered
 * is saved over its registered file instead. Plug-in files are written or deleted only when they
 * lie directly in that directory, so plug-ins shared between users keep their files.
 */
#include "clsmodel/TRV_ClsModuleList.h"

#include <cstring>
#include <new>

#include "clsmodel/TRV_ClsModule.h"
#include "common/TRV_HbkDirs.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

namespace {

constexpr const char* kModuleList = "ModuleList";
constexpr const char* kPluginsDir = "plugins";

// An empty result stands for failure. Both sides of the comparison in IsUserPluginFile pass
// through here, as two spellings of one path would otherwise differ.
std::string Normalized(const char* path)
{
    char buffer[TRV_MAX_PATH];
    return TRV_NormalizePath(path, buffer, sizeof(buffer), 0) ? std::string(buffer) : std::string();
}

}  // namespace

TRV_ClsModuleList::TRV_ClsModuleList() : TRV_List<TRV_ClsModuleInfo*>(0) {}

TRV_ClsModuleList::~TRV_ClsModuleList()
{
    ClearAll();
}

// A null directory, or one that cannot be normalised, leaves the member empty, and
// GetUserPluginDir then goes back to the default.
void TRV_ClsModuleList::SetUserPluginDir(const char* directory)
{
    m_UserPluginDir = directory ? Normalized(directory) : std::string();
}

int TRV_ClsModuleList::GetUserPluginDir(std::string* directory) const
{
    if (!m_UserPluginDir.empty()) {
        *directory = m_UserPluginDir;
        return 1;
    }
    char base[TRV_MAX_PATH];
    char joined[TRV_MAX_PATH];
    if (!TRV_GetUserAppConfDir(base, sizeof(base)) || !TRV_PathJoin(base, kPluginsDir, joined, sizeof(joined)))
        return 0;
    *directory = Normalized(joined);
    return directory->empty() ? 0 : 1;
}

// Compares the parent directory for equality, not by prefix: with /u/plugins as the directory,
// /u/plugins/a.qly passes, while /u/plugins/sub/a.qly and /u/plugins2/a.qly do not. AddModule asks
// this about a path before the file is written.
int TRV_ClsModuleList::IsUserPluginFile(const char* path) const
{
    std::string directory;
    if (!path || !*path || !GetUserPluginDir(&directory))
        return 0;
    std::string file = Normalized(path);
    char parent[TRV_MAX_PATH];
    if (file.empty() || !TRV_GetDirName(file.c_str(), parent, sizeof(parent)))
        return 0;
    return directory == parent ? 1 : 0;
}

int TRV_ClsModuleList::GetModule(const char* name, TRV_ClsModuleInfo** info) const
{
    return name ? GetItem(name, info) : 0;
}

int TRV_ClsModuleList::IsModuleExists(const char* name) const
{
    return name && GetListItem(name) ? 1 : 0;
}

// Stores a new description and leaves the caller's object alone; ImportModule depends on this,
// since its module lives on the stack.
int TRV_ClsModuleList::AddModule(const TRV_ClsModuleInfo* info)
{
    if (!info)
        return 0;
    if (IsModuleExists(info->GetModuleName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::AddModule: duplicate plugin name - %s", info->GetModuleName());
        return 0;
    }
    auto* copy = new (std::nothrow) TRV_ClsModuleInfo();
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::AddModule: Cannot create module info object");
        return 0;
    }
    uint32_t id = TRV_NO_ID;
    // The copy is filled before it is added because its own name is the list key. Until the list
    // has taken it, it belongs to this method, hence the Destroy on failure.
    if (!copy->SetContent(info) || !AddItemToTail(copy, copy->GetModuleName(), &id)) {
        copy->Destroy();
        return 0;
    }
    copy->SetModuleId(id);
    return 1;
}

// Writes the file first and registers the description last, so a failed save adds no entry. A name
// already in the list goes to SaveModule, which replaces that plug-in.
int TRV_ClsModuleList::AddModule(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ClsModule* module)
{
    if (!module)
        return 0;
    if (IsModuleExists(module->GetModuleName()))
        return SaveModule(config, userConfig, module);
    // The name becomes a file name: one component, never a path.
    if (!TRV_ClsModuleInfo::ValidateModuleName(module->GetModuleName()))
        return 0;

    std::string pluginDir;
    if (!GetUserPluginDir(&pluginDir)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::ImportModule: Cannot get user directory");
        return 0;
    }
    char productDir[TRV_MAX_PATH];
    uint32_t error = 0;
    if (TRV_GetDirName(pluginDir.c_str(), productDir, sizeof(productDir)) && !TRV_IsDirExists(productDir) &&
        !TRV_CreateDirectory(productDir, &error, TRV_DIR_MODE_PRIVATE)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::ImportModule: Cannot create product directory - %s",
                   productDir);
        return 0;
    }
    if (!TRV_IsDirExists(pluginDir.c_str()) && !TRV_CreateDirectory(pluginDir.c_str(), &error, TRV_DIR_MODE_PRIVATE)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::ImportModule: Cannot create plugins directory - %s",
                   pluginDir.c_str());
        return 0;
    }

    // A module named Docs is written to Docs.qly. The joined path is tested once more, so nothing
    // is saved if it falls outside the plug-ins directory.
    std::string fileName = std::string(module->GetModuleName()) + ".qly";
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(pluginDir.c_str(), fileName.c_str(), path, sizeof(path)) || !IsUserPluginFile(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::ImportModule: Cannot save plugin file - %s", fileName.c_str());
        return 0;
    }
    module->SetFileName(path);
    module->SetIconName(TRV_CLS_USER_PLUGIN_ICON);
    if (!module->Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::ImportModule: Cannot save plugin file - %s", path);
        return 0;
    }
    if (!AddModule(static_cast<const TRV_ClsModuleInfo*>(module))) {
        // Without this a failed registration would leave a plug-in file that no entry names.
        TRV_DeleteFile(path);
        return 0;
    }
    return 1;
}

// The registered entry decides the file and the icon, whatever the module held, so an import
// writes over the registered file and not over the path it was loaded from.
int TRV_ClsModuleList::SaveModule(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ClsModule* module)
{
    TRV_ClsModuleInfo* registered = nullptr;
    if (!module || !GetModule(module->GetModuleName(), &registered)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::SaveModule: Invalid plugin name - %s",
                   module ? module->GetModuleName() : "");
        return 0;
    }
    module->SetFileName(registered->GetFileName());
    module->SetIconName(registered->GetIconName());
    // Plug-ins shared by every user (the default ones) are never rewritten
    // on one user's behalf.
    if (!IsUserPluginFile(registered->GetFileName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::SaveModule: plug-in file is not in the user plug-ins directory - %s",
                   registered->GetFileName());
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::SaveModule: Cannot save plugin file - %s",
                   registered->GetFileName());
        return 0;
    }
    if (!module->Save(registered->GetFileName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::SaveModule: Cannot save plugin file - %s",
                   registered->GetFileName());
        return 0;
    }
    // The entry takes over the new description only after the file is written; a failed save
    // leaves it as it was. Its module id stays.
    return registered->SetContent(module);
}

int TRV_ClsModuleList::ImportModule(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                    const char* path)
{
    // Loaded with init and hash 0: the module is only written out again, not used to classify, so
    // its rules need no preparation.
    TRV_ClsModule module(config, userConfig, params);
    if (!module.Load(path, 0, 0))
        return 0;
    return AddModule(config, userConfig, &module);
}

int TRV_ClsModuleList::DeleteModule(const char* name)
{
    Node* node = name ? GetListItem(name) : nullptr;
    if (!node)
        return 0;
    TRV_ClsModuleInfo* info = node->m_Item;
    if (IsUserPluginFile(info->GetFileName())) {
        uint32_t error = 0;
        // A file that is already gone gives no warning, and one that cannot be deleted does not
        // keep the entry.
        if (!TRV_DeleteFile(info->GetFileName(), &error) && TRV_IsPathExists(info->GetFileName()))
            TRV_REPORT(TRV_LEVEL_WARNING, "TRV_ClsModuleList::DeleteModule: Cannot delete plugin file (ERR:%u) - %s",
                       error, info->GetFileName());
    }
    // The description was taken from the node beforehand because the node cannot be read after
    // this.
    DeleteListItem(node);
    info->Destroy();
    return 1;
}

// Starts again from the head each time, as a removal invalidates the node. Plug-in files on disk
// are not touched.
int TRV_ClsModuleList::ClearAll()
{
    while (Node* node = GetHead()) {
        TRV_ClsModuleInfo* info = node->m_Item;
        DeleteListItem(node);
        info->Destroy();
    }
    return 1;
}

int TRV_ClsModuleList::Serialize(TRV_ConfigObj* object) const
{
    TRV_ConfigObj* list = object ? object->AddConfigObj(kModuleList) : nullptr;
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::Serialize: cannot create plugin info list");
        return 0;
    }
    for (Node* node = GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = list->AddConfigObj(node->m_Item->GetModuleName());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::Serialize: cannot create plugin info object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

// The old entries go first, so a missing list gives an empty registry and success, while a return
// of 0 keeps the entries read up to then.
int TRV_ClsModuleList::Deserialize(int fileCheck, TRV_ConfigObj* object)
{
    ClearAll();
    TRV_ConfigObj* list = object ? object->GetConfigObj(kModuleList) : nullptr;
    if (!list)
        return 1;
    for (TRV_Field* field = list->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        auto* info = new (std::nothrow) TRV_ClsModuleInfo();
        if (!info) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::Deserialize: Cannot create CLS plugin info object");
            return 0;
        }
        if (!info->Deserialize(static_cast<TRV_ConfigObj*>(field), 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::Deserialize: Cannot deserialize CLS plugin info");
            info->Destroy();
            return 0;
        }
        // A configuration made by another installation names that
        // installation's plug-in files: one it lacks is this installation's
        // plug-in of the same file name, when it has one.
        if (fileCheck && !TRV_IsFileExists(info->GetFileName())) {
            // Only the last path component is kept: /old/plugins/docs.qly is looked for as
            // docs.qly in the plugins directory under this installation's data directory.
            char dataDir[TRV_MAX_PATH];
            char plugins[TRV_MAX_PATH];
            char here[TRV_MAX_PATH];
            const char* slash = strrchr(info->GetFileName(), '/');
            if (slash && TRV_HbkGetDataDir(dataDir, sizeof(dataDir)) &&
                TRV_PathJoin(dataDir, "plugins", plugins, sizeof(plugins)) &&
                TRV_HbkBuildSafePath(plugins, slash + 1, here, sizeof(here)) && TRV_IsFileExists(here))
                info->SetFileName(here);
        }
        // Tested again because the path may have been replaced above. Only this entry is dropped;
        // the loop goes on with the next.
        if (fileCheck && !TRV_IsFileExists(info->GetFileName())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::Deserialize: plug-in file does not exist - %s",
                       info->GetFileName());
            info->Destroy();
            continue;
        }
        uint32_t id = TRV_NO_ID;
        const char* name = info->GetModuleName();
        // An entry with an empty name is still kept, but added without a key.
        int added = *name ? AddItemToTail(info, name, &id) : AddItemToTail(info, &id);
        if (!added) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModuleList::Deserialize: Cannot create CLS plugin info object");
            info->Destroy();
            return 0;
        }
        info->SetModuleId(id);
    }
    return 1;
}
