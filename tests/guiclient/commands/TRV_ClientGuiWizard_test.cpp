// The main window's command wizard against a real server on loopback: the
// choice of a search for the files modified this week becomes a saved
// command with the preset's rule and a name of the preset and the time; it
// runs on the server and its result window lists exactly the files that
// rule selects. A user's files ask for the owner's name first, and no name
// stops the wizard; a monitor of the system files watches the system
// directories.
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "ClientTestSupport.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "configobj/TRV_Field.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/search/TRV_SearchDlg.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "search/TRV_SearchResultsDlg.h"
#include "search/TRV_SearchResultsModel.h"
#include "settings/TRV_SearchOperation.h"
#include "opdialogs/wizard/TRV_HbkWizardDlg.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"
#include "status/TRV_StatusLabel.h"

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Chooses the type row and, in its list, the mode with that code.
void Choose(TRV_HbkWizardDlg* dialog, int typeRow, uint32_t mode)
{
    QTreeWidgetItem* type = dialog->GetTypeView()->topLevelItem(typeRow);
    dialog->GetTypeView()->setCurrentItem(type);
    emit dialog->GetTypeView()->itemClicked(type, 1);
    for (int i = 0; i < dialog->GetModeView()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = dialog->GetModeView()->topLevelItem(i);
        if (row->data(0, Qt::UserRole).toUInt() == mode)
            dialog->GetModeView()->setCurrentItem(row);
    }
}

