/*
 * Checks the user configuration over its whole life: constructor defaults, Init, loading, repair,
 * saving, reset, and exchange with a client. The fixture provides temporary directories with
 * copies of the shipped plug-ins; a test usually builds a product configuration, then a user
 * configuration on it, and compares getters, the serialised form or the file on disk. Init has to
 * run before LoadConfig, because it settles the file's place and writes the default file at a
 * first start. Many tests edit that file between two loads to imitate older, foreign or damaged
 * content. The protection key is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "clsmodel/TRV_ClsModule.h"
#include "commands/TRV_Command.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_PasswordField.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_LoginVerifier.h"
#include "libhbkl/CommandTestSupport.h"
#include "libhbkl/ConfigTestSupport.h"
#include "support/ReportCapture.h"
#include "support/XmlTestSupport.h"

namespace fs = std::filesystem;

namespace {

// The order matters as well as the names: the first-start test compares the module list with this
// table entry by entry. The fixture copies one file per name, so a new default plug-in needs an
// entry here and a file in the repository's data directory.
const char* const kDefaultPlugins[] = {
    "Default File Classification Plugin",      "Extension-Based Classification Plugin",
    "Simple File Classification Plugin",       "Programs Classification Plugin",
    "User-Based Classification Plugin",        "Group-Based Classification Plugin",
    "File Permissions Classification Plugin",  "Creation Time Classification Plugin",
    "Modification Time Classification Plugin", "Access Time Classification Plugin",
    "Creation Date Classification Plugin",     "Modification Date Classification Plugin",
    "Access Date Classification Plugin",       "Size-Based Classification Plugin",
    "Movies and Video Files",                  "Hidden Movies and Video Files",
    "Music and Audio Files",                   "Hidden Music and Audio Files",
    "Pictures and Image Files",                "Hidden Pictures and Image Files",
};

// A program's configuration pair on fresh places whose install data
// directory holds the product's default plug-in files.
class UserConfigTest : public ConfigPlacesTest {
protected:
    // The plug-ins are copied rather than used in place, because several tests delete, damage or
    // add plug-in files.
    UserConfigTest()
    {
        for (const char* name : kDefaultPlugins)
            fs::copy_file(RepoPlugins() + "/" + name + ".qly", PluginFile(name));
    }

    static std::string RepoPlugins() { return std::string(HBK_TEST_DATA_DIR) + "/../../data/plugins"; }
    std::string PluginFile(const std::string& name) const { return m_DataDir + "/plugins/" + name + ".qly"; }
    // The suffix goes between the base name and the extension: "_client" gives
    // harbrook_client.qly.
    std::string ConfigFile(const char* suffix = "") const { return UserDir() + "/harbrook" + suffix + ".qly"; }

    // The caller must keep the result as long as a user configuration is built on it, since that
    // one is given only the bare pointer. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    std::unique_ptr<TRV_HbkConfig> Product(uint32_t type)
    {
        auto product = std::make_unique<TRV_HbkConfig>(type);
        EXPECT_EQ(product->IsObjectValid(), 1u);
        return product;
    }

    // A user configuration after Init (and with load, LoadConfig).
    std::unique_ptr<TRV_HbkConfigUser> User(TRV_HbkConfig* product, const char* suffix = nullptr, bool load = true)
    {
        // The configuration receives the address of the fixture's m_Params, so it has to be gone
        // before the fixture is. Tests that drop the returned object use this helper just to leave
        // a default file on disk.
        auto user = std::make_unique<TRV_HbkConfigUser>(product, &m_Params);
        EXPECT_EQ(user->IsObjectValid(), 1u);
        // Init comes first: it chooses the file name from the suffix, and without an existing file
        // it writes the defaults that LoadConfig then reads.
        EXPECT_EQ(user->Init(suffix), 1);
        if (load) {
            EXPECT_EQ(user->LoadConfig(), 1);
        }
        return user;
    }

    // Reads a file without going through the user configuration, so tests can see and edit the raw
    // fields, including values a load would refuse or repair. A failed load is recorded but an
    // object is still returned.
    static TRV_ConfigObj LoadFile(const std::string& path)
    {
        TRV_ConfigObj root("QuilConf", nullptr);
        uint32_t error = 0;
        EXPECT_EQ(root.Load(path.c_str(), nullptr, &error), 1) << path;
        return root;
    }

    // Writes an edited object back as the configuration file. The ASSERT ends only this helper;
    // the calling test goes on after a failure.
    static void SaveFile(TRV_ConfigObj& root, const std::string& path)
    {
        uint32_t error = 0;
        ASSERT_EQ(root.Save(path.c_str(), nullptr, &error), 1) << path;
    }

    // The serialised form without secrets, for comparing two configurations.
    static std::unique_ptr<TRV_ConfigObj> Form(const TRV_HbkConfigUser& user)
    {
        // Secrets in this form are replaced by a marker, so two configurations whose passwords are
        // set but different still compare as equal. Tests that care about passwords therefore read
        // them with the getters.
        auto form = std::make_unique<TRV_ConfigObj>("QuilConf", nullptr);
        EXPECT_EQ(user.Serialize(form.get(), 0), 1);
        return form;
    }

    // One parameter object serves the configurations of a test; each fixture instance, and so each
    // test, has its own.
    TRV_ConfigObj m_Params{"Params", nullptr};
};

// Lists field names in stored order, nested objects included. A null object gives an empty list,
// so a missing child shows up as a wrong size instead of a crash.
std::vector<std::string> ChildNames(const TRV_ConfigObj* object)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; object && i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (object->GetFieldByIndex(i, &field))
            names.push_back(field->GetName());
    }
    return names;
}

// Every keyed setting to a value of its own.
void FillEverySetting(TRV_HbkConfigUser* user)
{
    // Values carry the setting's position in the file, counted from 0: FirstStart is 200,
    // ProxyServer holds "18" and ProxyPort is 219. Directories and passwords carry the setting's
    // name instead. Two settings mixed up in reading or writing therefore cannot go unnoticed. A
    // setting inserted in the middle breaks this numbering and the stored fixture with it.
    user->SetFirstStart(200);
    user->SetDataDirectory("/srv/hbk/DataDirectory dir");
    user->SetTemplatesDirectory("/srv/hbk/TemplatesDirectory dir");
    user->SetCheckFreeMemory(203);
    user->SetMinFreeMemory(204);
    user->SetMaxLogMessage(205);
    user->SetErrorMode(206);
    user->SetDebugLevel(207);
    user->SetSaveLogFile(208);
    user->SetMaxLogSize(209);
    user->SetLogFileName("/srv/hbk/LogFileName dir");
    user->SetLastRepFormat(211);
    user->SetLastRepMode(212);
    user->SetViewMode(213);
    user->SetLMultiView(214);
    user->SetRMultiView(215);
    user->SetSMultiView(216);
    user->SetConnectMode(217);
    // Texts contain brackets, an ampersand and quotes, so that characters a file format may treat
    // specially are written and read back too.
    user->SetProxyServer("ProxyServer <&> \"18\"");
    user->SetProxyPort(219);
    user->SetGuiGeometry("GuiGeometry <&> \"20\"");
    user->SetSplitterSizes("SplitterSizes <&> \"21\"");
    user->SetViewSizes("ViewSizes <&> \"22\"");
    user->SetLayoutId(223);
    user->SetSearchColumns(224);
    user->SetMaxTaskCount(225);
    user->SetMaxActiveTasks(226);
    user->SetMaxBatchTasks(227);
    user->SetMaxTotalErrors(228);
    user->SetMaxConsErrors(229);
    user->SetDefaultFont("DefaultFont <&> \"30\"");
    user->SetCaptionFont("CaptionFont <&> \"31\"");
    user->SetTotalTasks(232);
    // Both totals are above 4294967295, so a conversion through 32 bits would change them.
    user->SetTotalFiles(5000000033ull);
    user->SetTotalSpace(5000000034ull);
    user->SetSaveProcessLogs(235);
    user->SetProcessLogsDirectory("/srv/hbk/ProcessLogsDirectory dir");
    user->SetSaveMessageLogs(237);
    user->SetMessageLogsDirectory("/srv/hbk/MessageLogsDirectory dir");
    user->SetSaveTasksLogs(239);
    user->SetTasksLogsMode(240);
    user->SetTasksLogsDirectory("/srv/hbk/TasksLogsDirectory dir");
    user->SetSendReports(242);
    user->SetSendReportsServer("SendReportsServer <&> \"43\"");
    user->SetSendErrorNotifications(244);
    user->SetErrorNotificationsAddress("ErrorNotificationsAddress <&> \"45\"");
    user->SetSendStatusNotifications(246);
    user->SetStatusNotificationsAddress("StatusNotificationsAddress <&> \"47\"");
    user->SetEnableEmail(248);
    user->SetEmailServer("EmailServer <&> \"49\"");
    user->SetEmailServerPort(250);
    user->SetEmailAccount("EmailAccount <&> \"51\"");
    // For the fixture only the fact that a password is set matters, because the client form
    // replaces its text with the marker.
    user->SetEmailPassword("EmailPassword-secret");
    user->SetEmailAddress("EmailAddress <&> \"53\"");
    user->SetEmailConnectMode(254);
    user->SetEmailSecureConnect(255);
    user->SetEmailLogin(256);
    user->SetEnableOdbc(257);
    user->SetOdbcDataSource("OdbcDataSource <&> \"58\"");
    user->SetOdbcUser("OdbcUser <&> \"59\"");
    user->SetOdbcPassword("OdbcPassword-secret");
    user->SetMaxReportFiles(261);
    user->SetMaxDatabaseReports(262);
    user->SetCsvReportsDelimiter(263);
    user->SetReportsDateFormat(264);
    user->SetPdfReportsMaxPage(265);
    user->SetExcelReportsMaxRow(266);
    user->SetHtmlReportsMaxResults(267);
    user->SetDiskSpaceError(268);
    user->SetDiskSpaceWarning(269);
    user->SetBinEditorPositionMode(270);
    user->SetDiskSmartRawValuesMode(271);
    user->SetUserName("UserName <&> \"72\"");
    user->SetPassword("Password-secret");
    user->SetControlPort(274);
    user->SetServerLogonMode(275);
    user->SetEnableOsLogon(276);
    user->SetEnableWebServer(277);
    user->SetWebServerPort(278);
    user->SetConnectPort(279);
    user->SetConnectHost("ConnectHost <&> \"80\"");
    user->SetConnectUser("ConnectUser <&> \"81\"");
    user->SetConnectPassword("ConnectPassword-secret");
}

// The keyed settings of the client form (passwords as the "unchanged"
// marker, so that the text is the same at every run): the fields of the
// file but the product's own four and the children.
TRV_ConfigObj SettingsRows(const TRV_HbkConfigUser& user)
{
    TRV_ConfigObj form("QuilConf", nullptr);
    EXPECT_EQ(user.Serialize(&form, 0), 1);
    TRV_ConfigObj rows("QuilConf", nullptr);
    // Walks the form by index to keep the order of the fields, which the byte comparison with the
    // fixture depends on.
    for (uint32_t i = 0; i < form.GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!form.GetFieldByIndex(i, &field) || field->IsConfigObj())
            continue;
        const std::string name = field->GetName();
        // These four describe the product and its version. Leaving them out keeps the fixture
        // valid when the version number changes.
        if (name == "FileType" || name == "Platform" || name == "ProductType" || name == "Version")
            continue;
        // A clone is added because the original field belongs to form, which ends with this
        // function.
        EXPECT_EQ(rows.AddField(field->Clone(), 1), 1) << name;  // kind and value as written
    }
    return rows;
}

// A file of the keyed settings as the earlier code wrote it, sealed with
// this key.
constexpr const char* kSettingsFixture = HBK_TEST_DATA_DIR "/config/user_settings.qly";
// A fixed key is needed for the comparison byte by byte; the installation key differs from place
// to place. Changing it makes the stored fixture unreadable.
constexpr const char* kSettingsFixtureKey = "settings-fixture";

}  // namespace

TEST_F(UserConfigTest, DefaultsOfANewConfiguration)
{
    auto product = Product(23);
    // Neither Init nor LoadConfig is called, so what follows are the constructor's values: places
    // and file names are still empty.
    TRV_HbkConfigUser user(product.get(), &m_Params);
    ASSERT_EQ(user.IsObjectValid(), 1u);
    EXPECT_EQ(user.GetConfig(), product.get());
    EXPECT_EQ(user.GetParams(), &m_Params);
    EXPECT_EQ(user.IsFirstStart(), 1);
    EXPECT_EQ(user.GetProductType(), 23u);
    // The getters are read once while the table is built, and widened to 64 bits so that one table
    // can hold settings of different widths. The name travels along to identify a failing row, and
    // a mismatch does not stop the remaining rows.
    const struct {
        const char* Name;
        uint64_t Value;
        uint64_t Expected;
    } numbers[] = {
        {"ViewMode", user.GetViewMode(), 1},
        {"LayoutId", user.GetLayoutId(), 4},
        {"SearchColumns", user.GetSearchColumns(), 31},
        {"LastRepFormat", user.GetLastRepFormat(), 4294967295u},
        {"LastRepMode", user.GetLastRepMode(), 4294967295u},
        {"RMultiView", user.GetRMultiView(), 4},
        {"LMultiView", user.GetLMultiView(), 6},
        {"SMultiView", user.GetSMultiView(), 2},
        {"MaxTaskCount", user.GetMaxTaskCount(), 10},
        {"MaxActiveTasks", user.GetMaxActiveTasks(), 1},
        {"MaxBatchTasks", user.GetMaxBatchTasks(), 1},
        {"MaxLogMessage", user.GetMaxLogMessage(), 500},
        {"MinFreeMemory", user.GetMinFreeMemory(), 100},
        {"CheckFreeMemory", uint64_t(user.GetCheckFreeMemory()), 1},
        {"ErrorMode", user.GetErrorMode(), 0},
        {"DebugLevel", user.GetDebugLevel(), 0},
        {"MaxTotalErrors", user.GetMaxTotalErrors(), 1000},
        {"MaxConsErrors", user.GetMaxConsErrors(), 100},
        {"TotalTasks", user.GetTotalTasks(), 0},
        {"TotalFiles", user.GetTotalFiles(), 0},
        {"TotalSpace", user.GetTotalSpace(), 0},
        {"MaxReportFiles", user.GetMaxReportFiles(), 100},
        {"MaxDatabaseReports", user.GetMaxDatabaseReports(), 100},
        {"CsvReportsDelimiter", user.GetCsvReportsDelimiter(), 44},
        {"ReportsDateFormat", user.GetReportsDateFormat(), 0},
        {"PdfReportsMaxPage", user.GetPdfReportsMaxPage(), 1000},
        {"ExcelReportsMaxRow", user.GetExcelReportsMaxRow(), 100000},
        {"HtmlReportsMaxResults", user.GetHtmlReportsMaxResults(), 10000},
        {"SaveLogFile", uint64_t(user.GetSaveLogFile()), 0},
        {"MaxLogSize", user.GetMaxLogSize(), 1024000},
        {"SaveProcessLogs", uint64_t(user.GetSaveProcessLogs()), 0},
        {"SaveMessageLogs", uint64_t(user.GetSaveMessageLogs()), 0},
        {"SaveTasksLogs", uint64_t(user.GetSaveTasksLogs()), 0},
        {"TasksLogsMode", user.GetTasksLogsMode(), 0},
        {"SendErrorNotifications", uint64_t(user.GetSendErrorNotifications()), 0},
        {"SendStatusNotifications", uint64_t(user.GetSendStatusNotifications()), 0},
        {"SendReports", uint64_t(user.GetSendReports()), 0},
        {"ConnectMode", user.GetConnectMode(), 1},
        {"ProxyPort", user.GetProxyPort(), 8080},
        {"ControlPort", user.GetControlPort(), 8094},
        {"ServerLogonMode", user.GetServerLogonMode(), 0},
        {"EnableOsLogon", uint64_t(user.GetEnableOsLogon()), 0},
        {"EnableWebServer", uint64_t(user.GetEnableWebServer()), 0},
        {"WebServerPort", user.GetWebServerPort(), 80},
        {"ConnectPort", user.GetConnectPort(), 8094},
        {"EnableEmail", uint64_t(user.GetEnableEmail()), 0},
        {"EmailServerPort", user.GetEmailServerPort(), 25},
        {"EmailConnectMode", user.GetEmailConnectMode(), 0},
        {"EmailSecureConnect", uint64_t(user.GetEmailSecureConnect()), 1},
        {"EmailLogin", uint64_t(user.GetEmailLogin()), 1},
        {"EnableOdbc", uint64_t(user.GetEnableOdbc()), 0},
        {"DiskSpaceError", user.GetDiskSpaceError(), 1},
        {"DiskSpaceWarning", user.GetDiskSpaceWarning(), 5},
        {"BinEditorPositionMode", user.GetBinEditorPositionMode(), 0},
        {"DiskSmartRawValuesMode", user.GetDiskSmartRawValuesMode(), 0},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(n.Value, n.Expected) << n.Name;
    // The texts are copied into strings, so the comparison is by content and not by pointer.
    const struct {
        const char* Name;
        std::string Value;
        std::string Expected;
    } texts[] = {
        {"ConfigFileName", user.GetConfigFileName(), ""},
        {"SavedProductVersion", user.GetSavedProductVersion(), ""},
        {"DataDirectory", user.GetDataDirectory(), ""},
        {"PluginsDirectory", user.GetPluginsDirectory(), ""},
        {"TemplatesDirectory", user.GetTemplatesDirectory(), ""},
        {"LogFileName", user.GetLogFileName(), ""},
        {"ProcessLogsDirectory", user.GetProcessLogsDirectory(), ""},
        {"MessageLogsDirectory", user.GetMessageLogsDirectory(), ""},
        {"TasksLogsDirectory", user.GetTasksLogsDirectory(), ""},
        {"ErrorNotificationsAddress", user.GetErrorNotificationsAddress(), ""},
        {"StatusNotificationsAddress", user.GetStatusNotificationsAddress(), ""},
        {"SendReportsServer", user.GetSendReportsServer(), ""},
        {"ProxyServer", user.GetProxyServer(), ""},
        {"UserName", user.GetUserNameA(), TRV_HBK_DEFAULT_ACCOUNT_NAME},
        // No password is built in.
        {"Password", user.GetPassword(), ""},
        {"ConnectHost", user.GetConnectHost(), "localhost"},
        {"ConnectUser", user.GetConnectUser(), TRV_HBK_DEFAULT_ACCOUNT_NAME},
        {"ConnectPassword", user.GetConnectPassword(), ""},
        {"GuiGeometry", user.GetGuiGeometry(), ""},
        {"SplitterSizes", user.GetSplitterSizes(), ""},
        {"ViewSizes", user.GetViewSizes(), ""},
        {"EmailServer", user.GetEmailServer(), ""},
        {"EmailAccount", user.GetEmailAccount(), ""},
        {"EmailPassword", user.GetEmailPassword(), ""},
        {"EmailAddress", user.GetEmailAddress(), ""},
        {"OdbcDataSource", user.GetOdbcDataSource(), ""},
        {"OdbcUser", user.GetOdbcUser(), ""},
        {"OdbcPassword", user.GetOdbcPassword(), ""},
    };
    for (const auto& t : texts)
        EXPECT_EQ(t.Value, t.Expected) << t.Name;
    // The classic font only where it is installed.
    std::string font = user.GetDefaultFont();
    EXPECT_TRUE(font == "verdana.ttf" || font == "DejaVuSans.ttf") << font;
    EXPECT_EQ(std::string(user.GetCaptionFont()), font);
    for (uint32_t i = 0; i < TRV_TASKS_STATS_COUNT; ++i)
        EXPECT_EQ(user.GetTasksStats(i), 0u);
    EXPECT_EQ(user.GetAdvancedOptions()->GetFieldCount(), 0u);
    // The option list is still empty at this point, so an option that is not there reads as 0 and
    // not as an error.
    EXPECT_EQ(user.GetAdvancedOption("Hide File Extensions"), 0);
    EXPECT_EQ(user.GetBookmarks()->Count(), 0u);
    EXPECT_EQ(user.GetModuleList()->Count(), 0u);
    EXPECT_EQ(user.IsServer(), 1u);
    // The temporary product lives until the end of the whole expression, so the pointer stays
    // valid while IsServer runs.
    EXPECT_EQ(TRV_HbkConfigUser(Product(22).get(), nullptr).IsServer(), 0u);
    // A missing product configuration makes the object invalid; missing parameters alone, as in
    // the line before, do not prevent its use.
    EXPECT_EQ(TRV_HbkConfigUser(nullptr, nullptr).IsObjectValid(), 0u);
}

TEST_F(UserConfigTest, InitDefConfigGivesAFreshInstallation)
{
    // The two product types differ in the number of options, in the task limit and in the default
    // of one option; the other expectations in the loop hold for both.
    const struct {
        uint32_t Type;
        uint32_t Options;
        uint32_t Tasks;
        int HideExtensions;
    } products[] = {{20, 26, TRV_HBK_DESKTOP_TASK_COUNT, 1}, {23, 23, 100, 0}};
    for (const auto& p : products) {
        auto product = Product(p.Type);
        TRV_HbkConfigUser user(product.get(), &m_Params);
        // These three changes must be undone by InitDefConfig. The search columns become 23, which
        // is neither the 7 set here nor the constructor's 31, so the value shows that the defaults
        // were really applied.
        user.SetSearchColumns(7);
        user.SetGuiGeometry("100x100");
        user.GetHistory()->AddField("visited", "/x", 1);
        ASSERT_EQ(user.InitDefConfig(), 1);
        EXPECT_EQ(user.GetSearchColumns(), 23u);
        EXPECT_STREQ(user.GetGuiGeometry(), "");
        EXPECT_EQ(user.GetHistory()->GetFieldCount(), 0u);
        EXPECT_EQ(user.GetMaxTaskCount(), p.Tasks);
        EXPECT_EQ(user.GetAdvancedOptions()->GetFieldCount(), p.Options);
        EXPECT_EQ(user.GetAdvancedOption("Hide File Extensions"), p.HideExtensions);
        EXPECT_EQ(user.GetAdvancedOption("Abort Operation if Too Many Errors"), 1);
        EXPECT_EQ(user.GetAdvancedOption("Enable Crash Log File"), 0);
        EXPECT_EQ(user.GetExifTags()->GetFieldCount(), 36u);
        EXPECT_EQ(user.GetDetailedColumns()->Count(), 6u);
        EXPECT_EQ(user.GetDetailedColumns()->GetEnabledFieldCount(), 4u);
        EXPECT_EQ(user.GetFileTypeList()->Count(), 8u);
        EXPECT_EQ(user.GetKeyboardShortcuts()->Count(), 35u);
        TRV_HbkBookmark* home = nullptr;
        // Bookmarks are found by name; the pointer is set to null before each lookup so that a
        // stale address cannot satisfy the check after it.
        ASSERT_EQ(user.GetBookmark("Computer Home", &home), 1);
        EXPECT_STREQ(home->GetAddress(), "/");
        TRV_HbkBookmark* documents = nullptr;
        ASSERT_EQ(user.GetBookmark("My Documents", &documents), 1);
        EXPECT_EQ(std::string(documents->GetAddress()), m_Home);  // no Documents directory there
        TRV_HbkBookmark* root = nullptr;
        ASSERT_EQ(user.GetBookmark("Disk /", &root), 1);
        EXPECT_STREQ(root->GetAddress(), "/");

        // Twice: the same bookmarks, none doubled.
        uint32_t bookmarks = user.GetBookmarks()->Count();
        ASSERT_EQ(user.InitDefConfig(), 1);
        EXPECT_EQ(user.GetBookmarks()->Count(), bookmarks);
    }
}

TEST_F(UserConfigTest, AdvancedOptionsTablesAndValidation)
{
    auto product = Product(20);
    TRV_HbkConfigUser user(product.get(), &m_Params);
    tagTRV_ADVANCED_OPTION options[TRV_MAX_ADVANCED_OPTIONS];
    uint32_t count = 0;
    ASSERT_EQ(user.GetDefaultAdvancedOptions(options, TRV_MAX_ADVANCED_OPTIONS, &count), 1);
    ASSERT_EQ(count, 26u);
    EXPECT_STREQ(options[0].Name, "Show Main Toolbar");
    EXPECT_STREQ(options[2].Name, "Show Directories' Buttons on Navigation Bar");
    EXPECT_STREQ(options[25].Name, "Add Memory Usage to Tasks Logs");
    // The capacity passed in limits the result: of the server's options only the first 5 are
    // written, and count reports those 5.
    ASSERT_EQ(TRV_HbkConfigUser::GetDefaultServerOptions(options, 5, &count), 1);
    EXPECT_EQ(count, 5u);
    EXPECT_STREQ(options[1].Name, "Save Last GUI Layout");

    ASSERT_EQ(user.InitDefaultAdvancedOptions(), 1);
    // The counter starts at 9, so the expected 0 proves that the call sets it rather than adding
    // to it or leaving it alone.
    uint32_t changes = 9;
    ASSERT_EQ(user.ValidateAdvancedOptions(&changes), 1);
    EXPECT_EQ(changes, 0u);
    // One default is removed and one unknown option added. Validation restores the first and drops
    // the second, which makes 2 changes and brings the list back to 26. The changed value of a
    // known option is not counted.
    user.GetAdvancedOptions()->DeleteField("Start Minimized");
    user.GetAdvancedOptions()->AddField("Unknown Option", int32_t(1), 1);
    ASSERT_EQ(user.SetAdvancedOption("Show Main Toolbar", 0), 1);
    ASSERT_EQ(user.ValidateAdvancedOptions(&changes), 1);
    EXPECT_EQ(changes, 2u);
    EXPECT_EQ(user.GetAdvancedOptions()->GetFieldCount(), 26u);
    EXPECT_EQ(user.GetAdvancedOptions()->IsFieldExists("Unknown Option"), 0);
    EXPECT_EQ(user.GetAdvancedOption("Show Main Toolbar"), 0);  // kept values stay

    // A desktop file opened by a server keeps the shared options.
    auto server = Product(23);
    // A server list has 23 options against the desktop's 26. After validation the shared option
    // keeps the 0 set above, while "Hide File Extensions", which is on by default for the desktop
    // type, reads 0.
    TRV_HbkConfigUser serverUser(server.get(), &m_Params);
    serverUser.GetAdvancedOptions()->SetContent(user.GetAdvancedOptions());
    ASSERT_EQ(serverUser.ValidateAdvancedOptions(&changes), 1);
    EXPECT_EQ(serverUser.GetAdvancedOptions()->GetFieldCount(), 23u);
    EXPECT_EQ(serverUser.GetAdvancedOption("Show Main Toolbar"), 0);
    EXPECT_EQ(serverUser.GetAdvancedOption("Hide File Extensions"), 0);

    // Setting an unknown or null name fails and must not add a field, hence the unchanged 26.
    EXPECT_EQ(user.SetAdvancedOption("No Such Option", 1), 0);
    EXPECT_EQ(user.SetAdvancedOption(nullptr, 1), 0);
    EXPECT_EQ(user.GetAdvancedOptions()->GetFieldCount(), 26u);
    // The stored text keeps the 2, but the getter reduces a nonzero value to 1, so callers can
    // treat the result as a plain yes or no.
    ASSERT_EQ(user.SetAdvancedOption("Start Minimized", 2), 1);
    EXPECT_STREQ(user.GetAdvancedOptions()->GetField("Start Minimized"), "2");
    EXPECT_EQ(user.GetAdvancedOption("Start Minimized"), 1);
    EXPECT_EQ(user.GetAdvancedOption(""), 0);
}

TEST_F(UserConfigTest, ExifTagsAndTasksStatistics)
{
    auto product = Product(20);
    TRV_HbkConfigUser user(product.get(), &m_Params);
    ASSERT_EQ(user.InitDefaultExifTags(), 1);
    // Tags are looked up by their decimal number: 36864 is 0x9000, the EXIF version. A number
    // without an entry gives "Unknown" and not null.
    EXPECT_STREQ(user.GetExifTagDescription(36864), "EXIF Version");
    EXPECT_STREQ(user.GetExifTagDescription(40962), "Image Width");
    EXPECT_STREQ(user.GetExifTagDescription(37510), "User Comment");
    EXPECT_STREQ(user.GetExifTagDescription(1), "Unknown");

    char text[64];
    ASSERT_EQ(user.BuildTasksStatsString(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "NA");
    // The counters have indexes 0 to 26, so 27 is the first value refused and 26 the last one
    // accepted.
    EXPECT_EQ(user.UpdateTasksStats(27), 0);
    EXPECT_EQ(user.UpdateTasksStats(26), 1);
    // Index 2 is counted five times, 7 once and 26 once above. The text lists pairs of index and
    // count in index order and leaves out zeros: "2-5-7-1-26-1". With nothing counted it was "NA".
    for (int i = 0; i < 5; ++i)
        user.UpdateTasksStats(2);
    user.UpdateTasksStats(7);
    ASSERT_EQ(user.BuildTasksStatsString(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "2-5-7-1-26-1");
    // A small buffer: whole entries only, never overrun.
    char small[8];
    // The buffer is filled with a known letter so that a write past the stated size can be seen.
    memset(small, 'x', sizeof(small));
    // Six bytes leave room for five characters and the terminator. "2-5" fits, but "2-5-7-1" needs
    // seven characters, so the second pair is dropped whole instead of being cut to a wrong
    // number.
    ASSERT_EQ(user.BuildTasksStatsString(small, 6), 1);
    EXPECT_STREQ(small, "2-5");
    EXPECT_EQ(small[6], 'x');

    user.AddTotalTasks();
    user.AddTotalFiles(4294967295u);
    user.AddTotalFiles(10);  // beyond 32 bits: no wrap
    user.AddTotalSpace(1ull << 40);
    EXPECT_EQ(user.GetTotalTasks(), 1u);
    EXPECT_EQ(user.GetTotalFiles(), 4294967305ull);
    EXPECT_EQ(user.GetTotalSpace(), 1ull << 40);
}

TEST_F(UserConfigTest, FirstStartWritesTheDefaultFile)
{
    auto product = Product(23);
    // Loading is held back so that the checks see what Init alone has done.
    auto user = User(product.get(), nullptr, false);
    EXPECT_EQ(std::string(user->GetConfigFileName()), ConfigFile());
    EXPECT_EQ(std::string(user->GetDataDirectory()), UserDir() + "/data");
    EXPECT_EQ(std::string(user->GetPluginsDirectory()), UserDir() + "/plugins");
    EXPECT_EQ(std::string(user->GetTemplatesDirectory()), m_DataDir + "/templates");
    EXPECT_EQ(std::string(user->GetLogFileName()), UserDir() + "/harbrook_log.txt");
    // The directories Init creates are open to their owner only, whatever the umask of the test
    // run adds.
    for (const std::string& dir : {UserDir(), UserDir() + "/data", UserDir() + "/plugins"}) {
        EXPECT_TRUE(fs::is_directory(dir)) << dir;
        EXPECT_EQ(Mode(dir), 0700u) << dir;
    }
    EXPECT_EQ(Mode(ConfigFile()), 0600u);
    EXPECT_EQ(user->IsChanged(), 1);
    // The 20 modules are registered from the files the fixture copied, in the order of
    // kDefaultPlugins.
    ASSERT_EQ(user->GetModuleList()->Count(), 20u);
    uint32_t i = 0;
    for (auto* node = user->GetModuleList()->GetHead(); node; node = node->m_Next, ++i)
        EXPECT_STREQ(node->m_Item->GetModuleName(), kDefaultPlugins[i]);
    TRV_ClsModuleInfo* info = nullptr;
    ASSERT_EQ(user->GetModuleInfo("Programs Classification Plugin", &info), 1);
    EXPECT_STREQ(info->GetIconName(), "options_16px.png");
    // A default module refers to the shared file in the install data directory and not to a copy
    // in the user's plug-ins directory.
    EXPECT_EQ(std::string(info->GetFileName()), PluginFile("Programs Classification Plugin"));
    // Module names are matched with their letter case; the lower-case spelling is another, unknown
    // name.
    EXPECT_EQ(user->IsModuleExists("size-based classification plugin"), 0);
    EXPECT_EQ(user->IsModuleExists("Size-Based Classification Plugin"), 1);

    TRV_ConfigObj root = LoadFile(ConfigFile());
    EXPECT_STREQ(root.GetField("FileType"), "1009");
    EXPECT_STREQ(root.GetField("Platform"), "Harbrook");
    EXPECT_STREQ(root.GetField("Version"), "16.8.24");

    // The load that follows succeeds and saves once more: the changes Init
    // made stay flagged.
    fs::remove(ConfigFile());
    // The file was just removed, so the save has to create it again from memory, and the load
    // below reads that new file.
    ASSERT_EQ(user->SaveConfig(), 1);
    fs::remove(UserDir() + "/harbrook_log.txt");
    ASSERT_EQ(user->LoadConfig(), 1);
    EXPECT_EQ(user->IsChanged(), 1);
    EXPECT_STREQ(user->GetSavedProductVersion(), "16.8.24");
    EXPECT_EQ(user->GetModuleList()->Count(), 20u);
    EXPECT_EQ(user->GetAdvancedOptions()->GetFieldCount(), 23u);

    // The next start finds everything in place and has nothing to repair.
    auto again = User(product.get());
    EXPECT_EQ(again->IsChanged(), 0);
    // Compare gives 1 for equal forms. Together with the cleared change flag this shows that
    // loading a complete file alters nothing.
    EXPECT_EQ(Form(*again)->Compare(Form(*user).get()), 1);
}

TEST_F(UserConfigTest, FileKeysInTheirOrder)
{
    auto product = Product(23);
    auto user = User(product.get());
    // Gives the export profiles, custom configurations and user accounts some content before the
    // key order is read from the file.
    user->GetExportProfiles()->AddProfile("Profile", nullptr, nullptr);
    user->GetCustomConfigs()->AddField("key", "value", 1);
    user->GetUserList()->AddUser("alice", "secret", 1, nullptr);
    ASSERT_EQ(user->SaveConfig(), 1);
    TRV_ConfigObj file = LoadFile(ConfigFile());
    std::vector<std::string> names = ChildNames(&file);
    // The first 87 names are the product's own four and the 83 settings, in the order
    // FillEverySetting uses; the 19 nested objects follow. Product type 23 has no SoundList among
    // them. The comparison is exact, so an added, dropped or moved key fails here.
    const std::vector<std::string> expected = {
        "FileType", "Platform", "ProductType", "Version", "FirstStart", "DataDirectory", "TemplatesDirectory",
        "CheckFreeMemory", "MinFreeMemory", "MaxLogMessage", "ErrorMode", "DebugLevel", "SaveLogFile",
        "MaxLogSize", "LogFileName", "LastRepFormat", "LastRepMode", "ViewMode", "LMultiView", "RMultiView",
        "SMultiView", "ConnectMode", "ProxyServer", "ProxyPort", "GuiGeometry", "SplitterSizes", "ViewSizes",
        "LayoutId", "SearchColumns", "MaxTaskCount", "MaxActiveTasks", "MaxBatchTasks", "MaxTotalErrors",
        "MaxConsErrors", "DefaultFont", "CaptionFont", "TotalTasks", "TotalFiles", "TotalSpace",
        "SaveProcessLogs", "ProcessLogsDirectory", "SaveMessageLogs", "MessageLogsDirectory", "SaveTasksLogs",
        "TasksLogsMode", "TasksLogsDirectory", "SendReports", "SendReportsServer", "SendErrorNotifications",
        "ErrorNotificationsAddress", "SendStatusNotifications", "StatusNotificationsAddress", "EnableEmail",
        "EmailServer", "EmailServerPort", "EmailAccount", "EmailPassword", "EmailAddress", "EmailConnectMode",
        "EmailSecureConnect", "EmailLogin", "EnableOdbc", "OdbcDataSource", "OdbcUser", "OdbcPassword",
        "MaxReportFiles", "MaxDatabaseReports", "CsvReportsDelimiter", "ReportsDateFormat", "PdfReportsMaxPage",
        "ExcelReportsMaxRow", "HtmlReportsMaxResults", "DiskSpaceError", "DiskSpaceWarning",
        "BinEditorPositionMode", "DiskSmartRawValuesMode", "UserName", "Password", "ControlPort",
        "ServerLogonMode", "EnableOsLogon", "EnableWebServer", "WebServerPort", "ConnectPort", "ConnectHost",
        "ConnectUser", "ConnectPassword",
        // children
        "ExcludeDirs", "Rules", "Bookmarks", "DetailedColumns", "FileTypes", "CommandList", "DiskList",
        "Shortcuts", "History", "AdvancedOptions", "ExifTags", "ModuleList", "PeriodicJobs", "ExportProfiles",
        "CustomConfigs", "UserList", "TikaConfig", "InputStats", "TasksStats"};
    EXPECT_EQ(names, expected);
    TRV_ConfigObj root = LoadFile(ConfigFile());
    std::vector<std::string> stats = ChildNames(root.GetConfigObj("TasksStats"));
    // The counters are written as fields named "0" to "26", and zeros are written too, since
    // nothing has been counted in this test.
    ASSERT_EQ(stats.size(), 27u);
    EXPECT_EQ(stats.front(), "0");
    EXPECT_EQ(stats.back(), "26");
}

TEST_F(UserConfigTest, SettingsAndListsRoundTripThroughTheFile)
{
    auto product = Product(23);
    auto user = User(product.get());
    // From here on one value of several kinds is changed: small and 64-bit numbers, texts,
    // passwords, a counter, a bookmark and nested objects.
    user->SetMaxTaskCount(42);
    user->SetTotalFiles(6000000000ull);
    user->SetTotalSpace(123456789012345ull);
    user->SetProxyServer("proxy.example.com");
    user->SetProxyPort(3128);
    user->SetEmailServer("smtp.example.com");
    user->SetEmailPassword("mail-secret");
    user->SetOdbcPassword("db-secret");
    user->SetPassword("server-secret");
    user->SetConnectPassword("connect-secret");
    user->SetProcessLogsDirectory("/srv/logs");
    user->UpdateTasksStats(3);
    user->AddBookmark("Projects", "/srv/projects", "Ctrl+1");
    user->GetExcludeDirs()->AddField("/proc", "", 1);
    user->GetTikaConfig()->SetMode(2);
    ASSERT_EQ(user->SaveConfig(), 1);

    // No password of the file is clear text.
    std::string file = ReadWholeFile(ConfigFile());
    // A plain search through the raw file finds a secret wherever it might have been written,
    // under whichever key.
    for (const char* secret : {"mail-secret", "db-secret", "server-secret", "connect-secret"})
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;

    auto loaded = User(product.get());
    EXPECT_EQ(loaded->GetMaxTaskCount(), 42u);
    EXPECT_EQ(loaded->GetTotalFiles(), 6000000000ull);
    EXPECT_EQ(loaded->GetTotalSpace(), 123456789012345ull);
    // The passwords are compared through their getters, because the form compared at the end shows
    // only that they are set.
    EXPECT_STREQ(loaded->GetEmailPassword(), "mail-secret");
    EXPECT_STREQ(loaded->GetOdbcPassword(), "db-secret");
    EXPECT_STREQ(loaded->GetPassword(), "server-secret");
    EXPECT_STREQ(loaded->GetConnectPassword(), "connect-secret");
    EXPECT_STREQ(loaded->GetProcessLogsDirectory(), "/srv/logs");
    EXPECT_EQ(loaded->GetTasksStats(3), 1u);
    EXPECT_EQ(loaded->IsBookmarkExists("Projects"), 1);
    EXPECT_EQ(loaded->IsShortcutInUse("Ctrl+1"), 1);
    EXPECT_EQ(loaded->GetTikaConfig()->GetMode(), 2u);
    EXPECT_EQ(Form(*loaded)->Compare(Form(*user).get()), 1);
}

TEST_F(UserConfigTest, ClearPasswordsLoadAndAreWrittenProtected)
{
    auto product = Product(23);
    // The returned object is dropped at once; only the default file it wrote is wanted.
    User(product.get());
    TRV_ConfigObj root = LoadFile(ConfigFile());
    // The old field goes first, so that a single field of this name is left in the file.
    root.DeleteField("EmailPassword");
    root.AddField("EmailPassword", "typed-in-clear", 1);
    SaveFile(root, ConfigFile());

    auto user = User(product.get());
    EXPECT_STREQ(user->GetEmailPassword(), "typed-in-clear");
    // Loading rewrote the file with the password protected.
    TRV_ConfigObj saved = LoadFile(ConfigFile());
    // The file is read again without the configuration class, to see the stored form and not the
    // decoded password.
    EXPECT_EQ(TRV_IsProtectedValue(saved.GetField("EmailPassword")), 1);
    EXPECT_EQ(ReadWholeFile(ConfigFile()).find("typed-in-clear"), std::string::npos);

    // A value protected with another key is reported and loses nothing.
    std::string foreign;
    ASSERT_EQ(TRV_ProtectValue("zq-foreign-secret", foreign, "another installation key"), 1);
    saved.DeleteField("OdbcPassword");
    saved.AddField("OdbcPassword", foreign.c_str(), 1);
    TRV_HbkConfigUser reader(product.get(), &m_Params);
    // The reader already holds a password, so it can be seen whether a value that cannot be
    // decoded replaces it.
    reader.SetOdbcPassword("kept");
    ReportCapture reports;
    // One undecodable password does not fail the whole call: it returns 1, reports the key's name
    // and keeps the old value.
    ASSERT_EQ(reader.Deserialize(0, &saved, TRV_CFG_PART_ALL), 1);
    EXPECT_STREQ(reader.GetOdbcPassword(), "kept");
    EXPECT_TRUE(reports.Contains("cannot decode OdbcPassword"));
    for (const auto& m : reports.Messages())
        EXPECT_EQ(m.Text.find("zq-foreign-secret"), std::string::npos);
}

// Accounts an older version stored with their passwords (protected with
// the installation key, or in clear) are rewritten as verifiers when the
// file is loaded: no password stays readable in it.
TEST_F(UserConfigTest, StoredAccountPasswordsBecomeVerifiersAtLoad)
{
    auto product = Product(23);
    User(product.get());
    std::string protectedForm;
    // No key is given here, so the value is protected with the key in force, the one the later
    // load uses as well.
    ASSERT_EQ(TRV_ProtectValue("ann-old-pw", protectedForm), 1);
    TRV_ConfigObj root = LoadFile(ConfigFile());
    TRV_ConfigObj* users = root.AddConfigObj("UserList");
    ASSERT_NE(users, nullptr);
    // ann's password is stored protected and bob's in clear. Both must end up as verifiers, and
    // both old passwords must still be accepted by CheckPassword.
    for (const auto& [id, name, stored] : {std::tuple<uint32_t, const char*, std::string>{0, "ann", protectedForm},
                                           {1, "bob", "bob-clear-pw"}}) {
        TRV_ConfigObj* account = users->AddConfigObj(name);
        account->AddField("UserId", id, 0);
        account->AddField("UserName", name, 0);
        account->AddField("Password", stored.c_str(), 0);
        account->AddField("Permissions", 1u, 0);
    }
    SaveFile(root, ConfigFile());

    auto user = User(product.get());
    TRV_HbkUser* account = nullptr;
    ASSERT_EQ(user->GetUserList()->GetUser("ann", &account), 1);
    EXPECT_EQ(account->CheckPassword("ann-old-pw"), 1);
    ASSERT_EQ(user->GetUserList()->GetUser("bob", &account), 1);
    EXPECT_EQ(account->CheckPassword("bob-clear-pw"), 1);
    TRV_ConfigObj saved = LoadFile(ConfigFile());
    for (const char* name : {"ann", "bob"}) {
        const char* stored = saved.GetConfigObj("UserList")->GetConfigObj(name)->GetField("Password");
        // A verifier can only be checked against a password, whereas a protected value could be
        // turned back into it; the stored text must be the first kind and not the second.
        EXPECT_EQ(TRV_IsLoginVerifier(stored), 1) << name;
        EXPECT_EQ(TRV_IsProtectedValue(stored), 0) << name;
    }
    EXPECT_EQ(ReadWholeFile(ConfigFile()).find("bob-clear-pw"), std::string::npos);
}

TEST_F(UserConfigTest, ClientFormCarriesNoPasswordAndKeepsThemComingBack)
{
    auto product = Product(23);
    auto server = User(product.get());
    server->SetEmailPassword("mail-secret");
    server->SetOdbcPassword("db-secret");
    server->SetPassword("server-secret");
    // One password is left empty on purpose: it crosses as an empty text, so the client can tell
    // an unset password from a hidden one.
    server->SetConnectPassword("");
    server->GetUserList()->AddUser("alice", "alice-secret", 1, nullptr);

    TRV_ConfigObj sent("UserConfig", nullptr);
    // The 0 asks for the client form, in which a set password is replaced by the marker. The
    // account passwords inside UserList follow the same rule.
    ASSERT_EQ(server->Serialize(&sent, 0), 1);
    EXPECT_STREQ(sent.GetField("EmailPassword"), TRV_PASSWORD_UNCHANGED_MARKER);
    EXPECT_STREQ(sent.GetField("OdbcPassword"), TRV_PASSWORD_UNCHANGED_MARKER);
    EXPECT_STREQ(sent.GetField("Password"), TRV_PASSWORD_UNCHANGED_MARKER);
    EXPECT_STREQ(sent.GetField("ConnectPassword"), "");
    TRV_ConfigObj* alice = sent.GetConfigObj("UserList")->GetConfigObj("alice");
    ASSERT_NE(alice, nullptr);
    EXPECT_STREQ(alice->GetField("Password"), TRV_PASSWORD_UNCHANGED_MARKER);

    // The client edits a setting and sends its copy back.
    TRV_HbkConfigUser client(product.get(), &m_Params);
    ASSERT_EQ(client.Deserialize(0, &sent, TRV_CFG_PART_ALL), 1);
    EXPECT_STREQ(client.GetConnectPassword(), "");
    EXPECT_STREQ(client.GetPassword(), TRV_PASSWORD_UNCHANGED_MARKER);
    client.SetEmailServer("smtp.example.com");
    client.GetUserList()->AddUser("bob", "bob-secret", 1, nullptr);
    TRV_ConfigObj back("UserConfig", nullptr);
    // The client holds the marker as if it were the password and writes it back unchanged, even
    // though this call does not ask for the client form.
    ASSERT_EQ(client.Serialize(&back), 1);
    EXPECT_STREQ(back.GetField("EmailPassword"), TRV_PASSWORD_UNCHANGED_MARKER);
    EXPECT_STREQ(back.GetConfigObj("UserList")->GetConfigObj("alice")->GetField("Password"),
                 TRV_PASSWORD_UNCHANGED_MARKER);
    // A new account crosses as its verifier: its password is never sent.
    EXPECT_EQ(TRV_IsLoginVerifier(back.GetConfigObj("UserList")->GetConfigObj("bob")->GetField("Password")), 1);
    // Where the marker comes back, the server keeps its own password, while the new e-mail server
    // and the account bob are taken over. The two permissions together cover the settings and the
    // account list.
    ASSERT_EQ(server->DeserializeFromClient(1, &back, TRV_CFG_PART_ALL,
                                            TRV_HBK_PERMISSION_CONFIGURATION | TRV_HBK_PERMISSION_USERS),
              1);
    EXPECT_STREQ(server->GetEmailServer(), "smtp.example.com");
    EXPECT_STREQ(server->GetEmailPassword(), "mail-secret");
    EXPECT_STREQ(server->GetOdbcPassword(), "db-secret");
    EXPECT_STREQ(server->GetPassword(), "server-secret");
    TRV_HbkUser* account = nullptr;
    ASSERT_EQ(server->GetUserList()->GetUser("alice", &account), 1);
    EXPECT_EQ(account->CheckPassword("alice-secret"), 1);
    ASSERT_EQ(server->GetUserList()->GetUser("bob", &account), 1);
    EXPECT_EQ(account->CheckPassword("bob-secret"), 1);

    // A new password sent by the client is taken.
    back.GetFieldList();
    TRV_Field* field = nullptr;
    ASSERT_EQ(back.GetFieldByName("EmailPassword", &field), 1);
    // The field is changed inside the object that was already sent, so the other passwords still
    // cross as markers and only this one is replaced.
    field->SetValue("new-mail-secret");
    ASSERT_EQ(server->DeserializeFromClient(1, &back, TRV_CFG_PART_ALL, TRV_HBK_PERMISSION_CONFIGURATION), 1);
    EXPECT_STREQ(server->GetEmailPassword(), "new-mail-secret");
}

TEST_F(UserConfigTest, ClientWithoutPermissionsCannotChangeProtectedKeys)
{
    auto product = Product(23);
    auto server = User(product.get());
    server->SetUserName("operator");
    server->SetPassword("server-secret");
    server->GetUserList()->AddUser("alice", "alice-secret", 1, nullptr);

    TRV_HbkConfigUser client(product.get(), &m_Params);
    // The client asks for changes of three kinds: the server's logon data and accounts, its port
    // and places, and one ordinary setting. The three calls below show which permission lets which
    // kind through.
    client.SetUserName("intruder");
    client.SetPassword("intruder-secret");
    client.SetServerLogonMode(1);
    client.SetEnableOsLogon(1);
    client.SetControlPort(9999);
    client.SetMaxTaskCount(7);
    client.GetUserList()->AddUser("mallory", "x", 0xFFFFFFFF, nullptr);
    // The places the server writes to.
    const std::string evil = m_Root.Path() + "/evil";
    client.SetDataDirectory((evil + "/data").c_str());
    client.SetTemplatesDirectory((evil + "/templates").c_str());
    client.SetLogFileName((evil + "/log.txt").c_str());
    client.SetProcessLogsDirectory((evil + "/process").c_str());
    client.SetMessageLogsDirectory((evil + "/messages").c_str());
    client.SetTasksLogsDirectory((evil + "/tasks").c_str());
    // Taken as strings before the first call, because the getters return pointers into the server,
    // whose content the calls change.
    const std::string places[] = {server->GetDataDirectory(),         server->GetTemplatesDirectory(),
                                  server->GetLogFileName(),           server->GetProcessLogsDirectory(),
                                  server->GetMessageLogsDirectory(), server->GetTasksLogsDirectory()};
    // Reads the places anew at each call, in the same order as the array above, so the two can be
    // compared directly.
    auto serverPlaces = [&] {
        return std::vector<std::string>{server->GetDataDirectory(),         server->GetTemplatesDirectory(),
                                        server->GetLogFileName(),           server->GetProcessLogsDirectory(),
                                        server->GetMessageLogsDirectory(), server->GetTasksLogsDirectory()};
    };
    TRV_ConfigObj sent("UserConfig", nullptr);
    ASSERT_EQ(client.Serialize(&sent), 1);

    // Without permissions the call still succeeds: MaxTaskCount becomes 7, while the keys that
    // need a permission are passed over without an error. A caller therefore cannot tell from the
    // result that something was left out.
    ASSERT_EQ(server->DeserializeFromClient(1, &sent, TRV_CFG_PART_ALL, 0), 1);
    EXPECT_STREQ(server->GetUserNameA(), "operator");
    EXPECT_STREQ(server->GetPassword(), "server-secret");
    EXPECT_EQ(server->GetServerLogonMode(), 0u);
    EXPECT_EQ(server->GetEnableOsLogon(), 0);
    EXPECT_EQ(server->GetControlPort(), 8094);
    EXPECT_EQ(server->GetUserList()->IsUserExists("alice"), 1);
    EXPECT_EQ(server->GetUserList()->IsUserExists("mallory"), 0);
    EXPECT_EQ(server->GetMaxTaskCount(), 7u);  // an ordinary setting
    EXPECT_EQ(serverPlaces(), std::vector<std::string>(std::begin(places), std::end(places)));

    // The configuration permission opens the port, the logon option and the six places. The
    // server's user name and the account list stay closed, because they belong to the other
    // permission.
    ASSERT_EQ(server->DeserializeFromClient(1, &sent, TRV_CFG_PART_ALL, TRV_HBK_PERMISSION_CONFIGURATION), 1);
    // The outer parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(serverPlaces(), (std::vector<std::string>{evil + "/data", evil + "/templates", evil + "/log.txt",
                                                        evil + "/process", evil + "/messages", evil + "/tasks"}));
    EXPECT_EQ(server->GetControlPort(), 9999);
    EXPECT_EQ(server->GetEnableOsLogon(), 1);
    EXPECT_STREQ(server->GetUserNameA(), "operator");
    EXPECT_EQ(server->GetUserList()->IsUserExists("mallory"), 0);

    // The data directory is put back to its first value, so that the next call can show that the
    // users permission alone does not move it.
    server->SetDataDirectory(places[0].c_str());
    // Now the user name and the new account are taken. The permissions are thus separate, and
    // neither includes the other.
    ASSERT_EQ(server->DeserializeFromClient(1, &sent, TRV_CFG_PART_ALL, TRV_HBK_PERMISSION_USERS), 1);
    EXPECT_STREQ(server->GetDataDirectory(), places[0].c_str());
    EXPECT_STREQ(server->GetUserNameA(), "intruder");
    EXPECT_EQ(server->GetUserList()->IsUserExists("mallory"), 1);
}

TEST_F(UserConfigTest, DamagedFileIsKeptAsideAndReplacedByDefaults)
{
    auto product = Product(23);
    User(product.get());
    const std::string damaged = "HBKCFG 1\nO QuilConf\nF1 MaxTaskCount=5\ntruncated";
    m_Root.WriteFile("home/.config/Harbrook/harbrook.qly", damaged);

    // Built by hand, because the User helper expects LoadConfig to succeed.
    auto user = std::make_unique<TRV_HbkConfigUser>(product.get(), &m_Params);
    ASSERT_EQ(user->Init(nullptr), 1);
    {
        // The block ends the capture before the directory is searched; only the reports of the
        // failed load are wanted.
        ReportCapture reports;
        EXPECT_EQ(user->LoadConfig(), 0);
        bool warned = false;
        for (const auto& m : reports.Messages())
            warned = warned || (m.Level == 4 && m.Text.find(".corrupt-") != std::string::npos);
        EXPECT_TRUE(warned);
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(UserDir())) {
        std::string name = entry.path().filename();
        // The time in the name is not known to the test, so the file is recognised by its prefix.
        if (name.rfind("harbrook.qly.corrupt-", 0) == 0)
            kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    // Only the length of the suffix is compared: date and time have a fixed width, so the sample
    // time is as long as any other.
    EXPECT_EQ(kept[0].size(), ConfigFile().size() + std::string(".corrupt-20240101_120000").size());
    EXPECT_EQ(ReadWholeFile(kept[0]), damaged);
    // The damaged file was moved and not copied, which leaves its old name free for the defaults.
    EXPECT_FALSE(fs::exists(ConfigFile()));

    // The programs reset; the defaults never overwrite the damaged file.
    ASSERT_EQ(user->ResetConfig(), 1);
    EXPECT_TRUE(fs::exists(ConfigFile()));
    EXPECT_EQ(ReadWholeFile(kept[0]), damaged);
    EXPECT_EQ(User(product.get())->GetModuleList()->Count(), 20u);
}

// A field without a name ("F3=1") among the advanced options: the file is
// damaged, kept aside like any damaged file, and the load fails cleanly;
// the same object from a client is refused.
TEST_F(UserConfigTest, UnnamedFieldIsDamage)
{
    auto product = Product(23);
    User(product.get());
    TRV_ConfigObj root = LoadFile(ConfigFile());
    TRV_ConfigObj* options = root.GetConfigObj("AdvancedOptions");
    ASSERT_NE(options, nullptr);
    // The field is built directly with a null name, since the other overloads are given one. It
    // goes into a nested object, so the check for names must reach below the top level.
    options->AddField(new TRV_Field(nullptr, "1", TRV_FIELD_KIND_INT32));
    SaveFile(root, ConfigFile());
    const std::string content = ReadWholeFile(ConfigFile());
    // Makes sure that the nameless field was really written; otherwise the load below would have
    // nothing to object to.
    ASSERT_NE(content.find("\nF3=1\n"), std::string::npos);

    TRV_HbkConfigUser user(product.get(), &m_Params);
    ASSERT_EQ(user.Init(nullptr), 1);
    {
        ReportCapture reports;
        EXPECT_EQ(user.LoadConfig(), 0);
        EXPECT_TRUE(reports.Contains("Invalid file (unnamed field)"));
        EXPECT_TRUE(reports.Contains("damaged configuration file kept as"));
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(UserDir())) {
        std::string name = entry.path().filename();
        if (name.rfind("harbrook.qly.corrupt-", 0) == 0)
            kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    // What is kept aside is the exact content of the file, so nothing is lost by the failed load.
    EXPECT_EQ(ReadWholeFile(kept[0]), content);
    EXPECT_FALSE(fs::exists(ConfigFile()));

    ReportCapture reports;
    // root still holds the nameless field. The whole object is refused, even with the permission
    // to change the configuration.
    EXPECT_EQ(user.DeserializeFromClient(1, &root, TRV_CFG_PART_ALL, TRV_HBK_PERMISSION_CONFIGURATION), 0);
    EXPECT_TRUE(reports.Contains("configuration with an unnamed field refused"));
}

TEST_F(UserConfigTest, UnreadableBookmarksFailTheLoadAndKeepTheFile)
{
    auto product = Product(23);
    User(product.get());
    TRV_ConfigObj root = LoadFile(ConfigFile());
    TRV_ConfigObj* bookmarks = root.GetConfigObj("Bookmarks");
    ASSERT_NE(bookmarks, nullptr);
    // The address is 5001 characters long, more than a bookmark accepts. The file itself is
    // intact, so this failure comes from reading the bookmarks and not from opening the file.
    bookmarks->AddConfigObj("99")->AddField("Address", ("/" + std::string(5000, 'a')).c_str(), 1);
    SaveFile(root, ConfigFile());
    std::string content = ReadWholeFile(ConfigFile());

    TRV_HbkConfigUser user(product.get(), &m_Params);
    ASSERT_EQ(user.Init(nullptr), 1);
    ReportCapture reports;
    EXPECT_EQ(user.LoadConfig(), 0);
    bool kept = false;
    // The name of the kept file is left open; one regular file with the same content is enough.
    // The type is tested first because the directory also holds subdirectories, which cannot be
    // read as files.
    for (const auto& entry : fs::directory_iterator(UserDir()))
        kept = kept || (entry.is_regular_file() && ReadWholeFile(entry.path()) == content);
    EXPECT_TRUE(kept);
}

TEST_F(UserConfigTest, BadValueIsReportedAndLosesNothing)
{
    auto product = Product(23);
    auto user = User(product.get());
    user->SetMaxLogSize(4096);
    user->SetMaxTaskCount(12);
    ASSERT_EQ(user->SaveConfig(), 1);
    TRV_ConfigObj root = LoadFile(ConfigFile());
    root.DeleteField("MaxLogSize");
    root.AddField("MaxLogSize", "lots", 1);
    root.DeleteField("ProxyPort");
    root.AddField("ProxyPort", "70000", 1);
    TRV_HbkConfigUser reader(product.get(), &m_Params);
    // 777 is neither the default 1024000 nor the saved 4096, so finding it afterwards proves that
    // the bad text left the reader's own value alone.
    reader.SetMaxLogSize(777);
    ReportCapture reports;
    // Bad numbers do not fail the call. They are reported with key and text, and the other
    // settings, here the task count 12, are still read.
    ASSERT_EQ(reader.Deserialize(0, &root, TRV_CFG_PART_ALL), 1);
    EXPECT_EQ(reader.GetMaxLogSize(), 777u);
    // 70000 does not fit a port number of at most 65535. The reader keeps its default and not a
    // value wrapped to 16 bits.
    EXPECT_EQ(reader.GetProxyPort(), 8080);
    EXPECT_EQ(reader.GetMaxTaskCount(), 12u);
    EXPECT_TRUE(reports.Contains("invalid value of MaxLogSize - lots"));
    EXPECT_TRUE(reports.Contains("invalid value of ProxyPort - 70000"));
}

TEST_F(UserConfigTest, NameSuffixAndSafeNames)
{
    auto product = Product(20);
    auto client = User(product.get(), TRV_HBK_CLIENT_CONFIG_SUFFIX);
    EXPECT_EQ(std::string(client->GetConfigFileName()), ConfigFile("_client"));
    // With a suffix the plain name must stay untouched, so that a client and a server of one user
    // do not share a file by accident.
    EXPECT_FALSE(fs::exists(ConfigFile()));

    // A reset keeps the suffix of the first Init.
    client->SetMaxTaskCount(3);
    ASSERT_EQ(client->SaveConfig(), 1);
    // No suffix is passed here, so the reset has to remember the one given to Init.
    ASSERT_EQ(client->ResetConfig(), 1);
    EXPECT_EQ(std::string(client->GetConfigFileName()), ConfigFile("_client"));
    EXPECT_FALSE(fs::exists(ConfigFile()));
    // The saved 3 is gone: a fresh load finds the default task count in the file the reset wrote.
    EXPECT_EQ(User(product.get(), "_client")->GetMaxTaskCount(), TRV_HBK_DESKTOP_TASK_COUNT);

    TRV_HbkConfigUser user(product.get(), &m_Params);
    // The suffix becomes part of a file name. Slashes, a backslash and a control character are
    // refused, so it can neither lead to another directory nor produce an odd name.
    for (const char* suffix : {"/../../escape", "/x", "\\x", "\n"}) {
        ReportCapture reports;
        EXPECT_EQ(user.Init(suffix), 0) << suffix;
        EXPECT_TRUE(reports.Contains("invalid configuration name suffix")) << suffix;
    }
}

// The first start makes a random installation key (0600) beside the user
// configuration, or in the product configuration directory for the service,
// or where HARBROOK_KEY_FILE says; later starts keep it. Passwords are then
// protected with it, and what the built-in key protected or sealed before
// (the shipped plug-ins among it) is still read.
TEST_F(UserConfigTest, FirstStartMakesARandomInstallationKey)
{
    // The variable takes precedence over the usual places, so it is cleared here to let Init
    // choose the key file's place itself.
    ScopedEnv keyEnv("HARBROOK_KEY_FILE", nullptr);
    auto product = Product(23);
    const std::string keyFile = UserDir() + "/key";
    {
        auto user = User(product.get());
        ASSERT_TRUE(fs::exists(keyFile));
        EXPECT_EQ(Mode(keyFile), 0600u);
        const std::string key = TRV_GetDck();
        // The key has 64 characters in memory, and the file holds the same text followed by a
        // newline.
        EXPECT_EQ(key.size(), 64u);
        EXPECT_NE(key, TRV_DCK_DEFAULT);
        EXPECT_EQ(ReadWholeFile(keyFile), key + "\n");
        // The shipped plug-ins, sealed with the built-in key, still load.
        EXPECT_EQ(user->GetModuleList()->Count(), 20u);

        user->SetPassword("server-secret");
        ASSERT_EQ(user->SaveConfig(), 1);
        TRV_ConfigObj root = LoadFile(ConfigFile());
        const char* stored = root.GetField("Password");
        ASSERT_NE(stored, nullptr);
        std::string clear;
        // The built-in key must fail on the stored password and the key in force must open it;
        // together this shows which of the two protected it.
        EXPECT_EQ(TRV_UnprotectValue(stored, clear, TRV_DCK_DEFAULT), 0);
        EXPECT_EQ(TRV_UnprotectValue(stored, clear), 1);
        EXPECT_EQ(clear, "server-secret");

        // A second start keeps the key.
        auto again = User(product.get());
        // Had the second start made a new key, the password saved before could no longer be read.
        EXPECT_EQ(TRV_GetDck(), key);
        EXPECT_STREQ(again->GetPassword(), "server-secret");

        // Values and files of the built-in key are read.
        std::string legacy;
        ASSERT_EQ(TRV_ProtectValue("old-secret", legacy, TRV_DCK_DEFAULT), 1);
        // The value was protected with the built-in key and is opened without naming a key, so
        // reading falls back from the installation key to the built-in one.
        EXPECT_EQ(TRV_UnprotectValue(legacy.c_str(), clear), 1);
        EXPECT_EQ(clear, "old-secret");
        TRV_ConfigObj old("Old", nullptr);
        old.AddField("Name", "value", 1);
        uint32_t error = 0;
        const std::string oldFile = m_Root / "old.qly";
        ASSERT_EQ(old.Save(oldFile.c_str(), TRV_DCK_DEFAULT, &error), 1);
        TRV_ConfigObj loaded("Old", nullptr);
        // The same fallback holds for whole files, not just for single values.
        EXPECT_EQ(loaded.Load(oldFile.c_str(), nullptr, &error), 1);
        EXPECT_STREQ(loaded.GetField("Name"), "value");
        // A file sealed with another key is still refused.
        ASSERT_EQ(old.Save(oldFile.c_str(), "some other key", &error), 1);
        ReportCapture reports;
        EXPECT_EQ(loaded.Load(oldFile.c_str(), nullptr, &error), 0);
    }
    {
        TRV_HbkConfigUser service(product.get(), &m_Params);
        // Has to be set before Init, which picks the directories and the key file's place from it.
        service.SetServiceAccount(1);
        ASSERT_EQ(service.Init(nullptr), 1);
        EXPECT_TRUE(fs::exists(m_ConfDir + "/key"));
        EXPECT_EQ(Mode(m_ConfDir + "/key"), 0600u);
        EXPECT_EQ(TRV_GetDckFile(), m_ConfDir + "/key");
    }
    {
        const std::string named = m_Root / "named-key";
        ScopedEnv namedEnv("HARBROOK_KEY_FILE", named.c_str());
        // Another key: the configuration sealed with the first one stays apart.
        auto user = User(product.get(), "named");
        // The suffix keeps this start away from the default configuration file, which was sealed
        // with the first key and could not be opened with this one.
        EXPECT_TRUE(fs::exists(named));
        EXPECT_EQ(Mode(named), 0600u);
        EXPECT_EQ(ReadWholeFile(named), TRV_GetDck() + "\n");
    }
    // The key file is remembered for the whole process. Without this call, later tests could go on
    // using a path in a directory that is removed with this fixture.
    TRV_SetDckFile(nullptr);
}

TEST_F(UserConfigTest, ServiceAccountKeepsItsFilesInTheDaemonDirectory)
{
    auto product = Product(23);
    TRV_HbkConfigUser user(product.get(), &m_Params);
    user.SetServiceAccount(1);
    ASSERT_EQ(user.Init(nullptr), 1);
    // For a service the file and its data directory lie under the state directory, and nothing is
    // written to the home directory of the account that runs the test.
    EXPECT_EQ(std::string(user.GetConfigFileName()), m_StateDir + "/config/harbrook.qly");
    EXPECT_EQ(std::string(user.GetDataDirectory()), m_StateDir + "/config/data");
    EXPECT_TRUE(fs::exists(m_StateDir + "/config/harbrook.qly"));
    EXPECT_FALSE(fs::exists(ConfigFile()));
}

TEST_F(UserConfigTest, PartsMaskLeavesOtherPartsAlone)
{
    auto product = Product(23);
    auto user = User(product.get());
    user->AddBookmark("Projects", "/srv/projects", nullptr);
    user->GetCommandList();
    TRV_ConfigObj object("UserConfig", nullptr);
    ASSERT_EQ(user->Serialize(&object), 1);

    auto target = User(product.get());
    // The target is made different from the object in each part the mask leaves out. If one of
    // them were read after all, its count would change.
    target->ClearBookmarks();
    target->ClearShortcuts();
    target->AddShortcut(0, "Esc", 1);
    target->GetModuleList()->ClearAll();
    target->GetExportProfiles()->AddProfile("Local", nullptr, nullptr);
    target->SetMaxTaskCount(99);
    // The one plain setting gets a value that neither side had, so it is clear that it came from
    // this object.
    object.DeleteField("MaxTaskCount");
    object.AddField("MaxTaskCount", uint32_t(55), 1);
    ASSERT_EQ(target->Deserialize(1, &object, TRV_CFG_PART_COMMANDS), 1);
    EXPECT_EQ(target->GetMaxTaskCount(), 55u);            // plain settings are always read
    EXPECT_EQ(target->GetBookmarks()->Count(), 0u);       // bookmarks untouched
    // Just the one shortcut added above remains: the defaults are not filled in either when the
    // shortcuts are not among the requested parts.
    EXPECT_EQ(target->GetKeyboardShortcuts()->Count(), 1u);
    EXPECT_EQ(target->GetModuleList()->Count(), 0u);
    EXPECT_EQ(target->GetExportProfiles()->Count(), 1u);
}

TEST_F(UserConfigTest, ShortcutsAreCompletedFromTheDefaults)
{
    auto product = Product(23);
    User(product.get());
    TRV_ConfigObj base = LoadFile(ConfigFile());
    ASSERT_EQ(base.GetConfigObj("Shortcuts")->GetFieldCount(), 35u);
    // Keep is the number of shortcuts left in the file. With 34 the missing last key is not
    // restored, because its command still has another one. With 33 the command of "Del" has none,
    // so that key comes back and makes 34. An empty list takes the full set of 35.
    const struct {
        uint32_t Keep;
        uint32_t Expected;
    } cases[] = {{34, 34}, {33, 34}, {0, 35}};
    for (const auto& c : cases) {
        // Each case cuts down its own copy, so base stays complete for the next one.
        TRV_ConfigObj root(base);
        TRV_ConfigObj* shortcuts = root.GetConfigObj("Shortcuts");
        // Fields are removed from the end, which keeps the defaults in their order and makes Keep
        // a plain count of the leading entries.
        while (shortcuts->GetFieldCount() > c.Keep)
            shortcuts->GetFieldList()->DeleteTailItem();
        TRV_HbkConfigUser user(product.get(), &m_Params);
        ASSERT_EQ(user.Deserialize(0, &root, TRV_CFG_PART_ALL), 1);
        // The 34th default is "Del" (command 15); a list of 33 gets only the
        // first default key of each command that has none.
        EXPECT_EQ(user.GetKeyboardShortcuts()->Count(), c.Expected) << c.Keep;
    }
    // Two fields of one key sequence fail the load of the set and repair it.
    TRV_ConfigObj root(base);
    root.GetConfigObj("Shortcuts")->Clear();
    root.GetConfigObj("Shortcuts")->AddField("F1", "6", 0);
    root.GetConfigObj("Shortcuts")->AddField("F1", "7", 0);
    TRV_HbkConfigUser user(product.get(), &m_Params);
    ReportCapture reports;
    // The call as a whole still succeeds; only the shortcuts are replaced by defaults, and two
    // reports say so.
    ASSERT_EQ(user.Deserialize(0, &root, TRV_CFG_PART_ALL), 1);
    EXPECT_TRUE(reports.Contains("Cannot load keyboard shortcuts."));
    EXPECT_TRUE(reports.Contains("Resetting to default keyboard shortcuts."));
    // A lower bound is enough here: the point is that the set is filled again and not left with
    // the one or two broken entries.
    EXPECT_GE(user.GetKeyboardShortcuts()->Count(), 30u);
}

TEST_F(UserConfigTest, SoundsForDesktopProductsOnly)
{
    for (uint32_t type : {20u, 23u}) {
        auto product = Product(type);
        auto user = User(product.get());
        TRV_ConfigObj root("UserConfig", nullptr);
        ASSERT_EQ(user->Serialize(&root), 1);
        // The list is removed from the object so that the reader has to decide by itself. Type 20
        // fills in default sounds, while type 23 is left without any.
        root.DeleteField("SoundList");
        TRV_HbkConfigUser reader(product.get(), &m_Params);
        ASSERT_EQ(reader.Deserialize(0, &root, TRV_CFG_PART_ALL), 1);
        EXPECT_EQ(reader.GetSoundList()->Count() > 0, type == 20) << type;
    }
}

TEST_F(UserConfigTest, EmptyLogDirectoriesBecomeTheUsersDirectory)
{
    auto product = Product(23);
    auto user = User(product.get());
    // A new configuration has these three directories empty; after Init and LoadConfig they hold
    // the home directory, so logs do not end up in whatever directory the program runs in.
    EXPECT_EQ(std::string(user->GetProcessLogsDirectory()), m_Home);
    EXPECT_EQ(std::string(user->GetMessageLogsDirectory()), m_Home);
    EXPECT_EQ(std::string(user->GetTasksLogsDirectory()), m_Home);
    char reports[TRV_MAX_PATH];
    // Building the name also creates the directory, which did not have to exist before.
    ASSERT_EQ(user->BuildReportsDirName(reports, sizeof(reports)), 1);
    EXPECT_EQ(std::string(reports), UserDir() + "/data/reports");
    EXPECT_TRUE(fs::is_directory(reports));
}

TEST_F(UserConfigTest, CloneCopiesEverythingAndHasNoFile)
{
    auto product = Product(23);
    auto user = User(product.get());
    user->SetEmailPassword("mail-secret");
    user->SetMaxBatchTasks(4);
    user->AddBookmark("Projects", "/srv/projects", nullptr);
    // The caller owns the clone, so it goes straight into a unique pointer.
    std::unique_ptr<TRV_HbkConfigUser> copy(user->Clone(1));
    ASSERT_NE(copy, nullptr);
    // The clone has no file name on purpose: it is a working copy and must not write over the file
    // of the original.
    EXPECT_STREQ(copy->GetConfigFileName(), "");
    EXPECT_STREQ(copy->GetEmailPassword(), "mail-secret");
    EXPECT_EQ(copy->GetMaxBatchTasks(), 4u);
    EXPECT_EQ(Form(*copy)->Compare(Form(*user).get()), 1);
    std::string before = ReadWholeFile(ConfigFile());
    copy->SetMaxBatchTasks(9);
    // Saving without a file name succeeds and writes nothing, so code that works on a clone needs
    // no special case. The original's file is compared byte for byte.
    EXPECT_EQ(copy->SaveConfig(), 1);
    EXPECT_EQ(ReadWholeFile(ConfigFile()), before);
}

TEST_F(UserConfigTest, ShortcutInUseAnywhere)
{
    auto product = Product(20);
    auto user = User(product.get());
    // A key can be taken in three places: the keyboard shortcuts, the bookmarks and the commands.
    // This one comes from the defaults; the other two are added below.
    EXPECT_EQ(user->IsShortcutInUse("Ctrl+B"), 1);
    EXPECT_EQ(user->IsShortcutInUse("Ctrl+Alt+9"), 0);
    user->AddBookmark("Projects", "/srv/projects", "Ctrl+Alt+9");
    EXPECT_EQ(user->IsShortcutInUse("Ctrl+Alt+9"), 1);
    // The command is put in as a serialised list entry. That is enough for the key check and
    // avoids creating a command with its own file.
    TRV_ConfigObj list("CommandList", nullptr);
    TRV_ConfigObj* command = list.AddConfigObj("Find");
    command->AddField("Name", "Find", 1);
    command->AddField("Id", uint32_t(0), 1);
    command->AddField("Type", uint32_t(0), 1);
    command->AddField("Shortcut", "Ctrl+Alt+F", 1);
    ASSERT_EQ(user->GetCommandList()->Deserialize(&list), 1);
    EXPECT_EQ(user->IsShortcutInUse("Ctrl+Alt+F"), 1);
    // Empty and null keys do not count as in use, even though a bookmark without a key holds an
    // empty text that would match.
    EXPECT_EQ(user->IsShortcutInUse(""), 0);
    EXPECT_EQ(user->IsShortcutInUse(nullptr), 0);
}

TEST_F(UserConfigTest, DefaultPluginsMissingOrDamagedAreSkipped)
{
    auto product = Product(23);
    TRV_HbkConfigUser user(product.get(), &m_Params);
    ASSERT_EQ(user.InitDefaultPlugins(), 1);
    EXPECT_EQ(user.GetModuleList()->Count(), 20u);

    // One file is missing and one is unreadable, so both kinds of failure are met in a single run:
    // 20 less 2 leaves 18.
    fs::remove(PluginFile("Music and Audio Files"));
    m_Root.WriteFile("share/plugins/Size-Based Classification Plugin.qly", "HBKCFG 1\ndamaged\n");
    {
        ReportCapture reports;
        // The list held 20 modules from the first call. Finding 18 now shows that the call starts
        // over instead of adding to what is there.
        ASSERT_EQ(user.InitDefaultPlugins(), 1);
        EXPECT_TRUE(reports.Contains("Plug-in file does not exist"));
        EXPECT_TRUE(reports.Contains("Cannot load plug-in file"));
    }
    EXPECT_EQ(user.GetModuleList()->Count(), 18u);
    EXPECT_EQ(user.IsModuleExists("Music and Audio Files"), 0);
    EXPECT_EQ(user.IsModuleExists("Hidden Music and Audio Files"), 1);

    // Removing a file that is already gone only returns false, so the plug-in deleted above does
    // no harm here.
    for (const char* name : kDefaultPlugins)
        fs::remove(PluginFile(name));
    ReportCapture reports;
    // Single failures are skipped, but when no plug-in can be loaded at all the call reports
    // failure and leaves the list empty.
    EXPECT_EQ(user.InitDefaultPlugins(), 0);
    EXPECT_EQ(user.GetModuleList()->Count(), 0u);
}

TEST_F(UserConfigTest, DefaultPluginTable)
{
    auto product = Product(23);
    TRV_HbkConfigUser user(product.get(), &m_Params);
    TRV_List<tagTRV_PLUGIN_INFO*> list;
    ASSERT_EQ(user.GetDefaultPlugins(&list), 1);
    ASSERT_EQ(list.Count(), 20u);
    EXPECT_STREQ(list.GetHead()->m_Item->Name, "Default File Classification Plugin");
    EXPECT_STREQ(list.GetTail()->m_Item->Icon, "image_16px.png");
    // A name that is already listed counts as success but is not added twice; only a new name
    // makes the list grow.
    EXPECT_EQ(user.AddDefaultPlugin(&list, "Music and Audio Files", "x.png"), 1);
    EXPECT_EQ(list.Count(), 20u);
    EXPECT_EQ(user.AddDefaultPlugin(&list, "Extra Plugin", "x.png"), 1);
    EXPECT_EQ(list.Count(), 21u);
    // The list holds pointers to the entries, so it is emptied through the configuration that
    // filled it before it goes out of scope.
    EXPECT_EQ(user.ClearDefaultPlugins(&list), 1);
    EXPECT_EQ(list.Count(), 0u);
    // The name becomes part of a file path, so one that climbs out of the directory is refused,
    // and so is an empty one.
    EXPECT_EQ(user.RegisterPlugin("../escape", "x.png", 0), 0);
    EXPECT_EQ(user.RegisterPlugin("", "x.png", 1), 0);
}

TEST_F(UserConfigTest, NewVersionRegistersTheDefaultsAgainAndKeepsCustomPlugins)
{
    auto product = Product(23);
    auto user = User(product.get());
    // A custom plug-in in the user's plug-ins directory.
    {
        // A shipped plug-in serves as the template: it gets a new name and is saved in the user's
        // directory, which makes it a valid custom plug-in. The block ends the module before its
        // file is registered.
        TRV_ClsModule module(product.get(), user.get(), &m_Params);
        ASSERT_EQ(module.Load(PluginFile("Size-Based Classification Plugin").c_str(), 0, 0), 1);
        module.SetModuleName("My Sizes");
        ASSERT_EQ(module.Save((UserDir() + "/plugins/My Sizes.qly").c_str()), 1);
    }
    ASSERT_EQ(user->RegisterPlugin("My Sizes", "size_16px.png", 0), 1);
    // Deleting the module takes it off the list only. Its file belongs to the installation and is
    // used by others as well.
    ASSERT_EQ(user->GetModuleList()->DeleteModule("Pictures and Image Files"), 1);
    ASSERT_TRUE(fs::exists(PluginFile("Pictures and Image Files")));  // a shared plug-in stays
    ASSERT_EQ(user->SaveConfig(), 1);

    // A file written by another version, and a new plug-in in the installation.
    TRV_ConfigObj root = LoadFile(ConfigFile());
    // The file now claims version 16.8.23 while the program is 16.8.24; that difference is what
    // makes the next load register the defaults again.
    root.DeleteField("Version");
    root.AddField("Version", "16.8.23", 1);
    SaveFile(root, ConfigFile());
    fs::copy_file(PluginFile("Music and Audio Files"), PluginFile("New Plugin"));

    auto loaded = User(product.get());
    // The object remembers the version it read, while the file has already been rewritten with the
    // current one, as the check further down shows.
    EXPECT_STREQ(loaded->GetSavedProductVersion(), "16.8.23");
    // This default was deleted before the save and is back, so a change of version also undoes
    // such a deletion.
    EXPECT_EQ(loaded->IsModuleExists("Pictures and Image Files"), 1);
    TRV_ClsModuleInfo* custom = nullptr;
    ASSERT_EQ(loaded->GetModuleInfo("My Sizes", &custom), 1);
    // The custom plug-in is registered anew as well: it returns with the general icon and not with
    // the size_16px.png given at its first registration.
    EXPECT_STREQ(custom->GetIconName(), "plugin_16px.png");
    // The 20 defaults and "My Sizes" make 21. The new file in the installation is not registered
    // by itself.
    EXPECT_EQ(loaded->GetModuleList()->Count(), 21u);
    EXPECT_STREQ(LoadFile(ConfigFile()).GetField("Version"), "16.8.24");

    TRV_List<uint32_t> names;
    // It is offered here instead: just the plug-in files that no module stands for are listed, by
    // name.
    ASSERT_EQ(loaded->GetUnregisteredPlugins(&names), 1);
    ASSERT_EQ(names.Count(), 1u);
    EXPECT_STREQ(names.GetHead()->m_Name, "New Plugin");
}

TEST_F(UserConfigTest, CrashLogStartsWhenItsOptionIsOn)
{
    auto product = Product(20);
    auto user = User(product.get());
    EXPECT_STREQ(user->GetCrashLog()->GetLogFileName(), "");
    // Setting the option and saving does not open a log in this object; the test looks for the log
    // in a configuration loaded afterwards.
    ASSERT_EQ(user->SetAdvancedOption("Enable Crash Log File", 1), 1);
    ASSERT_EQ(user->SaveConfig(), 1);
    auto loaded = User(product.get());
    std::string log = loaded->GetCrashLog()->GetLogFileName();
    ASSERT_FALSE(log.empty());
    // Position 0 makes this a test for the beginning of the path: the log has to lie under the
    // home directory.
    EXPECT_EQ(log.rfind(m_Home + "/", 0), 0u) << log;
    EXPECT_TRUE(fs::exists(log));
}

TEST_F(UserConfigTest, SettingsFileOfTheEarlierCodeReadsBackAndIsWrittenTheSame)
{
    auto product = Product(23);
    auto user = User(product.get());
    FillEverySetting(user.get());
    TRV_ConfigObj rows = SettingsRows(*user);
    // The file's 87 plain fields less the product's own four. A new setting changes this number
    // and needs a new fixture.
    ASSERT_EQ(rows.GetFieldCount(), 83u);
    const std::string written = UserDir() + "/settings.qly";
    uint32_t error = 0;
    ASSERT_EQ(rows.Save(written.c_str(), kSettingsFixtureKey, &error), 1);
    // Comparing the raw bytes requires that saving the same fields with the same key gives the
    // same file. It covers the order, the field kinds and the text form together.
    EXPECT_EQ(ReadWholeFile(written), ReadWholeFile(kSettingsFixture));

    TRV_ConfigObj earlier("QuilConf", nullptr);
    ASSERT_EQ(earlier.Load(kSettingsFixture, kSettingsFixtureKey, &error), 1);
    auto read = User(product.get());
    // The parts mask is 0, so none of the nested lists is asked for; the plain settings are read
    // whatever the mask says.
    ASSERT_EQ(read->Deserialize(0, &earlier, 0), 1);
    TRV_ConfigObj readRows = SettingsRows(*read);
    // The fixture has markers in place of passwords. They are taken in as ordinary text and
    // written out again as markers, so the two texts can be equal.
    EXPECT_EQ(test_support::Text(&readRows), test_support::Text(&rows));
}

// Two programs of one user (the utility and a server) hold the same file in
// two configuration objects and save in turns: each save keeps what the
// other saved meanwhile, for every pair of changes.
TEST_F(UserConfigTest, TwoWritersOfOneFileKeepEachOthersChanges)
{
    auto product = Product(23);
    auto first = User(product.get());
    auto second = User(product.get());

    // Holds a writer and what the file should show of its work in the end: the commands that must
    // exist, those that must not, and the last value of its own setting.
    struct Writer {
        TRV_HbkConfigUser* User;
        std::string Tag;
        std::vector<std::string> Present;
        std::vector<std::string> Gone;
        std::string Setting;
    };
    // One change of a writer in round i; what it leaves is noted on the writer.
    using Change = void (*)(Writer&, const std::string&);
    struct Kind {
        const char* Name;
        Change Apply;
    };
    static const Kind kinds[] = {
        {"add",
         [](Writer& w, const std::string& name) {
             ASSERT_EQ(w.User->GetCommandList()->AddCommand(name.c_str(), TRV_CMD_ANALYZE, nullptr, 1), 1) << name;
             w.Present.push_back(name);
         }},
        {"import",
         [](Writer& w, const std::string& name) {
             TRV_Command command(w.User);
             command_test::MakeCommand(&command, name.c_str(), TRV_CMD_SEARCH);
             ASSERT_EQ(w.User->GetCommandList()->ImportCommand(&command), 1) << name;
             w.Present.push_back(name);
         }},
        {"copy",
         [](Writer& w, const std::string& name) {
             // Copies the writer's first command, which is why each writer gets a seed command
             // before the rounds begin.
             ASSERT_EQ(w.User->GetCommandList()->CopyCommand(w.Present.front().c_str(), name.c_str()), 1) << name;
             w.Present.push_back(name);
         }},
        {"rename",
         [](Writer& w, const std::string& name) {
             // The command to rename is made first, so the change does not depend on earlier
             // rounds. The old name must be gone in the end, even though the other writer may have
             // read it meanwhile.
             const std::string old = name + " old";
             ASSERT_EQ(w.User->GetCommandList()->AddCommand(old.c_str(), TRV_CMD_ANALYZE, nullptr, 1), 1);
             ASSERT_EQ(w.User->GetCommandList()->RenameCommand(old.c_str(), name.c_str()), 1) << name;
             w.Present.push_back(name);
             w.Gone.push_back(old);
         }},
        {"delete",
         [](Writer& w, const std::string& name) {
             // The command is added and deleted at once. It must not come back when the other
             // writer saves its own view of the list.
             ASSERT_EQ(w.User->GetCommandList()->AddCommand(name.c_str(), TRV_CMD_ANALYZE, nullptr, 1), 1);
             ASSERT_EQ(w.User->GetCommandList()->DeleteCommand(name.c_str()), 1) << name;
             w.Gone.push_back(name);
         }},
        {"move",
         [](Writer& w, const std::string&) {
             // Only the order changes, so nothing is noted. What counts is that the save it causes
             // does not drop the other writer's commands.
             ASSERT_EQ(w.User->GetCommandList()->MoveCommandDown(w.Present.front().c_str()), 1);
         }},
        {"setting",
         [](Writer& w, const std::string& name) {
             w.Setting = name;
             // The writers use different settings, because for a setting they shared the later
             // save would simply win and prove nothing.
             if (w.Tag == "A")
                 w.User->SetProxyServer(name.c_str());
             else
                 w.User->SetEmailServer(name.c_str());
             // A setter changes only memory, so this entry has to save by itself; the command list
             // calls above are used without a separate save.
             ASSERT_EQ(w.User->SaveConfig(), 1);
         }},
    };

    Writer a{first.get(), "A", {}, {}, ""};
    Writer b{second.get(), "B", {}, {}, ""};
    for (Writer* w : {&a, &b}) {
        const std::string seed = "Seed " + w->Tag;
        ASSERT_EQ(w->User->GetCommandList()->AddCommand(seed.c_str(), TRV_CMD_ANALYZE, nullptr, 1), 1);
        w->Present.push_back(seed);
    }
    // Seven kinds against seven give 49 rounds, in which A acts first and B second. The pair is
    // part of the name, for example "A add-rename", so no two rounds ask for the same command
    // name.
    for (const Kind& ka : kinds) {
        for (const Kind& kb : kinds) {
            const std::string pair = std::string(ka.Name) + "-" + kb.Name;
            ka.Apply(a, "A " + pair);
            kb.Apply(b, "B " + pair);
        }
    }

    // A third program reads the file: every command of both, each with its
    // own file, and the last setting of each.
    auto reader = User(product.get());
    TRV_CommandList* list = reader->GetCommandList();
    for (const Writer* w : {&a, &b}) {
        for (const std::string& name : w->Present) {
            TRV_CommandInfo* info = nullptr;
            ASSERT_EQ(list->GetCommandInfo(name.c_str(), &info), 1) << name;
            TRV_Command command(reader.get());
            // Loading goes through the command's own file. The name inside must match the entry,
            // so files mixed up between the writers would show.
            ASSERT_EQ(list->LoadCommand(info, &command), 1) << name;
            EXPECT_EQ(std::string(command.GetName()), name);
        }
        for (const std::string& name : w->Gone)
            EXPECT_EQ(list->IsCommandExists(name.c_str()), 0) << name;
    }
    // Four of the seven kinds leave a command, so 28 and the seed make 29 per writer and 58 in the
    // file. An exact count also catches leftovers that neither writer knows of.
    EXPECT_EQ(list->Count(), a.Present.size() + b.Present.size());
    // The last round is "setting-setting", so each setting must hold the value its writer stored
    // there.
    EXPECT_EQ(std::string(reader->GetProxyServer()), a.Setting);
    EXPECT_EQ(std::string(reader->GetEmailServer()), b.Setting);
}

// A load that repairs what it read saves at once; another program's save
// between the read and that save (here: a rename, made while the load
// reports a value it kept) stays: the repair's base is the file as read.
TEST_F(UserConfigTest, ASaveMadeByTheLoadKeepsWhatAnotherProgramSavedMeanwhile)
{
    auto product = Product(23);
    auto first = User(product.get());
    ASSERT_EQ(first->GetCommandList()->AddCommand("Before", TRV_CMD_ANALYZE, nullptr, 1), 1);
    // Loaded before the file is altered, so this object is an independent program that already
    // knows the command it will rename.
    auto other = User(product.get());
    // A file of an older version (the load validates and saves) with a
    // value the load reports and keeps.
    TRV_ConfigObj file = LoadFile(ConfigFile());
    TRV_Field* field = nullptr;
    ASSERT_EQ(file.GetFieldByName("Version", &field), 1);
    ASSERT_EQ(field->SetValue("16.0.1"), 1);
    ASSERT_EQ(file.GetFieldByName("MaxTaskCount", &field), 1);
    ASSERT_EQ(field->SetValue("many"), 1);
    SaveFile(file, ConfigFile());

    bool renamed = false;
    // The sink is called from within the load, which places the rename between reading the file
    // and the repairing save. Restoring the previous sink afterwards is essential, because the
    // lambda refers to local variables of this test.
    TRV_ReportSink previous = TRV_SetReportSink([&](const tagTRV_REPORT_MESSAGE& message) {
        // The flag is set before the rename starts, so a report of the same kind made during the
        // rename cannot start a second one.
        if (!renamed && message.Text && strstr(message.Text, "invalid value of MaxTaskCount")) {
            renamed = true;
            EXPECT_EQ(other->GetCommandList()->RenameCommand("Before", "After"), 1);
        }
    });
    TRV_HbkConfigUser loading(product.get(), &m_Params);
    ASSERT_EQ(loading.Init(nullptr), 1);
    EXPECT_EQ(loading.LoadConfig(), 1);
    TRV_SetReportSink(previous);
    // Shows that the expected report came and the rename really happened in the middle of the
    // load.
    ASSERT_TRUE(renamed);

    auto reader = User(product.get());
    // Had the load saved just what it had read, "Before" would be back in the file and "After"
    // would be missing.
    EXPECT_EQ(reader->GetCommandList()->IsCommandExists("After"), 1);
    EXPECT_EQ(reader->GetCommandList()->IsCommandExists("Before"), 0);
}
