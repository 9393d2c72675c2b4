// The hash signatures report the window tests look at: ten files over two
// levels hashed by the utility into a report file, loaded back.
#pragma once

#include <QItemSelectionModel>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "integrity/TRV_HashSigModel.h"
#include "integrity/TRV_HbkHashDlg.h"
#include "integrity/TRV_HbkHashView.h"
#include "integrity/TRV_HashReport.h"
#include "support/TempDir.h"

namespace hash_test {

// Ten files over two levels, one with blanks in its name, one empty.
inline std::vector<std::string> MakeHashTree(const std::string& tree)
{
    std::filesystem::create_directories(tree + "/sub/deeper");
    std::vector<std::string> files;
    for (int i = 0; i < 10; ++i) {
        std::string name = i < 4 ? tree + "/f" + std::to_string(i) + ".dat"
                         : i < 8 ? tree + "/sub/g " + std::to_string(i) + ".txt"
                                 : tree + "/sub/deeper/h" + std::to_string(i);
        std::ofstream out(name, std::ios::binary);
        for (int k = 0; k < i * 700; ++k)
            out.put(static_cast<char>((k * 13 + i) % 256));
        files.push_back(name);
    }
    return files;
}

struct HashWindowFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    TRV_HashReport Report{&Config, &User, nullptr};
    std::string Tree = Dir / "tree";
    std::vector<std::string> Files;

    // The utility hashes the tree into a report file, which is loaded.
    void HashTree()
    {
        Files = MakeHashTree(Tree);
        ProgramRun run;
        run.Args = {"-hash", "-dir", Tree, "-save_report", Dir / "h.qrp", "-no_results", "-quiet"};
        ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        uint32_t error = 0;
        ASSERT_EQ(Report.Load((Dir / "h.qrp").c_str(), 1, nullptr, &error), 1) << error;
        ASSERT_EQ(Report.GetSignatureCount(), 10u);
    }
    static void Select(TRV_HbkHashDlg& window, const std::vector<int>& rows)
    {
        QItemSelectionModel* selection = window.GetView()->selectionModel();
        selection->clear();
        for (int row : rows)
            selection->select(window.GetModel()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!rows.empty())
            selection->setCurrentIndex(window.GetModel()->index(rows.back(), 0), QItemSelectionModel::NoUpdate);
    }
};

}  // namespace hash_test
