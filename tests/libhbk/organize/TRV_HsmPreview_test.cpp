#include "organize/TRV_HsmPreviewProc.h"
#include "organize/TRV_HsmPreviewScan.h"
#include "organize/TRV_HsmReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "configobj/TRV_StringStor.h"
#include "libhbk/OrganizeTestSupport.h"
#include "logs/TRV_ProcessLog.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using organize_test::OrganizeFixture;

namespace {

namespace fs = std::filesystem;

// The operation's one input directory.
void PreviewInputs(TRV_HsmOperation* operation, const std::string& input)
{
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(TRV_INPUT_DIRECTORY, input.c_str());
    ASSERT_EQ(operation->SetInputs(&dirs, nullptr), 1);
}

// Scans the operation's input into a report file.
uint32_t PreviewScanInto(OrganizeFixture* fixture, TRV_HsmOperation* operation, const std::string& input,
                         const std::string& reportPath)
{
    TRV_HsmPreviewScan scan(fixture->Product(), fixture->User(), fixture->Params());
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(TRV_INPUT_DIRECTORY, input.c_str());
    if (!scan.Init(operation, &dirs, nullptr, 0))
        return 1000;
    const uint32_t status = OrganizeFixture::Finish(&scan);
    uint32_t error = 0;
    EXPECT_EQ(scan.GetHsmReport()->Save(reportPath.c_str(), nullptr, nullptr, &error), 1);
    return status;
}

// Runs the execution of the report file for the operation.
uint32_t PreviewExecute(OrganizeFixture* fixture, TRV_HsmOperation* operation, const std::string& reportPath,
                        uint32_t* errors = nullptr, std::string* firstError = nullptr)
{
    TRV_HsmPreviewProc proc(fixture->Product(), fixture->User(), fixture->Params());
    if (!proc.Init(operation, "Preview Test") || !proc.LoadReportFile(reportPath.c_str()))
        return 1000;
    const uint32_t status = OrganizeFixture::Finish(&proc);
    if (errors)
        *errors = proc.GetErrorFiles();
    if (firstError && proc.GetProcessLog()->GetErrorCount())
        *firstError = proc.GetProcessLog()->GetOperationList()->GetHead()->m_Item->GetDescription();
    return status;
}

}  // namespace

