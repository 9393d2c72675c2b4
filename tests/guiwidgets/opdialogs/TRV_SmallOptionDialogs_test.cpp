// The small option dialogs of the compare, integrity and monitor commands:
// log file options, e-mail report options, the monitor's trigger and
// e-mail dialogs and the performance and error handling pages of the
// process options. Fill, the values the spin boxes keep in range, the
// write-back after Ok and nothing written after Cancel.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <cstring>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "controls/TRV_ToolButton.h"
#include "opdialogs/TRV_EmailOptionsDlg.h"
#include "opdialogs/TRV_LogOptionsDlg.h"
#include "opdialogs/monitor/TRV_MonEmailDlg.h"
#include "opdialogs/monitor/TRV_MonTriggerDlg.h"
#include "opdialogs/TRV_ProcessOptionsTabP.h"
#include "opdialogs/TRV_ProcessOptionsTabR.h"
#include "options/TRV_EmailOptions.h"
#include "options/TRV_LogOptions.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_MonOperation.h"

namespace {

std::vector<std::string> ComboTexts(const QComboBox* combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.push_back(combo->itemText(i).toStdString());
    return texts;
}

// The dialog's fixed size: the given one, larger only where the system font
// needs it.
void ExpectFixedSize(const QWidget& dialog, int width, int height)
{
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_GE(dialog.width(), width);
    EXPECT_LE(dialog.width(), width * 3 / 2);
    EXPECT_GE(dialog.height(), height);
    EXPECT_LE(dialog.height(), height * 3 / 2);
}

}  // namespace

TEST(GuiLogOptionsDlg, WindowAndItems)
{
    TRV_LogOptionsDlg dialog(nullptr, "Copy Tasks Log Options");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Copy Tasks Log Options");
    ExpectFixedSize(dialog, 340, 160);
    EXPECT_EQ(ComboTexts(dialog.GetModeBox()),
              (std::vector<std::string>{"Save New Log File For Each Operation", "Save Consolidated Hourly Log Files",
                                        "Save Consolidated Daily Log Files", "Save Consolidated Monthly Log Files"}));
    EXPECT_EQ(ComboTexts(dialog.GetFormatBox()), (std::vector<std::string>{"Text Log Files", "Excel CSV Log Files"}));
    EXPECT_EQ(dialog.GetHistoryBox()->value(), 10);
    EXPECT_EQ(dialog.GetHistoryBox()->text().toStdString(), "Keep Last 10 Log Files");
    EXPECT_TRUE(dialog.GetCancelButton()->hasFocus() || dialog.focusWidget() == dialog.GetCancelButton());
}

TEST(GuiLogOptionsDlg, FillAndWriteBackKeepValuesInRange)
{
    struct Case {
        uint32_t Mode, Format, History;
        int ModeIndex, FormatIndex, Shown;
        uint32_t StoredMode, StoredFormat, StoredHistory;
    };
    const Case cases[] = {
        {2, 2, 5, 2, 1, 5, 2, 2, 5},
        {0, 1, 10, 0, 0, 10, 0, 1, 10},
        {3, 0, 0, 3, -1, 1, 3, 0, 1},        // format 0 is not listed; history 0 shows 1
        {4, 7, 101, -1, -1, 100, 0, 0, 100},  // mode above 3, history above 100
        {1, 2, 4294967295u, 1, 1, 100, 1, 2, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode * 1000 + c.History);
        TRV_LogOptions options;
        options.SetMode(c.Mode);
        options.SetFormat(c.Format);
        options.SetHistory(c.History);
        TRV_LogOptionsDlg dialog(nullptr, "Sync Errors Log Options");
        dialog.FillDialog(&options);
        EXPECT_EQ(dialog.GetModeBox()->currentIndex(), c.ModeIndex);
        EXPECT_EQ(dialog.GetFormatBox()->currentIndex(), c.FormatIndex);
        EXPECT_EQ(dialog.GetHistoryBox()->value(), c.Shown);
        dialog.GetOkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        dialog.GetOptions(&options);
        EXPECT_EQ(options.GetMode(), c.StoredMode);
        EXPECT_EQ(options.GetFormat(), c.StoredFormat);
        EXPECT_EQ(options.GetHistory(), c.StoredHistory);
    }
}

