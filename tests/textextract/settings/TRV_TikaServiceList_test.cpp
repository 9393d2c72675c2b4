/*
 * Checks how a service list gives out ids, refuses duplicate host names, and survives being
 * stored, read back and copied. A last test compares the proposed server file with the built JAR.
 */
#include "settings/TRV_TikaServiceList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "configobj/TRV_ConfigObj.h"
#include "settings/TRV_TikaService.h"
#include "support/ReportCapture.h"

TEST(TikaServiceList, IdsNamesAndRecord)
{
    ReportCapture capture;
    TRV_TikaServiceList list;
    TRV_TikaService* first = list.AddService("extract1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetServiceId(), 0u);
    // Host names compare without letter case in both forms.
    EXPECT_EQ(list.AddService("EXTRACT1"), nullptr);
    EXPECT_TRUE(capture.Contains("duplicate service host name - EXTRACT1"));
    auto* own = new TRV_TikaService();
    own->SetHostName("Extract1");
    uint32_t id = 0;
    uint32_t error = 0;
    // A refused service stays with the caller, which can rename it and offer it again; the error
    // code stays 0 for a duplicate name.
    EXPECT_EQ(list.AddService(own, &id, &error), 0);
    EXPECT_EQ(error, 0u);
    own->SetHostName("extract2");
    ASSERT_EQ(list.AddService(own, &id, &error), 1);
    // The refused attempts used up no id, so the second listed service gets 1.
    EXPECT_EQ(id, 1u);
    // Two additions succeeded and moved the status id to 2; neither the refused ones nor the
    // failed delete below change it.
    EXPECT_EQ(list.GetServicesStatusId(), 2u);
    EXPECT_EQ(list.DeleteService(7), 0);
    EXPECT_EQ(list.GetServicesStatusId(), 2u);

    // The default service keeps no list of its own.
    EXPECT_EQ(first->MatchExtension("PDF"), 0);
    // With custom extensions switched on the same service matches "pdf", given without its dot.
    first->SetProcessCustomExtensions(1);
    EXPECT_EQ(first->MatchExtension("pdf"), 1);
    EXPECT_EQ(first->MatchExtension(".pdf"), 0);

    // Stored ids are kept; the next id follows the largest.
    TRV_ConfigObj stored("Services", nullptr);
    stored.AddField("ServicesStatusId", uint32_t(5), 1);
    TRV_ConfigObj* services = stored.AddConfigObj("Services");
    for (uint32_t storedId : {4u, 9u}) {
        TRV_TikaService s;
        s.SetServiceId(storedId);
        s.SetHostName(storedId == 4 ? "a" : "b");
        s.SetActiveServers(3);
        // The last argument 1 writes the status fields too, so that the read with 0 below has
        // active servers to leave out.
        ASSERT_EQ(s.Serialize(services->AddConfigObj(std::to_string(storedId).c_str()), 1), 1);
    }
    TRV_TikaServiceList read;
    ASSERT_EQ(read.Deserialize(&stored, 0), 1);
    EXPECT_EQ(read.Count(), 2u);
    // The largest stored id is 9, so the next is 10, although the list holds just two services.
    EXPECT_EQ(read.GetNextServiceId(), 10u);
    EXPECT_EQ(read.GetActiveServers(), 0u);  // status fields not asked for
    TRV_TikaService* added = read.AddService("c");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetServiceId(), 10u);
    TRV_TikaServiceList copy(read);
    EXPECT_EQ(copy.Count(), 3u);
    TRV_TikaService* found = nullptr;
    // The copy is searched by the stored id 9, not by position.
    ASSERT_EQ(copy.GetService(9, &found), 1);
    EXPECT_NE(found, nullptr);
    EXPECT_STREQ(found->GetHostName(), "b");
}

// A new service starts the text server the package ships beside the host.
TEST(TikaServiceList, ANewServiceProposesTheShippedServer)
{
    // Only the file name is compared, since the build's path to the JAR includes directories.
    EXPECT_EQ(std::filesystem::path(HBK_TEXTSERVER_JAR).filename().string(), TRV_TikaService().GetFileName());
}
