/*
 * Checks the guard that keeps output files from overwriting the report store. The first test asks
 * about bare names only; the second builds a store in a temporary directory, adds other ways to
 * reach it, and asks one guard about each path. A path is refused with 0 and a reason, or allowed
 * with 1.
 */
#include "reports/TRV_ReportStoreGuard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fs/TRV_AtomicFile.h"
#include "support/BindMount.h"
#include "support/TempDir.h"

namespace {

// The store's names by their form alone.
TEST(TRV_ReportStoreGuard, KnowsTheStoreNames)
{
    // The prefixes come from TRV_AtomicFile itself, so these cases follow the writer if its naming
    // changes. Each one starts with the directory "/r", and substr(3) below cuts "/r/" to leave
    // the bare file name, which then gets a six-character ending.
    const std::string temp = TRV_AtomicFile::TempPrefix("/r", "report_index.qly");
    const std::string reportTemp = TRV_AtomicFile::TempPrefix("/r", "report_000001.qrp");
    const struct {
        std::string Name;
        int Store;
    } cases[] = {
        {"report_000000.qrp", 1},
        {"report_1234567.qrp", 1},
        {"temp_report_3_133500000000000000.qrp", 1},
        {"report_index.qly", 1},
        {temp.substr(3) + "Ab12Cd", 1},
        {reportTemp.substr(3) + "xY0zQ1", 1},
        {".report_000001.qrp.123-4.hbkftc", 1},
        {"report_.qrp", 0},
        {"report_000000.qrp.txt", 0},
        {"my_report_000000.qrp", 0},
        {"report_00a000.qrp", 0},
        {"temp_report_3.qrp", 0},
        {"report_index.qly.bak", 0},
        {".report_index.qly", 0},
        {"harbrook_report_000000.qrp", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRV_ReportStoreGuard::IsStoreName(c.Name.c_str()), c.Store) << c.Name;
}

// A path that reaches a file of the store, or a name of the store not made
// yet, is refused however it is spelled: through a linked directory, a ".."
// form, a link to the file, a second hard link, a bind mount of the
// directory; the database with its journal and its per-report files too.
// Other names in those directories and store names elsewhere are written.
TEST(TRV_ReportStoreGuard, RefusesTheStoreByWhatTheKernelSays)
{
    TempDir dir;
    namespace fs = std::filesystem;
    const std::string reports = dir / "data/reports";
    const std::string state = dir / "state";
    fs::create_directories(reports);
    fs::create_directories(state + "/harbrook_reports.db-reports/work");
    fs::create_directories(dir / "other");
    // Only these four files exist. Names such as report_000077.qrp in the cases below are not
    // created, so their refusal must rest on the directory and the form of the name.
    for (const std::string& file : {reports + "/report_000000.qrp", reports + "/report_index.qly",
                                    state + "/harbrook_reports.db", state + "/harbrook_reports.db-reports/rp_3.db"})
        std::ofstream(file) << "store";
    fs::create_directory_symlink(reports, dir / "alias");
    fs::create_symlink(reports + "/report_000000.qrp", dir / "other/link.txt");
    // A hard link has no target to resolve: only the file's identity shows that hard.txt is the
    // index.
    fs::create_hard_link(reports + "/report_index.qly", dir / "other/hard.txt");
    std::ofstream(dir / "other/plain.txt") << "mine";
    fs::create_directories(dir / "bound");
    // The mount may not succeed, since mounting needs rights a test run can lack; the cases that
    // depend on it wait for Mounted() below.
    BindMount bound(reports, dir / "bound");

    const TRV_ReportStoreGuard guard(reports, state + "/harbrook_reports.db");
    const struct {
        std::string Path;
        int Allowed;
    } cases[] = {
        {reports + "/report_000000.qrp", 0},
        {reports + "/report_000077.qrp", 0},
        {reports + "/report_index.qly", 0},
        {reports + "/temp_report_0_1.qrp", 0},
        {TRV_AtomicFile::TempPrefix(reports, "report_index.qly") + "Ab12Cd", 0},
        {reports + "/../reports/report_000000.qrp", 0},
        {reports + "/./report_index.qly", 0},
        {dir / "alias/report_000000.qrp", 0},
        {dir / "alias/report_000078.qrp", 0},
        {dir / "other/link.txt", 0},
        {dir / "other/hard.txt", 0},
        {state + "/harbrook_reports.db", 0},
        {state + "/harbrook_reports.db-journal", 0},
        {state + "/harbrook_reports.db-wal", 0},
        {state + "/harbrook_reports.db-reports/rp_3.db", 0},
        {state + "/harbrook_reports.db-reports/work/rp_9.db", 0},
        {dir / "data/../state/harbrook_reports.db", 0},
        {reports + "/Search.txt", 1},
        {reports + "/report_000000.qrp.txt", 1},
        {dir / "alias/written.csv", 1},
        {dir / "other/report_000000.qrp", 1},
        {dir / "other/report_index.qly", 1},
        {dir / "other/plain.txt", 1},
        {state + "/harbrook_reports.dbx", 1},
        {state + "/notes.txt", 1},
    };
    for (const auto& c : cases) {
        std::string reason;
        // The failure text names the path, as many cases differ only in spelling.
        EXPECT_EQ(guard.Allows(c.Path.c_str(), &reason), c.Allowed) << c.Path;
        if (!c.Allowed) {
            // The reason ends with the path as the caller spelled it, not with the resolved one.
            EXPECT_EQ(reason, std::string(TRV_MSG_REPORT_STORE_FILE) + " - " + c.Path);
        }
    }
    if (bound.Mounted()) {
        EXPECT_EQ(guard.Allows((dir / "bound/report_000000.qrp").c_str()), 0);
        // This file exists under neither name, so the guard must recognise the mounted directory
        // itself; written.csv in the same place stays allowed.
        EXPECT_EQ(guard.Allows((dir / "bound/report_000079.qrp").c_str()), 0);
        EXPECT_EQ(guard.Allows((dir / "bound/written.csv").c_str()), 1);
    }
    // A guard without a store refuses nothing.
    EXPECT_EQ(TRV_ReportStoreGuard("", "").Allows((reports + "/report_000000.qrp").c_str()), 1);
}

}  // namespace
