#include "reportstore/TRV_HbkNames.h"

#include "commands/TRV_OperationKinds.h"
#include "reports/TRV_ReportKinds.h"

#include <gtest/gtest.h>

#include <string>

TEST(TRV_HbkNames, CommandTypes)
{
    struct Case {
        uint32_t Type;
        const char* Name;
        const char* Label;
        const char* Icon;
    };
    const Case cases[] = {
        {0, "File Search", "File Search Command", ":/images/search_files_16px.png"},
        {4, "Duplicate Files Search", "Duplicate Files Search Command", ":/images/duplicates_16px.png"},
        {21, "Command Group", "Command Group", ":/images/folder_16px.png"},
        {25, "File Compression", "File Compression Command", ":/images/gzip_file_16px.png"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TRV_HbkGetCommandTypeName(c.Type), c.Name);
        EXPECT_STREQ(TRV_HbkGetCommandTypeDescr(c.Type), c.Label);
        EXPECT_STREQ(TRV_HbkGetCommandIcon(c.Type), c.Icon);
    }
    // Every command kind answers its row's names and icon (the disk
    // cleaner, the benchmark and the real-time sync among them); a task-only
    // type or a number past the table is no command type.
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        SCOPED_TRACE(kind.TaskTitle);
        if (kind.Flags & TRV_OP_COMMAND) {
            EXPECT_STREQ(TRV_HbkGetCommandTypeName(kind.Type), kind.Title);
            EXPECT_STREQ(TRV_HbkGetCommandTypeDescr(kind.Type), kind.LongTitle);
            EXPECT_STREQ(TRV_HbkGetCommandIcon(kind.Type), kind.Icon);
        } else {
            EXPECT_STREQ(TRV_HbkGetCommandTypeName(kind.Type), "Invalid Command Type");
            EXPECT_STREQ(TRV_HbkGetCommandIcon(kind.Type), ":/images/errors_16px.png");
        }
    }
    const uint32_t past = static_cast<uint32_t>(TRV_OperationKinds().size());
    for (uint32_t type : {past, 1000u}) {
        EXPECT_STREQ(TRV_HbkGetCommandTypeName(type), "Invalid Command Type");
        EXPECT_STREQ(TRV_HbkGetCommandTypeDescr(type), "Invalid Command Type");
        EXPECT_STREQ(TRV_HbkGetCommandIcon(type), ":/images/errors_16px.png");
    }
    EXPECT_STREQ(TRV_HbkGetCommandTypeName(TRV_CMD_RTSYNC), "Real-Time File Sync");
}

TEST(TRV_HbkNames, IconsOfReportsStatesAndRules)
{
    struct Case {
        const char* (*Map)(uint32_t);
        uint32_t Code;
        const char* Text;
    };
    const Case cases[] = {
        {TRV_HbkGetReportIcon, TRV_REPORT_TYPE_DUPLICATES, ":/images/duplicates_16px.png"},
        {TRV_HbkGetReportIcon, TRV_REPORT_TYPE_SYNCHRONIZATION, ":/images/errors_16px.png"},
        {TRV_HbkGetReportIcon, TRV_REPORT_TYPE_DELETE, ":/images/file_delete_16px.png"},
        {TRV_HbkGetReportStatusIcon, 0, ":/images/idle_16px.png"},
        {TRV_HbkGetReportStatusIcon, 2, ":/images/warning_16px.png"},
        {TRV_HbkGetReportStatusIcon, 3, ":/images/error_16px.png"},
        {TRV_HbkGetTaskStatusIcon, 24, ":/images/error_16px.png"},
        {TRV_HbkGetTaskStatusIcon, 11, ":/images/gar_16px.png"},
        {TRV_HbkGetTaskStatusIcon, 17, ":/images/led_orange_16px.png"},
        {TRV_HbkGetTaskStatusIcon, 23, ":/images/warning_16px.png"},
        {TRV_HbkGetTaskStatusIcon, 2, ":/images/errors_16px.png"},
        {TRV_HbkGetSearchRuleIcon, 0, ":/images/filter_all_16px.png"},
        {TRV_HbkGetSearchRuleIcon, 32, ":/images/time_16px.png"},
        {TRV_HbkGetSearchRuleIcon, 40, ":/images/date_16px.png"},
        {TRV_HbkGetSearchRuleIcon, 42, ":/images/length_16px.png"},
        {TRV_HbkGetSearchRuleIcon, 41, ":/images/file_16px.png"},
        {TRV_HbkGetSearchRuleIcon, 2, ":/images/file_16px.png"},
        {TRV_GetFilterDescription, 0, "All Types of Files"},
        {TRV_GetFilterIconName, 0, ":/images/filter_all_16px.png"},
        {TRV_GetFilterDescription, 99, "All Types of Files"},
        {TRV_GetFilterIconName, 99, ":/images/harbrook_16px.png"},
        {TRV_GetFilterDescription, 21, "Large Files Accessed Long Time Ago"},
        {TRV_HbkGetTopFilesModeDescr, 0, ""},
        {TRV_HbkGetTopFilesModeDescr, 1, ""},
        {TRV_HbkGetTopFilesModeDescr, 13, "Archives, Packages and Backup Files"},
        {TRV_HbkGetChangeDescription, 4, "Renamed To"},
        {TRV_HbkGetChangeDescription, 5, "Created and Deleted"},
        {TRV_HbkGetChangeDescription, 6, "Invalid Change Type"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.Map(c.Code), nullptr);
        EXPECT_STREQ(c.Map(c.Code), c.Text) << c.Code;
    }
}

TEST(TRV_HbkNames, ChartKindsImagesAndSyncActions)
{
    for (uint32_t mode = 0; mode < 40; ++mode) {
        const bool chart = mode == 18 || mode == 19 || mode == 20 || mode == 22 || mode == 23 || mode == 24 ||
                           mode == 31 || mode == 32 || mode == 33;
        EXPECT_EQ(TRV_HbkGetClsModeChartType(mode), chart ? 1u : 0u) << mode;
    }
    struct Image {
        const char* Name;
        int Previewable;
    };
    const Image images[] = {{"a.Jpeg", 1}, {"b.JPEG", 1}, {"c.jpe", 0}, {"noext", 0},  {"d.", 0},
                            {"e.xpm", 1},  {"f.tiffs", 0}, {".png", 0}, {"g.tar.gz", 0}};
    for (const Image& image : images)
        EXPECT_EQ(TRV_IsImagePreviewSupported(image.Name), image.Previewable) << image.Name;
    EXPECT_EQ(TRV_IsImagePreviewSupported(nullptr), 0);
    EXPECT_STREQ(TRV_HbkGetSyncActionDescription(1, 1), "Update Destination File");
    EXPECT_STREQ(TRV_HbkGetSyncActionDescription(1, 0), "Create Destination File");
    EXPECT_STREQ(TRV_HbkGetSyncActionDescription(2, 1), "Update Source File");
    EXPECT_STREQ(TRV_HbkGetSyncActionDescription(8, 1), "Delete Destination Directory");
    EXPECT_STREQ(TRV_HbkGetSyncActionDescription(7, 0), "Invalid Action Type");
}
