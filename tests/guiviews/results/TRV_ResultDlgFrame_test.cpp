// The frame of the result windows: window flags by parent and detached
// argument, the toolbar and status bar rows, the question before acting on
// a report from elsewhere, the poll that is never re-entered and the name
// columns that follow the window's width.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "classify/TRV_ClsFilesView.h"
#include "compare/TRV_ChangeView.h"
#include "zip/TRV_PZipResultsView.h"
#include "config/TRV_HbkConfig.h"
#include "delete/TRV_DelStatusView.h"
#include "dup/TRV_DupView.h"
#include "integrity/TRV_HbkHashView.h"
#include "config/TRV_HbkConfigUser.h"
#include "dup/TRV_DupReport.h"
#include "guiwidgets/GuiTest.h"
#include "results/TRV_ResultDlgFrame.h"
#include "common/TRV_HbkDateTime.h"
#include "fs/TRV_Users.h"
#include "text/TRV_Time.h"

namespace {

// 720 and 500 are the minimum size the flags test expects. The last two numbers are the width the
// name columns leave free in the result view and in the categories view.
const tagTRV_RESULT_FRAME kTestFrame = {"TRV_TestDlg", 720, 500, 10, "Scanning Files User Names ...", "Report Info",
                                        444, 338};

// The smallest window the frame can host: two buttons, three splitter panes, two status fields and
// a tick that counts itself.
class FrameWindow : public TRV_ResultDlgFrame {
public:
    FrameWindow(QWidget* parent, TRV_HbkConfig* config, TRV_HbkReport* report, int detached)
        : TRV_ResultDlgFrame(parent, config, nullptr, nullptr, nullptr, report, detached, kTestFrame)
    {
        AddToolBarButton("Save", ":/images/floppy_disk.png", 60);
        AddToolBarSeparator();
        AddToolBarButton("Close", ":/images/close.png", 60);
        m_Result = new QTreeView();
        // Both views share one empty model. It is a member, so it is already built when the
        // constructor's body runs, and its three columns give each header a section 1 to be sized.
        m_Result->setModel(&m_Model);
        m_Categories = new QTreeView();
        m_Categories->setModel(&m_Model);
        // A plain frame stands in for the middle pane, which makes the three panes the skeleton
        // test counts.
        SetSplitterViews(m_Result, new QFrame(), m_Categories);
        // 180 is the least width of the field, not a fixed one; the status field test relies on
        // it.
        AddStatusLabel(180, "Duplicates:");
        AddStatusLabel(0, "");
    }
    int Ticks = 0;
    int Nested = 0;
    QTreeView* m_Result;
    QTreeView* m_Categories;

protected:
    // Spins the event loop inside the tick to provoke a second one. If the timer got through, the
    // inner call would raise Ticks from, say, 1 to 2 while the outer call still holds 1 in before,
    // and the difference would be counted in Nested.
    void UpdateTick() override
    {
        ++Ticks;
        // A view update that processes events must not start a second tick.
        int before = Ticks;
        // The condition never holds, so the wait runs for its whole time of 40 and gives the timer
        // room to fire.
        WaitUntil([] { return false; }, 40);
        if (Ticks != before)
            ++Nested;
    }

private:
    QStandardItemModel m_Model{0, 3};
};

// Makes the report this computer's, of today.
void MakeLocal(TRV_HbkReport* report)
{
    // The host name comes from the same computer the test runs on, so CheckReportValid has no
    // reason to ask until a case overwrites the host or the date.
    char host[256] = {};
    TRV_GetHostName(host, sizeof(host));
    report->SetHostName(host);
    tagTRV_DATE today{};
    char date[64] = {};
    TRV_GetCurrentDate(&today);
    // The report keeps its date as text, so today has to be written in the report's format first.
    TRV_HbkFormatDateString(&today, TRV_REPORT_DATE_FORMAT, date, sizeof(date));
    report->SetDate(date);
}

struct FrameFixture : ::testing::Test {
    // Config has to stay declared before Report, which takes its address while the members are
    // being built.
    TRV_HbkConfig Config{0};
    TRV_DupReport Report{&Config, nullptr, nullptr};
    FrameFixture()
    {
        // The command name is what the window shows as its title.
        Report.SetCommandName("Duplicates Of Projects");
        MakeLocal(&Report);
    }
};

TEST_F(FrameFixture, WindowFlagsFollowTheParentAndDetachedArgument)
{
    // Declared outside the loop so that it outlives each window; a child destroyed first takes
    // itself off its parent's list and is not deleted twice.
    QWidget parent;
    // The second row is the telling one: detached drops the parent, so the window is top level,
    // yet it gets no minimize button. The button follows the parent passed in, not the parent the
    // window ends up with.
    struct Case {
        QWidget* Parent;
        int Detached;
        bool TopLevel;
        bool MinimizeHint;
    } cases[] = {
        {&parent, 0, false, false},
        {&parent, 1, true, false},
        {nullptr, 0, true, true},
        {nullptr, 1, true, true},
    };
    for (const Case& c : cases) {
        FrameWindow window(c.Parent, &Config, &Report, c.Detached);
        EXPECT_EQ(window.parentWidget() == nullptr, c.TopLevel) << c.Detached;
        EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
        // Masking gives a flags value, so it is turned into a bool before it is compared with the
        // one in the table.
        EXPECT_EQ(bool(window.windowFlags() & Qt::WindowMinimizeButtonHint), c.MinimizeHint);
        EXPECT_TRUE(window.isModal());
        EXPECT_TRUE(window.isSizeGripEnabled());
        EXPECT_EQ(window.windowTitle().toStdString(), "Duplicates Of Projects");
        EXPECT_EQ(window.minimumSize(), QSize(720, 500));
    }
}

TEST_F(FrameFixture, SkeletonHoldsTheToolbarSplitterAndStatusBar)
{
    FrameWindow window(nullptr, &Config, &Report, 0);
    // Only direct children count, which keeps out tool buttons nested in other widgets of the
    // window; the separator is not a QToolButton and does not count either.
    QList<QToolButton*> buttons = window.findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text().toStdString(), "Save");
    EXPECT_EQ(buttons[0]->iconSize(), QSize(32, 32));
    EXPECT_EQ(buttons[0]->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(buttons[0]->autoRaise());
    EXPECT_EQ(window.GetSplitter()->count(), 3);
    EXPECT_EQ(window.GetSplitter()->orientation(), Qt::Vertical);
    EXPECT_FALSE(window.GetSplitter()->childrenCollapsible());
    QList<QLabel*> labels = window.GetStatusBar()->findChildren<QLabel*>();
    // The constructor adds two fields, so a third label has to come from the frame itself.
    ASSERT_GE(labels.size(), 3);
    EXPECT_EQ(window.GetStatusIcon()->size(), QSize(18, 18));
}

// A status-bar field keeps its width as the least it takes and grows with
// its text: "Duplicates: 2 Files, 293.95 KB" was cut at 180 pixels.
TEST_F(FrameFixture, StatusFieldsGrowWithTheirTexts)
{
    FrameWindow window(nullptr, &Config, &Report, 0);
    window.show();
    QList<QLabel*> labels = window.GetStatusBar()->findChildren<QLabel*>();
    QLabel* counts = nullptr;
    // Picks the field by its text; without a match the pointer stays null and the assertion below
    // stops the test.
    for (QLabel* label : labels)
        counts = label->text() == "Duplicates:" ? label : counts;
    ASSERT_NE(counts, nullptr);
    WaitUntil([&] { return counts->width() > 0; });
    EXPECT_EQ(counts->width(), 180);
    for (const char* text : {"Duplicates: 2 Files, 293.95 KB", "Duplicates: 1,234,567 Files, 1023.99 GB"}) {
        counts->setText(text);
        // The width needed is the text's advance in the label's own font plus the indent. The
        // layout reacts to setText only when events run, hence the wait.
        ASSERT_TRUE(WaitUntil([&] {
            return counts->width() >= counts->fontMetrics().horizontalAdvance(counts->text()) + counts->indent();
        })) << text << ": " << counts->width() << " pixels";
        // Growing must go sideways only.
        EXPECT_EQ(counts->height(), 18);
    }
}

TEST_F(FrameFixture, PollIsNeverReentered)
{
    FrameWindow window(nullptr, &Config, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    EXPECT_NE(window.GetTimerId(), 0);
    // Three ticks give the timer several chances to fire inside a tick's own wait before Nested is
    // judged.
    ASSERT_TRUE(WaitUntil([&] { return window.Ticks >= 3; }));
    EXPECT_EQ(window.Nested, 0);
}

TEST_F(FrameFixture, NameColumnsFollowTheWidth)
{
    FrameWindow window(nullptr, &Config, &Report, 0);
    // Starts at the minimum size and grows afterwards, so the widths below have to come from the
    // resize and not from the first layout.
    window.resize(720, 500);
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return window.isVisible(); }));
    window.resize(1000, 500);
    QApplication::processEvents();
    // 1000 - 444 leaves 556 pixels here and 1000 - 338 leaves 662 in the categories view.
    EXPECT_EQ(window.m_Result->header()->sectionSize(1), 1000 - 444);
    EXPECT_EQ(window.m_Categories->header()->sectionSize(1), 1000 - 338);
}

