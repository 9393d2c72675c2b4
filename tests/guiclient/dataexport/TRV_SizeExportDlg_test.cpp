// The data export dialogs. Offline: the space texts by unit and precision,
// the table name check, the labels dialog refusing to close with no label
// chosen, the profiles dialog's moves, deletions and Cancel, the profile
// dialog's clamped level. Against a real server on loopback: the wizard
// over imported disk space reports builds its rows, sorts by the header,
// saves a CSV file, exports into the report database, and stores a new
// profile on the server.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ClientTestSupport.h"
#include "config/TRV_ExportLabel.h"
#include "config/TRV_ExportLabels.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "dataexport/TRV_ExportLabelsDlg.h"
#include "dataexport/TRV_ExportLabelsView.h"
#include "dataexport/TRV_ExportProfileDlg.h"
#include "dataexport/TRV_ExportProfilesDlg.h"
#include "dataexport/TRV_ExportProfilesView.h"
#include "dataexport/TRV_PreviewDisplay.h"
#include "dataexport/TRV_SizeExportDlg.h"
#include "dialogs/TRV_EntryDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reports/TRV_HbkReportIndex.h"
#include "rts/TRV_SecureTransfer.h"

TEST(SizeExportDlg, SpaceTextsAndTableNames)
{
    // One profile serves every case, and each case sets units, precision and the unit switch, so
    // no setting carries over from the case before.
    TRV_ExportProfile profile;
    struct Case {
        uint32_t Units, Precision;
        int ShowUnits;
        uint64_t Bytes;
        const char* Text;
    };
    // With units 2, 1536 bytes are 1536 / 1024 = 1.50 KB. Units 1 prints the plain byte count,
    // without a suffix even though showing units is on. Units 0 picks the unit from the size and
    // prints two decimals although the precision is 0. The last shift needs a 64-bit operand,
    // since 5 << 30 is 5368709120 and does not fit in 32 bits.
    const Case cases[] = {
        {2, 2, 1, 1536, "1.50 KB"}, {2, 2, 0, 1536, "1.50"},     {1, 0, 1, 1536, "1536"},
        {3, 1, 1, 3u << 20, "3.0 MB"}, {4, 0, 1, 5ull << 30, "5 GB"}, {0, 0, 1, 1536, "1.50 KB"},
    };
    for (const Case& c : cases) {
        profile.SetUnits(c.Units);
        profile.SetPrecision(c.Precision);
        profile.SetShowUnits(c.ShowUnits);
        EXPECT_EQ(TRV_SizeExportDlg::FormatSpace(c.Bytes, &profile).toStdString(), c.Text) << c.Units;
    }
    // Each name breaks the rule in its own way: empty, a leading digit, a blank, a semicolon, a
    // quote, a hyphen.
    for (const char* bad : {"", "9sizes", "a b", "a;drop", "it's", "x-y"})
        EXPECT_EQ(TRV_SizeExportDlg::IsPlainTableName(bad), 0) << bad;
    for (const char* good : {"sizes", "Sizes_2026", "a"})
        EXPECT_EQ(TRV_SizeExportDlg::IsPlainTableName(good), 1) << good;
}

