// The thread, performance, input-list and compression-level controls of the
// operation pages of this library carry the ranges of the settings' rows
// they edit, and every value they offer reads back; every spin box of the
// pages is bound to a row.
#include <QComboBox>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/SettingBoxCheck.h"
#include "opdialogs/TRV_ScanOptionsRows.h"
#include "options/TRV_ProcessOptions.h"
#include "opdialogs/attrib/TRV_AttrTabO.h"
#include "opdialogs/delete/TRV_DelOptionsTabA.h"
#include "opdialogs/delete/TRV_DelOptionsTabG.h"
#include "opdialogs/organize/TRV_HsmOptionsTabG.h"
#include "opdialogs/zip/TRV_PZipOptionsTabG.h"
#include "opdialogs/rts/TRV_RtsOptionsTabA.h"
#include "opdialogs/rts/TRV_RtsOptionsTabG.h"
#include "opdialogs/rts/TRV_ScopyTabA.h"
#include "opdialogs/rts/TRV_ScopyTabG.h"
#include "opdialogs/rts/TRV_SsyncTabA.h"
#include "opdialogs/rts/TRV_SsyncTabG.h"
#include "settings/TRV_PZipOperation.h"
#include "support/InstallationKeyEnv.h"
#include "settings/TRV_ZipOperation.h"
#include "opdialogs/zip/TRV_ZipOptionsTabG.h"

namespace {

// A compression level saved in the stored form reads back.
template <class Settings>
bool ZipLevelReadsBack(uint32_t level)
{
    Settings settings(nullptr);
    settings.SetZipLevel(level);
    TRV_ConfigObj stored("Operation", nullptr);
    Settings read(nullptr);
    return settings.Serialize(&stored) && read.Deserialize(&stored) && read.GetZipLevel() == level;
}

}  // namespace

TEST(GuiSetupThreadRows, OperationPagesCarryTheRowsBounds)
{
    GuiConfigs configs;
    TRV_HbkConfig* config = &configs.Config;
    TRV_HbkConfigUser* user = &configs.User;
    TRV_AttrTabO attributes(nullptr, config, user);
    TRV_DelOptionsTabG del(nullptr, config, user);
    TRV_HsmOptionsTabG organize(nullptr, config, user);
    TRV_ZipOptionsTabG zip(nullptr, config, user);
    TRV_PZipOptionsTabG pzip(nullptr, config, user);
    TRV_RtsOptionsTabG rts(nullptr, config, user);
    TRV_ScopyTabA scopy(nullptr, config, user);
    TRV_SsyncTabA ssync(nullptr, config, user);
    ExpectControlsOfRows(
        {
            {"attributes", attributes.GetScanRows()->GetThreadsBox(), TRV_PROCESS_STREAM_COUNT},
            {"attributes", attributes.GetScanRows()->GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"delete", del.GetDeleteThreadsBox(), TRV_PROCESS_STREAM_COUNT},
            {"delete", del.GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"organize", organize.GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"organize", organize.GetStreamsBox(), TRV_PROCESS_STREAM_COUNT},
            {"compression", zip.GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"compression preview", pzip.GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"real-time sync", rts.GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"real-time sync", rts.GetSyncThreadsBox(), TRV_PROCESS_STREAM_COUNT},
            {"secure copy", scopy.GetScanThreadsBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"secure copy", scopy.GetCopyThreadsBox(), TRV_PROCESS_STREAM_COUNT},
            {"secure sync", ssync.GetScanWorkersBox(), TRV_PROCESS_DIR_SCAN_THREADS},
            {"secure sync", ssync.GetSyncWorkersBox(), TRV_PROCESS_STREAM_COUNT},
            {"delete", del.GetMaxInputListBox(), TRV_PROCESS_MAX_INPUT_LIST},
        },
        {
            {"attributes", attributes.GetScanRows()->GetPerfModeBox(), TRV_PROCESS_PERF_MODE},
            {"delete", del.GetScanModeBox(), TRV_PROCESS_DIR_SCAN_MODE},
            {"compression", zip.GetPerfModeBox(), TRV_PROCESS_PERF_MODE},
            {"secure copy", scopy.GetPerfModeBox(), TRV_PROCESS_PERF_MODE},
            {"secure sync", ssync.GetPerfModeBox(), TRV_PROCESS_PERF_MODE},
        });
    // The compression level of both compression pages: the rows of both
    // settings, every level offered reads back (none is refused).
    ExpectSpinOfRange("compression level", zip.GetLevelBox(), TRV_ZipOperation::RangeOf("ZipLevel"),
                      [](uint32_t level) { return ZipLevelReadsBack<TRV_ZipOperation>(level); });
    ExpectSpinOfRange("compression preview level", pzip.GetLevelBox(), TRV_PZipOperation::RangeOf("ZipLevel"),
                      [](uint32_t level) { return ZipLevelReadsBack<TRV_PZipOperation>(level); });
    // A row that does not refuse its values reads an older file's value
    // out of its range as it is.
    EXPECT_TRUE(ProcessOptionReadsBack(TRV_PROCESS_DIR_SCAN_THREADS, 64));
    // The compression pages' own rule: 0 compression threads lets the
    // engine choose.
    EXPECT_EQ(zip.GetThreadsBox()->minimum(), 0);
    EXPECT_EQ(zip.GetThreadsBox()->maximum(), 128);
}