TEST_F(FrameFixture, ReportFromElsewhereAsksBeforeActing)
{
    // Each case calls CheckReportValid twice, and Asked counts the questions of both calls. Yes
    // allows one action, so the next one asks again (2); YesToAll is remembered (1); No refuses
    // each time and is not remembered (2). In the first row the answer would be No, so 1 and 1
    // show that nothing was asked.
    struct Case {
        const char* Host;  // null: this computer
        const char* Date;  // null: today
        QMessageBox::StandardButton Answer;
        int First;
        int Second;  // the next action's answer when it is asked No
        size_t Asked;
        const char* Names;
    } cases[] = {
        {nullptr, nullptr, QMessageBox::No, 1, 1, 0, ""},
        {"otherhost", nullptr, QMessageBox::Yes, 1, 1, 2, "different host computer (otherhost)"},
        {"otherhost", nullptr, QMessageBox::No, 0, 0, 2, "different host computer (otherhost)"},
        {nullptr, "2001-01-01", QMessageBox::YesToAll, 1, 1, 1, "different date (2001-01-01)"},
        {"otherhost", "2001-01-01", QMessageBox::Yes, 1, 1, 2, "(otherhost) and on a different date (2001-01-01)"},
    };
    for (const Case& c : cases) {
        if (c.Host)
            Report.SetHostName(c.Host);
        if (c.Date)
            Report.SetDate(c.Date);
        // Each case needs a new window: the YesToAll of the fourth case must not silence the
        // fifth, which expects two questions.
        FrameWindow window(nullptr, &Config, &Report, 0);
        FakePrompt prompt;
        prompt.Answer = c.Answer;
        EXPECT_EQ(window.CheckReportValid(), c.First) << c.Names;
        EXPECT_EQ(window.CheckReportValid(), c.Second) << c.Names;
        ASSERT_EQ(prompt.Messages.size(), c.Asked) << c.Names;
        if (c.Asked) {
            EXPECT_EQ(prompt.Messages[0].Title, "Warning");
            EXPECT_NE(prompt.Messages[0].Text.find(c.Names), std::string::npos) << prompt.Messages[0].Text;
            EXPECT_NE(prompt.Messages[0].Text.find("currently displayed files"), std::string::npos);
        }
        // The report is shared by the cases. Without the reset, "otherhost" would carry over into
        // the fourth case, which expects the date alone to be named.
        MakeLocal(&Report);
    }
}

