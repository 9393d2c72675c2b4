// The copy set-up checks: the order of the checks, their texts, and the disk
// question.
#include "guiwidgets/GuiTest.h"
#include "support/TempDir.h"
#include "dialogs/TRV_CopyParamChecks.h"
#include "settings/TRV_CopyOperation.h"


// Runs ValidateCopyParams and ConfirmDiskLocations over tables of paths and compares the return
// value with the message boxes that a FakePrompt collects. A refused set-up must return 0 with
// exactly one warning, and an accepted one must return 1 in silence. The disk question must come
// at most once per call, and only a Yes lets the operation go on.
TEST(GuiCopyParamChecks, RefusesWithTheFirstFailingCheck)
{
    TempDir temp;
    std::string root = temp.Path();
    // Only these directories exist. The files in the table and the "/other" destination are never
    // created, so the checks on them must work from the path alone.
    std::filesystem::create_directories(root + "/src/a/b");
    std::filesystem::create_directories(root + "/dest/x/y");
    struct Case {
        std::vector<std::string> Dest;
        std::vector<std::string> Dirs;
        std::vector<std::string> Files;
        const char* Text;  // null: accepted
    };
    // The first row lacks both destination and source and gets the destination text, which fixes
    // the order. Extra slashes do not hide equal paths. A source directly in the destination, such
    // as /dest/x, is refused, while /dest/x/y one level deeper is accepted. A destination below a
    // source counts as being the input, so "/" clashes with any destination.
    const Case cases[] = {
        {{}, {}, {}, TRV_COPY_CHECK_NO_DEST},
        {{root + "/dest"}, {}, {}, TRV_COPY_CHECK_NO_SOURCE},
        {{root + "/dest"}, {root + "/dest"}, {}, TRV_COPY_CHECK_DEST_IS_INPUT},
        {{root + "/dest/"}, {root + "//dest"}, {}, TRV_COPY_CHECK_DEST_IS_INPUT},
        {{root + "/dest"}, {root + "/dest/x"}, {}, TRV_COPY_CHECK_DIR_IN_DEST},
        {{root + "/dest"}, {root + "/dest/x/y"}, {}, nullptr},
        {{root + "/dest"}, {}, {root + "/dest/file.txt"}, TRV_COPY_CHECK_FILE_IN_DEST},
        {{root + "/dest"}, {}, {root + "/src/file.txt"}, nullptr},
        {{root + "/src/a/b"}, {root + "/src"}, {}, TRV_COPY_CHECK_DEST_IS_INPUT},
        {{root + "/other", root + "/dest"}, {root + "/src"}, {root + "/dest/f"}, TRV_COPY_CHECK_FILE_IN_DEST},
        {{root + "/dest"}, {"/"}, {}, TRV_COPY_CHECK_DEST_IS_INPUT},
    };
    for (const Case& c : cases) {
        FakePrompt prompt;
        TRV_CopyOperation operation(nullptr);
        TRV_List<uint32_t> dirs;
        TRV_List<uint32_t> files;
        for (const std::string& d : c.Dest)
            operation.GetDestDirList()->AddItemToTail(0, d.c_str());
        for (const std::string& d : c.Dirs)
            dirs.AddItemToTail(0, d.c_str());
        for (const std::string& f : c.Files)
            files.AddItemToTail(0, f.c_str());
        int result = ValidateCopyParams(nullptr, &operation, &dirs, &files);
        // A null text marks an accepted row. It leaves the loop body here, as there is no message
        // to compare.
        if (!c.Text) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(prompt.Messages.empty());
            continue;
        }
        EXPECT_EQ(result, 0) << c.Text;
        // One message shows that checking ends at the first failure, and it makes reading
        // Messages[0] valid.
        ASSERT_EQ(prompt.Messages.size(), 1u) << c.Text;
        EXPECT_EQ(prompt.Messages[0].Title, "Message");
        EXPECT_EQ(prompt.Messages[0].Icon, QMessageBox::Warning);
        EXPECT_EQ(prompt.Messages[0].Text, c.Text);
    }
}

TEST(GuiCopyParamChecks, AsksOnceForDisksAndCountsOnlyYes)
{
    struct Case {
        std::vector<std::string> Paths;
        QMessageBox::StandardButton Answer;
        int Result;
        size_t Questions;
    };
    // Ordinary directories pass without a question. Two entries of "/" bring one question, not
    // two. Closing the box without a choice gives NoButton, which counts as No.
    const Case cases[] = {
        {{"/tmp/a", "/tmp/b"}, QMessageBox::Yes, 1, 0},
        {{"/tmp/a", "/", "/"}, QMessageBox::Yes, 1, 1},
        {{"/"}, QMessageBox::No, 0, 1},
        {{"/"}, QMessageBox::NoButton, 0, 1},
    };
    for (const Case& c : cases) {
        FakePrompt prompt;
        prompt.Answer = c.Answer;
        TRV_List<uint32_t> paths;
        for (const std::string& p : c.Paths)
            paths.AddItemToTail(0, p.c_str());
        // The last argument is the word that completes "will be ..." in the question.
        EXPECT_EQ(ConfirmDiskLocations(nullptr, &paths, "deleted"), c.Result);
        ASSERT_EQ(prompt.Messages.size(), c.Questions);
        if (c.Questions) {
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, "All directories, subdirectories and files in one or more\nof the "
                                               "selected disks will be deleted. Are you sure?");
        }
    }
}
