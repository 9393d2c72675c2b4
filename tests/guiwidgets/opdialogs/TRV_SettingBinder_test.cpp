// The binder gives a page's controls the ranges of the settings' rows, and
// the scan and thread controls of the operation pages carry them.
#include <QComboBox>
#include <QSpinBox>
#include <QWidget>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/SettingBoxCheck.h"
#include "opdialogs/monitor/TRV_MonOperationTabA.h"
#include "opdialogs/classify/TRV_ClsOptionsTabG.h"
#include "opdialogs/classify/TRV_ClsOptionsTabO.h"
#include "opdialogs/TRV_ProcessOptionsTabG.h"
#include "opdialogs/TRV_ProcessOptionsTabP.h"
#include "opdialogs/TRV_ProcessOptionsTabR.h"
#include "opdialogs/TRV_ScanOptionsRows.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "opdialogs/compare/TRV_CmpActionDlg.h"
#include "opdialogs/compare/TRV_CmpOptionsTabO.h"
#include "opdialogs/sync/TRV_CopyOptionsTabA.h"
#include "opdialogs/sync/TRV_CopyOptionsTabG.h"
#include "opdialogs/dup/TRV_DupOptionsTabG.h"
#include "opdialogs/dup/TRV_DupOptionsTabO.h"
#include "opdialogs/integrity/TRV_FimActionDlg.h"
#include "opdialogs/integrity/TRV_FimOptionsTabG.h"
#include "opdialogs/search/TRV_SearchActionDlg.h"
#include "opdialogs/search/TRV_SearchOptionsTabG.h"
#include "opdialogs/search/TRV_SearchOptionsTabO.h"
#include "opdialogs/size/TRV_SizeActionDlg.h"
#include "opdialogs/size/TRV_SizeOptionsTabG.h"
#include "opdialogs/size/TRV_SizeOptionsTabO.h"
#include "opdialogs/sync/TRV_SyncOptionsTabA.h"
#include "opdialogs/sync/TRV_SyncOptionsTabG.h"
#include "opdialogs/monitor/TRV_MonTriggerDlg.h"
#include "options/TRV_HbkOptionsTabA.h"
#include "options/TRV_HbkOptionsTabD.h"
#include "options/TRV_HbkOptionsTabM.h"
#include "options/TRV_HbkOptionsTabR.h"
#include "options/TRV_HbkOptionsTabU.h"
#include "options/TRV_ProcessOptions.h"

namespace {

// A user setting set in the stored form of the user configuration reads
// back as it is through a read and a store (one configuration pair serves
// every value).
bool UserSettingReadsBack(const char* key, uint32_t value)
{
    static GuiConfigs from;
    static GuiConfigs to;
    TRV_ConfigObj stored("UserConfig", nullptr);
    if (!from.User.Serialize(&stored))
        return false;
    stored.DeleteField(key);
    stored.AddField(key, value, 1);
    TRV_ConfigObj back("UserConfig", nullptr);
    uint32_t got = 0;
    return to.User.Deserialize(0, &stored, 0) && to.User.Serialize(&back) && back.GetField(key, &got) &&
           got == value;
}

}  // namespace

TEST(GuiSettingBinder, ControlsTakeTheRowsRange)
{
    QWidget page;
    QSpinBox* threads = TRV_NewSettingSpin(&page, TRV_PROCESS_DIR_SCAN_THREADS);
    ExpectSpinOfRow("spin", threads, TRV_PROCESS_DIR_SCAN_THREADS);
    EXPECT_EQ(threads->value(), 1);
    threads->setValue(1000);
    EXPECT_EQ(threads->value(), 32);

    EXPECT_STREQ(TRV_BoundSettingKey(threads), TRV_PROCESS_DIR_SCAN_THREADS);
    EXPECT_EQ(TRV_BoundSettingKey(&page), nullptr);

    // A setting without a range stops at the largest int.
    QSpinBox errors(&page);
    TRV_BindSpin(&errors, "MaxErrors");
    EXPECT_EQ(errors.minimum(), 0);
    EXPECT_EQ(errors.maximum(), INT_MAX);

    // A row of another class, with the value, prefix and suffix shown.
    QSpinBox* level = TRV_NewSettingSpin<TRV_SearchOperation>(&page, "SearchDataPrefix", 500, "At ", " Characters");
    EXPECT_EQ(level->maximum(), 100);
    EXPECT_EQ(level->value(), 100);
    EXPECT_EQ(level->text().toStdString(), "At 100 Characters");

    // A combo box offers no position past the row's maximum.
    QComboBox modes(&page);
    modes.addItems({"Full Speed", "Medium Speed", "Low Speed", "Stale"});
    TRV_BindCombo(&modes, TRV_PROCESS_PERF_MODE);
    EXPECT_EQ(modes.count(), 3);
    EXPECT_EQ(modes.itemText(2).toStdString(), "Low Speed");
}

