/*
 * Checks how the e-mail and database settings leave as an XML document and come back from one. A
 * filled configuration is exported through an exporter, either compared as text or saved to a
 * file, then parsed and imported into another configuration. The import tests feed small
 * handwritten documents and look at what changed and at what had to stay. Two rules run through
 * them: passwords leave only in protected form, and a refused document leaves the checked settings
 * as they were.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "configobj/TRV_Protect.h"
#include "containers/TRV_StringList.h"
#include "libhbkl/LogTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

// Gives the exported settings values that differ from one another. The e-mail password holds
// markup characters and quotes, so a round trip also proves that they survive the way through XML.
void FillSettings(UserConfigStub& user)
{
    user.EnableEmail = 1;
    user.EmailServer = "smtp.example.com";
    user.EmailServerPort = 587;
    user.EmailAccount = "notifier";
    user.EmailPassword = "mail <secret> & 'pass'";
    user.EmailAddress = "ops@example.com";
    user.EnableOdbc = 1;
    user.OdbcDataSource = "Driver=SQLite3;Database=/var/lib/harbrook/reports.db";
    user.OdbcUser = "reporter";
    user.OdbcPassword = "db-secret-42";
}

// Copies the exporter's lines out of its linked list so that tests can index them and compare
// their number.
std::vector<std::string> Lines(TRV_XmlExporter& exporter)
{
    std::vector<std::string> lines;
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next)
        lines.push_back(node->m_Item);
    return lines;
}

// Exports with a fresh exporter at each call, so the text reflects the settings of that moment and
// no lines of an earlier export.
std::string Document(const TRV_HbkConfigUserBase& user)
{
    TRV_XmlExporter exporter("16.8.24");
    EXPECT_EQ(user.ExportXml(&exporter), 1);
    std::string text;
    for (const std::string& line : Lines(exporter))
        text += line + "\n";
    return text;
}

// Parses a document and imports it; the result of ImportXml.
int Import(TRV_HbkConfigUserBase& user, const std::string& xml)
{
    // The parse is expected to succeed even for documents the import refuses, so a result of 0
    // comes from ImportXml and not from broken XML.
    TRV_XmlParser parser;
    TRV_XmlFile file;
    EXPECT_EQ(parser.LoadXmlText(xml.c_str(), &file), 1) << xml;
    return user.ImportXml(&file);
}

// Wraps a body in the config root element that ImportXml looks for; without it the whole document
// is refused.
std::string Config(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<config>\n" + body + "</config>\n";
}

}  // namespace

TEST(HbkConfigUserBase, ExportWritesTheDocumentLineByLine)
{
    UserConfigStub user;
    FillSettings(user);
    // The five characters with predefined XML entities stand together here, so one expected line
    // covers the escaping of each.
    user.EmailServer = "smtp<&>'\".example";
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(user.ExportXml(&exporter), 1);
    std::vector<std::string> lines = Lines(exporter);
    ASSERT_GE(lines.size(), 2u);
    lines.erase(lines.begin(), lines.begin() + 2);  // the exporter's declaration and version comment
    ASSERT_EQ(lines.size(), 22u);
    std::vector<std::string> expected = {
        "<config>",
        "",
        "  <product>Harbrook</product>",
        "  <version>16.8.24</version>",
        "",
        "  <email>",
        "    <enable>yes</enable>",
        "    <server>smtp&lt;&amp;&gt;&apos;&quot;.example</server>",
        "    <port>587</port>",
        "    <user>notifier</user>",
        "",  // password: checked below
        "    <address>ops@example.com</address>",
        "  </email>",
        "",
        "  <database>",
        "    <enable>yes</enable>",
        "    <datasource>Driver=SQLite3;Database=/var/lib/harbrook/reports.db</datasource>",
        "    <username>reporter</username>",
        "",  // password: checked below
        "  </database>",
        "",
        "</config>",
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        if (i == 10 || i == 18) {
            std::string prefix = "    <password>" + std::string(TRV_PROTECTED_PREFIX);
            EXPECT_EQ(lines[i].rfind(prefix, 0), 0u) << lines[i];
            EXPECT_EQ(lines[i].substr(lines[i].size() - 11), "</password>");
        } else {
            EXPECT_EQ(lines[i], expected[i]) << i;
        }
    }
    // No password in clear anywhere in the document.
    std::string text = Document(user);
    // The bare word is searched, because the brackets around it in the e-mail password would
    // appear as entities and a search for the full password could miss it.
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(text.find("db-secret-42"), std::string::npos);

    user.EnableEmail = 0;
    user.EnableOdbc = 0;
    text = Document(user);
    // A disabled block is still written in full: the server line follows directly after "no", so
    // switching a feature off loses no settings.
    EXPECT_NE(text.find("    <enable>no</enable>\n    <server>"), std::string::npos);
    EXPECT_NE(text.find("    <enable>no</enable>\n    <datasource>"), std::string::npos);
}

TEST(HbkConfigUserBase, RoundTripIntoAFreshConfiguration)
{
    UserConfigStub source;
    FillSettings(source);
    TempDir dir;
    std::string path = dir / "settings.xml";
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(source.ExportXml(&exporter), 1);
    uint32_t error = 0;
    ASSERT_EQ(exporter.SaveFile(path.c_str(), 1556, &error), 1);
    // The outside check of well-formedness runs only where xmllint is installed; elsewhere the
    // test goes on without it.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
    }

    UserConfigStub target;
    // These settings have no element in the document. They are given values other than the
    // defaults, so a reset during the import would show.
    target.MaxTotalErrors = 77;
    target.MessageLogsDirectory = "/keep";
    TRV_XmlParser parser;
    TRV_XmlFile file;
    ASSERT_EQ(parser.LoadXmlFile(path.c_str(), &file), 1);
    ASSERT_EQ(target.ImportXml(&file), 1);
    EXPECT_EQ(target.EnableEmail, 1);
    EXPECT_EQ(target.EmailServer, source.EmailServer);
    EXPECT_EQ(target.EmailServerPort, 587);
    EXPECT_EQ(target.EmailAccount, source.EmailAccount);
    EXPECT_EQ(target.EmailPassword, source.EmailPassword);
    EXPECT_EQ(target.EmailAddress, source.EmailAddress);
    EXPECT_EQ(target.EnableOdbc, 1);
    EXPECT_EQ(target.OdbcDataSource, source.OdbcDataSource);
    EXPECT_EQ(target.OdbcUser, source.OdbcUser);
    EXPECT_EQ(target.OdbcPassword, source.OdbcPassword);
    // Nothing else moves.
    EXPECT_EQ(target.MaxTotalErrors, 77u);
    EXPECT_EQ(target.MessageLogsDirectory, "/keep");
    EXPECT_EQ(target.ProductType, 23u);
}

TEST(HbkConfigUserBase, BlocksAndMissingElementsLeaveSettingsAlone)
{
    UserConfigStub user;
    FillSettings(user);
    // Only a database block, with a clear-text password and no user name.
    ASSERT_EQ(Import(user, Config("<database><enable>no</enable><datasource>other</datasource>"
                                  "<password>plain</password><username></username></database>")),
              1);
    // The empty username element leaves "reporter" in place, just as a missing element would, and
    // the absent email block changes nothing. An unprotected password is accepted as it stands.
    EXPECT_EQ(user.EnableOdbc, 0);
    EXPECT_EQ(user.OdbcDataSource, "other");
    EXPECT_EQ(user.OdbcPassword, "plain");
    EXPECT_EQ(user.OdbcUser, "reporter");
    EXPECT_EQ(user.EmailServer, "smtp.example.com");
    EXPECT_EQ(user.EnableEmail, 1);
    EXPECT_EQ(user.EmailPassword, "mail <secret> & 'pass'");

    // Element names are matched whatever their letter case in the file.
    ASSERT_EQ(Import(user, Config("<EMAIL><Server>mx.example.org</Server><PORT> 2525 </PORT></EMAIL>")), 1);
    EXPECT_EQ(user.EmailServer, "mx.example.org");
    // The blanks around 2525 in the PORT element are ignored when the number is read.
    EXPECT_EQ(user.EmailServerPort, 2525);
    EXPECT_EQ(user.EmailAccount, "notifier");

    // Texts are cut to the fields' 259 bytes.
    std::string longServer(300, 's');
    ASSERT_EQ(Import(user, Config("<email><server>" + longServer + "</server></email>")), 1);
    // The 300 characters are shortened to 259 and the import still succeeds; an overlong text is
    // no error here.
    EXPECT_EQ(user.EmailServer, std::string(259, 's'));
}

TEST(HbkConfigUserBase, DocumentWithoutConfigChangesNothing)
{
    UserConfigStub user;
    FillSettings(user);
    ReportCapture capture;
    // The email block is well formed but sits under another root element, so its server must not
    // be taken.
    EXPECT_EQ(Import(user, "<settings><email><server>x</server></email></settings>"), 0);
    EXPECT_TRUE(capture.Contains("XML configuration data is invalid.\n"));
    EXPECT_EQ(user.EmailServer, "smtp.example.com");
    EXPECT_EQ(user.ImportXml(nullptr), 0);
}

TEST(HbkConfigUserBase, MalformedValuesAreRefusedAndTheBlockKept)
{
    // The valid new server or data source stands before the bad value in each body. If elements
    // were applied while reading, it would already be stored when the error is found. The port
    // cases cover text, zero, a number above 65535 and trailing letters; enable takes yes or no,
    // and not 1.
    struct Case {
        std::string body;
        std::string message;
    } cases[] = {
        {"<email><server>new</server><port>abc</port></email>", "Invalid value of <port> in XML configuration data - abc"},
        {"<email><server>new</server><port>0</port></email>", "Invalid value of <port> in XML configuration data - 0"},
        {"<email><server>new</server><port>70000</port></email>",
         "Invalid value of <port> in XML configuration data - 70000"},
        {"<email><server>new</server><port>25x</port></email>", "Invalid value of <port> in XML configuration data - 25x"},
        {"<email><server>new</server><enable>maybe</enable></email>",
         "Invalid value of <enable> in XML configuration data - maybe"},
        {"<database><datasource>new</datasource><enable>1</enable></database>",
         "Invalid value of <enable> in XML configuration data - 1"},
    };
    for (const Case& c : cases) {
        // A fresh configuration per case keeps one failed import from hiding the effect of the
        // next.
        UserConfigStub user;
        FillSettings(user);
        ReportCapture capture;
        EXPECT_EQ(Import(user, Config(c.body)), 0) << c.body;
        EXPECT_TRUE(capture.Contains(c.message)) << c.body;
        EXPECT_EQ(user.EmailServer, "smtp.example.com");
        EXPECT_EQ(user.EmailServerPort, 587);
        EXPECT_EQ(user.EnableEmail, 1);
        EXPECT_EQ(user.OdbcDataSource, "Driver=SQLite3;Database=/var/lib/harbrook/reports.db");
    }
}

TEST(HbkConfigUserBase, EnableValuesIgnoreLetterCase)
{
    UserConfigStub user;
    ASSERT_EQ(Import(user, Config("<email><enable>Yes</enable></email><database><enable>YES</enable></database>")), 1);
    EXPECT_EQ(user.EnableEmail, 1);
    EXPECT_EQ(user.EnableOdbc, 1);
    // The second document has no database block, so EnableOdbc must keep the 1 from the first.
    ASSERT_EQ(Import(user, Config("<email><enable>No</enable></email>")), 1);
    EXPECT_EQ(user.EnableEmail, 0);
    EXPECT_EQ(user.EnableOdbc, 1);
}

TEST(HbkConfigUserBase, PasswordProtectedWithAnotherKeyIsRefused)
{
    std::string foreign;
    ASSERT_EQ(TRV_ProtectValue("elsewhere", foreign, "another installation's key"), 1);
    UserConfigStub user;
    FillSettings(user);
    ReportCapture capture;
    // The changed server precedes the unreadable password, so the test also shows that the block
    // is not applied halfway.
    EXPECT_EQ(Import(user, Config("<email><server>changed</server><password>" + foreign + "</password></email>")), 0);
    EXPECT_TRUE(capture.Contains(
        "Cannot decode the email password of the XML configuration data (protected with another key?)"));
    EXPECT_EQ(user.EmailPassword, "mail <secret> & 'pass'");
    EXPECT_EQ(user.EmailServer, "smtp.example.com");
    // The protected clear text must not turn up in any report about the failure.
    for (const ReportCapture::Message& m : capture.Messages())
        EXPECT_EQ(m.Text.find("elsewhere"), std::string::npos);
}
