/*
 * Carries an update record through its configuration, file and XML forms and checks what survives
 * each trip, then checks the URLs, directories and file names built from a setup document. The
 * first two tests start from the same filled record, while the refusal cases edit one XML
 * template. Success is 1 and failure 0 throughout.
 */
#include "update/TRV_HbkUpdate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "records/TRV_ExeVersion.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "support/XmlTestSupport.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Strips leading blanks only, so checks on exported lines don't depend on indentation; a line of
// nothing but blanks gives an empty string.
std::string TrimLine(const std::string& line)
{
    const size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? "" : line.substr(start);
}

// No version is set here: the "16.8.24" that the tests expect comes from Init(), so those literals
// must change together with it. The product name holds markup characters to exercise XML escaping,
// and the size is above 4294967295, so a 32-bit step anywhere on the way would spoil it.
TRV_HbkUpdate FilledRecord()
{
    TRV_HbkUpdate update;
    update.Init();
    update.SetPackageType(0);
    update.SetProductName("Harbrook <Pro>");
    update.SetProductType(23);
    update.SetServerName("updates.example.org");
    update.SetPortNumber(8443);
    update.SetUrl("/updates_amd64/harbrook_update_v16.8.24_amd64.deb");
    update.SetReleaseNotesUrl("https://www.example.org/news.html");
    update.SetFileSize(5000000000ull);
    update.SetSHA256("ABCDEF0123");
    return update;
}

const char* const kUpdateXml = R"(<update>
<package>1</package><platform>Harbrook</platform><pname>Harbrook</pname><ptype>20</ptype>
<version>16.9.1</version><date>01/02/2027</date><server>u.example.org</server><port>443</port>
<url>/a.deb</url><news>https://e/news.html</news><size>%SIZE%</size><sha256>AA</sha256>%EXTRA%
</update>)";

// Both markers must be present in the template, and the lengths 6 and 7 are those of "%SIZE%" and
// "%EXTRA%". UpdateXml("10", "") gives <size>10</size> and nothing after the sha256 element.
std::string UpdateXml(const std::string& size, const std::string& extra)
{
    std::string text = kUpdateXml;
    text.replace(text.find("%SIZE%"), 6, size);
    text.replace(text.find("%EXTRA%"), 7, extra);
    return text;
}

}  // namespace

TEST(TRV_HbkUpdate, FreshRecordAndConfigurationForm)
{
    // Init() is left out on purpose: the types then hold 4294967295, the largest 32-bit unsigned
    // value, which is named "INV".
    TRV_HbkUpdate fresh;
    EXPECT_STREQ(fresh.GetPackageTypeName(), "INV");
    TRV_ConfigObj object("Update", nullptr);
    ASSERT_EQ(fresh.Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("PackageType"), "4294967295");
    EXPECT_STREQ(object.GetField("ProductType"), "4294967295");

    // The configuration form carries every keyed member and nothing else.
    TRV_HbkUpdate source = FilledRecord();
    // Set on the source as well, so the check on the target shows that this name is not copied,
    // rather than merely that an empty one was skipped.
    source.SetLocalFileName("/src/local");
    TRV_HbkUpdate target;
    target.SetLocalFileName("/keep/local");
    target.SetRemoteDir("keep-dir");
    target.SetRemoteFileName("keep-name");
    target.SetOpCode(7);
    target.SetRefId(9);
    ASSERT_EQ(target.SetContent(&source), 1);
    EXPECT_STREQ(target.GetProductName(), "Harbrook <Pro>");
    EXPECT_EQ(target.GetFileSize(), 5000000000ull);
    EXPECT_EQ(target.GetPortNumber(), 8443);
    EXPECT_STREQ(target.GetPackageTypeName(), "Update");
    EXPECT_EQ(target.GetAbsVersion(), TRV_GetAbsVersion("16.8.24"));
    EXPECT_STREQ(target.GetLocalFileName(), "/keep/local");
    EXPECT_STREQ(target.GetRemoteDir(), "keep-dir");
    EXPECT_STREQ(target.GetRemoteFileName(), "keep-name");
    EXPECT_EQ(target.GetOpCode(), 7u);
    EXPECT_EQ(target.GetRefId(), 9u);

    // A missing "Version" keeps the old one and its absolute value.
    TRV_ConfigObj partial("Update", nullptr);
    partial.AddField("Date", "03/04/2027", 1);
    TRV_HbkUpdate kept = FilledRecord();
    // Zeroed so that the check below passes only if Deserialize works the value out again from the
    // version it kept.
    kept.SetAbsVersion(0);
    ASSERT_EQ(kept.Deserialize(&partial), 1);
    EXPECT_STREQ(kept.GetVersion(), "16.8.24");
    EXPECT_EQ(kept.GetAbsVersion(), TRV_GetAbsVersion("16.8.24"));
    EXPECT_STREQ(kept.GetDate(), "03/04/2027");

    TempDir dir;
    ASSERT_EQ(source.Save((dir / "u.qly").c_str()), 1);
    TRV_HbkUpdate loaded;
    ASSERT_EQ(loaded.Load((dir / "u.qly").c_str()), 1);
    EXPECT_STREQ(loaded.GetUrl(), source.GetUrl());
    EXPECT_EQ(loaded.Load((dir / "none.qly").c_str()), 0);
}

