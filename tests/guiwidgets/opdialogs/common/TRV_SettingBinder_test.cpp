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
#include "opdialogs/classify/TRV_ClsOptionsTabO.h"
#include "opdialogs/copy/TRV_CopyOptionsTabG.h"
#include "opdialogs/dup/TRV_DupOptionsTabO.h"
#include "opdialogs/integrity/TRV_FimOptionsTabG.h"
#include "opdialogs/common/TRV_ScanOptionsRows.h"
#include "opdialogs/search/TRV_SearchOptionsTabO.h"
#include "opdialogs/common/TRV_SettingBinder.h"
#include "opdialogs/size/TRV_SizeOptionsTabO.h"
#include "opdialogs/sync/TRV_SyncOptionsTabG.h"
#include "options/TRV_ProcessOptions.h"

TEST(GuiSettingBinder, ControlsTakeTheRowsRange)
{
    QWidget page;
    QSpinBox* threads = TRV_NewSettingSpin(&page, TRV_PROCESS_DIR_SCAN_THREADS);
    ExpectSpinOfRow("spin", threads, TRV_PROCESS_DIR_SCAN_THREADS);
    EXPECT_EQ(threads->value(), 1);
    threads->setValue(1000);
    EXPECT_EQ(threads->value(), 32);

    // A setting without a range stops at the largest int.
    QSpinBox delay(&page);
    TRV_BindSpin(&delay, "FileDelay");
    EXPECT_EQ(delay.minimum(), 0);
    EXPECT_EQ(delay.maximum(), INT_MAX);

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