// The scan plans one selected action per matched file (the first rule
// that matches) and touches nothing; the report survives its file with a
// value holding blanks; the user's unselected action is skipped and the
// rest is carried out exactly.
TEST(TRV_HsmPreview, RoundTripCarriesOutExactlyTheSelectedActions)
{
    TempDir dir;
    OrganizeFixture fixture(dir / "state");
    WriteSyncFile(dir / "in/a.txt", "a");
    WriteSyncFile(dir / "in/sub/b.txt", "b");
    WriteSyncFile(dir / "in/c.log", "c");
    WriteSyncFile(dir / "in/skip.dat", "d");
    auto operation = fixture.Operation();
    PreviewInputs(operation.get(), dir / "in");
    OrganizeFixture::AddRule(operation.get(), "Move", "txt", TRV_HSM_ACTION_MOVE_TO, dir / "out dir");
    OrganizeFixture::AddRule(operation.get(), "Also txt", "<rules logic='OR'><extension>txt</extension>"
                                                          "<extension>log</extension></rules>",
                             TRV_HSM_ACTION_DELETE, "");
    const std::string reportPath = dir / "preview.qrp";
    ASSERT_EQ(PreviewScanInto(&fixture, operation.get(), dir / "in", reportPath), TRV_STATUS_COMPLETED);
    EXPECT_EQ(ListSyncTree(dir / "in"), (std::vector<std::string>{"a.txt=a", "c.log=c", "skip.dat=d", "sub/",
                                                                    "sub/b.txt=b"}));

    TRV_HsmReport report(fixture.Product(), fixture.User(), fixture.Params());
    uint32_t error = 0;
    ASSERT_EQ(report.Load(reportPath.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(report.GetTotalFiles(), 4u);
    EXPECT_EQ(report.GetProcessFiles(), 3u);
    EXPECT_EQ(report.GetSelectedFiles(), 3u);
    std::vector<std::string> planned;
    for (auto* action = report.GetActionList()->Head; action; action = action->Next)
        planned.push_back(std::to_string(action->ActionType) + " " +
                          (action->ActionValue ? action->ActionValue : "-") + " " + report.GetSourcePath(action));
    std::sort(planned.begin(), planned.end());
    EXPECT_EQ(planned, (std::vector<std::string>{"1 " + dir / "out dir " + dir / "in/a.txt",
                                                 "1 " + dir / "out dir " + dir / "in/sub/b.txt",
                                                 "2 - " + dir / "in/c.log"}));
    // The user unselects b.txt.
    for (auto* action = report.GetActionList()->Head; action; action = action->Next) {
        if (std::string(action->FileName) == "b.txt") {
            action->Selected = 0;
            report.DelSelectedFiles();
            report.DelSelectedSpace(action->FileSize);
        }
    }
    ASSERT_EQ(report.Save(reportPath.c_str(), nullptr, nullptr, &error), 1);
    TRV_HsmReport header(fixture.Product(), fixture.User(), fixture.Params());
    ASSERT_EQ(header.Load(reportPath.c_str(), 0, nullptr, &error), 1);
    EXPECT_EQ(header.GetSelectedFiles(), 2u);
    EXPECT_EQ(header.GetActionList()->Count, 0u);

    EXPECT_EQ(PreviewExecute(&fixture, operation.get(), reportPath), TRV_STATUS_COMPLETED);
    EXPECT_EQ(ListSyncTree(dir / "in"), (std::vector<std::string>{"skip.dat=d", "sub/", "sub/b.txt=b"}));
    EXPECT_EQ(ListSyncTree(dir / "out dir"), (std::vector<std::string>{"in/", "in/a.txt=a"}));
}

// A returned report is outside input: of an action only the selection, the
// command id and the file count. A path outside the operation's inputs, a
// type that is not its command's, an unknown command id fail their actions
// and touch nothing; the rest of the run goes on.
TEST(TRV_HsmPreview, ATamperedReportIsRefused)
{
    TempDir dir;
    OrganizeFixture fixture(dir / "state");
    WriteSyncFile(dir / "in/a.tmp", "mine");
    WriteSyncFile(dir / "in/b.tmp", "mine too");
    WriteSyncFile(dir / "in/c.tmp", "third");
    WriteSyncFile(dir / "victim/a.tmp", "not yours");
    auto operation = fixture.Operation();
    PreviewInputs(operation.get(), dir / "in");
    OrganizeFixture::AddRule(operation.get(), "Purge", "tmp", TRV_HSM_ACTION_DELETE, "");
    const std::string reportPath = dir / "preview.qrp";
    ASSERT_EQ(PreviewScanInto(&fixture, operation.get(), dir / "in", reportPath), TRV_STATUS_COMPLETED);
    TRV_HsmReport report(fixture.Product(), fixture.User(), fixture.Params());
    uint32_t error = 0;
    ASSERT_EQ(report.Load(reportPath.c_str(), 1, nullptr, &error), 1);
    ASSERT_EQ(report.GetActionList()->Count, 3u);
    for (auto* action = report.GetActionList()->Head; action; action = action->Next) {
        const std::string name = action->FileName;
        if (name == "a.tmp")  // the path dictionary now names another directory
            action->PathId = report.GetPathHash()->GetPathId((dir / "victim").c_str());
        if (name == "b.tmp")  // a harmless id with another action
            action->ActionType = TRV_HSM_ACTION_EXECUTE;
        if (name == "c.tmp")
            action->CommandId = 77;
    }
    ASSERT_EQ(report.Save(reportPath.c_str(), nullptr, nullptr, &error), 1);
    ReportCapture capture;
    uint32_t errors = 0;
    std::string firstError;
    EXPECT_EQ(PreviewExecute(&fixture, operation.get(), reportPath, &errors, &firstError),
              TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(errors, 3u);
    EXPECT_EQ(ReadSyncFile(dir / "victim/a.tmp"), "not yours");
    EXPECT_EQ(ListSyncTree(dir / "in"), (std::vector<std::string>{"a.tmp=mine", "b.tmp=mine too", "c.tmp=third"}));
    EXPECT_TRUE(capture.Contains("Invalid HSM Command ID - 77"));
}

// A report file of another type, or one that announces more actions than
// it holds, does not load.
TEST(TRV_HsmPreview, BrokenReportFilesDoNotLoad)
{
    TempDir dir;
    TRV_HsmReport report(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(report.Save((dir / "empty.qrp").c_str(), nullptr, nullptr, &error), 1);
    ASSERT_EQ(report.Load((dir / "empty.qrp").c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(report.GetActionList()->Count, 0u);
    std::string text = ReadSyncFile(dir / "empty.qrp");
    const size_t type = text.find("206");
    ASSERT_NE(type, std::string::npos);
    std::string other = text;
    other.replace(type, 3, "214");
    const std::string otherPath = dir.WriteFile("other.qrp", other);
    ReportCapture capture;
    EXPECT_EQ(report.Load(otherPath.c_str(), 1, nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
    EXPECT_TRUE(capture.Contains("Error (DS) loading results file - " + otherPath));
    // The count string is the last line of an empty report.
    std::string more = text;
    const size_t last = more.rfind("0");
    ASSERT_NE(last, std::string::npos);
    more.replace(last, 1, "5");
    const std::string morePath = dir.WriteFile("more.qrp", more);
    EXPECT_EQ(report.Load(morePath.c_str(), 1, nullptr, &error), 0);
    EXPECT_TRUE(capture.Contains("Error (DA) loading results file - " + morePath));
}
