/*
 * Checks the progress objects: what the base class derives from a status code, and how the fuller
 * class stores status, progress and text. The base is tested through a minimal subclass whose
 * status the tests set by hand. For the stored text the tests cover copying, the length limit, and
 * readers that keep using a returned pointer while another thread replaces the text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ProgressObjEx.h"

namespace {

// The smallest progress object: only the pure operations.
class Minimal : public TRV_ProgressObj {
public:
    uint32_t GetProgress() override { return 0; }
    void SetProgress(uint32_t) override {}
    uint32_t GetProcessStatus() override { return m_Status; }
    const char* GetStatusString() override { return "minimal"; }
    // Set directly by the tests, since SetProcessStatus does nothing in the base and is not
    // overridden here.
    uint32_t m_Status = TRV_STATUS_IDLE;
};

}  // namespace

TEST(TRV_ProgressObj, StatusTextsAndDisplayClasses)
{
    struct Case {
        uint32_t Status;
        const char* Text;
        uint32_t RepStatus;
        int Ready;
    };
    // Only status 1 counts as ready; 22 has also completed, but with errors, and does not. Codes
    // without a text of their own, such as 3 and TRV_NO_ID, give "INV" and class 5, which Failed,
    // Pending and Aborted share.
    const Case cases[] = {
        {0, "Failed", 5, 0},          {1, "Completed", 1, 1},
        {10, "Idle", 3, 0},           {11, "Running", 4, 0},
        {14, "Pending", 5, 0},        {17, "Canceled", 4, 0},
        {22, "Completed With Errors", 4, 0},
        {24, "Aborted", 5, 0},        {3, "INV", 5, 0},
        {TRV_NO_ID, "INV", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        EXPECT_STREQ(TRV_GetProcessStatusText(c.Status), c.Text);
        Minimal progress;
        progress.m_Status = c.Status;
        EXPECT_EQ(progress.GetRepStatus(), c.RepStatus);
        EXPECT_EQ(progress.IsReady(), c.Ready);
        EXPECT_EQ(progress.IsCompleted(), c.Ready);
    }
}

TEST(TRV_ProgressObj, BaseAnswers)
{
    // Made with new because it is given up through Destroy, with no delete after it.
    auto* progress = new Minimal();
    EXPECT_EQ(progress->GetStartTime(), 0u);
    EXPECT_STREQ(progress->GetStatusStringEx(), "");
    EXPECT_EQ(progress->GetTotalFiles(), 0u);
    EXPECT_EQ(progress->GetTotalSpace(), 0u);
    EXPECT_EQ(progress->GetStageProgress(), 0u);
    EXPECT_EQ(progress->IsStageProgressReported(), 0);
    progress->SetProcessStatus(TRV_STATUS_COMPLETED);  // does nothing in the base
    progress->SetStatusString("ignored");
    EXPECT_EQ(progress->GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_STREQ(progress->GetStatusString(), "minimal");
    progress->Destroy();
}

TEST(TRV_ProgressObjEx, HoldsStatusProgressAndText)
{
    TRV_ProgressObjEx progress;
    EXPECT_EQ(progress.IsObjectValid(), 1u);
    EXPECT_EQ(progress.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(progress.GetProgress(), 0u);
    EXPECT_STREQ(progress.GetStatusString(), "");

    progress.SetProcessStatus(TRV_STATUS_RUNNING);
    progress.SetProgress(42);
    progress.SetStatusString("Scanning");
    EXPECT_EQ(progress.GetRepStatus(), 4u);
    EXPECT_EQ(progress.GetProgress(), 42u);
    const char* before = progress.GetStatusString();
    progress.SetStatusString("Done");
    EXPECT_STREQ(before, "Scanning");  // a reader's copy is not rewritten under it
    EXPECT_STREQ(progress.GetStatusString(), "Done");
    progress.SetStatusString(nullptr);
    EXPECT_STREQ(progress.GetStatusString(), "");

    // Copied while the text is empty. The later change to the source must not reach the copy; only
    // the assignment below brings the new text over.
    TRV_ProgressObjEx copy(progress);
    progress.SetStatusString("Later");
    EXPECT_EQ(copy.GetProcessStatus(), TRV_STATUS_RUNNING);
    EXPECT_EQ(copy.GetProgress(), 42u);
    EXPECT_STREQ(copy.GetStatusString(), "");
    copy = progress;
    EXPECT_STREQ(copy.GetStatusString(), "Later");
}

TEST(TRV_ProgressObjEx, LongTextsKeep259BytesWithoutCuttingACharacter)
{
    TRV_ProgressObjEx progress;
    std::string ascii(300, 'x');
    // Marks the start, so that keeping the last 259 bytes instead of the first would fail.
    ascii[0] = 'A';
    progress.SetStatusString(ascii.c_str());
    EXPECT_EQ(std::string(progress.GetStatusString()), ascii.substr(0, 259));

    // Exactly at the limit, where nothing may be cut.
    std::string exact(259, 'y');
    progress.SetStatusString(exact.c_str());
    EXPECT_EQ(std::string(progress.GetStatusString()), exact);

    // 258 ASCII bytes then a two-byte character: it would end at byte 260.
    std::string utf8 = std::string(258, 'z') + "\xC3\xA9" + "tail";
    // Byte 259 would be the first half of the character, so the cut falls back to 258, and the
    // tail after it is not used to fill the gap.
    progress.SetStatusString(utf8.c_str());
    EXPECT_EQ(std::string(progress.GetStatusString()), std::string(258, 'z'));
}

TEST(TRV_ProgressObjEx, ReadersNeverSeeATornText)
{
    TRV_ProgressObjEx progress;
    const std::string first(200, 'a');
    const std::string second(120, 'b');
    // Set before any reader starts; the initial empty text matches neither string and would count
    // as torn.
    progress.SetStatusString(first.c_str());
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                // The two comparisons read through the pointer after the call has returned, while
                // the writer goes on, so the text must stay unchanged beyond the call. Different
                // letters and lengths (200 and 120) make a mixture match neither.
                const char* text = progress.GetStatusString();
                if (first != text && second != text)
                    ++torn;
            }
        });
    }
    // Round 0 writes second over the first text set above, so every round changes the text.
    for (int i = 0; i < 20000; ++i)
        progress.SetStatusString(i % 2 ? first.c_str() : second.c_str());
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(torn.load(), 0);
}
