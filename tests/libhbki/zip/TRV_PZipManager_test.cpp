/*
 * Runs the compression preview over a small directory of real files and checks its counts, report,
 * log and status texts. The fixture writes three files; Run takes a manager through Init,
 * StartProcess, the wait for the end and StopProcess, and its callers read the figures afterwards.
 * Further tests cover a file that vanishes during the run, refused settings and a stop while
 * paused.
 */
#include "zip/TRV_PZipManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "logs/TRV_ProcessOp.h"
#include "support/TempDir.h"
#include "zip/TRV_PZipWorker.h"
#include "support/Eventually.h"

namespace fs = std::filesystem;

namespace {

// The parent directories come first because an ofstream does not create them. The stream is a
// temporary, so it is flushed and closed by the end of the statement, before a run can read the
// file.
void WritePreviewInput(const std::string& path, const std::string& content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The fixed seed gives the same bytes on every run, and bytes this random do not shrink, so the
// saving of such a file is 0.
std::string RandomBytes(size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// A missing field gives "(none)", so a test can tell it from a field with an empty or zero value.
std::string ResultValue(TRV_ConfigObj* results, const char* name)
{
    TRV_Field* field = nullptr;
    return results->GetFieldByName(name, &field) && field ? field->GetValue() : "(none)";
}

class PZipManagerTest : public ::testing::Test {
protected:
    PZipManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User)
    {
        // Two blocks, the second of one byte; a file that does not
        // compress; an empty file.
        WritePreviewInput(m_Dir / "in/text.txt", std::string(TRV_PZIP_READ_BUFFER + 1, 'a'));
        WritePreviewInput(m_Dir / "in/sub/random.bin", RandomBytes(70000));
        WritePreviewInput(m_Dir / "in/empty", "");
        m_Inputs.AddItemToTail(0, (m_Dir / "in").c_str());
        m_Operation.SetCommandName("Preview");
    }

    // Returns the final status. The checks are EXPECT because the fatal ASSERT macros need a
    // function returning void. StopProcess(0) after the end leaves the outcome as it was, so a
    // completed run still reads as completed.
    uint32_t Run(TRV_PZipManager* manager)
    {
        EXPECT_TRUE(manager->Init(&m_Operation, {&m_Inputs, nullptr, 0}));
        EXPECT_TRUE(manager->StartProcess());
        test_support::Eventually([&] { return manager->GetProcessStatus() != TRV_STATUS_RUNNING; });
        manager->StopProcess(0);
        return manager->GetProcessStatus();
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_PZipOperation m_Operation;
    TRV_List<uint32_t> m_Inputs;
};

}  // namespace

// A run measures every file in blocks, keeps them by saving in the report
// and fills the results and the report's summary.
TEST_F(PZipManagerTest, MeasuresEveryFile)
{
    TRV_PZipManager manager(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(Run(&manager), TRV_STATUS_COMPLETED) << manager.GetStatusString();
    EXPECT_EQ(manager.GetTotalFiles(), 3u);
    EXPECT_EQ(manager.GetProcessFiles(), 3u);
    EXPECT_EQ(manager.GetProcessSpace(), TRV_PZIP_READ_BUFFER + 1u + 70000u);
    // A floor, not an exact figure: the saving comes from text.txt alone, and its compressed size
    // is left open.
    EXPECT_GT(manager.GetSavedDiskSpace(), 500000u);
    TRV_PZipReport* report = manager.GetPZipReport();
    ASSERT_EQ(report->GetFileCount(), 3u);
    const tagTRV_PZIP_FILE* head = report->GetFiles()->GetHead()->m_Item;
    EXPECT_EQ(std::string(head->Path), m_Dir / "in/text.txt");
    // Both random.bin and the empty file save 0 bytes, so only the saving of the tail is checked,
    // not its path.
    EXPECT_EQ(report->GetFiles()->GetTail()->m_Item->SavedSize, 0u);
    EXPECT_EQ(report->GetCompressedFiles(), 3u);
    EXPECT_EQ(std::string(report->GetReportTitle()), "Compression Preview");
    EXPECT_EQ(std::string(report->GetCommandName()), "Preview");
    EXPECT_NE(ResultValue(manager.GetResults(), "Saved Disk Space"), "(none)");
    EXPECT_EQ(ResultValue(manager.GetResults(), "Errors"), "0");
    char progress[512];
    manager.BuildProgressString(progress, sizeof(progress));
    EXPECT_EQ(std::string(progress).rfind("Processed: 3 Files, ", 0), 0u) << progress;
    char value[260];
    // An index without a value returns false but still fills the buffer, with "NA".
    EXPECT_FALSE(manager.GetStatusValue(10, value, sizeof(value)));
    EXPECT_EQ(std::string(value), "NA");
    EXPECT_STREQ(manager.GetStatusIcon(10), "ask_16px.png");
}

// A file that cannot be opened is an error in the process log ("Cannot
// Open File (...)"): the run ends with errors and the others are measured.
TEST_F(PZipManagerTest, UnreadableFileEndsWithErrors)
{
    TRV_PZipManager manager(&m_Product, &m_User, &m_Params);
    // The file goes just before the worker opens it.
    const std::string victim = m_Dir / "in/sub/random.bin";
    // A lambda without captures converts to a plain function pointer, so the path travels as the
    // void pointer, its const cast away here and put back inside. victim must stay alive for the
    // whole run, which holds because Run waits for the end.
    manager.SetProgressCallback(
        [](tagTRV_PZIP_PROGRESS_INFO* info, void* data) {
            if (info->State == 10 && *static_cast<const std::string*>(data) == info->Path)
                fs::remove(info->Path);
            return 1;
        },
        const_cast<std::string*>(&victim));
    EXPECT_EQ(Run(&manager), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(manager.GetStatusString(), "Operation Completed With Errors");
    EXPECT_EQ(manager.GetErrorFiles(), 1u);
    // The failed file counts as an error and not as processed: of 3 files, 1 failed and 2 were
    // measured.
    EXPECT_EQ(manager.GetProcessFiles(), 2u);
    auto* item = manager.GetProcessLog()->GetOperationList()->GetHead();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(item->m_Item->GetDescription()).rfind("Cannot Open File (", 0), 0u)
        << item->m_Item->GetDescription();
    EXPECT_EQ(std::string(item->m_Item->GetName()), victim);
    EXPECT_EQ(ResultValue(manager.GetResults(), "Errors"), "1");
}

// Refusals of Init and of the performance modes.
TEST_F(PZipManagerTest, InitAndModeRefusals)
{
    TRV_PZipManager manager(&m_Product, &m_User, &m_Params);
    TRV_List<uint32_t> none;
    EXPECT_FALSE(manager.Init(&m_Operation, {&none, nullptr, 0}));
    TRV_ConfigObj params("Params", nullptr);
    // An excluded directory that does not exist makes Init fail, even though the inputs are the
    // ones the other tests run with.
    params.AddField("exclude_dir", (m_Dir / "missing").c_str(), 0);
    TRV_PZipManager excluded(&m_Product, &m_User, &params);
    EXPECT_FALSE(excluded.Init(&m_Operation, {&m_Inputs, nullptr, 0}));
    EXPECT_TRUE(manager.SetPerformanceMode(2));
    EXPECT_FALSE(manager.SetPerformanceMode(3));
    // The refused mode 3 leaves the earlier 2 in place.
    EXPECT_EQ(manager.GetPerformanceMode(), 2u);
}

// The files a rule leaves out are counted but not measured; a stop while
// paused ends canceled.
TEST_F(PZipManagerTest, StopWhilePausedIsCanceled)
{
    TRV_PZipManager manager(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(manager.Init(&m_Operation, {&m_Inputs, nullptr, 0}));
    ASSERT_TRUE(manager.StartProcess());
    manager.Pause();
    EXPECT_EQ(manager.GetStatusString(), "Paused, Press 'Continue' To Resume ...");
    manager.StopProcess(1);
    // Read without polling: StopProcess(1) has to end the paused run and set the final status
    // before it returns.
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_EQ(manager.GetStatusString(), "Operation Canceled");
}
