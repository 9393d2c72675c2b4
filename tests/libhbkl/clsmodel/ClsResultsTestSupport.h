// Test helpers for the classification result tree: file tasks with every
// field an entry keeps, a plug-in built through its API, and a canonical
// text of a tree (independent of ids and list order) to compare trees.
#pragma once

#include <algorithm>
#include <cinttypes>
#include <memory>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "containers/TRV_MemPool1.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserList.h"

namespace clsres_test {

// Whole seconds, so that the SQL form (which stores seconds) keeps them.
constexpr uint64_t kTime = 133500000000000000ull;  // 2024-01-19
// One second in the units of kTime, which is a whole multiple of it, so the times built from the
// two carry no fraction of a second.
constexpr uint64_t kSecond = 10000000ull;

// The default times lie one second apart, so that two swapped times show up when trees are
// compared as text.
struct FileSpec {
    std::string Path;
    uint64_t Size = 0;
    uint64_t SizeOnDisk = 0;
    std::string Owner;
    uint32_t Attributes = 0x20;
    uint64_t Times[3] = {kTime, kTime + kSecond, kTime + 2 * kSecond};
};

inline FileSpec Spec(const std::string& path, uint64_t size = 0, uint64_t sizeOnDisk = 0, const std::string& owner = "")
{
    FileSpec spec;
    spec.Path = path;
    spec.Size = size;
    spec.SizeOnDisk = sizeOnDisk;
    spec.Owner = owner;
    return spec;
}

// Fills a task as the scanner does for the file.
inline void FillTask(TRV_FileTask* task, const FileSpec& spec)
{
    // Reset comes before the setters, so it cannot undo what they store.
    task->Reset(TRV_FILE_TASK_SCAN);
    // The path must contain a slash. "/data/a.txt" splits into "/data" and "a.txt"; for "/a.txt"
    // the slash is at 0, and without the special case the directory would be empty instead of "/".
    size_t slash = spec.Path.rfind('/');
    std::string dir = slash == 0 ? "/" : spec.Path.substr(0, slash);
    task->SetFullName(spec.Path.c_str());
    task->SetDirName(dir.c_str());
    task->SetFileName(spec.Path.substr(slash + 1).c_str());
    // Takes no argument and works from what the task already holds, so the names must be set
    // first.
    task->ExtractFileExtension();
    task->SetSize(spec.Size);
    task->SetSizeOnDisk(spec.SizeOnDisk);
    task->SetUserName(spec.Owner.c_str());
    task->SetAttributes(spec.Attributes);
    task->SetFileDate(spec.Times[0], spec.Times[1], spec.Times[2]);
}

inline std::unique_ptr<TRV_FileTask> MakeTask(const FileSpec& spec)
{
    auto task = std::make_unique<TRV_FileTask>();
    FillTask(task.get(), spec);
    return task;
}

// Makes or finds a top-level plug-in group, then the sub-groups along the
// names.
inline TRV_ClsClassGroup* PluginGroup(TRV_ClsModule& plugin, const std::vector<std::string>& names)
{
    // names must not be empty, since names[0] is read unchecked.
    TRV_ClsClassGroup* group = nullptr;
    if (!plugin.GetGroup(names[0].c_str(), &group))
        plugin.AddGroup(names[0].c_str(), &group, 1);
    // Each step calls AddGroup on the current group and receives the sub-group in the same
    // variable, so {"A", "B", "C"} walks from A to B to C and the deepest group is returned.
    for (size_t i = 1; i < names.size(); ++i)
        group->AddGroup(names[i].c_str(), &group);
    return group;
}

inline TRV_ClsClass* PluginClass(TRV_ClsModule& plugin, const std::string& name,
                                 const std::vector<std::vector<std::string>>& groups)
{
    // An existing class is reused, so a second call with the same name puts that class into
    // further groups. With no groups given, the class is in the plug-in only.
    TRV_ClsClass* cls = nullptr;
    if (!plugin.GetClass(name.c_str(), &cls))
        plugin.AddClass(name.c_str(), &cls, 1);
    for (const auto& path : groups)
        PluginGroup(plugin, path)->AddClass(cls);
    return cls;
}

// The caller's side of a classification: memory pool, path hash, users.
struct Stores {
    // Declared first and therefore destroyed last, after the path hash and the user list.
    TRV_MemPool1 MemPool;
    TRV_HbkPathHash PathHash;
    TRV_UserList Users;
};

inline std::string Entry(const tagTRV_HBK_FILE_EX* e, const TRV_HbkPathHash* hash, const TRV_UserList* users)
{
    // The owner has three forms: the name when the list knows the id, "-" when a list is given but
    // lacks the id, and the bare id when there is no list. An unknown user therefore shows up in a
    // comparison.
    std::string owner = "-";
    TRV_UserInfo* info = nullptr;
    if (users && users->GetUserInfo(e->UserId, &info))
        owner = info->GetUserName();
    else if (!users)
        owner = std::to_string(e->UserId);
    const char* path = hash ? hash->GetPath(e->PathId) : nullptr;
    // Without a hash, or when the hash has no path for the id, the id itself stands in: 17 becomes
    // "#17".
    std::string dir = path ? path : "#" + std::to_string(e->PathId);
    // With the default attributes 0x20, a 10-byte file reads "/data|a.txt|10|32|alice|" followed
    // by the three times.
    return dir + "|" + e->FileName + "|" + std::to_string(e->Size) + "|" + std::to_string(e->Attributes) + "|" +
           owner + "|" + std::to_string(e->FileDate.CreationDate) + "|" +
           std::to_string(e->FileDate.ModificationDate) + "|" + std::to_string(e->FileDate.LastAccessDate);
}

// The entries of a class in pool order (or sorted).
inline std::vector<std::string> Entries(const TRV_ClsResultsClass* cls, const TRV_HbkPathHash* hash,
                                        const TRV_UserList* users, bool sorted = false)
{
    std::vector<std::string> entries;
    // A class may have no file pool; it then gives an empty list.
    if (cls->GetFilePool()) {
        for (auto* n = cls->GetFilePool()->GetFileList()->GetHead(); n; n = n->m_Next)
            entries.push_back(Entry(n->m_Item, hash, users));
    }
    // Sort when the two trees may hold the same entries in different order; otherwise a difference
    // in order counts as a difference.
    if (sorted)
        std::sort(entries.begin(), entries.end());
    return entries;
}

inline std::string GroupText(const TRV_ClsResultsGroup* group, int depth)
{
    // Two spaces per level. At depth 0 a group with 2 files and 30 bytes gives "G Docs 2 30", and
    // its classes follow as "  c Name".
    std::string text = std::string(depth * 2, ' ') + "G " + group->GetGroupName() + " " +
                       std::to_string(group->GetFileCount()) + " " + std::to_string(group->GetTotalSize()) + "\n";
    std::vector<std::string> classes;
    for (auto* n = group->GetClassList()->GetHead(); n; n = n->m_Next)
        classes.push_back(std::string(depth * 2 + 2, ' ') + "c " + n->m_Item->GetClassName() + "\n");
    std::sort(classes.begin(), classes.end());
    std::vector<std::string> groups;
    // Each string holds a whole subtree, so the sort below moves a sub-group together with
    // everything under it.
    for (auto* n = group->GetGroupList()->GetHead(); n; n = n->m_Next)
        groups.push_back(GroupText(n->m_Item, depth + 1));
    std::sort(groups.begin(), groups.end());
    for (const auto& c : classes)
        text += c;
    for (const auto& g : groups)
        text += g;
    return text;
}

// Totals, classes (by name, with counts and, when asked, their entries)
// and the group tree (by name), without ids.
inline std::string Snapshot(const TRV_ClsResultsModule& tree, const TRV_HbkPathHash* hash, const TRV_UserList* users,
                            bool withEntries = true, bool sortedEntries = false, bool withTotals = true)
{
    std::string text;
    // Callers can leave this line out when the totals of the two trees are not meant to agree.
    if (withTotals)
        text = "T " + std::to_string(tree.GetTotalFiles()) + " " + std::to_string(tree.GetTotalSpace()) + "\n";
    std::vector<std::string> classes;
    for (auto* n = tree.GetClassList()->GetHead(); n; n = n->m_Next) {
        const TRV_ClsResultsClass* cls = n->m_Item;
        std::string c = "C " + std::string(cls->GetClassName()) + " " + std::to_string(cls->GetFileCount()) + " " +
                        std::to_string(cls->GetTotalSize()) + "\n";
        if (withEntries) {
            // The entries are appended to the class's own string before the classes are sorted, so
            // they stay under their class.
            for (const std::string& e : Entries(cls, hash, users, sortedEntries))
                c += "  " + e + "\n";
        }
        classes.push_back(c);
    }
    std::sort(classes.begin(), classes.end());
    std::vector<std::string> groups;
    for (auto* n = tree.GetGroupList()->GetHead(); n; n = n->m_Next)
        groups.push_back(GroupText(n->m_Item, 0));
    std::sort(groups.begin(), groups.end());
    // Classes come before groups whatever the list order was, which keeps the text the same for
    // equal trees.
    for (const auto& c : classes)
        text += c;
    for (const auto& g : groups)
        text += g;
    return text;
}

inline std::string UsersText(const TRV_UserList& users)
{
    std::vector<std::string> lines;
    // A user with 2 files and 30 bytes gives "alice 2 30"; sorting the lines afterwards makes the
    // text independent of the order in which users were added.
    for (auto* n = users.GetHead(); n; n = n->m_Next)
        lines.push_back(std::string(n->m_Item->GetUserName()) + " " + std::to_string(n->m_Item->GetTotalFiles()) + " " +
                        std::to_string(n->m_Item->GetTotalSpace()));
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

}  // namespace clsres_test
