#include "clsmodel/TRV_ClsModuleList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsModule.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "libhbkl/ConfigTestSupport.h"
#include "libhbkl/clsmodel/ClsTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using namespace cls_test;

namespace {

using Strings = std::vector<std::string>;

// A registry whose user directory is a fresh temporary directory: the
// product's per-user configuration directory is $XDG_CONFIG_HOME/Harbrook.
class ClsModuleListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = getenv("XDG_CONFIG_HOME");
        m_HadConfigHome = old != nullptr;
        m_OldConfigHome = old ? old : "";
        setenv("XDG_CONFIG_HOME", m_Home.Path().c_str(), 1);
        m_PluginDir = m_Home / "Harbrook/plugins";
    }

    void TearDown() override
    {
        if (m_HadConfigHome)
            setenv("XDG_CONFIG_HOME", m_OldConfigHome.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    // A valid plug-in of that name read from XML (not installed).
    std::unique_ptr<TRV_ClsModule> MakeModule(const std::string& name, const std::string& version = "1.0")
    {
        auto module = std::make_unique<TRV_ClsModule>(nullptr, nullptr, nullptr);
        std::string xml = PluginXml(name, ClassXml("Pictures", "<extension>JPG</extension>") +
                                              GroupXml("Media", {"Pictures"}),
                                    "<version>" + version + "</version><harbrook>16.8.24</harbrook>");
        std::string path = m_Sources.WriteFile("source.xml", xml);
        EXPECT_EQ(module->Load(path.c_str(), 0, 0), 1);
        return module;
    }

    Strings Registered() const
    {
        Strings names;
        for (auto* node = m_List.GetHead(); node; node = node->m_Next)
            names.push_back(node->m_Name ? node->m_Name : "");
        return names;
    }

    // Every file below the temporary home directory.
    Strings FilesInHome() const
    {
        Strings files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Home.Path())) {
            if (entry.is_regular_file())
                files.push_back(entry.path().string().substr(m_Home.Path().size()));
        }
        return files;
    }

    TempDir m_Home;
    TempDir m_Sources;
    std::string m_PluginDir;
    TRV_ClsModuleList m_List;
    bool m_HadConfigHome = false;
    std::string m_OldConfigHome;
};

}  // namespace

TEST_F(ClsModuleListTest, RegisteringDescriptions)
{
    TRV_ClsModuleInfo info;
    info.SetModuleName("A");
    info.SetModuleVersion("1.0");
    ASSERT_EQ(m_List.AddModule(&info), 1);
    info.SetModuleName("B");
    ASSERT_EQ(m_List.AddModule(&info), 1);
    {
        ReportCapture capture;
        EXPECT_EQ(m_List.AddModule(&info), 0);
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0].Text, "TRV_ClsModuleList::AddModule: duplicate plugin name - B");
    }
    EXPECT_EQ(Registered(), (Strings{"A", "B"}));
    TRV_ClsModuleInfo* found = nullptr;
    ASSERT_EQ(m_List.GetModule("B", &found), 1);
    EXPECT_EQ(found->GetModuleId(), 1u);
    EXPECT_NE(found, &info);
    EXPECT_EQ(m_List.IsModuleExists("C"), 0);
    EXPECT_EQ(m_List.GetModule(nullptr, &found), 0);

    // Ids keep growing after the registry is emptied.
    m_List.ClearAll();
    info.SetModuleName("C");
    ASSERT_EQ(m_List.AddModule(&info), 1);
    ASSERT_EQ(m_List.GetModule("C", &found), 1);
    EXPECT_EQ(found->GetModuleId(), 2u);
}

TEST_F(ClsModuleListTest, InstallingAPlugin)
{
    TRV_ClsModuleInfo first;
    first.SetModuleName("Existing");
    ASSERT_EQ(m_List.AddModule(&first), 1);

    auto module = MakeModule("Photos");
    ASSERT_EQ(m_List.AddModule(nullptr, nullptr, module.get()), 1);
    std::string file = m_PluginDir + "/Photos.qly";
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    TRV_ClsModuleInfo* info = nullptr;
    ASSERT_EQ(m_List.GetModule("Photos", &info), 1);
    EXPECT_STREQ(info->GetFileName(), file.c_str());
    EXPECT_STREQ(info->GetIconName(), "plugin_16px.png");
    EXPECT_EQ(info->GetModuleId(), 1u);

    // The installed file is a plug-in an engine can load.
    TRV_ClsModule loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load(file.c_str(), 1, 1), 1);
    EXPECT_EQ(ClassifyPath(loaded, "/d/a.jpg"), (Strings{"Pictures"}));

    // Installing the name again updates the file and keeps id and icon.
    info->SetIconName("image_16px.png");
    auto newer = MakeModule("Photos", "2.0");
    ASSERT_EQ(m_List.AddModule(nullptr, nullptr, newer.get()), 1);
    ASSERT_EQ(m_List.GetModule("Photos", &info), 1);
    EXPECT_STREQ(info->GetModuleVersion(), "2.0");
    EXPECT_EQ(info->GetModuleId(), 1u);
    EXPECT_STREQ(info->GetIconName(), "image_16px.png");
    ASSERT_EQ(loaded.Load(file.c_str(), 0, 0), 1);
    EXPECT_STREQ(loaded.GetModuleVersion(), "2.0");
    EXPECT_EQ(Registered(), (Strings{"Existing", "Photos"}));
}

