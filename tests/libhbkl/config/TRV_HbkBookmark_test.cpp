/*
 * Checks one bookmark along the three ways its data travels: through setters and getters, through
 * a configuration object with Serialize and Deserialize, and out as XML lines. The configuration
 * tests fix the keys, their order and what happens to keys that are absent or too long. The XML
 * test adds several bookmarks to one exporter and compares the lines that come after the
 * exporter's own header.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "config/TRV_HbkBookmark.h"
#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlParser.h"

namespace {

// Joins the exporter's lines from index skip onward, ending each with a newline; a skip beyond the
// last line gives an empty text.
std::string Lines(TRV_XmlExporter& exporter, uint32_t skip)
{
    std::string text;
    uint32_t index = 0;
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next, ++index) {
        if (index >= skip)
            text += std::string(node->m_Item) + "\n";
    }
    return text;
}

}  // namespace

TEST(TRV_HbkBookmark, DefaultsAndKeysInOrder)
{
    TRV_HbkBookmark bookmark;
    EXPECT_EQ(bookmark.GetId(), 4294967295u);
    EXPECT_EQ(bookmark.GetType(), 1u);
    TRV_ConfigObj object;
    ASSERT_TRUE(bookmark.Serialize(&object));
    const char* keys[] = {"Id", "Type", "Name", "Address", "Shortcut"};
    // The unset id 4294967295 is written as unsigned decimal text; a signed conversion would give
    // -1 here.
    const char* values[] = {"4294967295", "1", "", "", ""};
    ASSERT_EQ(object.GetFieldCount(), 5u);
    for (uint32_t i = 0; i < 5; ++i) {
        TRV_Field* field = nullptr;
        ASSERT_TRUE(object.GetFieldByIndex(i, &field));
        EXPECT_STREQ(field->GetName(), keys[i]);
        EXPECT_STREQ(field->GetValue(), values[i]);
    }
}

TEST(TRV_HbkBookmark, RoundTripAndCopy)
{
    TRV_HbkBookmark bookmark;
    bookmark.SetId(3);
    bookmark.SetType(1);
    bookmark.SetName("Projects");
    bookmark.SetShortcut("Ctrl+1");
    bookmark.SetAddress("/home/user/projects");
    TRV_ConfigObj object;
    ASSERT_TRUE(bookmark.Serialize(&object));
    TRV_HbkBookmark read;
    ASSERT_TRUE(read.Deserialize(&object));
    EXPECT_EQ(read.GetId(), 3u);
    EXPECT_STREQ(read.GetName(), "Projects");
    EXPECT_STREQ(read.GetShortcut(), "Ctrl+1");
    EXPECT_STREQ(read.GetAddress(), "/home/user/projects");
    TRV_HbkBookmark copy(read);
    EXPECT_STREQ(copy.GetAddress(), "/home/user/projects");

    // Missing keys leave their fields.
    TRV_ConfigObj partial;
    // Only Name is present, so the copy must keep the shortcut it took from read.
    partial.AddField("Name", "Renamed", 0);
    ASSERT_TRUE(copy.Deserialize(&partial));
    EXPECT_STREQ(copy.GetName(), "Renamed");
    EXPECT_STREQ(copy.GetShortcut(), "Ctrl+1");
}

TEST(TRV_HbkBookmark, TooLongAddressIsRefused)
{
    ReportCapture capture;
    TRV_ConfigObj object;
    // The path is 4201 characters long, the slash included. The refusal must leave the address
    // empty rather than cut it short.
    std::string address = "/" + std::string(4200, 'd');
    object.AddField("Address", address.c_str(), 0);
    TRV_HbkBookmark bookmark;
    EXPECT_FALSE(bookmark.Deserialize(&object));
    EXPECT_STREQ(bookmark.GetAddress(), "");
    EXPECT_TRUE(capture.Contains("TRV_HbkBookmark::SetAddress: path too long, refused (ERR:100114)"));
}

TEST(TRV_HbkBookmark, ExportXmlEscapesAndParses)
{
    TRV_XmlExporter exporter("16.8.24");
    // The header's length is taken before anything is added. Skipping header + 1 lines later also
    // drops the opening bookmarks element.
    const uint32_t header = exporter.GetStringList()->Count();
    TRV_HbkBookmark separator;
    // Type 0 turns the export into a bare separator element, while the default type 1 writes name
    // and address.
    separator.SetType(0);
    TRV_HbkBookmark plain;
    plain.SetName("Home");
    plain.SetAddress("/home/u");
    TRV_HbkBookmark keyed;
    keyed.SetName("a'b<c>");
    keyed.SetShortcut("Ctrl+&");
    keyed.SetAddress("/data/x&y");
    exporter.AddStartElement(0, "bookmarks");
    ASSERT_TRUE(separator.ExportXml(1, &exporter));
    ASSERT_TRUE(plain.ExportXml(1, &exporter));
    ASSERT_TRUE(keyed.ExportXml(1, &exporter));
    exporter.AddEndElement(0, "bookmarks");
    EXPECT_EQ(Lines(exporter, header + 1),
              "  <separator/>\n"
              "  <bookmark name='Home'>/home/u</bookmark>\n"
              "  <bookmark name='a&apos;b&lt;c&gt;' shortcut='Ctrl+&amp;'>/data/x&amp;y</bookmark>\n"
              "</bookmarks>\n");
    // A missing exporter is answered with false instead of being used.
    EXPECT_FALSE(plain.ExportXml(0, nullptr));
}