// Every spin box of the operation pages of this library is bound to a row
// of the settings it edits, offers exactly its range, and every value it
// offers (and every position of a combo box bound to a row) is saved and
// read back through the settings' stored form (the secure pages' port
// starts at 1: the settings refuse port 0). The secure
// settings store their password protected, with an installation key.
TEST(GuiSetupThreadRows, EverySpinBoxOfThePagesIsBoundToItsRow)
{
    InstallationKeyEnv key;
    key.SetUp();
    GuiConfigs configs;
    TRV_HbkConfig* config = &configs.Config;
    TRV_HbkConfigUser* user = &configs.User;
    TRV_ConfigObj profile("Profile", nullptr);
    TRV_AttrTabO attributes(nullptr, config, user);
    TRV_DelOptionsTabG delGeneral(nullptr, config, user);
    TRV_DelOptionsTabA delAdvanced(nullptr, config, user, &profile);
    TRV_HsmOptionsTabG organize(nullptr, config, user);
    TRV_ZipOptionsTabG zip(nullptr, config, user);
    TRV_PZipOptionsTabG pzip(nullptr, config, user);
    TRV_RtsOptionsTabG rtsGeneral(nullptr, config, user);
    TRV_RtsOptionsTabA rtsAdvanced(nullptr, config, user);
    TRV_ScopyTabA scopyAdvanced(nullptr, config, user);
    TRV_ScopyTabG scopyGeneral(nullptr, config, user);
    TRV_SsyncTabA ssyncAdvanced(nullptr, config, user);
    TRV_SsyncTabG ssyncGeneral(nullptr, config, user);
    const PageOfRows pages[] = {
        {"attributes", &attributes, {OperationOfPage<TRV_AttrOperation>()}},
        {"delete general", &delGeneral, {OperationOfPage<TRV_DelOperation>()}},
        {"delete advanced", &delAdvanced, {OperationOfPage<TRV_DelOperation>()}},
        {"organize", &organize, {OperationOfPage<TRV_HsmOperation>()}},
        // 0 compression threads lets the engine choose: the page's own rule.
        {"compression", &zip, {OperationOfPage<TRV_ZipOperation>()}, {zip.GetThreadsBox()}},
        {"compression preview", &pzip, {OperationOfPage<TRV_PZipOperation>()}, {pzip.GetThreadsBox()}},
        {"real-time sync general", &rtsGeneral, {OperationOfPage<TRV_RtsOperation>()}},
        {"real-time sync advanced", &rtsAdvanced, {OperationOfPage<TRV_RtsOperation>()}},
        {"secure copy advanced", &scopyAdvanced, {OperationOfPage<TRV_ScopyOperation>()}},
        {"secure copy general", &scopyGeneral, {OperationOfPage<TRV_ScopyOperation>()}},
        {"secure sync advanced", &ssyncAdvanced, {OperationOfPage<TRV_SsyncOperation>()}},
        {"secure sync general", &ssyncGeneral, {OperationOfPage<TRV_SsyncOperation>()}},
    };
    int bound = 0;
    for (const PageOfRows& page : pages)
        ExpectPageBoundToRows(page, &bound);
    EXPECT_EQ(bound, 36);
    key.TearDown();
}
