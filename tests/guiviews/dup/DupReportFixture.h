// A small duplicates report made in memory for the window tests: one set
// of three ten-byte copies ("copy0.jpg" to "copy2.jpg", modified one second
// apart) that exist in a temporary directory.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "support/TempDir.h"

namespace dup_test {

struct DupReportFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    TRV_DupReport Report{&Config, &User, nullptr};
    TRV_DupSet* Set = nullptr;

    void SetUp() override
    {
        Report.SetCommandName("Photos");
        Report.SetInputDescription("/srv/photos 100%");
        uint32_t dir = Report.GetPathHash()->GetPathId(Dir.Path().c_str());
        ASSERT_EQ(Report.AddSet(&Set), 1);
        Set->SetFileSize(10);
        Set->SetDiskSpace(30);
        for (int i = 0; i < 3; ++i) {
            TRV_DupFile* file = nullptr;
            ASSERT_EQ(Set->AddFile(TRV_NO_ID, &file), 1);
            std::string name = "copy" + std::to_string(i) + ".jpg";
            file->SetName(name.c_str());
            file->SetPathId(dir);
            file->SetFileSize(10);
            file->SetModificationDate(1000 + static_cast<uint64_t>(i));
            Dir.WriteFile(name, "0123456789");
        }
        Report.SetDupSets(1);
        Report.SetDupFiles(2);
        Report.SetDupSpace(20);
    }
};

}  // namespace dup_test