class ClientGuiWizard : public client_test::ConnectedSuite<ClientGuiWizard> {
protected:
    static int CommandsNamed(const char* prefix)
    {
        s_Window->FillCommandList();
        TRV_CommandView* view = s_Window->GetCommandView();
        int count = 0;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            count += view->topLevelItem(i)->text(1).startsWith(prefix) ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST_F(ClientGuiWizard, AChosenSearchBecomesASavedCommandThatRunsAndFindsWhatItsRuleSelects)
{
    const std::string data = s_Server->Places.Dir().Path() + "/wizard-data";
    std::filesystem::create_directories(data + "/sub");
    for (const char* name : {"/new.txt", "/sub/new.log", "/old.txt", "/sub/old.log"})
        std::ofstream(data + name) << "content of " << name;
    // Two files last changed two years ago: outside this week.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 730);
    std::filesystem::last_write_time(data + "/old.txt", old);
    std::filesystem::last_write_time(data + "/sub/old.log", old);

    int steps = 0;
    client_test::OnModal<TRV_HbkWizardDlg>([&](TRV_HbkWizardDlg* dialog) {
        ++steps;
        EXPECT_STREQ(dialog->GetHeading()->GetStatusText(), "Select Disk Space Analysis Wizard");
        Choose(dialog, 3, 10);
        EXPECT_EQ(dialog->GetModeView()->currentItem()->text(1).toStdString(), "Search Files Modified During This Week");
        dialog->GetStartButton()->click();
    });
    std::string title;
    client_test::OnModal<TRV_SearchDlg>([&](TRV_SearchDlg* launch) {
        ++steps;
        // The new command starts from the preset: its rule, its report
        // title and the server's disks as inputs.
        TRV_SearchOperation* operation = launch->GetWorkingOperation();
        title = operation->GetReportTitle();
        TRV_SearchRuleList* rules = operation->GetSearchRules();
        EXPECT_EQ(rules->GetRuleCount(), 1u);
        if (rules->GetRuleCount() == 1) {
            EXPECT_EQ(rules->GetRuleList()->GetHead()->m_Item->GetRuleType(), TRV_RULE_TYPE_MTIME);
        }
        EXPECT_TRUE(launch->GetInputsWidget()->GetInputDirs()->IsFieldExists("/"));
        EXPECT_EQ(launch->GetAcceptButton()->isEnabled(), true);
        TakeScreenshot(launch, "client_wizard_search_command");
        // The user narrows the inputs to one directory.
        TRV_List<unsigned long> dirs;
        TRV_List<unsigned long> files;
        dirs.AddItemToTail(0, data.c_str());
        launch->GetInputsWidget()->FillWidget(&dirs, &files);
        launch->Accept();
    });
    std::set<std::string> found;
    client_test::OnWindow<TRV_SearchResultsDlg>([&](TRV_SearchResultsDlg* results) {
        ++steps;
        TRV_SearchResultsModel* model = results->GetResultsModel();
        EXPECT_TRUE(WaitUntil([&] { return model->rowCount() >= 2; })) << model->rowCount();
        for (int r = 0; r < model->rowCount(); ++r)
            found.insert(model->index(r, 1).data().toString().toStdString());
        TakeScreenshot(results, "client_wizard_search_results");
        results->reject();
    });
    s_Window->StartWizard();
    // The results stand beside the main window.
    EXPECT_TRUE(WaitUntil([&] { return steps == 3; })) << steps;
    EXPECT_EQ(title, "Files Modified During This Week");
    // The directories were changed this week too (their new entries).
    EXPECT_EQ(found, (std::set<std::string>{"new.txt", "new.log", "sub", "wizard-data"}));

    // The command stays on the server under the preset's name and the time,
    // with the rule it was given.
    EXPECT_EQ(CommandsNamed("Search Files Modified During This Week - "), 1);
    std::string name;
    for (int i = 0; i < s_Window->GetCommandView()->topLevelItemCount(); ++i) {
        const QString text = s_Window->GetCommandView()->topLevelItem(i)->text(1);
        if (text.startsWith("Search Files Modified During This Week - "))
            name = text.toStdString();
    }
    const std::string xml = s_Server->Places.Dir().Path() + "/wizard-command.xml";
    ProgramResult exported = s_Server->Harbrook({"-server_export_command", name, "-xml", xml});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    const std::string text = ReadWhole(xml);
    EXPECT_NE(text.find("<dir>" + data + "</dir>"), std::string::npos) << text;
    EXPECT_NE(text.find("mtime"), std::string::npos) << text;
    ProgramResult tasks = s_Server->Harbrook({"-server_show_tasks"});
    EXPECT_NE(tasks.Output.find("Completed"), std::string::npos) << tasks.Output;
}

TEST_F(ClientGuiWizard, AUsersFilesAskForTheOwnerAndNoNameStopsTheWizard)
{
    int asked = 0;
    client_test::OnModal<TRV_HbkWizardDlg>([](TRV_HbkWizardDlg* dialog) {
        Choose(dialog, 1, TRV_WIZARD_MODE_OWNER);
        dialog->GetStartButton()->click();
    });
    client_test::OnModal<TRV_EntryDlg>([&](TRV_EntryDlg* entry) {
        ++asked;
        EXPECT_EQ(entry->windowTitle().toStdString(), "Enter User Name");
        TakeScreenshot(entry, "client_wizard_user_name");
        entry->Accept();
    });
    const int before = CommandsNamed("Classify ");
    s_Window->StartWizard();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(CommandsNamed("Classify "), before);
    EXPECT_EQ(s_Window->GetBusyCounter(), 0);
}

TEST_F(ClientGuiWizard, AMonitorOfTheSystemFilesWatchesTheSystemDirectoriesAndACancelStoresNothing)
{
    client_test::OnModal<TRV_HbkWizardDlg>([](TRV_HbkWizardDlg* dialog) {
        Choose(dialog, 4, TRV_WIZARD_MODE_SYSTEM_FILES);
        EXPECT_EQ(dialog->GetModeView()->currentItem()->text(1).toStdString(), "Monitor System Files");
        // The double click starts the chosen row as Start does.
        emit dialog->GetModeView()->itemDoubleClicked(dialog->GetModeView()->currentItem(), 1);
    });
    std::set<std::string> inputs;
    client_test::OnModal<TRV_CommandInputsDlg>([&](TRV_CommandInputsDlg* page) {
        TRV_ConfigObj* dirs = page->GetInputDirs();
        for (uint32_t i = 0; i < dirs->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            if (dirs->GetFieldByIndex(i, &field))
                inputs.insert(field->GetName());
        }
        TakeScreenshot(page, "client_wizard_monitor_inputs");
        page->reject();
    });
    const int before = CommandsNamed("Monitor ");
    s_Window->StartWizard();
    EXPECT_EQ(inputs, (std::set<std::string>{"/etc", "/usr/bin", "/usr/sbin", "/usr/lib"}));
    EXPECT_EQ(CommandsNamed("Monitor "), before);
}
