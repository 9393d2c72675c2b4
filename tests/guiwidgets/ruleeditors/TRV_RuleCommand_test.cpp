// Rules made in the rule editors, saved in a command and run by the utility:
// a nested list three deep, made in the rules list widget and its dialogs,
// is stored in a saved search command, read back unchanged, and the
// utility's -execute of that command finds the files a hand-written command
// with the same rules finds.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "guiwidgets/GuiTest.h"
#include "cli/ProgramRunner.h"
#include "commands/TRV_Command.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "ruleeditors/TRV_HbkRuleName.h"
#include "ruleeditors/TRV_HbkRuleSize.h"
#include "ruleeditors/TRV_HbkSearchRuleDlg.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "ruleeditors/TRV_HbkSearchRulesDlg.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_SearchOperation.h"
#include "support/CsvRows.h"
#include "support/TempDir.h"

namespace {

void OnNext(const std::function<void(QWidget*)>& action)
{
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

// Adds a rule of the kind in the chooser that Add opens: the setup fills
// the kind widget, then Ok.
void AddInChooser(TRV_HbkSearchRules* rules, uint32_t code, const std::function<void(TRV_HbkSearchRuleWidget*)>& fill)
{
    OnNext([code, fill](QWidget* dialog) {
        auto* chooser = dynamic_cast<TRV_HbkSearchRuleDlg*>(dialog);
        ASSERT_NE(chooser, nullptr);
        QTreeWidget* list = chooser->GetRuleTypeList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (static_cast<uint32_t>(list->topLevelItem(i)->type()) != code)
                continue;
            list->setCurrentItem(list->topLevelItem(i));
            list->topLevelItem(i)->setSelected(true);
            emit list->itemClicked(list->topLevelItem(i), 1);
        }
        fill(chooser->GetRuleWidget());
        chooser->GetOkButton()->click();
        EXPECT_EQ(chooser->result(), QDialog::Accepted);
    });
    rules->GetAddButton()->click();
}

void Extension(TRV_HbkSearchRules* rules, const char* words)
{
    AddInChooser(rules, 6, [words](TRV_HbkSearchRuleWidget* widget) {
        widget->findChildren<QLineEdit*>().value(0)->setText(words);
    });
}

// Adds a nested list in its dialog, fills it with the action and sets its
// logic.
void AddNested(TRV_HbkSearchRules* rules, int logic, const std::function<void(TRV_HbkSearchRules*)>& fill)
{
    OnNext([logic, fill](QWidget* dialog) {
        auto* nested = dynamic_cast<TRV_HbkSearchRulesDlg*>(dialog);
        ASSERT_NE(nested, nullptr);
        fill(nested->GetRulesWidget());
        nested->GetRulesWidget()->GetLogicBox()->setCurrentIndex(logic);
        nested->accept();
    });
    rules->AddRuleList();
}

// The paths of the files a CSV search report lists.
std::set<std::string> Found(const std::string& csv, const std::string& tree)
{
    std::set<std::string> found;
    for (const std::vector<std::string>& row : ReadCsvRows(csv)) {
        for (const std::string& cell : row) {
            if (cell.rfind(tree + "/", 0) == 0)
                found.insert(cell.substr(tree.size()));
        }
    }
    return found;
}

}  // namespace

