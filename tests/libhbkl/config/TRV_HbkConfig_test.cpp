/*
 * Checks the product configuration object through its setters, its key/value tree and its sealed
 * file. A typical case fills a TRV_HbkConfig, sends it through Serialize and Deserialize, or
 * through Init followed by SaveConfig or LoadConfig, and compares what the getters return. Init
 * must come first in the file cases because it supplies the path the other two use. The fixture
 * provides a working root, a configuration directory and a data directory. HARBROOK_DATA_DIR
 * overrides a stored root directory, so cases that expect the stored one clear that variable
 * before reading.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "libhbkl/ConfigTestSupport.h"
#include "support/ReportCapture.h"

namespace {

using HbkConfigTest = ConfigPlacesTest;

// Sets each stored setting to something other than its default, so a key that is lost or swapped
// on the way through a file shows up as a difference. The product type comes from the constructor
// instead, and the OEM identity switch is not among the stored keys.
void Fill(TRV_HbkConfig& config)
{
    config.SetRootDir("/opt/harbrook");
    config.SetHttpdDir("/opt/harbrook/httpd");
    config.SetWebServerName("web.example.com");
    config.SetWebDirectory("/harbrook");
    config.SetWebPortNumber(8443);
    config.SetUpdateServerName("updates.example.com");
    config.SetUpdatePortNumber(443);
    config.SetUpdateResourceName("/check");
    config.SetOnlineHelpUrl("https://help.example.com");
    config.SetReleaseNotesUrl("https://notes.example.com");
    config.SetProductPageUrl("https://product.example.com");
    config.SetPluginsHelpUrl("https://plugins.example.com");
    config.SetControlPort(8094);
    config.SetWebAccessPort(8080);
    config.SetOemProductName("Reseller Suite");
    config.SetOemProductUrl("https://reseller.example.com/suite");
    config.SetOemVendorName("Reseller Inc.");
    config.SetOemVendorUrl("https://reseller.example.com");
    // The two permission checks default to 1 and the two switches after them to 0, so the values
    // here are the opposite of a new configuration's.
    config.SetCheckClientRepsPermissions(0);
    config.SetCheckClientOpsPermissions(0);
    config.SetReadOnlyMode(1);
    config.SetAllowPluginCommands(1);
}

}  // namespace

TEST_F(HbkConfigTest, DefaultsOfANewConfiguration)
{
    TRV_HbkConfig config(23);
    EXPECT_EQ(config.IsObjectValid(), 1u);
    EXPECT_EQ(config.GetProductType(), 23u);
    // Name only labels a failing row, since several rows expect the same empty text.
    struct Text {
        const char* Name;
        const char* Value;
        const char* Expected;
    } texts[] = {
        {"ConfigFileName", config.GetConfigFileName(), ""},
        {"SavedProductVersion", config.GetSavedProductVersion(), ""},
        {"HttpdDir", config.GetHttpdDir(), ""},
        {"WebServerName", config.GetWebServerName(), ""},
        {"WebDirectory", config.GetWebDirectory(), ""},
        {"UpdateServerName", config.GetUpdateServerName(), ""},
        {"UpdateResourceName", config.GetUpdateResourceName(), ""},
        {"OnlineHelpUrl", config.GetOnlineHelpUrl(), ""},
        {"ReleaseNotesUrl", config.GetReleaseNotesUrl(), ""},
        {"ProductPageUrl", config.GetProductPageUrl(), ""},
        {"PluginsHelpUrl", config.GetPluginsHelpUrl(), ""},
        {"OemProductName", config.GetOemProductName(), "OEM Product Name"},
        {"OemProductUrl", config.GetOemProductUrl(), ""},
        {"OemVendorName", config.GetOemVendorName(), "OEM Vendor Name"},
        {"OemVendorUrl", config.GetOemVendorUrl(), ""},
        // An unconfigured installation finds its program data.
        {"RootDir", config.GetRootDir(), m_DataDir.c_str()},
    };
    for (const Text& t : texts)
        EXPECT_STREQ(t.Value, t.Expected) << t.Name;
    // The plugins directory has no value of its own here: it is the root directory with "/plugins"
    // appended.
    EXPECT_EQ(std::string(config.GetPluginsDirectory()), m_DataDir + "/plugins");
    EXPECT_EQ(config.GetWebPortNumber(), 0);
    EXPECT_EQ(config.GetUpdatePortNumber(), 0);
    EXPECT_EQ(config.GetControlPort(), 0);
    EXPECT_EQ(config.GetWebAccessPort(), 0);
    // New installations check client permissions.
    EXPECT_EQ(config.GetCheckClientRepsPermissions(), 1);
    EXPECT_EQ(config.GetCheckClientOpsPermissions(), 1);
    EXPECT_EQ(config.GetReadOnlyMode(), 0);
    EXPECT_EQ(config.GetAllowPluginCommands(), 0);
    EXPECT_EQ(config.IsOemIdentity(), 0);
}

TEST_F(HbkConfigTest, IsServerForTheServerProductTypes)
{
    // Both sides of the boundary are listed: 22 is the last type that is not a server, 23 the
    // first that is.
    const struct {
        uint32_t Type;
        uint32_t Server;
    } cases[] = {{20, 0}, {21, 0}, {22, 0}, {23, 1}, {24, 1}, {25, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(TRV_HbkConfig(c.Type).IsServer(), c.Server) << c.Type;
}

TEST_F(HbkConfigTest, InitNamesTheFileInTheConfigurationDirectory)
{
    TRV_HbkConfig config(23);
    ASSERT_EQ(config.Init("harbrook"), 1);
    EXPECT_EQ(std::string(config.GetConfigFileName()), m_ConfDir + "/harbrook.qly");
    // A second Init replaces the file name set by the first; it does not need a new object.
    ASSERT_EQ(config.Init("site-b"), 1);
    EXPECT_EQ(std::string(config.GetConfigFileName()), m_ConfDir + "/site-b.qly");
}

TEST_F(HbkConfigTest, InitRefusesNamesThatAreNotOneFileName)
{
    TRV_HbkConfig config(23);
    // A valid name goes in first, so that the loop can show that a refused name leaves the earlier
    // path in place.
    ASSERT_EQ(config.Init("harbrook"), 1);
    for (const char* name : {"", ".", "..", "../harbrook", "a/b", "a\\b", "tab\there"}) {
        // A new capture for each name makes every refusal produce its own report; one shared
        // capture would be satisfied by the first.
        ReportCapture reports;
        EXPECT_EQ(config.Init(name), 0) << name;
        EXPECT_TRUE(reports.Contains("TRV_HbkConfig::Init: invalid configuration name")) << name;
        EXPECT_EQ(std::string(config.GetConfigFileName()), m_ConfDir + "/harbrook.qly") << name;
    }
    ReportCapture reports;
    EXPECT_EQ(config.Init(nullptr), 0);
}

TEST_F(HbkConfigTest, InitFailsQuietlyWhenTheDirectoryIsMissing)
{
    // Points the configuration directory at a path that does not exist. The name itself is valid,
    // so Init returns 0 without the report that a bad name causes.
    ScopedEnv conf("HARBROOK_CONF_DIR", (m_Root / "absent").c_str());
    TRV_HbkConfig config(23);
    ReportCapture reports;
    EXPECT_EQ(config.Init("harbrook"), 0);
    EXPECT_TRUE(reports.Messages().empty());
}

TEST_F(HbkConfigTest, FileKeepsEveryKeyInOrderAndReadsBack)
{
    TRV_HbkConfig config(24);
    Fill(config);
    ASSERT_EQ(config.Init("harbrook"), 1);
    // Starts at 1 so that the check for 0 proves a successful save writes the error code.
    uint32_t error = 1;
    ASSERT_EQ(config.SaveConfig(&error), 1);
    EXPECT_EQ(error, 0u);
    // Only the owner may read or write the saved file.
    EXPECT_EQ(Mode(config.GetConfigFileName()), 0600u);

    // Reads the file as a plain tree, past the configuration class, to see exactly which keys were
    // stored. The null key opens what SaveConfig wrote.
    TRV_ConfigObj root("QuilCfg", nullptr);
    ASSERT_EQ(root.Load(config.GetConfigFileName(), nullptr, &error), 1);
    // The order belongs to the file format and does not follow the order of the setter calls: Fill
    // sets OemProductUrl before OemVendorName, yet it is stored after OemVendorUrl.
    const std::vector<std::string> order = {
        "FileType", "Platform", "ProductType", "Version", "RootDir", "HttpdDir", "WebServerName", "WebDirectory",
        "WebPortNumber", "UpdateServerName", "UpdatePortNumber", "UpdateResourceName", "OnlineHelpUrl",
        "ReleaseNotesUrl", "ProductPageUrl", "PluginsHelpUrl", "ControlPort", "WebAccessPort", "OemProductName",
        "OemVendorName", "OemVendorUrl", "OemProductUrl", "CheckClientRepsPermissions", "CheckClientOpsPermissions",
        "ReadOnlyMode", "AllowPluginCommands"};
    EXPECT_EQ(FieldNames(root), order);
    EXPECT_STREQ(root.GetField("FileType"), "1008");
    EXPECT_STREQ(root.GetField("Platform"), "Harbrook");
    EXPECT_STREQ(root.GetField("Version"), "16.8.24");

    // With the variable still set, loading would replace /opt/harbrook by the data directory, and
    // both the comparison of the trees and the plugins path would fail.
    ScopedEnv data("HARBROOK_DATA_DIR", nullptr);
    // Built with type 20 so that the 24 seen after loading can only have come from the file.
    TRV_HbkConfig loaded(20);
    ASSERT_EQ(loaded.Init("harbrook"), 1);
    ASSERT_EQ(loaded.LoadConfig(&error), 1);
    EXPECT_EQ(loaded.GetProductType(), 24u);
    EXPECT_STREQ(loaded.GetSavedProductVersion(), "16.8.24");
    // Comparing the two serialized trees covers all stored keys at once, including ones added
    // later.
    TRV_ConfigObj again("QuilCfg", nullptr);
    ASSERT_EQ(loaded.Serialize(&again), 1);
    TRV_ConfigObj first("QuilCfg", nullptr);
    ASSERT_EQ(config.Serialize(&first), 1);
    EXPECT_EQ(again.Compare(&first), 1);
    EXPECT_STREQ(loaded.GetPluginsDirectory(), "/opt/harbrook/plugins");
}

// A product configuration file as an earlier release wrote it (sealed with
// a fixed key): it reads back to the configuration it was made from, and
// that configuration writes it again byte for byte.
TEST_F(HbkConfigTest, EarlierFileReadsBackAndIsWrittenAgainByteForByte)
{
    // The stored root directory has to survive the load, or the second writing would differ from
    // the fixture in RootDir.
    ScopedEnv data("HARBROOK_DATA_DIR", nullptr);
    const std::string fixture = HBK_TEST_DATA_DIR "/config/records/product.qly";
    constexpr const char* kKey = "records-fixture";
    TRV_HbkConfig config(24);
    Fill(config);
    // Seals a configuration with the fixture's key and returns the raw bytes. Equal bytes require
    // that Save puts nothing random or time-dependent into the file for a given tree and key. The
    // checks inside are EXPECT because ASSERT cannot be used in a function that returns a value.
    auto saved = [&](const TRV_HbkConfig& from) {
        TRV_ConfigObj root("QuilCfg", nullptr);
        EXPECT_EQ(from.Serialize(&root), 1);
        const std::string path = m_Root.Path() + "/product.qly";
        uint32_t error = 0;
        EXPECT_EQ(root.Save(path.c_str(), kKey, &error), 1);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::ifstream in(fixture, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixture that could not be opened reads as empty text, so stop here rather than report a
    // misleading difference.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(saved(config), bytes);

    TRV_ConfigObj stored("QuilCfg", nullptr);
    uint32_t error = 0;
    ASSERT_EQ(stored.Load(fixture.c_str(), kKey, &error), 1);
    TRV_HbkConfig loaded(20);
    // Second direction: old file to object to new file. Type 20 is overwritten by the stored one,
    // otherwise the bytes could not match.
    ASSERT_EQ(loaded.Deserialize(&stored), 1);
    EXPECT_EQ(saved(loaded), bytes);
    EXPECT_STREQ(loaded.GetSavedProductVersion(), "16.8.24");
    EXPECT_STREQ(loaded.GetPluginsDirectory(), "/opt/harbrook/plugins");
}

TEST_F(HbkConfigTest, PluginsDirectoryFollowsTheRootDirectory)
{
    ScopedEnv data("HARBROOK_DATA_DIR", nullptr);
    TRV_HbkConfig config(23);
    TRV_ConfigObj object("QuilCfg", nullptr);
    object.AddField("RootDir", "/srv/prog", 1);
    // A stored plugins directory is ignored; the result is built from RootDir, so /srv/prog gives
    // /srv/prog/plugins.
    object.AddField("PluginsDirectory", "/elsewhere", 1);
    ASSERT_EQ(config.Deserialize(&object), 1);
    EXPECT_STREQ(config.GetPluginsDirectory(), "/srv/prog/plugins");
    // The data directory named by the environment wins over the file's.
    ScopedEnv test("HARBROOK_DATA_DIR", m_DataDir.c_str());
    // The environment is consulted during Deserialize, so the same tree that gave /srv/prog now
    // gives the data directory, and the plugins path moves with it.
    ASSERT_EQ(config.Deserialize(&object), 1);
    EXPECT_EQ(std::string(config.GetRootDir()), m_DataDir);
    EXPECT_EQ(std::string(config.GetPluginsDirectory()), m_DataDir + "/plugins");
}

TEST_F(HbkConfigTest, MissingKeysKeepTheirValuesAndStoredSwitchesAreKept)
{
    TRV_HbkConfig config(23);
    config.SetWebPortNumber(81);
    TRV_ConfigObj object("QuilCfg", nullptr);
    object.AddField("CheckClientOpsPermissions", int32_t(0), 1);
    // A foreign file type or platform does not make Deserialize fail; it does not act as a format
    // check.
    object.AddField("FileType", int32_t(77), 1);
    object.AddField("Platform", "Other", 1);
    ASSERT_EQ(config.Deserialize(&object), 1);
    // An absent key leaves the member as it was: ControlPort stays at its default 0 and
    // WebPortNumber at the 81 set above, not at 0.
    EXPECT_EQ(config.GetControlPort(), 0);
    EXPECT_EQ(config.GetWebPortNumber(), 81);
    EXPECT_EQ(config.GetCheckClientOpsPermissions(), 0);  // an existing installation's choice
    EXPECT_EQ(config.GetCheckClientRepsPermissions(), 1);
    EXPECT_EQ(config.Deserialize(nullptr), 0);
}

TEST_F(HbkConfigTest, DamagedOrMissingFileFailsAndChangesNothing)
{
    TRV_HbkConfig config(23);
    ASSERT_EQ(config.Init("harbrook"), 1);
    uint32_t error = 0;
    {
        ReportCapture reports;
        // Init succeeded although no file exists yet; it is LoadConfig that fails and sets a
        // nonzero error.
        EXPECT_EQ(config.LoadConfig(&error), 0);
    }
    EXPECT_NE(error, 0u);
    // This must be the path Init produced, so the test relies on the configuration directory being
    // etc below the root. The first line looks like a header, but the body cannot be unsealed.
    m_Root.WriteFile("etc/harbrook.qly", "HBKCFG 1\nnot a sealed tree\n");
    ReportCapture reports;
    EXPECT_EQ(config.LoadConfig(&error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
    // Defaults are still in place after both failures, so a failed load does not leave a half-read
    // configuration.
    EXPECT_STREQ(config.GetSavedProductVersion(), "");
    EXPECT_EQ(config.GetCheckClientRepsPermissions(), 1);
}

TEST_F(HbkConfigTest, SaveAsWritesElsewhereAndKeepsTheFileName)
{
    TRV_HbkConfig config(23);
    ASSERT_EQ(config.Init("harbrook"), 1);
    uint32_t error = 1;
    std::string other = m_Root / "copy.qly";
    ASSERT_EQ(config.SaveAs(other.c_str(), &error), 1);
    EXPECT_EQ(std::string(config.GetConfigFileName()), m_ConfDir + "/harbrook.qly");
    EXPECT_EQ(TRV_ConfigObj().Load(other.c_str(), nullptr, &error), 1);
    ReportCapture reports;
    // Missing parent directories are not created; the save fails and sets the error code.
    EXPECT_EQ(config.SaveAs((m_Root / "absent/dir/x.qly").c_str(), &error), 0);
    EXPECT_NE(error, 0u);
}

TEST_F(HbkConfigTest, IdentityWithAndWithoutTheOemSwitch)
{
    TRV_HbkConfig config(23);
    config.SetProductPageUrl("https://product.example.com");
    config.SetOemProductName("My OEM/Product");
    // The OEM name set above has no effect until the identity switch is on.
    EXPECT_STREQ(config.GetProductName(), "Harbrook");
    EXPECT_STREQ(config.GetVendorName(), "Quillory Ltd.");
    EXPECT_STREQ(config.GetProductUrl(), TRV_HBK_PRODUCT_URL);
    EXPECT_STREQ(config.GetReportFilePrefix(), "harbrook");
    EXPECT_STREQ(config.GetReportVendorInfo(), "https://product.example.com");

    config.SetOemIdentity(1);
    EXPECT_STREQ(config.GetProductName(), "My OEM/Product");
    EXPECT_STREQ(config.GetVendorName(), "OEM Vendor Name");
    EXPECT_STREQ(config.GetProductUrl(), "");  // the OEM address, also when empty
    // The prefix is the product name in lower case with the slash turned into an underscore, so
    // that it can be part of a file name; the space stays.
    EXPECT_STREQ(config.GetReportFilePrefix(), "my oem_product");
    EXPECT_STREQ(config.GetReportVendorInfo(), "OEM Vendor Name");

    config.SetOemVendorName("");
    config.SetOemVendorUrl("");
    config.SetOemProductUrl("");
    // An empty OEM vendor name falls back to the built-in vendor here, but the report's vendor
    // line does not: it stays empty until the OEM product address is set.
    EXPECT_STREQ(config.GetVendorName(), "Quillory Ltd.");
    EXPECT_STREQ(config.GetReportVendorInfo(), "");
    config.SetOemProductUrl("https://oem.example.com");
    EXPECT_STREQ(config.GetReportVendorInfo(), "https://oem.example.com");
    config.SetOemProductName("");
    EXPECT_STREQ(config.GetProductName(), "Harbrook");
}

// Reports, pages and the package's Homepage field name one address.
TEST_F(HbkConfigTest, ProductAddressIsThePackageHomepage)
{
    std::ifstream install(HBK_TEST_DATA_DIR "/../../cmake/Install.cmake");
    ASSERT_TRUE(install) << "cannot read cmake/Install.cmake";
    const std::string text((std::istreambuf_iterator<char>(install)), std::istreambuf_iterator<char>());
    // The opening quote and the single space before it are part of the search text, so changed
    // spacing in the CMake file makes the lookup fail.
    const std::string field = "CPACK_DEBIAN_PACKAGE_HOMEPAGE \"";
    const size_t at = text.find(field);
    ASSERT_NE(at, std::string::npos) << "no Homepage field in cmake/Install.cmake";
    const size_t begin = at + field.size();
    // Takes the text from just after the opening quote up to the next quote.
    EXPECT_EQ(text.substr(begin, text.find('"', begin) - begin), TRV_HBK_PRODUCT_URL);
    EXPECT_STREQ(TRV_HbkConfig(23).GetVendorUrl(), TRV_HBK_PRODUCT_URL);
}

TEST_F(HbkConfigTest, ClientCannotChangeProtectedKeysWithoutManageConfiguration)
{
    TRV_HbkConfig server(23);
    server.SetRootDir("/opt/harbrook");
    server.SetHttpdDir("/opt/harbrook/httpd");
    server.SetUpdateServerName("updates.example.com");
    server.SetUpdateResourceName("/check");

    // Fill changes all settings, so the tree sent holds both protected and ordinary keys, and the
    // protected paths and update source then get values the server does not have.
    TRV_HbkConfig client(23);
    Fill(client);
    client.SetRootDir("/tmp/evil");
    client.SetHttpdDir("/tmp/evil/httpd");
    client.SetUpdateServerName("evil.example.com");
    client.SetUpdateResourceName("/evil");
    TRV_ConfigObj sent("QuilCfg", nullptr);
    ASSERT_EQ(client.Serialize(&sent), 1);

    ScopedEnv data("HARBROOK_DATA_DIR", nullptr);
    // The second argument carries the client's permissions. Without the one for managing the
    // configuration the call still returns 1: protected keys are skipped silently and the rest are
    // applied, so success does not mean that everything was taken.
    ASSERT_EQ(server.DeserializeFromClient(&sent, 0), 1);
    EXPECT_STREQ(server.GetRootDir(), "/opt/harbrook");
    EXPECT_STREQ(server.GetHttpdDir(), "/opt/harbrook/httpd");
    EXPECT_STREQ(server.GetUpdateServerName(), "updates.example.com");
    EXPECT_STREQ(server.GetUpdateResourceName(), "/check");
    EXPECT_EQ(server.GetCheckClientRepsPermissions(), 1);
    EXPECT_EQ(server.GetCheckClientOpsPermissions(), 1);
    EXPECT_EQ(server.GetReadOnlyMode(), 0);
    EXPECT_EQ(server.GetAllowPluginCommands(), 0);
    EXPECT_STREQ(server.GetWebServerName(), "web.example.com");  // other keys are taken
    EXPECT_EQ(server.GetControlPort(), 8094);

    // The same tree with the permission granted now overwrites the protected keys too.
    ASSERT_EQ(server.DeserializeFromClient(&sent, TRV_HBK_PERMISSION_MANAGE_CONFIG), 1);
    EXPECT_STREQ(server.GetRootDir(), "/tmp/evil");
    EXPECT_EQ(server.GetReadOnlyMode(), 1);
    EXPECT_EQ(server.GetAllowPluginCommands(), 1);
    EXPECT_EQ(server.GetCheckClientOpsPermissions(), 0);
}

TEST_F(HbkConfigTest, OverlongValuesAreCutOrRefusedWithAReport)
{
    TRV_HbkConfig config(23);
    config.SetRootDir("/opt/harbrook");
    std::string longName(300, 'n');
    {
        ReportCapture reports;
        // Zero does not mean unchanged here: the 300 characters are cut to 259 and stored, with a
        // report.
        EXPECT_EQ(config.SetWebServerName(longName.c_str()), 0);
        EXPECT_FALSE(reports.Messages().empty());
    }
    EXPECT_EQ(strlen(config.GetWebServerName()), 259u);
    std::string longPath = "/" + std::string(5000, 'p');
    ReportCapture reports;
    // A path is refused whole, since a cut one would name a different directory; the earlier root
    // stays.
    EXPECT_EQ(config.SetRootDir(longPath.c_str()), 0);
    EXPECT_STREQ(config.GetRootDir(), "/opt/harbrook");
    EXPECT_TRUE(reports.Contains("too long"));
}