TEST(ExportDialogs, LabelsProfilesAndProfile)
{
    TRV_ExportLabels labels;
    for (const char* name : {"weekly", "daily", "yearly"}) {
        TRV_ExportLabel* label = nullptr;
        ASSERT_EQ(labels.AddLabel(name, &label), 1);
    }
    {
        // The dialog works on the caller's list. The inner scope ends its life before the list is
        // counted, and the count shows the choice without any accept.
        TRV_ExportLabelsDlg dialog(nullptr, &labels);
        dialog.FillDialog();
        QTreeWidget* view = dialog.GetLabelsView();
        ASSERT_EQ(view->topLevelItemCount(), 3);
        dialog.UnselectAllLabels();
        FakePrompt prompt;
        dialog.CloseDialog();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "At least one report label should be selected.");
        // The last label moves up and stays the chosen one.
        view->setCurrentItem(view->topLevelItem(2));
        // The current item and the selection are separate states of a QTreeWidget, so both are set
        // before the dialog acts on the row.
        view->topLevelItem(2)->setSelected(true);
        // Checks "yearly", the last of three rows. Moving it up swaps it with "daily", so it lands
        // in row 1, and its check mark and the current position must travel with it.
        dialog.SelectLabels();
        dialog.MoveLabelUp();
        EXPECT_EQ(view->topLevelItem(1)->text(1).toStdString(), "yearly");
        EXPECT_EQ(view->currentItem()->text(1).toStdString(), "yearly");
        EXPECT_EQ(view->topLevelItem(1)->checkState(0), Qt::Checked);
        dialog.show();
        TakeScreenshot(&dialog, "export-labels");
    }
    EXPECT_EQ(labels.GetSelectedLabels(), 1u);

    TRV_ExportProfiles profiles;
    TRV_ExportProfile base;
    // Level 9 lies above what the profile editor can show, which sets up the clamping checked
    // further down. Both profiles start from these settings.
    base.SetLevel(9);
    base.SetUnits(3);
    for (const char* name : {"first", "second"}) {
        TRV_ExportProfile* added = nullptr;
        ASSERT_EQ(profiles.AddProfile(name, &base, &added), 1);
    }
    {
        // Unlike the labels dialog, this one changes a list of its own: the deletion below is not
        // seen in the caller's profiles.
        TRV_ExportProfilesDlg dialog(nullptr);
        ASSERT_EQ(dialog.FillDialog(&profiles), 1);
        QTreeWidget* view = dialog.GetProfilesView();
        view->setCurrentItem(view->topLevelItem(0));
        view->topLevelItem(0)->setSelected(true);
        dialog.MoveProfileUp();  // the first stays first
        EXPECT_EQ(view->topLevelItem(0)->text(1).toStdString(), "first");
        dialog.MoveProfileDown();
        EXPECT_EQ(view->topLevelItem(1)->text(1).toStdString(), "first");
        // The profile editor: a level above 4 shows 4, and is stored so.
        client_test::OnModal<TRV_ExportProfileDlg>([](TRV_ExportProfileDlg* editor) {
            // The editor was given level 9 from the base profile, and its box holds it at 4.
            EXPECT_EQ(editor->GetLevelBox()->value(), 4);
            // Units 3 use the precision, so its box is open here, whereas the wizard keeps it
            // closed for units index 1.
            EXPECT_TRUE(editor->GetPrecisionBox()->isEnabled());
            TakeScreenshot(editor, "export-profile");
            editor->accept();
        });
        // The call runs a modal editor, so the handler that accepts it has to be set up
        // beforehand.
        dialog.EditProfile();
        TRV_ExportProfile* edited = nullptr;
        // Reads the dialog's own list, where the accepted level 4 has replaced 9.
        ASSERT_EQ(dialog.GetProfiles()->GetProfile("first", &edited), 1);
        EXPECT_EQ(edited->GetLevel(), 4u);
        dialog.show();
        TakeScreenshot(&dialog, "export-profiles");
        // "first" is still the chosen row after its move and its edit. One of two profiles remains
        // in the view.
        dialog.DeleteProfile();
        EXPECT_EQ(view->topLevelItemCount(), 1);
    }
    // Cancel: the caller's list is as it was.
    EXPECT_EQ(profiles.Count(), 2u);
}

namespace {

// Passing its own type to the base template gives this suite its own instantiation, and with it
// its own static members.
class SizeExportServer : public client_test::ServerSuite<SizeExportServer> {};

}  // namespace