TEST_F(FrameFixture, ReadOnlyModeIsTheProductConfigurations)
{
    FrameWindow window(nullptr, &Config, &Report, 0);
    EXPECT_EQ(window.IsReadOnly(), 0);
    // The mode changes after the window is built, so IsReadOnly has to read the configuration at
    // the time of the call.
    Config.SetReadOnlyMode(1);
    EXPECT_EQ(window.IsReadOnly(), 1);
}

}  // namespace

// The file lists of the result windows cut a long path in its middle, so
// that the names that differ stay in sight.
TEST(ResultDlgFrame, ResultViewsElideLongPathsInTheMiddle)
{
    // The table holds factories, not views, so each view is built in its turn and deleted by its
    // unique_ptr before the next one is made.
    const std::vector<std::pair<const char*, std::function<QAbstractItemView*()>>> views = {
        {"duplicates", [] { return new TRV_DupView(nullptr, nullptr); }},
        {"hashes", [] { return new TRV_HbkHashView(nullptr, nullptr); }},
        {"file compare", [] { return new TRV_ChangeView(nullptr, nullptr); }},
        {"classified files", [] { return new TRV_ClsFilesView(nullptr, nullptr); }},
        {"delete", [] { return new TRV_DelStatusView(nullptr, nullptr); }},
        {"compression", [] { return new TRV_PZipResultsView(nullptr, nullptr); }},
    };
    for (const auto& [what, make] : views) {
        std::unique_ptr<QAbstractItemView> view(make());
        EXPECT_EQ(view->textElideMode(), Qt::ElideMiddle) << what;
    }
}