TEST(TRV_HbkUpdate, XmlFormRoundTripsAndRefusesMissingFields)
{
    TRV_HbkUpdate source = FilledRecord();
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(source.Serialize(&exporter), 1);
    const std::vector<std::string> lines = test_support::ExporterLines(exporter);
    // Two root tags and twelve fields; the positions checked below follow the order in kUpdateXml.
    // The operation code and reference id are not among them, and they read back as 0.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(TrimLine(lines[0]), "<update>");
    EXPECT_EQ(TrimLine(lines[1]), "<package>0</package>");
    EXPECT_EQ(TrimLine(lines[3]), "<pname>Harbrook &lt;Pro&gt;</pname>");
    EXPECT_EQ(TrimLine(lines[8]), "<port>8443</port>");
    EXPECT_EQ(TrimLine(lines[11]), "<size>5000000000</size>");
    EXPECT_EQ(TrimLine(lines[13]), "</update>");

    std::string document;
    for (size_t i = 0; i < lines.size(); ++i)
        document += lines[i] + "\n";
    test_support::ParsedXml parsed(document);
    ASSERT_TRUE(parsed.Parsed());
    TRV_HbkUpdate back;
    ASSERT_EQ(back.Deserialize(parsed.Root()), 1);
    EXPECT_STREQ(back.GetProductName(), "Harbrook <Pro>");
    EXPECT_EQ(back.GetFileSize(), 5000000000ull);
    EXPECT_EQ(back.GetOpCode(), 0u);
    EXPECT_EQ(back.GetRefId(), 0u);

    // Reads into the record already filled above, so the package type going from 0 to 1 also shows
    // that old values are replaced.
    test_support::ParsedXml extra(UpdateXml("10", "<opcode>3</opcode><refid>4</refid>"));
    ASSERT_EQ(back.Deserialize(extra.Root()), 1);
    EXPECT_EQ(back.GetOpCode(), 3u);
    EXPECT_EQ(back.GetRefId(), 4u);
    EXPECT_EQ(back.GetPackageType(), 1u);

    // A null Text marks input that must be accepted. That case uses the unedited template, so each
    // refusal comes from its one change. A zero size or port is refused just as a missing element
    // is.
    const struct {
        std::string Xml;
        const char* Text;
    } cases[] = {
        {UpdateXml("0", ""), "cannot get update file size"},
        {UpdateXml("10", ""), nullptr},
        {[] {
             std::string t = UpdateXml("10", "");
             // The text searched for must match the template exactly, and 16 is its length; if the
             // template's port changed, find would give npos and replace would throw. The two
             // edits below depend on the template in the same way.
             t.replace(t.find("<port>443</port>"), 16, "<port>0</port>");
             return t;
         }(),
         "cannot get server port number"},
        {[] {
             std::string t = UpdateXml("10", "");
             t.replace(t.find("<sha256>AA</sha256>"), 19, "");
             return t;
         }(),
         "cannot get update SHA256 signature"},
        {[] {
             std::string t = UpdateXml("10", "");
             t.replace(t.find("<package>1</package>"), 20, "");
             return t;
         }(),
         "cannot get update package type"},
    };
    for (const auto& c : cases) {
        // Made before Deserialize so that it is in place when the message is reported, and made
        // anew for each case.
        ReportCapture capture;
        test_support::ParsedXml xml(c.Xml);
        TRV_HbkUpdate update;
        EXPECT_EQ(update.Deserialize(xml.Root()), c.Text ? 0 : 1) << c.Xml;
        if (c.Text) {
            EXPECT_TRUE(capture.Contains(std::string("TRV_HbkUpdate::Deserialize: ") + c.Text)) << c.Text;
        }
    }
}

TEST(TRV_HbkUpdate, PublishingNames)
{
    // Each builder takes its own part: the package URL uses the update server's name and
    // directory, the release notes URL the web server's name, and the remote directory the FTP
    // root.
    test_support::ParsedXml setup(
        "<setup><ftp_server><root>/pub</root></ftp_server>"
        "<update_server><name>u.example.org</name><dir>dl</dir></update_server>"
        "<web_server><name>www.example.org</name></web_server></setup>");
    ASSERT_TRUE(setup.Parsed());
    TRV_HbkUpdate update;
    update.Init();
    // The last argument picks the kind of package: 1 gives "setups_amd64" and "harbrook_setup", 0
    // gives "updates_amd64" and "harbrook_update".
    ASSERT_EQ(update.BuildPackageUrl(setup.File(), 20, 1), 1);
    EXPECT_STREQ(update.GetUrl(), "https://u.example.org/dl/setups_amd64/harbrook_setup_v16.8.24_amd64.deb");
    ASSERT_EQ(update.BuildReleaseNotesUrl(setup.File()), 1);
    EXPECT_STREQ(update.GetReleaseNotesUrl(), "https://www.example.org/news.html");
    ASSERT_EQ(update.BuildRemoteDir(setup.File(), 0), 1);
    EXPECT_STREQ(update.GetRemoteDir(), "/pub/updates_amd64");
    // The remote file name follows the record's version, whereas the local names below still carry
    // 16.8.24 after this change.
    update.SetVersion("16.9.0");
    ASSERT_EQ(update.BuildRemoteFileName(setup.File(), 21, 0), 1);
    EXPECT_STREQ(update.GetRemoteFileName(), "harbrook_update_v16.9.0_amd64.deb");

    // BuildLocalFileName takes its directory from this variable, so it must be set before the
    // calls.
    setenv(TRV_HBK_SETUPS_DIR_ENV, "/out", 1);
    ASSERT_EQ(update.BuildLocalFileName(20, 1), 1);
    EXPECT_STREQ(update.GetLocalFileName(), "/out/harbrook_setup_v16.8.24_amd64.deb");
    // Types 20 and 21 give the plain "harbrook" prefix, while 23 puts its number into the name.
    ASSERT_EQ(update.BuildLocalFileName(23, 0), 1);
    EXPECT_STREQ(update.GetLocalFileName(), "/out/harbrook23_update_v16.8.24_amd64.deb");
    // The environment belongs to the whole process, so the variable is removed for tests that run
    // later.
    unsetenv(TRV_HBK_SETUPS_DIR_ENV);
}