TEST_F(SizeExportServer, BuildsSortsSavesExportsAndStoresAProfile)
{
    const std::filesystem::path tree = s_Server->Places.Dir() / "exported";
    std::filesystem::create_directories(tree / "sub");
    std::ofstream(tree / "sub/a.bin") << std::string(3000, 'a');
    std::ofstream(tree / "b.txt") << "hello";
    const std::string file = s_Server->Places.Dir() / "exported.qrp";
    ProgramRun run;
    run.Env = s_Server->Places.Env;
    // The command line program writes the analysis of the tree into a report file, which the
    // server then imports. Both steps must succeed before the wizard has any report to show.
    run.Args = {"-analyze", "-dir", tree, "-save_report", file, "-quiet"};
    ASSERT_EQ(RunProgram(HBK_CLI_PROGRAM, run).ExitCode, 0);
    ASSERT_EQ(s_Server->Harbrook({"-server_import_reports", "-reports_dir", s_Server->Places.Dir().Path()}).ExitCode, 0);

    client_test::ServerConnection connection(s_Server);
    ASSERT_FALSE(HasFailure());
    TRV_ConfigObj& params = connection.Params;
    TRV_HbkConfig& config = connection.Config;
    TRV_HbkConfigUser& user = connection.User;
    TRV_HarbrookInterface& server = *connection.Server;
    TRV_HbkReportIndex index(&config, &user);
    ASSERT_EQ(server.GetReportIndex(&index), 1);
    ASSERT_GE(index.Count(), 1u);
    // The list takes the index's item pointers, so the index has to outlive the wizard. Declaring
    // it first ensures that, as locals are destroyed in reverse order.
    TRV_List<TRV_HbkReportInfo*> reports;
    for (auto* node = index.GetHead(); node; node = node->m_Next)
        reports.AddItemToTail(node->m_Item, node->m_Item->GetReportId());

    TRV_SizeExportDlg wizard(nullptr, &config, &user, &params, &server, &reports);
    ASSERT_EQ(wizard.FillDialog(), 1);
    QTreeWidget* preview = wizard.GetPreview();
    ASSERT_EQ(preview->columnCount(), 5);
    EXPECT_EQ(preview->headerItem()->text(3).toStdString(), "Disk Space Analysis Files");
    EXPECT_FALSE(wizard.GetPrecisionBox()->isEnabled());
    wizard.GetLevelBox()->setValue(1);
    wizard.UpdateDisplay();
    ASSERT_GE(preview->topLevelItemCount(), 1);
    wizard.GetUnitsBox()->setCurrentIndex(1);
    EXPECT_FALSE(wizard.GetPrecisionBox()->isEnabled());
    // The header sorts: date newest first, then oldest first; the server
    // ascending at its first click.
    wizard.ViewSectionClicked(0);
    // Mode 0 is descending and 1 ascending. The date column starts at 0 and flips to 1 on the
    // second click, while column 1 starts at 1.
    EXPECT_EQ(wizard.GetProfile()->GetSortMode(), 0u);
    wizard.ViewSectionClicked(0);
    EXPECT_EQ(wizard.GetProfile()->GetSortMode(), 1u);
    wizard.ViewSectionClicked(1);
    EXPECT_EQ(wizard.GetProfile()->GetSortColumn(), 1u);
    EXPECT_EQ(wizard.GetProfile()->GetSortMode(), 1u);
    wizard.show();
    TakeScreenshot(&wizard, "data-export-wizard");

    FakePrompt prompt;
    const std::string csv = s_Server->Places.Dir() / "export.csv";
    prompt.FileName = QString::fromStdString(csv);
    wizard.SaveData();
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages.back().Text, "Operation Successfully Completed");
    std::stringstream text;
    // The temporary stream lives until the end of the statement, long enough for its buffer to be
    // copied. A missing file leaves the text empty and the search below fails.
    text << std::ifstream(csv).rdbuf();
    EXPECT_NE(text.str().find(tree.string()), std::string::npos) << text.str();

    // A table name that is no plain identifier is refused.
    client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText("sizes; drop");
        entry->accept();
    });
    prompt.Messages.clear();
    wizard.ExportData();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_NE(prompt.Messages[0].Text.find("letters, digits and underscores"), std::string::npos);
    client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText("sizes");
        entry->accept();
    });
    prompt.Messages.clear();
    wizard.ExportData();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Operation Successfully Completed");

    // A new profile lands on the server.
    client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText("by level");
        entry->accept();
    });
    // The new profile takes the wizard's present settings, so the level 1 and units 1 chosen
    // earlier are what the server must hand back.
    wizard.AddExportProfile();
    TRV_ExportProfiles stored;
    ASSERT_EQ(server.GetExportProfiles(&stored), 1);
    TRV_ExportProfile* kept = nullptr;
    ASSERT_EQ(stored.GetProfile("by level", &kept), 1);
    EXPECT_EQ(kept->GetLevel(), 1u);
    EXPECT_EQ(kept->GetUnits(), 1u);
}
