// The classification report the window tests look at: the five duplicate
// sets' tree classified by the utility (native report and CSV), loaded back.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "classify/TRV_ClsReport.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "guiviews/ViewsTestSupport.h"
#include "support/TempDir.h"

namespace cls_test {

struct ClsReportFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    TRV_ClsReport Report{&Config, &User, nullptr};
    std::string Tree;

    void SetUp() override
    {
        Tree = MakeFiveSetTree(Dir);
        ProgramResult result = RunClassify(Tree, Dir / "c.qrp", Dir / "c.csv");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        uint32_t error = 0;
        ASSERT_EQ(Report.Load((Dir / "c.qrp").c_str(), 1, nullptr, &error), 1) << error;
    }
};

}  // namespace cls_test
