/*
 * Builds status frames on a document, saves them and reads the file back through PdfText and
 * PdfPageCount, so the checks see what the written PDF holds. AddRow and AddField only collect;
 * Close does the drawing and the document is saved after it. Field values can still change up to
 * that point.
 */
#include <gtest/gtest.h>

#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfStatusFrame.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

TEST(TRV_PdfStatusFrame, RowsOfFieldsAreDrawnOnClose)
{
    TempDir dir;
    const std::string path = dir / "frame.pdf";
    TRV_PdfDocument document;
    ASSERT_TRUE(document.Init(0, "Frame", "", "", "", ""));
    TRV_PdfStatusFrame frame(&document, "Scan - Report & \"Co\"", 0);
    // A stretch of zero is refused, but the refusal does not stick: the same column takes 0.82
    // right after it.
    EXPECT_FALSE(frame.SetColumnStretch(0, 0));
    ASSERT_TRUE(frame.SetColumnStretch(0, 0.82));
    TRV_PdfStatusRow* row = nullptr;
    ASSERT_TRUE(frame.AddRow(&row));
    tagTRV_PDF_STATUS_FIELD* field = nullptr;
    ASSERT_TRUE(row->AddField("Command:", "nightly", &field));
    // The literal is split because f is a hex digit: unsplit, the escape would read as \xBCf.
    ASSERT_TRUE(row->AddField("Label:", "L\xC3\xBC" "ft"));
    EXPECT_FALSE(row->AddField(nullptr, "x"));
    ASSERT_NE(field, nullptr);
    // The value is changed through the pointer AddField handed back, so the saved text must show
    // "nightly scan" and not just "nightly".
    field->Value = "nightly scan";
    ASSERT_TRUE(frame.AddRow(&row));
    ASSERT_TRUE(row->AddField("Errors:", "0"));
    EXPECT_EQ(document.GetTotalPageCount(), 0u) << "nothing is drawn before Close";
    ASSERT_TRUE(frame.Close());
    EXPECT_FALSE(frame.Close());
    EXPECT_FALSE(frame.AddRow(&row));
    ASSERT_TRUE(document.Save(path.c_str()));
    const std::string text = PdfText(path);
    for (const char* expected : {"Scan - Report & \"Co\"", "Command:", "nightly scan", "Label:", "L\xC3\xBC" "ft",
                                 "Errors:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST(TRV_PdfStatusFrame, ManyRowsContinueOnTheNextPage)
{
    TempDir dir;
    const std::string path = dir / "long.pdf";
    TRV_PdfDocument document;
    ASSERT_TRUE(document.Init(0, "Frame", "", "", "", ""));
    TRV_PdfStatusFrame frame(&document, "Long", TRV_PDF_FRAME_NO_OUTLINE);
    // Eighty rows need more than one page but must fit on two, so a change of row height or
    // margins can break the exact count below. Field 79 is the last row and shows that none is
    // lost at the end.
    for (int i = 0; i < 80; ++i) {
        TRV_PdfStatusRow* row = nullptr;
        ASSERT_TRUE(frame.AddRow(&row));
        ASSERT_TRUE(row->AddField(("Field " + std::to_string(i) + ":").c_str(), "value"));
    }
    ASSERT_TRUE(frame.Close());
    ASSERT_TRUE(document.Save(path.c_str()));
    EXPECT_EQ(PdfPageCount(path), 2);
    EXPECT_NE(PdfText(path).find("Field 79:"), std::string::npos);
}