TEST(GuiLogOptionsDlg, TypedOutOfRangeHistoryIsRefusedAndCancelKeepsTheOptions)
{
    TRV_LogOptions options;
    options.SetMode(1);
    options.SetFormat(1);
    options.SetHistory(7);
    TRV_LogOptionsDlg dialog(nullptr, "Copy Actions Log Options");
    dialog.FillDialog(&options);
    // The box takes no number beyond its range.
    auto* historyEdit = dialog.GetHistoryBox()->findChild<QLineEdit*>();
    ASSERT_NE(historyEdit, nullptr);
    historyEdit->selectAll();
    historyEdit->insert("Keep Last 500 Log Files");
    dialog.GetHistoryBox()->interpretText();
    EXPECT_LE(dialog.GetHistoryBox()->value(), 100);
    dialog.GetModeBox()->setCurrentIndex(3);
    dialog.GetFormatBox()->setCurrentIndex(1);
    dialog.GetCancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(options.GetMode(), 1u);
    EXPECT_EQ(options.GetFormat(), 1u);
    EXPECT_EQ(options.GetHistory(), 7u);
}

TEST(GuiEmailOptionsDlg, OfferedFormatsAndFlags)
{
    struct Case {
        uint32_t Formats, Flags;
        std::vector<std::string> FormatTexts, FlagTexts;
    };
    const Case cases[] = {
        {0x03, 0x03, {"HTML Format", "Text Format"}, {"Include Summary", "Include Error List"}},
        {0x43, 0x07, {"PDF Format", "HTML Format", "Text Format"},
         {"Include Summary", "Include Error List", "Include History Statistics"}},
        {0x00, 0x00, {}, {}},
        {0x40, 0x04, {"PDF Format"}, {"Include History Statistics"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Formats);
        TRV_EmailOptions options(c.Formats, c.Flags, 0);
        options.SetFlags(0x0f);
        TRV_EmailOptionsDlg dialog(nullptr, "Error Notifications Options", &options);
        dialog.FillDialog();
        ExpectFixedSize(dialog, 400, 220);
        EXPECT_EQ(ComboTexts(dialog.GetFormatBox()), c.FormatTexts);
        std::vector<std::string> flags;
        for (int i = 0; i < dialog.GetFlagList()->topLevelItemCount(); ++i)
            flags.push_back(dialog.GetFlagList()->topLevelItem(i)->text(1).toStdString());
        EXPECT_EQ(flags, c.FlagTexts);
        // Bits not offered are cleared; offered ones keep their state.
        dialog.GetOptions();
        EXPECT_EQ(options.GetFlags(), c.Flags);
    }
}

TEST(GuiEmailOptionsDlg, WriteBack)
{
    struct Case {
        uint32_t Supported, Format, Flags;
        int Shown;
        uint32_t StoredFormat, StoredFlags;
    };
    const Case cases[] = {
        {0x43, 6, 0x03, 0, 6, 0x03},
        {0x03, 1, 0x02, 1, 1, 0x02},
        {0x03, 6, 0x03, -1, 0, 0x03},  // PDF not offered: none shown, stored as HTML
        {0x00, 1, 0x07, -1, 0, 0x07},  // no format offered: stored as HTML
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        TRV_EmailOptions options(c.Supported, 3, 0);
        options.SetFormat(c.Format);
        options.SetFlags(c.Flags | 0x100);  // a bit no row shows
        options.SetSubject("Copy report");
        TRV_EmailOptionsDlg dialog(nullptr, "Status Notifications Options", &options);
        dialog.FillDialog();
        EXPECT_EQ(dialog.GetFormatBox()->currentIndex(), c.Shown);
        EXPECT_EQ(dialog.GetSubjectEdit()->text().toStdString(), "Copy report");
        dialog.GetOkButton()->click();
        dialog.GetOptions();
        EXPECT_EQ(options.GetFormat(), c.StoredFormat);
        EXPECT_EQ(options.GetFlags(), c.StoredFlags & 0x03);
    }
}

TEST(GuiEmailOptionsDlg, UncheckingAndLongSubjectsAndCancel)
{
    TRV_EmailOptions options(0x43, 0x07, 0);
    options.SetFlags(0x05);
    options.SetSubject("Before");
    {
        TRV_EmailOptionsDlg dialog(nullptr, "Error Notifications Options", &options);
        dialog.FillDialog();
        EXPECT_EQ(dialog.GetSelectedFlags(), 0x05ul);
        dialog.GetFlagList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        dialog.GetFlagList()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        dialog.GetSubjectEdit()->setText("Changed");
        dialog.GetCancelButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(options.GetFlags(), 0x05u);
        EXPECT_STREQ(options.GetSubject(), "Before");
    }
    TRV_EmailOptionsDlg dialog(nullptr, "Error Notifications Options", &options);
    dialog.FillDialog();
    dialog.GetFlagList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    dialog.GetFlagList()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // 260 characters typed: one byte more than the field holds; non-ASCII
    // text is cut at a character boundary.
    dialog.GetSubjectEdit()->setText(QString(300, QChar('s')));
    EXPECT_EQ(dialog.GetSubjectEdit()->text().size(), 260);
    dialog.GetOptions();
    EXPECT_EQ(options.GetFlags(), 0x06u);
    EXPECT_EQ(std::strlen(options.GetSubject()), 259u);
    dialog.GetSubjectEdit()->setText(QString(200, QChar(0x00e9)));
    dialog.GetOptions();
    EXPECT_EQ(std::strlen(options.GetSubject()), 258u);
    EXPECT_EQ(QString::fromUtf8(options.GetSubject()), QString(129, QChar(0x00e9)));
}

TEST(GuiMonTriggerDlg, DefaultsOpenWithTheExtraTriggersOff)
{
    TRV_MonOperation operation(nullptr);
    TRV_MonTriggerDlg dialog(nullptr, "Monitor Actions Trigger Options");
    ExpectFixedSize(dialog, 420, 160);
    dialog.FillDialog(operation.GetTriggerOptions());
    EXPECT_EQ(dialog.GetCountBox()->value(), 1000);
    EXPECT_EQ(dialog.GetCountBox()->suffix().toStdString(), " Changes");
    EXPECT_FALSE(dialog.GetRateCheck()->isChecked());
    EXPECT_EQ(dialog.GetRateBox()->value(), 1000);
    EXPECT_EQ(dialog.GetRateUnitBox()->currentText().toStdString(), "Per Minute");
    EXPECT_FALSE(dialog.GetRateBox()->isEnabled());
    EXPECT_FALSE(dialog.GetRateUnitBox()->isEnabled());
    EXPECT_FALSE(dialog.GetTimeoutCheck()->isChecked());
    EXPECT_EQ(dialog.GetTimeoutBox()->value(), 24);
    EXPECT_EQ(dialog.GetTimeoutUnitBox()->currentText().toStdString(), "Hours");
    EXPECT_FALSE(dialog.GetTimeoutBox()->isEnabled());
    // Checking the rate trigger enables its row; Ok stores it.
    dialog.GetRateCheck()->click();
    EXPECT_TRUE(dialog.GetRateBox()->isEnabled());
    EXPECT_TRUE(dialog.GetRateUnitBox()->isEnabled());
    dialog.GetRateBox()->setValue(250);
    dialog.GetRateUnitBox()->setCurrentIndex(0);
    dialog.GetOkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.GetData(operation.GetTriggerOptions());
    EXPECT_EQ(operation.GetTriggerChangeRate(), 1);
    EXPECT_EQ(operation.GetTriggerChangeRateValue(), 250u);
    EXPECT_EQ(operation.GetTriggerChangeRateUnits(), 0u);
    EXPECT_EQ(operation.GetTriggerTimeout(), 0);
    EXPECT_EQ(operation.GetTriggerTimeoutValue(), 24u);
    EXPECT_EQ(operation.GetTriggerTimeoutUnits(), 2u);
}

TEST(GuiMonTriggerDlg, OutOfRangeValuesAreKeptInRange)
{
    struct Case {
        tagTRV_MON_TRIGGER_OPTIONS Stored;
        tagTRV_MON_TRIGGER_OPTIONS Written;
    };
    const Case cases[] = {
        {{0, 1, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 1, 1}},
        {{2000000, 0, 5000000, 2, 0, 10001, 0}, {1000000, 0, 1000000, 2, 0, 10000, 0}},
        {{10, 7, 10, 3, -3, 10, 9}, {10, 1, 10, 4294967295u, 1, 10, 4294967295u}},  // units above 2
        {{4294967295u, 0, 4294967295u, 0, 1, 4294967295u, 1}, {1000000, 0, 1000000, 0, 1, 10000, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored.ActionChangeCount);
        TRV_MonTriggerDlg dialog(nullptr, "Monitor Actions Trigger Options");
        dialog.FillDialog(&c.Stored);
        EXPECT_EQ(dialog.GetRateBox()->isEnabled(), c.Stored.TriggerChangeRate != 0);
        EXPECT_EQ(dialog.GetTimeoutUnitBox()->isEnabled(), c.Stored.TriggerTimeout != 0);
        tagTRV_MON_TRIGGER_OPTIONS written{};
        dialog.GetData(&written);
        EXPECT_EQ(written.ActionChangeCount, c.Written.ActionChangeCount);
        EXPECT_EQ(written.TriggerChangeRate, c.Written.TriggerChangeRate);
        EXPECT_EQ(written.ChangeRateValue, c.Written.ChangeRateValue);
        EXPECT_EQ(written.ChangeRateUnits, c.Written.ChangeRateUnits);
        EXPECT_EQ(written.TriggerTimeout, c.Written.TriggerTimeout);
        EXPECT_EQ(written.TimeoutValue, c.Written.TimeoutValue);
        EXPECT_EQ(written.TimeoutUnits, c.Written.TimeoutUnits);
    }
}

TEST(GuiMonTriggerDlg, UncheckingKeepsTheValueAndCancelWritesNothing)
{
    tagTRV_MON_TRIGGER_OPTIONS options{500, 1, 30, 0, 1, 5, 1};
    TRV_MonTriggerDlg dialog(nullptr, "Monitor Actions Trigger Options");
    dialog.FillDialog(&options);
    dialog.GetTimeoutCheck()->click();
    EXPECT_FALSE(dialog.GetTimeoutBox()->isEnabled());
    EXPECT_EQ(dialog.GetTimeoutBox()->value(), 5);
    dialog.GetCancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(options.TriggerTimeout, 1);
    dialog.GetData(&options);
    EXPECT_EQ(options.TriggerTimeout, 0);
    EXPECT_EQ(options.TimeoutValue, 5u);
    EXPECT_EQ(options.TimeoutUnits, 1u);
}

TEST(GuiMonEmailDlg, FormatsSubjectsAndTheDefaultSubject)
{
    struct Case {
        unsigned long Format;
        const char* Subject;
        int Shown;
        unsigned long Stored;
        std::string StoredSubject;
    };
    const std::string longSubject(140, 'x');
    const Case cases[] = {
        {5, "Changes on the share", 4, 5, "Changes on the share"},
        {6, "", 3, 6, "Harbrook Disk Monitor Notification"},
        {16, "Report", -1, 0, "Report"},  // not listed: stored as inline HTML
        {2, longSubject.c_str(), 2, 2, std::string(130, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        TRV_MonEmailDlg dialog(nullptr, "E-Mail Notification Options");
        ExpectFixedSize(dialog, 400, 120);
        EXPECT_EQ(ComboTexts(dialog.GetFormatBox()),
                  (std::vector<std::string>{"Inline HTML Report", "Inline Text Report", "Inline CSV Report",
                                            "Attached PDF Report", "Attached XML Report"}));
        dialog.FillDialog(c.Format, c.Subject);
        EXPECT_EQ(dialog.GetFormatBox()->currentIndex(), c.Shown);
        dialog.GetOkButton()->click();
        unsigned long format = 99;
        char subject[260];
        dialog.GetData(&format, subject, sizeof(subject));
        EXPECT_EQ(format, c.Stored);
        EXPECT_EQ(std::string(subject), c.StoredSubject);
    }
    // A small buffer is never written past.
    TRV_MonEmailDlg dialog(nullptr, "E-Mail Notification Options");
    dialog.FillDialog(0, "abcdefghij");
    char small[6];
    std::memset(small, '#', sizeof(small));
    unsigned long format = 0;
    dialog.GetData(&format, small, 5);
    EXPECT_STREQ(small, "abcd");
    EXPECT_EQ(small[5], '#');
}

TEST(GuiProcessOptionsTabs, PerformanceModesSetTheDelays)
{
    TRV_ProcessOptionsTabP page(nullptr, nullptr, nullptr);
    EXPECT_EQ(page.GetStreamBox()->value(), 1);
    EXPECT_EQ(page.GetModeBox()->currentText().toStdString(), "Full Speed");
    EXPECT_FALSE(page.GetFileDelayBox()->isEnabled());
    struct Case {
        int Mode, File, Block;
    };
    const Case cases[] = {{1, 5, 1}, {2, 50, 10}, {0, 0, 0}};
    for (const Case& c : cases) {
        page.GetModeBox()->setCurrentIndex(c.Mode);
        EXPECT_EQ(page.GetFileDelayBox()->value(), c.File);
        EXPECT_EQ(page.GetBlockDelayBox()->value(), c.Block);
        EXPECT_FALSE(page.GetFileDelayBox()->isEnabled());
        EXPECT_FALSE(page.GetBlockDelayBox()->isEnabled());
    }
}

TEST(GuiProcessOptionsTabs, StoredValuesFillAndWriteBack)
{
    struct Case {
        uint32_t Mode, Streams, File, Block;
        int ShownMode;
        uint32_t StoredMode, StoredStreams;
    };
    const Case cases[] = {
        {2, 4, 20, 3, 2, 2, 4},
        {0, 0, 7, 2, 0, 0, 1},
        {5, 20, 9, 4, -1, 4294967295u, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        TRV_ProcessOptions options;
        options.SetPerfMode(c.Mode);
        options.SetStreamCount(c.Streams);
        options.SetFileDelay(c.File);
        options.SetBlockDelay(c.Block);
        TRV_ProcessOptionsTabP page(nullptr, nullptr, nullptr);
        page.FillTab(&options);
        EXPECT_EQ(page.GetModeBox()->currentIndex(), c.ShownMode);
        EXPECT_EQ(page.GetFileDelayBox()->value(), static_cast<int>(c.File));
        EXPECT_EQ(page.GetBlockDelayBox()->value(), static_cast<int>(c.Block));
        page.GetData(&options);
        EXPECT_EQ(options.GetPerfMode(), c.StoredMode);
        EXPECT_EQ(options.GetStreamCount(), c.StoredStreams);
        EXPECT_EQ(options.GetFileDelay(), c.File);
        EXPECT_EQ(options.GetBlockDelay(), c.Block);
    }
    // Another mode and back shows the mode's own pair again.
    TRV_ProcessOptions options;
    options.SetPerfMode(2);
    options.SetFileDelay(20);
    options.SetBlockDelay(3);
    TRV_ProcessOptionsTabP page(nullptr, nullptr, nullptr);
    page.FillTab(&options);
    page.GetModeBox()->setCurrentIndex(1);
    page.GetModeBox()->setCurrentIndex(2);
    EXPECT_EQ(page.GetFileDelayBox()->value(), 50);
    EXPECT_EQ(page.GetBlockDelayBox()->value(), 10);
}

TEST(GuiProcessOptionsTabs, ErrorHandlingKeepsValuesInRange)
{
    TRV_ProcessOptionsTabR fresh(nullptr, nullptr);
    EXPECT_EQ(fresh.GetRetryCountBox()->value(), 0);
    EXPECT_EQ(fresh.GetRetryDelayBox()->text().toStdString(), "60 Sec");
    EXPECT_EQ(fresh.GetPendingBox()->value(), 1000);
    struct Case {
        uint32_t Count, Delay, Pending;
        uint32_t StoredCount, StoredDelay, StoredPending;
    };
    const Case cases[] = {
        {3, 120, 5000, 3, 120, 5000},
        {11, 4000, 0, 10, 3600, 1000},
        {0, 0, 200000, 0, 0, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        TRV_ProcessOptions options;
        options.SetRetryCount(c.Count);
        options.SetRetryTimeOut(c.Delay);
        options.SetMaxPendingTask(c.Pending);
        TRV_ProcessOptionsTabR page(nullptr, nullptr);
        page.FillTab(&options);
        page.GetData(&options);
        EXPECT_EQ(options.GetRetryCount(), c.StoredCount);
        EXPECT_EQ(options.GetRetryTimeOut(), c.StoredDelay);
        EXPECT_EQ(options.GetMaxPendingTask(), c.StoredPending);
    }
}

TEST(GuiDialogScreenshot, SmallOptionDialogs)
{
    TRV_LogOptions log;
    log.SetMode(2);
    log.SetFormat(2);
    TRV_LogOptionsDlg logDialog(nullptr, "Copy Tasks Log Options");
    logDialog.FillDialog(&log);
    TakeScreenshot(&logDialog, "log_options");

    TRV_EmailOptions email(0x43, 0x07, 6);
    email.SetSubject("Copy errors on the file server");
    TRV_EmailOptionsDlg emailDialog(nullptr, "Error Notifications Options", &email);
    emailDialog.FillDialog();
    TakeScreenshot(&emailDialog, "email_options");

    tagTRV_MON_TRIGGER_OPTIONS trigger{1000, 1, 500, 1, 0, 24, 2};
    TRV_MonTriggerDlg triggerDialog(nullptr, "Monitor Actions Trigger Options");
    triggerDialog.FillDialog(&trigger);
    TakeScreenshot(&triggerDialog, "monitor_trigger");

    TRV_MonEmailDlg monEmail(nullptr, "E-Mail Notification Options");
    monEmail.FillDialog(6, "Harbrook Disk Monitor Notification");
    TakeScreenshot(&monEmail, "monitor_email");

    TRV_ProcessOptions process;
    process.SetPerfMode(1);
    process.SetStreamCount(4);
    process.SetFileDelay(5);
    process.SetBlockDelay(1);
    process.SetRetryCount(3);
    TRV_ProcessOptionsTabP perf(nullptr, nullptr, nullptr);
    perf.resize(420, 180);
    perf.FillTab(&process);
    TakeScreenshot(&perf, "process_performance");
    TRV_ProcessOptionsTabR retry(nullptr, nullptr);
    retry.resize(420, 180);
    retry.FillTab(&process);
    TakeScreenshot(&retry, "process_error_handling");
}