TEST_F(ClsModuleListTest, PluginNamesMustBeSingleFileNames)
{
    struct Case {
        const char* Name;
        const char* Message;
    };
    const Case cases[] = {
        {"", "Module name is missing"},
        {".", ". - plugin name contains invalid characters."},
        {"..", ".. - plugin name contains invalid characters."},
        {"../escape", "../escape - plugin name contains invalid characters."},
        {"sub/dir", "sub/dir - plugin name contains invalid characters."},
        {"back\\slash", "back\\slash - plugin name contains invalid characters."},
        {"line\nfeed", "line\nfeed - plugin name contains invalid characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRV_ClsModule module(nullptr, nullptr, nullptr);
        module.SetModuleName(c.Name);
        module.SetModuleVersion("1.0");
        ReportCapture capture;
        EXPECT_EQ(m_List.AddModule(nullptr, nullptr, &module), 0);
        EXPECT_TRUE(capture.Contains(c.Message));
        EXPECT_EQ(m_List.Count(), 0u);
    }
    // A name holding a NUL is cut there by every reader: what follows is
    // never part of a path.
    EXPECT_EQ(FilesInHome(), Strings{});
}

TEST_F(ClsModuleListTest, InstallFailures)
{
    // The plug-ins directory cannot be made: a file stands in its place.
    std::filesystem::create_directories(m_Home / "Harbrook");
    m_Home.WriteFile("Harbrook/plugins", "not a directory");
    auto module = MakeModule("Photos");
    {
        ReportCapture capture;
        EXPECT_EQ(m_List.AddModule(nullptr, nullptr, module.get()), 0);
        EXPECT_TRUE(capture.Contains("TRV_ClsModuleList::ImportModule: Cannot create plugins directory - " +
                                     m_PluginDir));
    }
    std::filesystem::remove(m_PluginDir);

    // The file cannot be written: a directory stands in its place.
    std::filesystem::create_directories(m_PluginDir + "/Photos.qly");
    {
        ReportCapture capture;
        EXPECT_EQ(m_List.AddModule(nullptr, nullptr, module.get()), 0);
        EXPECT_TRUE(capture.Contains("TRV_ClsModuleList::ImportModule: Cannot save plugin file - " + m_PluginDir +
                                     "/Photos.qly"));
    }
    EXPECT_EQ(m_List.Count(), 0u);
}

TEST_F(ClsModuleListTest, UpdatingAPlugin)
{
    auto module = MakeModule("Photos");
    {
        ReportCapture capture;
        EXPECT_EQ(m_List.SaveModule(nullptr, nullptr, module.get()), 0);
        EXPECT_TRUE(capture.Contains("TRV_ClsModuleList::SaveModule: Invalid plugin name - Photos"));
    }
    module->SetModuleDate("2024-01-01");
    ASSERT_EQ(m_List.AddModule(nullptr, nullptr, module.get()), 1);

    // The file cannot be written: the description keeps version and date.
    std::string file = m_PluginDir + "/Photos.qly";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file + "/blocker");
    auto newer = MakeModule("Photos", "2.0");
    newer->SetModuleDate("2025-01-01");
    {
        ReportCapture capture;
        EXPECT_EQ(m_List.SaveModule(nullptr, nullptr, newer.get()), 0);
        EXPECT_TRUE(capture.Contains("TRV_ClsModuleList::SaveModule: Cannot save plugin file - " + file));
    }
    TRV_ClsModuleInfo* info = nullptr;
    ASSERT_EQ(m_List.GetModule("Photos", &info), 1);
    EXPECT_STREQ(info->GetModuleVersion(), "1.0");
    EXPECT_STREQ(info->GetModuleDate(), "2024-01-01");

    std::filesystem::remove_all(file);
    ASSERT_EQ(m_List.SaveModule(nullptr, nullptr, newer.get()), 1);
    EXPECT_STREQ(info->GetModuleVersion(), "2.0");
    EXPECT_STREQ(newer->GetFileName(), file.c_str());
}

