// The thread, performance, input-list and compression-level controls of the
// operation pages of this library carry the ranges of the settings' rows
// they edit, and every value they offer reads back.
#include <QComboBox>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/SettingBoxCheck.h"
#include "opdialogs/common/TRV_ScanOptionsRows.h"
#include "options/TRV_ProcessOptions.h"
#include "setup/attrib/TRV_AttrTabO.h"
#include "setup/delete/TRV_DelOptionsTabG.h"
#include "setup/organize/TRV_HsmOptionsTabG.h"
#include "setup/zippreview/TRV_PZipOptionsTabG.h"
#include "setup/rts/TRV_RtsOptionsTabG.h"
#include "setup/secure/TRV_ScopyTabA.h"
#include "setup/secure/TRV_SsyncTabA.h"
#include "settings/TRV_PZipOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "setup/zip/TRV_ZipOptionsTabG.h"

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
