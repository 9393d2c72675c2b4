// The network lists as report files: one row per share or server, texts
// quoted and escaped, every format written, an unknown format refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "net/TRV_NetEnumManager.h"
#include "net/TRV_NetEnumReporter.h"
#include "support/TempDir.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One server with three shares. The texts are picked to need work from each format: angle brackets
// for HTML, a comma and double quotes for CSV.
void Fill(TRV_NetEnumManager* manager)
{
    auto* server = new TRV_NetEnumServer();
    server->SetHostName("nas");
    server->SetComment("Files <main>");
    // The server is added while it has no shares yet. The list keeps this same pointer, so the
    // shares added below show up in the reports.
    manager->AddServer(server);
    const char* names[] = {"data", "media", "backup$"};
    for (const char* name : names) {
        auto* share = new TRV_NetEnumShare();
        share->SetPath((std::string("//nas/") + name).c_str());
        share->SetShareName(name);
        share->SetComment("Photos, \"2024\"");
        share->SetAccessible(1);
        // Total 1000 and free 250 give the CSV row its derived columns: 750 used and 25.00 percent
        // free.
        share->SetDiskSpace(1000, 250);
        server->AddShare(share);
    }
}

}  // namespace

TEST(TRV_NetEnumReporter, ListsInEveryFormat)
{
    TempDir dir;
    TRV_NetEnumManager manager(1, 5);
    Fill(&manager);
    TRV_NetEnumReporter reporter("Harbrook Server", "16.8.24", "https://example.invalid/");
    ASSERT_TRUE(reporter.SaveShareList(manager.GetServerList(), 2, (dir / "shares.csv").c_str()));
    const std::string csv = ReadAll(dir / "shares.csv");
    // Four line ends are one heading line and three share rows.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4) << csv;
    // The comment holds a comma, so it is put in quotes, and each quote inside it is doubled.
    EXPECT_NE(csv.find("//nas/media,nas,\"Photos, \"\"2024\"\"\",Read-Write,1000,750,250,25.00\n"), std::string::npos)
        << csv;
    ASSERT_TRUE(reporter.SaveServerList(manager.GetServerList(), 0, (dir / "servers.html").c_str()));
    const std::string html = ReadAll(dir / "servers.html");
    EXPECT_NE(html.find("Files &lt;main&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<main>"), std::string::npos);
    TRV_NetEnumServer* server = nullptr;
    ASSERT_TRUE(manager.GetServer("nas", &server));
    // Only the size is checked here, so a format that wrote an empty or stub file would fail.
    for (auto [format, name] : {std::pair{1u, "shares.txt"}, std::pair{6u, "shares.pdf"}, std::pair{16u, "shares.xlsx"}}) {
        ASSERT_TRUE(reporter.SaveShareList(server, format, (dir / name).c_str())) << name;
        EXPECT_GT(std::filesystem::file_size(dir / name), 100u) << name;
    }
    EXPECT_FALSE(reporter.SaveShareList(server, 5, (dir / "shares.xml").c_str()));
    // An unknown format has to be refused before the file is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "shares.xml"));
    EXPECT_EQ(TRV_NetEnumReporter::GetStatusColorExcel(4), 0xFFFFD0u);
    EXPECT_EQ(TRV_NetEnumReporter::IsStatusFondBold(5), 1);
}
