/*
 * Checks the descriptive record of a command: its identity, type, inputs mode and last-run
 * figures, and the lookups that turn a type or mode number into names and yes/no answers. The
 * storage tests serialize a filled record or build a config object by hand, delete or add keys,
 * and read the result back to see which keys are required, which win and which defaults apply. The
 * remaining tests cover text limits, the start time stamp and the one-line description of a
 * command's inputs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"

namespace {

// The values differ from the defaults, so a field that is lost on the way through storage shows up
// as its default. Exec mode, running flag and task id are set as well, to prove that they are not
// stored.
TRV_CommandInfo Filled()
{
    TRV_CommandInfo info;
    info.SetName("Weekly Cleanup");
    info.SetId(12);
    info.SetType(TRV_CMD_DELETE);
    info.SetShortcut("Ctrl+Shift+W");
    info.SetInputsMode(TRV_INPUTS_FD_LIST);
    info.SetTotalFiles(5000000000ull);  // beyond 32 bits
    info.SetTotalSpace(123456789012345ull);
    info.SetLastStartDate("2024-06-01");
    info.SetLastStartTime("12:30:00");
    info.SetReportId(77);
    info.SetLastStatus(17);
    info.SetExecMode(3);
    info.SetRunning(1);
    info.SetTaskId(9);
    return info;
}

}  // namespace

TEST(CommandInfo, Defaults)
{
    TRV_CommandInfo info;
    EXPECT_EQ(info.IsObjectValid(), 1u);
    EXPECT_STREQ(info.GetName(), "");
    // The largest 32-bit number stands for "not set" in the ids and the type. Zero would not do:
    // it is a usable id, and type 0 is the file search.
    EXPECT_EQ(info.GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(info.GetType(), 0xFFFFFFFFu);
    EXPECT_STREQ(info.GetShortcut(), "");
    EXPECT_EQ(info.GetInputsMode(), 0u);
    EXPECT_EQ(info.GetExecMode(), 0u);
    EXPECT_EQ(info.IsRunning(), 0);
    EXPECT_EQ(info.GetTaskId(), 0xFFFFFFFFu);
    EXPECT_EQ(info.GetReportId(), 0xFFFFFFFFu);
    EXPECT_EQ(info.GetTotalFiles(), 0u);
    EXPECT_EQ(info.GetTotalSpace(), 0u);
    EXPECT_STREQ(info.GetLastStartDate(), "");
    EXPECT_STREQ(info.GetLastStartTime(), "");
    // The status of a command that has not run yet is 10 and not 0.
    EXPECT_EQ(info.GetLastStatus(), 10u);
}

TEST(CommandInfo, TypeTableAndPredicates)
{
    // One row per type number with the expected texts and the five yes/no answers. Invalid numbers
    // still answer 1 for Inputs, so IsAcceptingInputs does not tell whether a type is valid.
    const struct {
        uint32_t Type;
        const char* Keyword;
        const char* Short;
        const char* Icon;
        int Inputs, Analysis, Results, Monitor, Group;
    } rows[] = {
        {0, "search", "File Search", ":/images/search_files_16px.png", 1, 1, 1, 0, 0},
        {1, "organize", "File Organizing", ":/images/organize_16px.png", 1, 0, 0, 0, 0},
        {2, "classify", "File Classification", ":/images/classify_16px.png", 1, 1, 1, 0, 0},
        {3, "analyze", "Disk Space Analysis", ":/images/analyze_16px.png", 1, 1, 1, 0, 0},
        {4, "duplicates", "Duplicate Files Search", ":/images/duplicates_16px.png", 1, 1, 1, 0, 0},
        {5, "hash", "Hash Signatures", ":/images/signatures_16px.png", 1, 0, 1, 0, 0},
        {6, "copy", "File Copy", ":/images/file_copy_16px.png", 1, 0, 0, 0, 0},
        {7, "move", "File Move", ":/images/file_move_16px.png", 1, 0, 0, 0, 0},
        {8, "delete", "File Delete", ":/images/file_delete_16px.png", 1, 0, 0, 0, 0},
        {9, "sync", "File Synchronization", ":/images/synchronize_16px.png", 0, 0, 0, 0, 0},
        {10, "monitor", "Disk Change Monitoring", ":/images/monitor_16px.png", 1, 0, 1, 1, 0},
        {14, "fim", "File Integrity Monitoring", ":/images/fim_16px.png", 1, 0, 1, 0, 0},
        {17, "attributes", "Change File Attributes", ":/images/attributes_16px.png", 1, 0, 0, 0, 0},
        {18, "scopy", "Secure File Copy", ":/images/scopy_16px.png", 1, 0, 0, 0, 0},
        {19, "ssync", "Secure File Sync", ":/images/ssync_16px.png", 0, 0, 0, 0, 0},
        {21, "group", "Command Group", ":/images/folder_16px.png", 0, 0, 0, 0, 1},
        {22, "compare", "Compare Directories", ":/images/select_16px.png", 0, 0, 1, 0, 0},
        {23, "rtsync", "Real-Time File Sync", ":/images/rtsync_16px.png", 0, 0, 0, 0, 0},
        {24, "pzip", "Compression Preview", ":/images/gzip_folder_16px.png", 1, 0, 1, 0, 0},
        {25, "zip", "File Compression", ":/images/gzip_file_16px.png", 1, 0, 0, 0, 0},
        {11, "INV", "Invalid Command Type", ":/images/errors_16px.png", 1, 0, 0, 0, 0},
        {20, "perf", "Disk Benchmark", ":/images/perf_16px.png", 0, 0, 0, 0, 0},
        // A number past the table of kinds.
        {static_cast<uint32_t>(TRV_OperationKinds().size()), "INV", "Invalid Command Type", ":/images/errors_16px.png",
         1, 0, 0, 0, 0},
    };
    // One object goes through the whole table, so an answer that lingered from the previous type
    // would fail the next row.
    TRV_CommandInfo info;
    for (const auto& row : rows) {
        info.SetType(row.Type);
        EXPECT_STREQ(info.GetTypeName(), row.Keyword) << row.Type;
        // The static form takes the number as an argument and has to agree with the object's own
        // answer.
        EXPECT_STREQ(TRV_CommandInfo::GetTypeName(row.Type), row.Keyword) << row.Type;
        EXPECT_STREQ(info.GetTypeDescrShort(), row.Short) << row.Type;
        // The long description adds " Command" to the short one, so type 3 gives "Disk Space
        // Analysis Command". The group and the invalid types keep the short text unchanged.
        EXPECT_EQ(std::string(info.GetTypeDescr()),
                  row.Type == 21 || !strcmp(row.Keyword, "INV") ? std::string(row.Short)
                                                                 : std::string(row.Short) + " Command")
            << row.Type;
        EXPECT_STREQ(info.GetIconName(), row.Icon) << row.Type;
        EXPECT_EQ(info.IsAcceptingInputs(), row.Inputs) << row.Type;
        EXPECT_EQ(info.IsAnalysisCommand(), row.Analysis) << row.Type;
        EXPECT_EQ(info.HasResults(), row.Results) << row.Type;
        EXPECT_EQ(info.HasMonitoringCommand(), row.Monitor) << row.Type;
        EXPECT_EQ(info.IsCommandGroup(), row.Group) << row.Type;
    }
}

TEST(CommandInfo, InputsModes)
{
    const char* names[] = {"SAVED-LIST", "USER-PARAMS", "CURRENT-DIR", "FD-LIST", "INV"};
    // Modes 1 and 2 take their inputs from outside the command; the saved list and the file list
    // do not. Mode 4 is the first number past the valid ones and gives "INV" and 0.
    const int external[] = {0, 1, 1, 0, 0};
    for (uint32_t mode = 0; mode < 5; ++mode) {
        EXPECT_STREQ(TRV_CommandInfo::GetInputsModeName(mode), names[mode]);
        EXPECT_EQ(TRV_CommandInfo::UsesExternalInputs(mode), external[mode]);
    }
    EXPECT_STREQ(TRV_CommandInfo::GetInputsModeName(7), "INV");
}

TEST(CommandInfo, StoredFormRoundTripsWithoutTheRunTimeFields)
{
    TRV_CommandInfo info = Filled();
    TRV_ConfigObj object("Command", nullptr);
    ASSERT_EQ(info.Serialize(&object), 1);
    // The keys in the order in which they are written; the loop compares them by index, so a
    // reordered or additional key fails too.
    const char* keys[] = {"FileType", "Version",   "Name",          "Id",            "Type",    "Shortcut",
                          "InputsMode", "TotalFiles", "TotalSpace", "LastStartDate", "LastStartTime", "ReportId",
                          "LastStatus"};
    ASSERT_EQ(object.GetFieldCount(), 13u);
    for (uint32_t i = 0; i < 13; ++i) {
        TRV_Field* field = nullptr;
        ASSERT_EQ(object.GetFieldByIndex(i, &field), 1);
        EXPECT_STREQ(field->GetName(), keys[i]);
    }
    EXPECT_STREQ(object.GetField("FileType"), "1007");
    EXPECT_STREQ(object.GetField("Version"), "16.8.24");
    // A count cut to 32 bits would be stored as 705032704.
    EXPECT_STREQ(object.GetField("TotalFiles"), "5000000000");

    TRV_CommandInfo read;
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_STREQ(read.GetName(), "Weekly Cleanup");
    EXPECT_EQ(read.GetId(), 12u);
    EXPECT_EQ(read.GetType(), TRV_CMD_DELETE);
    EXPECT_STREQ(read.GetShortcut(), "Ctrl+Shift+W");
    EXPECT_EQ(read.GetInputsMode(), TRV_INPUTS_FD_LIST);
    EXPECT_EQ(read.GetTotalFiles(), 5000000000ull);
    EXPECT_EQ(read.GetTotalSpace(), 123456789012345ull);
    EXPECT_STREQ(read.GetLastStartDate(), "2024-06-01");
    EXPECT_STREQ(read.GetLastStartTime(), "12:30:00");
    EXPECT_EQ(read.GetReportId(), 77u);
    // How the last run ended outlives its task (a restart of the server).
    EXPECT_EQ(read.GetLastStatus(), 17u);
    // Filled() had 3, 1 and 9 in these three fields. The reader falls back to its defaults, so a
    // loaded command does not appear to be running under a task that no longer exists.
    EXPECT_EQ(read.GetExecMode(), 0u);
    EXPECT_EQ(read.IsRunning(), 0);
    EXPECT_EQ(read.GetTaskId(), 0xFFFFFFFFu);
}

TEST(CommandInfo, FileTypeAndRequiredKeys)
{
    TRV_CommandInfo info = Filled();
    TRV_ConfigObj object("Command", nullptr);
    ASSERT_EQ(info.Serialize(&object), 1);
    // The old entry is deleted first, so the object holds one FileType, and its value is 1006
    // where Serialize writes 1007.
    object.DeleteField("FileType");
    object.AddField("FileType", int32_t(1006), 1);
    TRV_CommandInfo read;
    {
        // The inner block ends this capture before the accepted read that follows.
        ReportCapture reports;
        EXPECT_EQ(read.Deserialize(&object), 0);
        EXPECT_TRUE(reports.Contains("Invalid command file."));
    }
    object.DeleteField("FileType");
    EXPECT_EQ(read.Deserialize(&object), 1);  // no "FileType" at all is accepted

    // Each round takes a complete stored record and removes a single key, so the failure can only
    // come from that key. Unlike a wrong file type, a missing key is refused without a message.
    for (const char* required : {"Name", "Id", "Type"}) {
        TRV_ConfigObj partial("Command", nullptr);
        ASSERT_EQ(info.Serialize(&partial), 1);
        partial.DeleteField(required);
        ReportCapture reports;
        EXPECT_EQ(TRV_CommandInfo().Deserialize(&partial), 0) << required;
        EXPECT_TRUE(reports.Messages().empty()) << required;
    }
}

TEST(CommandInfo, OlderFilesUseDefaultInputs)
{
    // Built by hand with the three required keys and the older flag, and without FileType, Version
    // or InputsMode.
    TRV_ConfigObj object("Command", nullptr);
    object.AddField("Name", "old", 1);
    object.AddField("Id", uint32_t(1), 1);
    object.AddField("Type", uint32_t(0), 1);
    object.AddField("UseDefaultInputs", int32_t(1), 1);
    TRV_CommandInfo info;
    ASSERT_EQ(info.Deserialize(&object), 1);
    EXPECT_EQ(info.GetInputsMode(), TRV_INPUTS_USER_PARAMS);
    // A file from before the last status was kept: the command never ran.
    EXPECT_EQ(info.GetLastStatus(), 10u);
    // Now both keys are present and disagree: the flag asks for user parameters, the newer key for
    // mode 3.
    object.AddField("InputsMode", uint32_t(3), 1);
    ASSERT_EQ(info.Deserialize(&object), 1);
    EXPECT_EQ(info.GetInputsMode(), TRV_INPUTS_USER_PARAMS);  // the older key wins
    object.DeleteField("UseDefaultInputs");
    ASSERT_EQ(info.Deserialize(&object), 1);
    // With the flag gone the newer key counts. The same object held the other mode before, so the
    // read also has to overwrite it.
    EXPECT_EQ(info.GetInputsMode(), 3u);
}

TEST(CommandInfo, LongTextsAreCutWithAReport)
{
    TRV_CommandInfo info;
    std::string name(400, 'c');
    ReportCapture reports;
    // A return of 0 does not mean that nothing changed: the first 259 of the 400 characters are
    // stored, and the loss is reported.
    EXPECT_EQ(info.SetName(name.c_str()), 0);
    EXPECT_EQ(std::string(info.GetName()), name.substr(0, 259));
    EXPECT_FALSE(reports.Messages().empty());
}

namespace {

// Checks the shape alone, such as 2024-06-01 and 12:30:00, because the values depend on the clock.
// The sizes are asserted first, so that the indexing below stays within the strings.
TEST(CommandInfo, UpdateStartDateTimeTakesTheCurrentLocalTime)
{
    TRV_CommandInfo info;
    ASSERT_EQ(info.UpdateStartDateTime(), 1);
    std::string date = info.GetLastStartDate();
    std::string time = info.GetLastStartTime();
    ASSERT_EQ(date.size(), 10u) << date;
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(date[7], '-');
    ASSERT_EQ(time.size(), 8u) << time;
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');
}

TEST(CommandInfo, InputsDescription)
{
    TRV_ConfigObj dirs("InputDirs", nullptr);
    TRV_ConfigObj files("InputFiles", nullptr);
    files.AddField("/srv/list.txt", "", 1);
    char text[TRV_MAX_NAME];
    // Directories decide the result. With none, the call returns 0 and writes "NA", even though a
    // file is listed.
    EXPECT_EQ(TRV_CommandInfo::BuildInputsDescription(&dirs, &files, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "NA");

    dirs.AddField("/srv/data", "", 1);
    dirs.AddField("/home", "", 1);
    ASSERT_EQ(TRV_CommandInfo::BuildInputsDescription(&dirs, &files, text, sizeof(text)), 1);
    // Names are joined with ";" in the order they were added, and the input file is left out.
    EXPECT_STREQ(text, "/srv/data;/home");

    // Long lists are cut after the name that passes 260 characters, then
    // shortened around "..." to 128.
    TRV_ConfigObj many("InputDirs", nullptr);
    // The first ten names have 36 characters each. Seven of them with their separators come to
    // 258, which does not pass 260, so the eighth, directory-7, is still taken and makes 295;
    // nothing after it is added.
    for (int i = 0; i < 20; ++i)
        many.AddField(("/srv/directory-" + std::to_string(i) + std::string(20, 'x')).c_str(), "", 1);
    // The list of files may be null.
    ASSERT_EQ(TRV_CommandInfo::BuildInputsDescription(&many, nullptr, text, sizeof(text)), 1);
    std::string description = text;
    EXPECT_LE(description.size(), 128u);
    // Shortening removes the middle: the start of the first name and the end of the last one taken
    // both survive.
    EXPECT_EQ(description.compare(0, 16, "/srv/directory-0"), 0) << description;
    EXPECT_NE(description.find("..."), std::string::npos);
    EXPECT_NE(description.find("directory-7"), std::string::npos) << description;  // the last name taken
    EXPECT_EQ(description.find("directory-8"), std::string::npos) << description;
}

}  // namespace
