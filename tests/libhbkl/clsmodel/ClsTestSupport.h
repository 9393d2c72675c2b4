// Test helpers for the classification plug-in classes: plug-in XML texts,
// the default plug-in files of the project, and classification of one task.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsModule.h"
#include "containers/TRV_List.h"
#include "fs/TRV_FileTask.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "support/XmlTestSupport.h"
#include "xml/TRV_XmlExporter.h"

namespace cls_test {

// A plug-in document: the description elements (version and product
// version unless the head replaces them) followed by the body.
inline std::string PluginXml(const std::string& name, const std::string& body,
                             const std::string& head = "<version>1.0</version><harbrook>16.8.24</harbrook>")
{
    return "<?xml version='1.0'?>\n<plugin name='" + name + "'>\n" + head + "\n" + body + "</plugin>\n";
}

// One class whose rules are the given rule elements, under a logic.
inline std::string ClassXml(const std::string& name, const std::string& rules, const std::string& logic = "OR")
{
    return "<class name='" + name + "'><rules logic='" + logic + "'>" + rules + "</rules></class>\n";
}

inline std::string GroupXml(const std::string& name, const std::vector<std::string>& classes,
                            const std::string& subGroups = "")
{
    std::string text = "<group name='" + name + "'>" + subGroups;
    for (const std::string& c : classes)
        text += "<class>" + c + "</class>";
    return text + "</group>\n";
}

// The project's data directory of default plug-ins and their XML sources.
inline std::string DefaultPluginDir()
{
    return std::string(HBK_TEST_DATA_DIR) + "/../../data/plugins";
}

inline std::string DefaultPluginFile(const std::string& name)
{
    return DefaultPluginDir() + "/" + name + ".qly";
}

inline std::string DefaultPluginSource(const std::string& name)
{
    return DefaultPluginDir() + "/src/" + name + ".xml";
}

// The twenty default plug-ins with their icons, in registration order.
inline const std::vector<std::pair<std::string, std::string>>& DefaultPlugins()
{
    static const std::vector<std::pair<std::string, std::string>> plugins = {
        {"Default File Classification Plugin", "plugin_16px.png"},
        {"Extension-Based Classification Plugin", "plugin_16px.png"},
        {"Simple File Classification Plugin", "plugin_16px.png"},
        {"Programs Classification Plugin", "options_16px.png"},
        {"User-Based Classification Plugin", "user_16px.png"},
        {"Group-Based Classification Plugin", "user_16px.png"},
        {"File Permissions Classification Plugin", "lock_center_16px.png"},
        {"Creation Time Classification Plugin", "time_16px.png"},
        {"Modification Time Classification Plugin", "time_16px.png"},
        {"Access Time Classification Plugin", "time_16px.png"},
        {"Creation Date Classification Plugin", "date_16px.png"},
        {"Modification Date Classification Plugin", "date_16px.png"},
        {"Access Date Classification Plugin", "date_16px.png"},
        {"Size-Based Classification Plugin", "size_16px.png"},
        {"Movies and Video Files", "video_16px.png"},
        {"Hidden Movies and Video Files", "video_16px.png"},
        {"Music and Audio Files", "music_16px.png"},
        {"Hidden Music and Audio Files", "music_16px.png"},
        {"Pictures and Image Files", "image_16px.png"},
        {"Hidden Pictures and Image Files", "image_16px.png"},
    };
    return plugins;
}

using test_support::ExporterLines;

// The names of the classes DoClassify gives the task, in order; "<failed>"
// alone when it fails.
inline std::vector<std::string> Classify(TRV_ClsModule& module, TRV_FileTask* task)
{
    TRV_List<TRV_ClsClass*> classes;
    if (!module.DoClassify(task, nullptr, &classes))
        return {"<failed>"};
    std::vector<std::string> names;
    for (auto* node = classes.GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->GetClassName() ? node->m_Item->GetClassName() : "");
    return names;
}

inline std::vector<std::string> ClassifyPath(TRV_ClsModule& module, const std::string& path)
{
    auto task = rules_test::MakeTask(path);
    return Classify(module, task.get());
}

// The names of the groups that list the class, in the module's order.
inline std::vector<std::string> GroupsOf(TRV_ClsModule& module, const std::string& className)
{
    TRV_ClsClass* cls = nullptr;
    std::vector<std::string> names;
    if (!module.GetClass(className.c_str(), &cls))
        return names;
    TRV_List<TRV_ClsClassGroup*> groups;
    module.GetClassGroups(cls, &groups);
    for (auto* node = groups.GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->GetGroupName());
    return names;
}

inline std::vector<std::string> ClassNames(const TRV_ClsModule& module)
{
    std::vector<std::string> names;
    for (auto* node = module.GetClassList()->GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->GetClassName());
    return names;
}

inline std::vector<std::string> GroupNames(const TRV_ClsModule& module)
{
    std::vector<std::string> names;
    for (auto* node = module.GetGroupList()->GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->GetGroupName());
    return names;
}

}  // namespace cls_test
