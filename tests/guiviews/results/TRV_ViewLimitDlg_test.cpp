// The question before a result list longer than the view limit is shown.
#include <QComboBox>
#include <QSpinBox>

#include <string>

#include <gtest/gtest.h>

#include "guiwidgets/GuiTest.h"
#include "results/TRV_ViewLimitDlg.h"
#include "status/TRV_StatusLabel.h"

namespace {

struct ViewLimitFixture : ::testing::Test {
    FakePrompt Prompt;
};

}  // namespace

// Untouched, "Show All" (a typed count forgotten) and back to "Show Top".
TEST_F(ViewLimitFixture, ViewLimit)
{
    TRV_ViewLimitDlg dialog(nullptr, 123456);
    uint32_t limit = 0;
    dialog.GetViewLimit(&limit);
    EXPECT_EQ(limit, 10000u);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Warning");
    EXPECT_NE(std::string(dialog.GetStatusLabel()->GetStatusText()).find("<b>123456</b>"), std::string::npos);
    // The markup is shown, not cut into by the label's elision.
    EXPECT_EQ(dialog.GetStatusLabel()->text().toStdString(), dialog.GetStatusLabel()->GetStatusText());
    TakeScreenshot(&dialog, "view_limit");
    dialog.GetCountBox()->setValue(500);
    dialog.GetModeBox()->setCurrentIndex(1);
    EXPECT_FALSE(dialog.GetCountBox()->isEnabled());
    dialog.GetViewLimit(&limit);
    EXPECT_EQ(limit, TRV_VIEW_LIMIT_ALL);
    dialog.GetModeBox()->setCurrentIndex(0);
    EXPECT_TRUE(dialog.GetCountBox()->isEnabled());
    dialog.GetViewLimit(&limit);
    EXPECT_EQ(limit, 500u);
}
