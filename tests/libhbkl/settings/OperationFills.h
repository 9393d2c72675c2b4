// Settings of every operation settings class filled with values other than
// the defaults in as many members as the class has, shared by the class's
// own tests and the round-trip contract (OperationContract_test.cpp).
#pragma once

#include <cstdint>

#include "libhbkl/settings/OperationTestSupport.h"
#include "settings/TRV_AttrOperation.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_DelOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_HashOperation.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_Operation.h"
#include "settings/TRV_PZipOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_ScopyOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "common/TRV_HbkDescrTables.h"
#include "digest/TRV_FileSig.h"
#include "logs/TRV_LogManager.h"
#include "rules/TRV_SearchRuleFactory.h"

namespace operation_test {

// The two passwords are named so that a test can compare against the text FillScopyOperation and
// FillSsyncOperation set without repeating it. They differ from each other, so a value that ends
// up in the wrong class can be told apart.
constexpr const char* kScopyPassword = "S3cret-Pa55";
constexpr const char* kSsyncPassword = "Sync-S3cret";

// Builds the date structure that FillAttrOperation passes to its three date setters. The parts are
// stored as given with no range check, so the caller must pass a real calendar date and time.
inline tagTRV_DATE_TIME AttrDate(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                                 uint16_t second)
{
    // The empty braces zero the whole structure first, so any member that the six assignments do
    // not reach is zero instead of indeterminate, and two dates built from the same parts have
    // equal members.
    tagTRV_DATE_TIME date{};
    date.Date.Year = year;
    date.Date.Month = month;
    date.Date.Day = day;
    date.Time.Hour = hour;
    date.Time.Minute = minute;
    date.Time.Second = second;
    return date;
}

// Adds one named command to the operation and fills its action and rules. Returns the command, or
// null when AddCommand gave none, so a caller that uses the result must check it. FillHsmOperation
// ignores it, because a failed add is already reported here.
inline TRV_HsmCommand* AddHsmRule(TRV_HsmOperation* operation, const char* name, uint32_t type, const char* value)
{
    TRV_HsmCommand* command = nullptr;
    // EXPECT_EQ records a failure and lets the function go on, so the null check below is still
    // needed to keep the setters off a null pointer. ASSERT_EQ would not compile here, as it
    // returns without a value. The name is streamed in to show which rule failed.
    EXPECT_EQ(operation->AddCommand(name, &command), 1) << name;
    if (!command)
        return nullptr;
    command->SetActionType(type);
    command->SetActionValue(value);
    // Each command added this way gets the same search rule, so commands in one operation differ
    // by name, action type and value only.
    SetRules(command->GetSearchRules(), "<rules><extension>log</extension></rules>");
    return command;
}

// Fills attributes, all three dates and the common members. The set mask (0x1 | 0x2 = 0x3) and the
// reset mask (0x20) share no bit, so no attribute is both set and cleared, and swapping the two
// masks would show.
inline void FillAttrOperation(TRV_AttrOperation* operation)
{
    operation->SetProcessMode(TRV_ATTR_PROCESS_ALL);
    operation->SetSetAttributes(0x1 | 0x2);   // READONLY HIDDEN
    operation->SetResetAttributes(0x20);      // ARCHIVE
    // The three dates cover different edges. This one has one-digit month, day, minute and second,
    // which shows lost or misread zero padding. The next has the highest month, day, hour, minute
    // and second of a year. The last is a leap day, valid because 2000 divides by 400, with a time
    // of all zeros.
    tagTRV_DATE_TIME creation = AttrDate(2024, 3, 5, 10, 7, 9);
    tagTRV_DATE_TIME modification = AttrDate(1999, 12, 31, 23, 59, 59);
    tagTRV_DATE_TIME access = AttrDate(2000, 2, 29, 0, 0, 0);
    operation->SetCreationDate(1, &creation);
    operation->SetModificationDate(1, &modification);
    operation->SetLastAccessDate(1, &access);
    operation->SetCommandId(17);
    operation->GetProcessOptions()->SetDirScanThreads(5);
    operation->GetExcludeDirs()->AddField("/dev", "", 1);
    SetRules(operation->GetSearchRules(), "<rules logic='AND'><extension>log</extension></rules>");
}

// Fills the report members along with the process mode and action value. The plugin name, action
// value and report title between them hold &, <, >, ' and ", the five characters with predefined
// XML entities, so text that is not escaped and unescaped alike would come back changed.
inline void FillClsOperation(TRV_ClsOperation* operation)
{
    operation->SetProcessMode(TRV_CLS_PROCESS_MOVE_AND_LINK);
    operation->SetPluginName("Programs & <Tools>");
    operation->SetActionValue("/srv/sorted/a 'b'");
    operation->SetSortingMode(2);
    operation->SetDscMode(1);
    operation->SetReportLevels(4);
    operation->SetFilesPerClass(25);
    operation->SetSaveReport(1);
    operation->SetReportFormat(6);
    operation->SetReportMode(2);
    operation->SetReportFile("/srv/reports/cls.pdf");
    operation->SetReportTitle("Weekly \"Classes\"");
    operation->SetReportLabel("Weekly");
    operation->SetProcessUserNames(1);
    operation->SetCommandId(4);
    operation->SetCommandName("Classify");
    operation->GetProcessOptions()->SetStreamCount(3);
    operation->GetExcludeDirs()->AddField("/proc", "", 1);
    // One extension element carries two extensions parted by a blank, whereas FillDupOperation
    // gives each extension its own element. Keep both spellings in use, as they take different
    // forms in the rules text.
    SetRules(operation->GetSearchRules(), "<rules logic='OR'><extension>exe dll</extension></rules>");
}

// Fills the comparison settings and then two actions that complement each other: the first sets
// trigger and value, the second type and enable state. Each of these four members is thus seen
// once changed and once as AddAction left it.
inline void FillCmpOperation(TRV_CmpOperation* operation)
{
    operation->SetSourceDir("/srv/a & b");
    operation->SetDestDir("/backup/a");
    // Three flags are combined, so code that keeps a single flag, or tests for equality with one
    // of them, gives a different result.
    operation->SetCompareFlags(TRV_CMP_DIRS | TRV_CMP_SIZE | TRV_CMP_DATA);
    operation->SetFileCompareMode(TRV_SIG_CRC32);
    operation->SetMaxChangeCount(75);
    operation->SetRecursive(0);
    operation->SetReportTitle("Nightly <check>");
    operation->SetCommandId(4);
    operation->SetCommandName("Nightly");
    operation->GetProcessOptions()->SetStreamCount(3);
    // The excluded directory lies below the source directory set above and repeats its path, so a
    // change to one of them has to be made in the other to keep that relation.
    operation->GetExcludeDirs()->AddField("/srv/a & b/tmp", "", 1);
    SetRules(operation->GetSearchRules(), "<rules><extension>tmp</extension></rules>");
    TRV_CmpAction* action = nullptr;
    operation->GetActionList()->AddAction(&action);
    action->SetActionTrigger(5);
    action->SetActionValue("ops@example.org");
    // The same pointer is passed again and then refers to the second action. Setters above this
    // call change the first action and those below it the second, so moving a setter across the
    // call changes a different action.
    operation->GetActionList()->AddAction(&action);
    action->SetActionType(TRV_CMP_ACTION_REPORT_SQL);
    action->SetEnable(0);
}

// Fills destinations, retry and buffer values, three logs and two notifications. Each of the three
// logs has a different option changed (mode, history, format), and so have the two notifications
// (subject, format), so options stored under the wrong log or notification can be noticed.
inline void FillCopyOperation(TRV_CopyOperation* operation)
{
    operation->AddDestDirectory("/backup/a & b");
    // Differs from the first destination only in the case of one letter. Both entries survive only
    // if directories are compared with case taken into account; a comparison that ignores case
    // would see a duplicate.
    operation->AddDestDirectory("/Backup/a & b");
    operation->SetCopyMode(TRV_COPY_MODE_FAULT_TOLERANT);
    operation->SetVerifyMode(7);
    operation->SetRetryCount(3);
    operation->SetRetryDelay(500);
    // The size is a whole multiple of the alignment set next: 1048576 / 512 = 2048. Keep it so
    // when either number changes.
    operation->SetBufferSize(1048576);
    operation->SetBufferAlignment(512);
    operation->SetStopAfter(1);
    // The time limit is held as a number and a separate unit, here 45 and minutes, so both must be
    // kept for the limit to mean the same.
    operation->SetStopAfterTimeValue(45);
    operation->SetStopAfterTimeUnits(TRV_COPY_STOP_MINUTES);
    operation->SetExecutePreCopyCommand(1);
    operation->SetPreCopyCommand("/usr/local/bin/mount-backup --device 'sdb1'");
    operation->SetExecutePostCopyCommand(1);
    operation->SetPostCopyCommand("/usr/local/bin/umount-backup");
    operation->SetSaveTaskLog(1);
    operation->SetTaskLogDirectory("/var/log/hbk/task");
    operation->GetTaskLogOptions()->SetMode(TRV_LOG_MODE_DAILY);
    operation->SetSaveCopyLog(1);
    operation->SetCopyLogDirectory("/var/log/hbk/copy <all>");
    operation->GetCopyLogOptions()->SetHistory(99);
    operation->SetSaveErrorLog(1);
    operation->SetErrorLogDirectory("/var/log/hbk/errors");
    operation->GetErrorLogOptions()->SetFormat(2);
    operation->SetSendErrorNotifications(1);
    // Two addresses are given in one string, parted by a semicolon and a blank. The member takes
    // the list as a single text, so the separator must come back unchanged.
    operation->SetErrorNotificationsAddress("ops@example.org; backup@example.org");
    operation->GetErrorNotificationsOptions()->SetSubject("Copy <failed>");
    operation->SetSendStatusNotifications(1);
    operation->SetStatusNotificationsAddress("status@example.org");
    operation->GetStatusNotificationsOptions()->SetFormat(1);
    operation->SetCommandId(12);
    operation->GetProcessOptions()->SetOverwriteMode(TRV_OVERWRITE_IF_NEWER);
    operation->GetExcludeDirs()->AddField("/backup", "", 1);
    SetRules(operation->GetSearchRules(), "<rules logic='NOT'><extension>tmp</extension></rules>");
}

// Fills both delete switches, one log and both notifications. Unlike the copy and sync fills,
// which have a log for each purpose, this one puts format, mode, history and directory directly on
// the operation instead of on a separate options object.
inline void FillDelOperation(TRV_DelOperation* operation)
{
    operation->SetDeleteEmptyDirs(1);
    operation->SetDeleteInputsFiles(1);
    operation->SetSaveResultsSignature(1);
    operation->SetSaveLog(1);
    operation->SetLogFormat(TRV_LOG_FORMAT_SQL);
    operation->SetLogMode(TRV_LOG_MODE_MONTHLY);
    operation->SetLogHistory(24);
    // With the SQL log format chosen above, this member holds a bare name and not a path, so code
    // that handles it must not count on a leading slash.
    operation->SetLogDirectory("hbk_delete");
    operation->SetSendErrorNotifications(1);
    operation->SetErrorNotificationsAddress("ops@example.org");
    operation->GetErrorNotificationsOptions()->SetFlags(1);
    operation->SetSendStatusNotifications(1);
    operation->SetStatusNotificationsAddress("boss@example.org");
    operation->GetStatusNotificationsOptions()->SetSubject("Cleanup & more");
    operation->SetCommandName("Cleanup");
    operation->GetProcessOptions()->SetStreamCount(4);
    operation->GetProcessOptions()->SetDirScanThreads(4);
    operation->GetProcessOptions()->SetShowProgress(1);
    operation->GetExcludeDirs()->AddField("/home", "", 1);
    SetRules(operation->GetSearchRules(), "<rules logic='AND'><extension>bak</extension></rules>");
}

// Fills the duplicate search, its report and two actions. Stream count 4 and scan thread count 3
// differ, so an exchange of the two would show.
inline void FillDupOperation(TRV_DupOperation* operation)
{
    operation->SetProcessMode(3);
    operation->SetSignatureType(TRV_SIG_BLAKE2B);
    operation->SetMaxDupFileSet(250);
    operation->SetSaveReport(1);
    operation->SetReportFormat(6);
    operation->SetReportMode(2);
    operation->SetReportFile("/srv/reports/dups & 'more'.pdf");
    operation->SetReportTitle("Dups <weekly>");
    operation->SetReportLabel("Weekly Dups");
    operation->SetProcessUserNames(1);
    operation->SetCommandId(12);
    operation->SetCommandName("Dups");
    operation->GetProcessOptions()->SetStreamCount(4);
    operation->GetProcessOptions()->SetDirScanThreads(3);
    operation->GetExcludeDirs()->AddField("/srv/skip", "", 1);
    SetRules(operation->GetSearchRules(), "<rules logic='OR'><extension>iso</extension><extension>img</extension></rules>");
    TRV_DupAction* action = nullptr;
    operation->GetActionList()->AddAction(&action);
    action->SetOriginalMode(TRV_DUP_ORIGINAL_NEWEST);
    action->SetActionType(TRV_DUP_ACTION_HARD_LINK);
    operation->GetActionList()->AddAction(&action);
    // The location mode goes with the original location, and the move action with its target in
    // the action value. The first action uses neither pair, so the list holds one action with
    // these texts and one without.
    action->SetOriginalMode(TRV_DUP_ORIGINAL_LOCATION);
    action->SetOriginalLocation("/srv/masters");
    action->SetActionType(TRV_DUP_ACTION_MOVE_TO);
    action->SetActionValue("/srv/dups");
    // The actions mode is set on the operation itself here, while FillSizeOperation sets it on the
    // action list.
    operation->SetActionsMode(TRV_DUP_ACTIONS_EXECUTE);
}

// Fills the monitor flags, the change limit with its switch, and two actions, the second disabled.
// Members that only the first action sets, its value and trigger, stay as AddAction left them in
// the second.
inline void FillFimOperation(TRV_FimOperation* operation)
{
    operation->SetMonitorFlags(TRV_FIM_MONITOR_SIGNATURE | TRV_FIM_MONITOR_NEW_FILES);
    operation->SetSignatureType(TRV_SIG_BLAKE2B);
    operation->SetUseMaxChange(1);
    operation->SetMaxChange(25);
    // Date and time are passed as two texts, not as the structure AttrDate builds. The six numbers
    // 2024, 3, 5, 10, 11 and 12 all differ, so parts read in the wrong order are noticed.
    operation->SetSignDate("2024-03-05");
    operation->SetSignTime("10:11:12");
    operation->SetReportTitle("Integrity <of> /etc");
    operation->SetCommandId(4);
    operation->SetCommandName("Etc Integrity");
    operation->GetProcessOptions()->SetStreamCount(2);
    operation->GetExcludeDirs()->AddField("/etc/ssl", "", 1);
    SetRules(operation->GetSearchRules(), "<rules logic='OR'><extension>conf</extension></rules>");
    TRV_FimAction* action = nullptr;
    operation->GetActionList()->AddAction(&action);
    action->SetActionType(TRV_FIM_ACTION_EVENT_LOG_ERROR);
    action->SetActionValue("Integrity changed");
    action->SetActionTrigger(3);
    operation->GetActionList()->AddAction(&action);
    action->SetActionType(TRV_FIM_ACTION_REPORT_SQL);
    action->SetEnable(0);
}

// Fills the signature type and report members. The rules are imported by hand: the text is parsed
// first, then its root element and a rule factory go to ImportXml.
inline void FillHashOperation(TRV_HashOperation* operation)
{
    operation->SetSignatureType(TRV_SIG_SHA512);
    operation->SetSaveReport(1);
    operation->SetReportType(2);
    operation->SetReportFile("/srv/hashes & sums.csv");
    operation->SetReportTitle("Hashes <all>");
    operation->GetProcessOptions()->SetStreamCount(4);
    settings_test::Xml rules("<rules logic='OR'><extension>iso</extension><extension>img</extension></rules>");
    // The factory and the parsed rules are locals that end with this function, and both have to
    // exist before ImportXml is called with them. The same three steps recur in the fills below
    // that do not use SetRules.
    TRV_SearchRuleFactory factory(nullptr, 1);
    operation->GetSearchRules()->ImportXml(rules.Root(), &factory);
}

// Fills a single command that stands on its own, including its process options, which AddHsmRule
// leaves alone. FillHsmOperation does not use it.
inline void FillHsmCommand(TRV_HsmCommand* command)
{
    command->SetName("Old <logs>");
    command->SetActionType(TRV_HSM_ACTION_COMPRESSED_MOVE);
    command->SetActionValue("/archive/logs & more");
    command->GetProcessOptions()->SetOverwriteMode(TRV_OVERWRITE_SKIP);
    command->GetProcessOptions()->SetStreamCount(3);
    SetRules(command->GetSearchRules(), "<rules logic='OR'><extension>log</extension></rules>");
}

// Fills three logs, the actions before and after processing, and three commands with different
// action types. The commands are added in the order Archive, Purge 'old', Shrink, so a test can
// check by position as well as by name.
inline void FillHsmOperation(TRV_HsmOperation* operation)
{
    operation->SetProcessMode(TRV_HSM_PROCESS_NO_PREVIEW);
    operation->SetCompressionLevel(9);
    operation->SetSaveTaskLog(1);
    operation->SetTaskLogDirectory("/var/log/hbk/task");
    operation->SetSaveProcessLog(1);
    operation->SetProcessLogDirectory("/var/log/hbk/organize");
    operation->GetProcessLogOptions()->SetMode(TRV_LOG_MODE_MONTHLY);
    operation->SetSaveErrorLog(1);
    operation->SetErrorLogDirectory("/var/log/hbk/errors & more");
    operation->SetExecutePreProcessAction(1);
    operation->SetPreProcessAction("/usr/local/bin/before --all");
    // The switch is off although the command text is set on the next line. Text and switch are
    // separate members, so the text must not be dropped because the step is disabled; the pair
    // above covers the case where it is on.
    operation->SetExecutePostProcessAction(0);
    operation->SetPostProcessAction("/usr/local/bin/after");
    operation->SetCommandId(21);
    operation->GetProcessOptions()->SetStreamCount(2);
    operation->GetExcludeDirs()->AddField("/proc", "", 1);
    SetRules(operation->GetSearchRules(), "<rules logic='OR'><extension>tmp</extension></rules>");
    AddHsmRule(operation, "Archive", TRV_HSM_ACTION_MOVE_TO, "/archive");
    AddHsmRule(operation, "Purge 'old'", TRV_HSM_ACTION_DELETE, "");
    AddHsmRule(operation, "Shrink", TRV_HSM_ACTION_COMPRESSED_COPY, "/gz");
}

// Fills the three triggers (change count, change rate, timeout) and the actions with their
// switches. The trigger numbers 250, 30 and 15 all differ, and rate and timeout each carry their
// own unit, so a mixed-up member shows.
inline void FillMonOperation(TRV_MonOperation* operation)
{
    operation->SetAutoStart(1);
    operation->SetRecursive(0);
    operation->SetMaxChange(500);
    operation->SetFlags(TRV_MON_CHANGE_FILE_NAME | TRV_MON_CHANGE_LAST_WRITE | TRV_MON_CHANGE_SECURITY);
    operation->SetReportTitle("Changes <today>");
    operation->SetEnableActions(1);
    operation->SetTriggerChanges(250);
    operation->SetTriggerChangeRate(1);
    operation->SetTriggerChangeRateValue(30);
    operation->SetTriggerChangeRateUnits(TRV_MON_RATE_PER_SECOND);
    operation->SetTriggerTimeout(1);
    operation->SetTriggerTimeoutValue(15);
    operation->SetTriggerTimeoutUnits(TRV_MON_TIME_MINUTES);
    operation->SetSaveReport(1);
    operation->SetReportType(5);
    operation->SetReportFile("/srv/reports/changes & more.xml");
    operation->SetExecuteUserCommand(1);
    // User command and custom command are two separate pairs of switch and name. Here the first
    // holds a name with quotes and the second a path with an argument, so one cannot pass for the
    // other.
    operation->SetUserCommandName("Weekly 'Backup'");
    operation->SetExecuteCustomCommand(1);
    operation->SetCustomCommandName("/usr/local/bin/notify --quiet");
    operation->SetSendNotification(1);
    operation->SetEmailAddress("ops@example.org");
    operation->SetEmailSubject("Disk <changes>");
    operation->SetEmailFormat(1);
    operation->SetCommandId(8);
    operation->GetProcessOptions()->SetFileDelay(20);
    operation->GetExcludeDirs()->AddField("/tmp", "", 1);
    SetRules(operation->GetSearchRules(), "<rules logic='AND'><extension>doc</extension></rules>");
}

// Fills only members that a plain TRV_Operation offers. The other fills do not call it; they set
// command id, process options and excluded directories themselves, so a change here does not reach
// them.
inline void FillOperation(TRV_Operation* operation)
{
    operation->SetCommandId(12);
    operation->SetCommandName("Weekly Scan");
    operation->SetInputsMode(TRV_INPUTS_FD_LIST);
    operation->GetProcessOptions()->SetStreamCount(4);
    operation->GetProcessOptions()->SetFileDelay(25);
    operation->GetExcludeDirs()->AddField("/proc", "", 1);
    // A second entry checks that the list keeps more than one directory, and its path has blanks
    // and an ampersand.
    operation->GetExcludeDirs()->AddField("/srv/a & b", "", 1);
    SetRules(operation->GetSearchRules(), "<rules logic='OR'><extension>tmp bak</extension></rules>");
}

// Fills the result limit, zip level and common members, with the rules imported as in
// FillHashOperation.
inline void FillPZipOperation(TRV_PZipOperation* operation)
{
    operation->SetMaxResults(250);
    operation->SetZipLevel(9);
    operation->GetProcessOptions()->SetStreamCount(4);
    operation->GetExcludeDirs()->AddField("/srv/old", "", 1);
    settings_test::Xml rules("<rules logic='OR'><extension>log</extension><extension>txt</extension></rules>");
    TRV_SearchRuleFactory factory(nullptr, 1);
    operation->GetSearchRules()->ImportXml(rules.Root(), &factory);
}

// Fills the mirror settings, where several zeros and small numbers are set as values in their own
// right and must not be taken for members left out.
inline void FillRtsOperation(TRV_RtsOperation* operation)
{
    operation->SetSourceDir("/srv/live");
    // The path starts with two slashes. Code that tidies paths by merging repeated slashes would
    // turn it into /nas/mirror, a different text.
    operation->SetDestDir("//nas/mirror");
    operation->SetAutoStart(1);
    operation->SetRecursive(0);
    operation->SetProcessMode(0);
    operation->SetCopyMode(1);
    operation->SetSyncThreads(4);
    operation->SetActionTimeout(250);
    // There are two groups of retry members: default delay, maximum delay and maximum count here,
    // then plain count and delay. In these values the default delay of 2 stays below the maximum
    // of 120, and the count of 2 below the maximum of 10.
    operation->SetDefRetryDelay(2);
    operation->SetMaxRetryDelay(120);
    operation->SetMaxRetryCount(10);
    operation->SetRetryCount(2);
    operation->SetRetryDelay(30);
    operation->SetVerifyMode(1);
    operation->SetBufferSize(4194304);
    operation->SetBufferAlignment(2048);
    operation->SetSaveSyncLog(1);
    operation->SetSyncLogDirectory("/var/log/rts & co");
    operation->GetSyncLogOptions()->SetFormat(2);
    // Two separate bits are set, 0x80 and 0x04, which is 132 in decimal. A number written in one
    // base and read in the other would differ: decimal 84 is 0x54.
    operation->SetCopyMetaData(0x84);
    operation->GetExcludeDirs()->AddField("/srv/live/tmp", "", 1);
    settings_test::Xml rules("<rules><extension>swp</extension></rules>");
    TRV_SearchRuleFactory factory(nullptr, 1);
    operation->GetSearchRules()->ImportXml(rules.Root(), &factory);
}

// Fills the remote destination, login and compression level. The password comes from the shared
// constant, so a test can look for exactly that text.
inline void FillScopyOperation(TRV_ScopyOperation* operation)
{
    operation->SetDestHost("backup.example.org");
    operation->SetDestPort(9000);
    operation->SetDestUser("operator");
    operation->SetDestPassword(kScopyPassword);
    operation->SetDestDirectory("/srv/backup & more");
    operation->SetCompressionLevel(9);
    operation->SetCommandId(3);
    operation->GetProcessOptions()->SetStreamCount(2);
    operation->GetExcludeDirs()->AddField("/srv/data/tmp", "", 1);
    settings_test::Xml rules("<rules logic='AND'><extension>tmp</extension></rules>");
    TRV_SearchRuleFactory factory(nullptr, 1);
    operation->GetSearchRules()->ImportXml(rules.Root(), &factory);
}

// Fills limits, report members and two actions that complement each other: the first sets type and
// value, the second operator, trigger and enable state. The display limit of 50 lies below the
// search limit of 500.
inline void FillSearchOperation(TRV_SearchOperation* operation)
{
    operation->SetName("Big logs");
    operation->SetMaxSearchResult(500);
    operation->SetMaxDisplayResult(50);
    operation->SetSearchMode(TRV_SEARCH_MODE_FILES);
    // 0x1D is 29, or 11101 in binary: four bits set and one clear between them, so both a lost bit
    // and an added one change the value.
    operation->SetSearchFlags(0x1D);
    operation->SetSearchDataPrefix(20);
    operation->SetSearchDataSuffix(30);
    operation->SetSaveReport(1);
    operation->SetReportFormat(2);
    operation->SetReportMode(0);
    operation->SetReportTitle("Logs <big>");
    operation->SetReportLabel("Logs");
    operation->SetReportFile("/srv/reports/logs.csv");
    operation->SetTikaPoolName("Fast");
    operation->SetCommandId(21);
    operation->SetCommandName("Logs");
    operation->GetProcessOptions()->SetStreamCount(2);
    operation->GetExcludeDirs()->AddField("/var/cache", "", 1);
    SetRules(operation->GetSearchRules(), "<rules logic='OR'><extension>log</extension><extension>gz</extension></rules>");
    TRV_SearchAction* action = nullptr;
    operation->GetActionList()->AddAction(&action);
    action->SetActionType(TRV_SEARCH_ACTION_REPORT_PDF);
    action->SetActionValue("/srv/reports/logs.pdf");
    operation->GetActionList()->AddAction(&action);
    action->SetActionOperator(TRV_SEARCH_ACTION_EXACTLY);
    action->SetActionTrigger(0);
    action->SetEnable(0);
}

// Fills two separate lists, the size actions and the report actions, besides the operation's own
// report members. Stream count 3 and scan thread count 6 differ, so an exchange of the two would
// show.
inline void FillSizeOperation(TRV_SizeOperation* operation)
{
    operation->SetProcessUserNames(1);
    operation->SetDscMode(TRV_DSC_SIZE_ON_DISK);
    operation->SetSortingMode(TRV_SORT_FILES_ASCENDING);
    operation->SetReportHistory(30);
    operation->SetReportLevels(5);
    operation->SetItemsPerLevel(40);
    operation->SetReportTitle("Space <Weekly> & 'More'");
    operation->SetReportLabel("Weekly");
    operation->SetCommandId(9);
    operation->SetCommandName("Weekly Space");
    operation->GetProcessOptions()->SetStreamCount(3);
    operation->GetProcessOptions()->SetDirScanThreads(6);
    operation->GetExcludeDirs()->AddField("/proc", "", 1);
    // The rules mix two kinds of element, an extension and a name with an operator attribute,
    // under XOR, so the attribute has to be kept along with the text.
    SetRules(operation->GetSearchRules(), "<rules logic='XOR'><extension>iso</extension><name op='EW'>~</name></rules>");
    TRV_SizeAction* action = nullptr;
    operation->GetActionList()->AddAction(&action);
    action->SetCondMode(TRV_SIZE_COND_DIRECTORY);
    action->SetCondDir("/srv/a b");
    action->SetActionType(TRV_SIZE_ACTION_SEND_CSV);
    action->SetActionValue("ops@example.org");
    operation->GetActionList()->SetActionsMode(TRV_SIZE_ACTIONS_EXECUTE);
    TRV_ReportAction* report = nullptr;
    operation->GetReportActions()->AddAction(&report);
    // The first report action sets only format and destination and keeps the rest as AddAction
    // left it. The second sets title, label, levels and more, with values unlike the operation's
    // own, so a report that falls back to the operation's values is noticed.
    report->SetReportFormat(TRV_REPORT_FORMAT_PDF);
    report->SetDestination("/srv/reports");
    operation->GetReportActions()->AddAction(&report);
    report->SetActionType(TRV_REPORT_ACTION_SEND);
    report->SetReportFormat(TRV_REPORT_FORMAT_XLSX);
    report->SetReportMode(2);
    report->SetReportLevels(3);
    report->SetItemsPerLevel(7);
    report->SetReportTitle("Big <files> & 'more'");
    report->SetReportLabel("Big");
    report->SetDestination("ops@example.org");
    report->SetSubject("Weekly space");
    // These rules belong to the report action, not to the operation. They differ from the
    // operation's in logic and content, so the two sets cannot be confused.
    SetRules(report->GetSearchRules(), "<rules logic='AND'><extension>iso</extension></rules>");
}

// Fills both ends of the sync, the worker counts and three logs. Each log has a different option
// changed (history, format, mode), and 2 scan workers against 4 sync workers makes an exchange
// visible.
inline void FillSsyncOperation(TRV_SsyncOperation* operation)
{
    operation->SetSourceDirectory("/srv/data");
    operation->SetDestHost("mirror.example.org");
    operation->SetDestPort(9100);
    operation->SetDestUser("sync");
    operation->SetDestPassword(kSsyncPassword);
    operation->SetDestDirectory("/srv/mirror");
    operation->SetSyncMode(3);
    operation->SetParseFlags(6);
    operation->SetScanWorkers(2);
    operation->SetSyncWorkers(4);
    operation->SetCompressionLevel(1);
    operation->SetActionQueueLength(64);
    operation->SetPreviewMode(1);
    operation->SetSaveTaskLog(1);
    operation->SetTaskLogDirectory("/var/log/hbk/task");
    operation->GetTaskLogOptions()->SetHistory(5);
    operation->SetSaveSyncLog(1);
    operation->SetSyncLogDirectory("/var/log/hbk/sync");
    operation->GetSyncLogOptions()->SetFormat(2);
    operation->SetSaveErrorLog(1);
    operation->SetErrorLogDirectory("/var/log/hbk/error");
    operation->GetErrorLogOptions()->SetMode(2);
    operation->SetExecutePreSyncAction(1);
    operation->SetPreSyncAction("/usr/local/bin/pre --now");
    operation->SetExecutePostSyncAction(0);
    operation->SetPostSyncAction("/usr/local/bin/post");
    operation->GetExcludeDirs()->AddField("/srv/data/cache", "", 1);
    settings_test::Xml rules("<rules logic='AND'><extension>bak</extension></rules>");
    TRV_SearchRuleFactory factory(nullptr, 1);
    operation->GetSearchRules()->ImportXml(rules.Root(), &factory);
}

// Fills source, destination, copy values and two logs with their switches. The excluded directory
// again repeats the source path, so change both together.
inline void FillSyncOperation(TRV_SyncOperation* operation)
{
    operation->SetSourceDir("/srv/data & more");
    operation->SetDestDir("/backup/data");
    operation->SetRecursive(0);
    operation->SetProcessMode(TRV_SYNC_PROCESS_PREVIEW);
    operation->SetSyncMode(TRV_SYNC_MODE_STW);
    operation->SetCopyMode(2);
    operation->SetRetryCount(3);
    operation->SetRetryDelay(500);
    operation->SetVerifyMode(7);
    operation->SetBufferSize(1048576);
    operation->SetBufferAlignment(512);
    operation->SetSaveTaskLog(1);
    operation->SetTaskLogDirectory("/var/log/hbk/task");
    operation->GetTaskLogOptions()->SetHistory(5);
    operation->SetSaveErrorLog(1);
    operation->SetErrorLogDirectory("/var/log/hbk/errors");
    operation->GetErrorLogOptions()->SetMode(TRV_LOG_MODE_DAILY);
    operation->SetSyncLogDirectory("/var/log/hbk/sync");  // not saved
    operation->SetExecutePreSyncAction(1);
    operation->SetPreSyncAction("/usr/local/bin/mount-backup --wait 'disk 2'");
    // Only the text is set; the switch for this action is not touched, whereas FillSsyncOperation
    // turns it off explicitly.
    operation->SetPostSyncAction("/usr/local/bin/umount-backup");
    operation->SetCommandId(8);
    operation->GetProcessOptions()->SetStreamCount(2);
    operation->GetExcludeDirs()->AddField("/srv/data & more/cache", "", 1);
    settings_test::Xml rules("<rules><extension>tmp</extension></rules>");
    TRV_SearchRuleFactory factory(nullptr, 1);
    operation->GetSearchRules()->ImportXml(rules.Root(), &factory);
}

// Fills the archive members, with numbers chosen around integer widths. The buffer size 65536 is
// one more than 16 bits can hold and would become 0 if cut to that width.
inline void FillZipOperation(TRV_ZipOperation* operation)
{
    operation->SetZipLevel(3);
    operation->SetZipBuffer(65536);
    operation->SetDestMode(TRV_ZIP_DEST_PER_OWNER);
    operation->SetDestName("/srv/archive/files.zip");
    operation->SetSplitToVolumes(1);
    // The size is above the 32-bit maximum of 4294967295. Cut to 32 bits it would become
    // 5000000000 - 4294967296 = 705032704, so it must stay 64 bits wide on the whole path,
    // including conversion to and from text.
    operation->SetZipDiskSize(5000000000ull);
    operation->SetMove(1);
    operation->GetProcessOptions()->SetStreamCount(4);
    operation->GetExcludeDirs()->AddField("/srv/old", "", 1);
    settings_test::Xml rules("<rules logic='AND'><extension>log</extension></rules>");
    TRV_SearchRuleFactory factory(nullptr, 1);
    operation->GetSearchRules()->ImportXml(rules.Root(), &factory);
}

}  // namespace operation_test