TEST(GuiRuleCommand, NestedRulesSavedInACommandFindWhatHandWrittenRulesFind)
{
    TempDir dir;
    const std::string tree = dir / "tree";
    std::filesystem::create_directories(dir / "tree/sub");
    dir.WriteFile("tree/report.pdf", "pdf");
    dir.WriteFile("tree/report-big.txt", std::string(2000, 'x'));
    dir.WriteFile("tree/report-small.txt", "small");
    dir.WriteFile("tree/notes.pdf", "pdf");
    dir.WriteFile("tree/sub/annual-report.pdf", "pdf");
    dir.WriteFile("tree/sub/report.doc", std::string(2000, 'x'));
    const std::string csv = dir / "found.csv";
    const std::string rulesXml =
        "<rules logic='AND'><name op='CS'>report</name><rules logic='OR'><extension>pdf</extension>"
        "<rules logic='AND'><extension>txt</extension><size op='GT'>Bytes(1000)</size></rules></rules></rules>";
    const std::string handWritten = dir.WriteFile(
        "hand.xml", "<search name='Reports'>\n  <inputs mode='SAVED-LIST'><dir>" + tree +
                        "</dir></inputs>\n  <report format='2' mode='1' title='Reports'>" + csv + "</report>\n  " +
                        rulesXml + "\n</search>\n");

    // The rules, made in the dialogs: all of a name, and a nested list of
    // any of "pdf" and a nested list of all of "txt" and a size.
    TRV_SearchRuleList made;
    TRV_HbkSearchRules rules(nullptr, nullptr, nullptr, nullptr, &made, "File Matching Rules");
    rules.UpdateWidget();
    AddInChooser(&rules, 1, [](TRV_HbkSearchRuleWidget* widget) {
        auto* name = dynamic_cast<TRV_HbkRuleName*>(widget);
        ASSERT_NE(name, nullptr);
        name->GetOperatorBox()->setCurrentIndex(name->GetOperatorBox()->findData(QVariant(10)));
        name->GetValueEdit()->setText("report");
    });
    AddNested(&rules, 0, [](TRV_HbkSearchRules* second) {
        Extension(second, "pdf");
        AddNested(second, 1, [](TRV_HbkSearchRules* third) {
            Extension(third, "txt");
            AddInChooser(third, 7, [](TRV_HbkSearchRuleWidget* widget) {
                static_cast<TRV_HbkRuleSize*>(widget)->GetFirstSpin()->setValue(1000);
            });
        });
    });
    rules.GetLogicBox()->setCurrentIndex(1);
    rules.UpdateSearchOperation();
    TRV_SearchRuleList written;
    rules_test::ImportRules(&written, rulesXml);
    ASSERT_EQ(rules_test::ExportLines(made), rules_test::ExportLines(written));

    // Saved into the hand-written command in place of its rules, as a
    // saved command file, and read back.
    TRV_Command command(nullptr);
    ASSERT_EQ(command.Load(nullptr, handWritten.c_str()), 1);
    TRV_SearchOperation operation(nullptr);
    ASSERT_EQ(operation.Deserialize(command.GetData()), 1);
    operation.GetSearchRules()->ClearAll();
    ASSERT_EQ(operation.GetSearchRules()->SetContent(nullptr, &made), 1);
    operation.GetSearchRules()->SetRuleLogic(made.GetRuleLogic());
    ASSERT_EQ(operation.Serialize(command.GetData()), 1);
    const std::string saved = dir / "saved.qly";
    ASSERT_EQ(command.Save(saved.c_str()), 1);
    TRV_Command loaded(nullptr);
    ASSERT_EQ(loaded.Load(nullptr, saved.c_str()), 1);
    TRV_SearchOperation reread(nullptr);
    ASSERT_EQ(reread.Deserialize(loaded.GetData()), 1);
    EXPECT_EQ(rules_test::ExportLines(*reread.GetSearchRules()), rules_test::ExportLines(made));
    // The utility runs command XML: the saved command exported as XML, and
    // read back from it, holds the same rules too.
    const std::string exported = dir / "saved.xml";
    ASSERT_EQ(loaded.ExportXml(exported.c_str(), TRV_COMMAND_XML_SAVE_FLAGS), 1);
    TRV_Command imported(nullptr);
    ASSERT_EQ(imported.Load(nullptr, exported.c_str()), 1);
    TRV_SearchOperation reimported(nullptr);
    ASSERT_EQ(reimported.Deserialize(imported.GetData()), 1);
    EXPECT_EQ(rules_test::ExportLines(*reimported.GetSearchRules()), rules_test::ExportLines(made));

    // The utility runs both commands and finds the same files.
    std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", dir / "config"},
                                              {"HOME", dir / "home"},
                                              {"HARBROOK_STATE_DIR", dir / "state"},
                                              {"HARBROOK_CONF_DIR", dir / "conf"}};
    std::filesystem::create_directories(dir / "conf");
    std::filesystem::create_directories(dir / "home");
    std::set<std::string> found[2];
    const std::string commands[2] = {handWritten, exported};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(commands[i]);
        std::filesystem::remove(csv);
        ProgramRun run;
        run.Args = {"-execute", commands[i]};
        run.Env = env;
        ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        found[i] = Found(csv, tree);
    }
    EXPECT_EQ(found[0], (std::set<std::string>{"/report.pdf", "/report-big.txt", "/sub/annual-report.pdf"}));
    EXPECT_EQ(found[1], found[0]);
}