// Every page of this library that edits the thread counts or the scan and
// performance modes, with the control and the setting it edits.
TEST(GuiSettingBinder, OperationPagesCarryTheRowsBounds)
{
    GuiConfigs configs;
    TRV_HbkConfig* config = &configs.Config;
    TRV_HbkConfigUser* user = &configs.User;
    TRV_ClsOptionsTabO cls(nullptr, config, user);
    TRV_DupOptionsTabO dup(nullptr, config, user);
    TRV_SearchOptionsTabO search(nullptr, config, user);
    TRV_CopyOptionsTabG copy(nullptr, config, user);
    TRV_SizeOptionsTabO size(nullptr, config, user);
    TRV_SyncOptionsTabG sync(nullptr, config, user);
    TRV_FimOptionsTabG fim(nullptr, config, user);
    ExpectControlsOfRows(
        {
            {"classification", cls.GetScanRows()->GetThreadsBox(), TRV_PROCESS_STREAM_COUNT},
            {"classification", cls.GetScanRows()->GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"duplicates", dup.GetScanRows()->GetThreadsBox(), TRV_PROCESS_STREAM_COUNT},
            {"duplicates", dup.GetScanRows()->GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"search", search.GetThreadsBox(), TRV_PROCESS_STREAM_COUNT},
            {"search", search.GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"copy", copy.GetThreadsBox(), TRV_PROCESS_STREAM_COUNT},
            {"disk space", size.GetThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"sync", sync.GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"sync", sync.GetSyncThreadsBox(), TRV_PROCESS_STREAM_COUNT},
            {"integrity", fim.GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
        },
        {
            {"classification", cls.GetScanRows()->GetScanModeBox(), TRV_PROCESS_DIR_SCAN_MODE},
            {"classification", cls.GetScanRows()->GetPerfModeBox(), TRV_PROCESS_PERF_MODE},
            {"search", search.GetScanModeBox(), TRV_PROCESS_DIR_SCAN_MODE},
            {"search", search.GetPerfModeBox(), TRV_PROCESS_PERF_MODE},
        });
}

// Every spin box of every operation and process options page of this
// library (and of the change monitor's trigger and the search, disk space,
// compare and integrity action dialogs) is bound to a row of the settings
// it edits, offers exactly the row's range (a page's own ceiling named),
// and every value it offers (all of a short range; the bounds and the
// middle of a long one) is saved and read back through the settings'
// stored form; so is every position of a combo box bound to a row.
TEST(GuiSettingBinder, EverySpinBoxOfThePagesIsBoundToItsRow)
{
    GuiConfigs configs;
    TRV_HbkConfig* config = &configs.Config;
    TRV_HbkConfigUser* user = &configs.User;
    TRV_ConfigObj profile("Profile", nullptr);
    TRV_ProcessOptionsTabG processGeneral(nullptr, config, user);
    TRV_ProcessOptionsTabP performance(nullptr, config, user);
    TRV_ProcessOptionsTabR retries(nullptr, config);
    TRV_ClsOptionsTabG clsGeneral(nullptr, config, user);
    TRV_ClsOptionsTabO clsAdvanced(nullptr, config, user);
    TRV_CmpOptionsTabO compare(nullptr, config, user);
    TRV_CopyOptionsTabG copyGeneral(nullptr, config, user);
    TRV_CopyOptionsTabA copyAdvanced(nullptr, config, user, &profile);
    TRV_DupOptionsTabG dupGeneral(nullptr, config, user);
    TRV_DupOptionsTabO dupAdvanced(nullptr, config, user);
    TRV_FimOptionsTabG integrity(nullptr, config, user);
    TRV_SearchOptionsTabG searchGeneral(nullptr, config, user);
    TRV_SearchOptionsTabO searchAdvanced(nullptr, config, user);
    TRV_SizeOptionsTabG sizeGeneral(nullptr, config, user);
    TRV_SizeOptionsTabO sizeAdvanced(nullptr, config, user);
    TRV_SyncOptionsTabG syncGeneral(nullptr, config, user);
    TRV_SyncOptionsTabA syncAdvanced(nullptr, config, user);
    TRV_MonOperationTabA monitorActions(nullptr, config, user, &profile);
    TRV_MonTriggerDlg monitorTriggers(nullptr, "Triggers");
    TRV_SearchAction searchAction;
    TRV_SearchActionDlg searchActionDlg(nullptr, config, user, &searchAction);
    TRV_SizeAction sizeAction;
    TRV_SizeActionDlg sizeActionDlg(nullptr, config, user, nullptr, &sizeAction);
    TRV_CmpAction compareAction;
    TRV_CmpActionDlg compareActionDlg(nullptr, config, user, &profile, &compareAction);
    TRV_FimAction integrityAction;
    TRV_FimActionDlg integrityActionDlg(nullptr, config, user, &profile, &integrityAction);
    const PageOfRows pages[] = {
        {"process general", &processGeneral, {}},
        {"performance", &performance, {}, {}, {{performance.GetStreamBox(), TRV_ProcessOptionsTabP::kMaxStreams}}},
        {"error handling", &retries, {}},
        {"classification general", &clsGeneral, {OperationOfPage<TRV_ClsOperation>()}},
        {"classification advanced", &clsAdvanced, {OperationOfPage<TRV_ClsOperation>()}},
        {"compare advanced",
         &compare,
         {OperationOfPage<TRV_CmpOperation>()},
         {},
         {{compare.GetThreadsBox(), TRV_CmpOptionsTabO::kMaxThreads}}},
        {"copy general", &copyGeneral, {OperationOfPage<TRV_CopyOperation>()}},
        {"copy advanced", &copyAdvanced, {OperationOfPage<TRV_CopyOperation>()}},
        {"duplicates general", &dupGeneral, {OperationOfPage<TRV_DupOperation>()}},
        {"duplicates advanced", &dupAdvanced, {OperationOfPage<TRV_DupOperation>()}},
        {"integrity",
         &integrity,
         {OperationOfPage<TRV_FimOperation>()},
         {},
         {{integrity.GetThreadsBox(), TRV_FimOptionsTabG::kMaxThreads}}},
        {"search general", &searchGeneral, {OperationOfPage<TRV_SearchOperation>()}},
        {"search advanced", &searchAdvanced, {OperationOfPage<TRV_SearchOperation>()}},
        {"disk space general", &sizeGeneral, {OperationOfPage<TRV_SizeOperation>()}},
        {"disk space advanced", &sizeAdvanced, {OperationOfPage<TRV_SizeOperation>()}},
        {"sync general", &syncGeneral, {OperationOfPage<TRV_SyncOperation>()}},
        {"sync advanced", &syncAdvanced, {OperationOfPage<TRV_SyncOperation>()}},
        {"change monitor actions", &monitorActions, {OperationOfPage<TRV_MonOperation>()}},
        {"change monitor triggers", &monitorTriggers, {OperationOfPage<TRV_MonOperation>()}},
        {"search action", &searchActionDlg, {RecordOfPage<TRV_SearchAction>()}},
        {"disk space action", &sizeActionDlg, {RecordOfPage<TRV_SizeAction>()}},
        {"compare action", &compareActionDlg, {RecordOfPage<TRV_CmpAction>()}},
        {"integrity action", &integrityActionDlg, {RecordOfPage<TRV_FimAction>()}},
    };
    int bound = 0;
    for (const PageOfRows& page : pages)
        ExpectPageBoundToRows(page, &bound);
    // The walk met the pages' boxes (a page that lost its boxes shows here).
    EXPECT_EQ(bound, 60);
}

// The same for the pages of the program's options: their spin boxes are
// bound to the user configuration's rows (the database page's port is a
// part of the data source text, no setting of its own).
TEST(GuiSettingBinder, EverySpinBoxOfTheProgramOptionsIsBoundToItsRow)
{
    GuiConfigs configs;
    TRV_HbkConfig* config = &configs.Config;
    TRV_HbkConfigUser* user = &configs.User;
    TRV_HbkOptionsTabA advanced(nullptr, config, user, &configs.Params);
    TRV_HbkOptionsTabD database(nullptr, config, user, &configs.Params);
    TRV_HbkOptionsTabM misc(nullptr, config, user);
    TRV_HbkOptionsTabR reports(nullptr, config, user);
    TRV_HbkOptionsTabU server(nullptr, config, user);
    const SettingsOfPage users{&TRV_HbkConfigUser::RangeOf, &UserSettingReadsBack};
    const PageOfRows pages[] = {
        {"advanced", &advanced, {users}},
        {"database", &database, {users}, {database.GetPgPortEdit()}},
        {"miscellaneous", &misc, {users}},
        {"reports", &reports, {users}},
        {"server", &server, {users}},
    };
    int bound = 0;
    for (const PageOfRows& page : pages)
        ExpectPageBoundToRows(page, &bound);
    EXPECT_EQ(bound, 16);
}
