/*
 * Checks where export lines go and what is left on disk afterwards. A callback writes through the
 * sink while a string list or file is attached, and its result decides the outcome. On failure the
 * old target must survive with no extra file beside it, and on success the new content takes its
 * place.
 */
#include "engine/TRV_ExportSink.h"

#include <gtest/gtest.h>

#include <string>

#include "containers/TRV_StringList.h"
#include "libhbk/SizeTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

TEST(TRV_ExportSink, LinesGoToTheStringListWhateverTheirLength)
{
    TRV_ExportSink sink;
    EXPECT_EQ(sink.WriteString("nowhere"), 1);  // no sink: nothing written, no failure
    TRV_StringList list;
    std::string longPath(20000, 'p');
    ASSERT_EQ(sink.WithStringList(&list,
                                  [&] {
                                      return sink.WriteFormat("<td>%s</td>", longPath.c_str()) &&
                                             sink.WriteString("second");
                                  }),
              1);
    // The list is attached only while the callback runs.
    EXPECT_EQ(sink.GetStringList(), nullptr);
    ASSERT_EQ(list.Count(), 2u);
    // At 20000 characters the path shows that formatted lines are not cut to a fixed buffer.
    EXPECT_EQ(std::string(list.GetHead()->m_Item), "<td>" + longPath + "</td>");
}

TEST(TRV_ExportSink, PlainOutputReplacesTheFileOnlyOnSuccess)
{
    TempDir dir;
    std::string path = dir.WriteFile("out.txt", "old\n");
    TRV_ExportSink sink;
    // The "&& 0" makes the callback fail after it has written, so there is partial output to
    // discard.
    EXPECT_EQ(sink.ExportPlain(path.c_str(), 1556, 0, "W", "DoExportPlain",
                               [&] { return sink.WriteString("half") && 0; }),
              0);
    EXPECT_EQ(ReadText(path), "old\n");
    // A single entry means no temporary file stayed behind.
    EXPECT_EQ(dir.Entries().size(), 1u);
    ASSERT_EQ(sink.ExportPlain(path.c_str(), 1556, 1, "W", "DoExportPlain",
                               [&] { return sink.WriteString("new") && sink.WriteFormat("%d", 2); }),
              1);
    // With the third argument 1 the file starts with the UTF-8 byte order mark, and each write
    // ends its own line.
    EXPECT_EQ(ReadText(path), "\xEF\xBB\xBFnew\n2\n");
    EXPECT_EQ(sink.GetFile(), nullptr);

    ReportCapture capture;
    // The callback would succeed, so the 0 comes from the missing directory.
    EXPECT_EQ(sink.ExportPlain((dir / "missing/x.txt").c_str(), 1556, 0, "TRV_Writer", "DoExportFlatPlain",
                               [] { return 1; }),
              0);
    EXPECT_TRUE(capture.Contains("TRV_Writer::DoExportFlatPlain: Cannot create report file - " +
                                 (dir / "missing/x.txt")));
}

TEST(TRV_ExportSink, ZipMemberIsTheNameWithoutDirectoryAndExtension)
{
    EXPECT_EQ(TRV_ExportSink::ZipMemberName("/r/Disk Report 1.csv"), "Disk Report 1");
    // Only the last extension is dropped.
    EXPECT_EQ(TRV_ExportSink::ZipMemberName("/r/archive.tar.gz"), "archive.tar");
    EXPECT_EQ(TRV_ExportSink::ZipMemberName("plain"), "plain");

    TempDir dir;
    std::string path = dir.WriteFile("r.zip", "old");
    TRV_ExportSink sink;
    EXPECT_EQ(sink.ExportZip(path.c_str(), "W", "DoExportZip", [&] { return sink.WriteString("x") && 0; }), 0);
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(dir.Entries().size(), 1u);
}

// A library that writes the file itself replaces the target only on success.
TEST(TRV_ExportSink, ExportToPathReplacesOnlyOnSuccess)
{
    TempDir dir;
    std::string path = dir.WriteFile("doc.pdf", "old");
    uint32_t error = 0;
    auto write = [](const char* temp, const char* text) {
        FILE* file = fopen(temp, "w");
        if (!file)
            return 0;
        fputs(text, file);
        fclose(file);
        return 1;
    };
    EXPECT_EQ(TRV_ExportSink::ExportToPath(path.c_str(), [&](const char* temp) { return write(temp, "half") && 0; },
                                           &error),
              0);
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(dir.Entries().size(), 1u);
    ASSERT_EQ(TRV_ExportSink::ExportToPath(path.c_str(), [&](const char* temp) { return write(temp, "new"); }, &error),
              1);
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(dir.Entries().size(), 1u);
    // Here too the callback reports success; the failure and the error code come from the path.
    EXPECT_EQ(TRV_ExportSink::ExportToPath((dir / "missing/x.pdf").c_str(), [](const char*) { return 1; }, &error), 0);
    EXPECT_NE(error, 0u);
}
