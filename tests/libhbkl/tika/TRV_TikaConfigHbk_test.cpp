/*
 * Puts a TRV_TikaConfigHbk through its setters and through TRV_ConfigObj trees, then checks what
 * its getters and a second tree give back. The trees are the stored form: Deserialize reads one,
 * Serialize fills one, and Compare tells whether two hold the same. Each test builds its own
 * config and trees, so no settings pass from one test to the next. A refusal shows as a return
 * value of 0 and, where a ReportCapture is alive at that moment, as a report text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"
#include "tika/TRV_TikaConfigHbk.h"

namespace {

// A stored service list with two services, as the extraction manager
// writes it.
void AddServices(TRV_ConfigObj* object)
{
    // The name is used on two levels: the outer node holds the status id, the inner one has a
    // child for each service, named by its id. Id "4" gives Services/Services/4 with the host name
    // "tika4".
    TRV_ConfigObj* services = object->AddConfigObj("Services");
    services->AddField("ServicesStatusId", uint32_t(7), 1);
    TRV_ConfigObj* list = services->AddConfigObj("Services");
    for (const char* id : {"4", "9"}) {
        TRV_ConfigObj* service = list->AddConfigObj(id);
        service->AddField("ServiceId", id, 1);
        service->AddField("HostName", (std::string("tika") + id).c_str(), 1);
        service->AddField("DataPort", uint16_t(9980), 1);
    }
}

}  // namespace

TEST(TikaConfigHbk, DefaultsAndTheirStoredForm)
{
    TRV_TikaConfigHbk config;
    EXPECT_EQ(config.IsObjectValid(), 1u);
    EXPECT_EQ(config.GetMode(), 0u);
    EXPECT_STREQ(config.GetModeDescr(), "Disabled");
    EXPECT_EQ(config.IsEnabled(), 0);
    EXPECT_EQ(config.GetNetworkTimeout(), 10000u);
    EXPECT_EQ(config.GetMaxPendingRequests(), 128u);
    EXPECT_STREQ(config.GetJavaOptions(), "");
    EXPECT_STREQ(config.GetFileExtensions(), "PDF DOC DOCX XLS XLSX PPTX ODT ODS ODP EPUB RTF");
    EXPECT_EQ(config.GetShowParseErrors(), 1);
    EXPECT_EQ(config.GetServiceCount(), 0u);

    TRV_ConfigObj object("TikaConfig", nullptr);
    ASSERT_EQ(config.Serialize(&object), 1);
    const char* expected[][2] = {{"Mode", "0"},           {"NetworkTimeout", "10000"},
                                 {"MaxPendingRequests", "128"}, {"JavaOptions", ""},
                                 {"FileExtensions", "PDF DOC DOCX XLS XLSX PPTX ODT ODS ODP EPUB RTF"}, {"ShowParseErrors", "1"}};
    for (auto& key : expected)
        EXPECT_STREQ(object.GetField(key[0]), key[1]) << key[0];
    TRV_ConfigObj* services = object.GetConfigObj("Services");
    ASSERT_NE(services, nullptr);
    EXPECT_STREQ(services->GetField("ServicesStatusId"), "0");
    ASSERT_NE(services->GetConfigObj("Services"), nullptr);
    // An empty service list is still written as a node without fields, so a reader finds the node
    // in both cases.
    EXPECT_EQ(services->GetConfigObj("Services")->GetFieldCount(), 0u);
}

TEST(TikaConfigHbk, RoundTripKeepsSettingsAndServices)
{
    TRV_ConfigObj object("TikaConfig", nullptr);
    object.AddField("Mode", uint32_t(2), 1);
    object.AddField("NetworkTimeout", uint32_t(2500), 1);
    object.AddField("MaxPendingRequests", uint32_t(16), 1);
    object.AddField("JavaOptions", "-Xmx2g", 1);
    object.AddField("FileExtensions", "pdf odt", 1);
    object.AddField("ShowParseErrors", int32_t(0), 1);
    AddServices(&object);

    TRV_TikaConfigHbk config;
    ASSERT_EQ(config.Deserialize(&object), 1);
    EXPECT_STREQ(config.GetModeDescr(), "Optional");
    EXPECT_EQ(config.GetNetworkTimeout(), 2500u);
    EXPECT_EQ(config.GetServiceCount(), 2u);

    TRV_ConfigObj written("TikaConfig", nullptr);
    ASSERT_EQ(config.Serialize(&written), 1);
    // One comparison covers the settings, the status id 7 and both services, so a value lost on
    // the way in or out fails here.
    EXPECT_EQ(written.Compare(&object), 1);

    // The caller owns the clone. It is serialized on its own, before ClearAll empties the
    // original.
    std::unique_ptr<TRV_TikaConfigHbk> copy(config.Clone());
    ASSERT_NE(copy, nullptr);
    TRV_ConfigObj copied("TikaConfig", nullptr);
    ASSERT_EQ(copy->Serialize(&copied), 1);
    EXPECT_EQ(copied.Compare(&object), 1);

    EXPECT_EQ(config.ClearAll(), 1);
    EXPECT_EQ(config.GetServiceCount(), 0u);
    EXPECT_EQ(config.GetMode(), 2u);  // only the services go
}

TEST(TikaConfigHbk, MissingKeysKeepTheirValuesAndBadInputIsRefused)
{
    TRV_TikaConfigHbk config;
    config.SetMode(1);
    TRV_ConfigObj object("TikaConfig", nullptr);
    // Text that is no number leaves the default of 10000 and does not fail the call. The absent
    // Mode keeps the 1 set above; it does not fall back to the default 0.
    object.AddField("NetworkTimeout", "not a number", 1);
    ASSERT_EQ(config.Deserialize(&object), 1);
    EXPECT_EQ(config.GetMode(), 1u);
    EXPECT_EQ(config.GetNetworkTimeout(), 10000u);
    EXPECT_EQ(config.GetServiceCount(), 0u);

    TRV_ConfigObj broken("TikaConfig", nullptr);
    broken.AddField("Mode", uint32_t(0), 1);
    // A plain field stands where a subtree is expected, and this makes the call fail.
    broken.AddField("Services", "a plain value", 1);
    {
        ReportCapture reports;
        EXPECT_EQ(config.Deserialize(&broken), 0);
        EXPECT_TRUE(reports.Contains("TRV_TikaConfigHbk::Deserialize: cannot deserialize the service list"));
    }
    // Mode has changed from 1 to 0 although the call returned 0: settings read before the failure
    // stay applied.
    EXPECT_EQ(config.GetMode(), 0u);
    ReportCapture reports;
    EXPECT_EQ(config.Deserialize(nullptr), 0);
    EXPECT_TRUE(reports.Contains("TRV_TikaConfigHbk::Deserialize: config object is not set"));
    EXPECT_EQ(config.Serialize(nullptr), 0);
    EXPECT_TRUE(reports.Contains("TRV_TikaConfigHbk::Serialize: config object is not set"));
}

TEST(TikaConfigHbk, MatchExtensionIgnoresCaseAndNeedsAWholeToken)
{
    TRV_TikaConfigHbk config;
    const struct {
        const char* Extension;
        // "DO" begins both DOC and DOCX, so a plain substring search would match it. The dot in
        // ".pdf" is not stripped.
        int Match;
    } cases[] = {{"pdf", 1}, {"PDF", 1}, {"Docx", 1}, {".pdf", 0}, {"DO", 0}, {"TXT", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(config.MatchExtension(c.Extension), c.Match) << c.Extension;
    EXPECT_EQ(config.MatchExtension(nullptr), 0);
    // Runs of blanks and a tab separate tokens too, and the new list replaces the old one, so
    // "pdf" no longer matches.
    config.SetFileExtensions("  odt\tRTF  ");
    EXPECT_EQ(config.MatchExtension("rtf"), 1);
    EXPECT_EQ(config.MatchExtension("pdf"), 0);
}

TEST(TikaConfigHbk, ModeNames)
{
    TRV_TikaConfigHbk config;
    const char* names[] = {"Disabled", "Enabled", "Optional", "Error"};
    // Mode 3 is named "Error" and still counts as enabled; of these four values just 0 is
    // disabled.
    for (uint32_t mode = 0; mode < 4; ++mode) {
        config.SetMode(mode);
        EXPECT_STREQ(config.GetModeDescr(), names[mode]);
        EXPECT_EQ(config.IsEnabled(), mode ? 1 : 0);
    }
}