// Plug-ins shared by all users (the installation's default ones) are
// never rewritten or deleted on one user's behalf.
TEST_F(ClsModuleListTest, SharedPluginFilesAreLeftAlone)
{
    std::string shared = DefaultPluginFile("Simple File Classification Plugin");
    TRV_ClsModule module(nullptr, nullptr, nullptr);
    ASSERT_EQ(module.Load(shared.c_str(), 0, 0), 1);
    ASSERT_EQ(m_List.AddModule(&module), 1);
    std::string before = ReadWholeFile(shared);

    module.SetModuleVersion("9.9");
    {
        ReportCapture capture;
        EXPECT_EQ(m_List.SaveModule(nullptr, nullptr, &module), 0);
        EXPECT_TRUE(capture.Contains("TRV_ClsModuleList::SaveModule: Cannot save plugin file - " + shared));
    }
    EXPECT_EQ(m_List.DeleteModule("Simple File Classification Plugin"), 1);
    EXPECT_EQ(m_List.Count(), 0u);
    EXPECT_EQ(ReadWholeFile(shared), before);
}

TEST_F(ClsModuleListTest, DeletingAPlugin)
{
    auto module = MakeModule("Photos");
    ASSERT_EQ(m_List.AddModule(nullptr, nullptr, module.get()), 1);
    std::string file = m_PluginDir + "/Photos.qly";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(m_List.DeleteModule("Photos"), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(m_List.Count(), 0u);
    EXPECT_EQ(m_List.DeleteModule("Photos"), 0);
    EXPECT_EQ(m_List.DeleteModule(nullptr), 0);
}

TEST_F(ClsModuleListTest, ImportingPluginFiles)
{
    auto module = MakeModule("Exported");
    std::string xml = m_Sources / "exported.xml";
    ASSERT_EQ(module->ExportXml(xml.c_str()), 1);
    ASSERT_EQ(m_List.ImportModule(nullptr, nullptr, nullptr, xml.c_str()), 1);
    EXPECT_TRUE(std::filesystem::exists(m_PluginDir + "/Exported.qly"));

    std::string future = m_Sources.WriteFile(
        "future.xml", PluginXml("Future", ClassXml("A", "<extension>A</extension>") + GroupXml("G", {"A"}),
                                "<version>1</version><harbrook>17.0.0</harbrook>"));
    ReportCapture capture;
    EXPECT_EQ(m_List.ImportModule(nullptr, nullptr, nullptr, future.c_str()), 0);
    EXPECT_TRUE(capture.Contains("Harbrook Version 17.0.0 or newer required."));
    EXPECT_EQ(Registered(), (Strings{"Exported"}));
    EXPECT_FALSE(std::filesystem::exists(m_PluginDir + "/Future.qly"));
}

// A plug-in whose class rules run a program or read a rule file from a path
// is refused unless the administrator allows it; allowed, it is imported
// with a warning naming the class.
TEST_F(ClsModuleListTest, PluginsThatRunProgramsNeedTheAdministratorsSetting)
{
    struct Case {
        const char* Name;
        std::string Rules;
        const char* Found;
    } cases[] = {
        {"Cmd", "<cmd op='CS' output='PDF'>file -b</cmd>", "Run: CMD"},
        {"CmdEx",
         "<cmdex><commands><command>cat</command></commands><set name='R'/></cmdex>", "Run: CMDEX"},
        {"Nested", "<extension>TXT</extension><rules logic='AND'><rules logic='OR'>"
                   "<cmd op='CS' output='x'>id</cmd></rules></rules>", "Run: CMD"},
        {"NameFile", "<name op='REGEX_FILE'>/etc/Names.rgx</name>", "Run: NAME"},
        {"TextFile", "<text op='REGEX_FILE'>/etc/p.rgx</text>", "Run: TEXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path =
            m_Sources.WriteFile(std::string(c.Name) + ".xml",
                                PluginXml(c.Name, ClassXml("Plain", "<extension>A</extension>") +
                                                      ClassXml("Run", c.Rules) + GroupXml("G", {"Plain", "Run"})));
        TRV_HbkConfig config(23);
        {
            ReportCapture capture;
            EXPECT_EQ(m_List.ImportModule(&config, nullptr, nullptr, path.c_str()), 0);
            EXPECT_EQ(m_List.ImportModule(nullptr, nullptr, nullptr, path.c_str()), 0);
            EXPECT_TRUE(capture.Contains(std::string("Plug-in ") + c.Name + " refused: class " + c.Found +
                                         " runs a program or reads a rule file, which the setting "
                                         "\"AllowPluginCommands\" does not allow"));
            EXPECT_FALSE(std::filesystem::exists(m_PluginDir + "/" + c.Name + ".qly"));
            TRV_ClsModule module(&config, nullptr, nullptr);
            EXPECT_EQ(module.Load(path.c_str(), 0, 0), 0);
        }
        config.SetAllowPluginCommands(1);
        ReportCapture capture;
        EXPECT_EQ(m_List.ImportModule(&config, nullptr, nullptr, path.c_str()), 1);
        EXPECT_TRUE(capture.Contains(std::string("Plug-in ") + c.Name + ": class " + c.Found +
                                     " runs a program or reads a rule file"));
        EXPECT_TRUE(std::filesystem::exists(m_PluginDir + "/" + c.Name + ".qly"));
    }
    // The shipped kinds of rules load as before, with no warning.
    ReportCapture capture;
    auto module = MakeModule("Plain");
    EXPECT_FALSE(capture.Contains("runs a program"));
}

TEST_F(ClsModuleListTest, ConfigurationForm)
{
    for (const char* name : {"One", "Two", "Three"}) {
        auto module = MakeModule(name);
        ASSERT_EQ(m_List.AddModule(nullptr, nullptr, module.get()), 1);
    }
    TRV_ConfigObj object("QuilConf", nullptr);
    ASSERT_EQ(m_List.Serialize(&object), 1);
    TRV_ConfigObj* list = object.GetConfigObj("ModuleList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetFieldCount(), 3u);
    EXPECT_STREQ(list->GetFieldList()->GetNameByPos(1), "Two");
    EXPECT_EQ(list->GetConfigObj("Two")->GetFieldCount(), 16u);

    // Reading with the file check drops a plug-in whose file is gone; the
    // others keep their order and get ids that continue the counter.
    std::filesystem::remove(m_PluginDir + "/Two.qly");
    ReportCapture capture;
    ASSERT_EQ(m_List.Deserialize(1, &object), 1);
    EXPECT_TRUE(capture.Contains("TRV_ClsModuleList::Deserialize: plug-in file does not exist - " + m_PluginDir +
                                 "/Two.qly"));
    EXPECT_EQ(Registered(), (Strings{"One", "Three"}));
    TRV_ClsModuleInfo* info = nullptr;
    ASSERT_EQ(m_List.GetModule("Three", &info), 1);
    EXPECT_EQ(info->GetModuleId(), 4u);

    // Without the check every description stays.
    ASSERT_EQ(m_List.Deserialize(0, &object), 1);
    EXPECT_EQ(Registered(), (Strings{"One", "Two", "Three"}));

    // A configuration made by another installation: a plug-in file that is
    // gone is this installation's plug-in of that file name, when the data
    // directory holds one (then nothing is reported).
    TempDir data;
    std::filesystem::create_directories(data / "plugins");
    std::filesystem::copy_file(m_PluginDir + "/One.qly", data / "plugins/Two.qly");
    {
        ScopedEnv dataDir("HARBROOK_DATA_DIR", data.Path().c_str());
        ReportCapture quiet;
        ASSERT_EQ(m_List.Deserialize(1, &object), 1);
        EXPECT_FALSE(quiet.Contains("does not exist"));
        EXPECT_EQ(Registered(), (Strings{"One", "Two", "Three"}));
        ASSERT_EQ(m_List.GetModule("Two", &info), 1);
        EXPECT_EQ(std::filesystem::canonical(info->GetFileName()),
                  std::filesystem::canonical(data / "plugins/Two.qly"));
    }

    // No "ModuleList": an empty registry.
    TRV_ConfigObj empty("QuilConf", nullptr);
    ASSERT_EQ(m_List.Deserialize(1, &empty), 1);
    EXPECT_EQ(m_List.Count(), 0u);
}

// What a user configuration does on its first start: every default
// plug-in file of the installation loads without rule preparation,
// validates and is registered with its icon.
TEST_F(ClsModuleListTest, DefaultPluginsRegister)
{
    for (const auto& [name, icon] : DefaultPlugins()) {
        SCOPED_TRACE(name);
        char path[TRV_MAX_PATH];
        ASSERT_EQ(TRV_NormalizePath(DefaultPluginFile(name).c_str(), path, sizeof(path), 0), 1);
        ASSERT_EQ(TRV_IsFileExists(path), 1);
        TRV_ClsModule module(nullptr, nullptr, nullptr);
        ASSERT_EQ(module.Load(path, 0, 0), 1);
        ASSERT_EQ(module.Validate(), 1);
        module.SetFileName(path);
        module.SetIconName(icon.c_str());
        ASSERT_EQ(m_List.AddModule(&module), 1);
    }
    ASSERT_EQ(m_List.Count(), 20u);
    Strings expected;
    for (const auto& plugin : DefaultPlugins())
        expected.push_back(plugin.first);
    EXPECT_EQ(Registered(), expected);
    TRV_ClsModuleInfo* info = nullptr;
    ASSERT_EQ(m_List.GetModule("File Permissions Classification Plugin", &info), 1);
    EXPECT_STREQ(info->GetIconName(), "lock_center_16px.png");
    EXPECT_EQ(info->GetMode(), TRV_CLS_MODE_AUTO_DACL);
    EXPECT_EQ(info->GetModuleId(), 6u);
}
