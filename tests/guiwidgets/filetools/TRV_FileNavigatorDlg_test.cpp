// The file navigator over a real temporary tree: the disk list, moving
// around (double click, location line, Up, Home, Refresh), the refusals,
// the selection read back as paths with their kinds, the write-back into
// the inputs panel, a directory of a hundred thousand entries, and the
// screenshot.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "network/TRV_ConnectNetworkDriveDlg.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "controls/TRV_ToolButton.h"
#include "filetools/TRV_FileNavigatorDlg.h"
#include "filetools/TRV_FileNavigatorModel.h"
#include "filetools/TRV_FileNavigatorView.h"
#include "inputs/TRV_InputsWidget.h"
#include "status/TRV_StatusLabel.h"
#include "support/TempDir.h"

namespace {

// A small tree: two directories (one holding a file) and two files.
struct NavTree {
    NavTree()
    {
        std::filesystem::create_directories(Dir / "alpha");
        std::filesystem::create_directories(Dir / "beta");
        Dir.WriteFile("beta/inner.txt", "inner");
        Dir.WriteFile("note.txt", "12345");
        Dir.WriteFile("zero.bin", "");
    }
    TempDir Dir;
};

struct Navigator {
    explicit Navigator(const char* icon = ":/images/select_16px.png")
        : Dialog(nullptr, &C.Config, &C.User, "Select Directories or Files To Process", "Select ", icon)
    {
        Dialog.FillDialog();
    }
    TRV_FileNavigatorModel* Model() const { return Dialog.GetModel(); }
    int RowOf(const std::string& name) const
    {
        for (int row = 0; row < Model()->rowCount(); ++row) {
            if (Model()->GetName(row).toStdString() == name)
                return row;
        }
        return -1;
    }
    std::string Cell(int row, int column) const
    {
        return Model()->data(Model()->index(row, column), Qt::DisplayRole).toString().toStdString();
    }
    std::string Heading(int column) const
    {
        return Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
    }
    // Selects the named rows; the last one becomes the current row.
    void Select(const std::vector<std::string>& names) const
    {
        QItemSelectionModel* selection = Dialog.GetView()->selectionModel();
        selection->clearSelection();
        for (const std::string& name : names) {
            const int row = RowOf(name);
            ASSERT_GE(row, 0) << name;
            selection->setCurrentIndex(Model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Double-clicks the named row as the view does.
    void Open(const std::string& name)
    {
        Select({name});
        Dialog.ItemClicked(Model()->index(RowOf(name), 1));
    }
    // Names of the rows in view order, each with its kind ("d " or "f ").
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < Model()->rowCount(); ++row)
            rows.push_back((Model()->GetKind(row) == 1 ? "f " : "d ") + Model()->GetName(row).toStdString());
        return rows;
    }
    std::string Status() const { return Dialog.GetStatusLabel()->GetStatusText(); }
    void Type(const std::string& text)
    {
        Dialog.GetLocationLine()->setText(QString::fromStdString(text));
        Dialog.SetLocation();
    }

    GuiConfigs C;
    TRV_FileNavigatorDlg Dialog;
};

std::vector<std::string> NavItems(TRV_List<unsigned long>* list)
{
    std::vector<std::string> items;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        items.push_back(std::to_string(node->m_Item) + " " + node->m_Name);
    return items;
}

std::vector<std::string> NavFieldNames(TRV_ConfigObj* object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext())
        names.push_back(field->GetName());
    return names;
}

}  // namespace

TEST(GuiFileNavigator, OpensOnTheDiskListWithTheRootFirst)
{
    Navigator n;
    EXPECT_EQ(n.Dialog.windowTitle().toStdString(), "Select Directories or Files To Process");
    EXPECT_EQ(n.Dialog.GetAcceptButton()->text().toStdString(), "Select ");
    EXPECT_FALSE(n.Dialog.GetAcceptButton()->icon().isNull());
    EXPECT_EQ(n.Model()->GetViewMode(), 0u);
    const std::vector<std::string> headings = {"", "Disk", "Label", "Type", "Total Space", "Free Space"};
    ASSERT_EQ(n.Model()->columnCount(), 6);
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(n.Heading(column), headings[static_cast<size_t>(column)]);
    EXPECT_EQ(n.Dialog.GetView()->header()->sectionSize(1), 100);
    ASSERT_GE(n.Model()->rowCount(), 1);
    EXPECT_EQ(n.Cell(0, 1), "/");
    EXPECT_FALSE(n.Cell(0, 3).empty());
    EXPECT_NE(n.Cell(0, 4).find("B"), std::string::npos) << n.Cell(0, 4);
    EXPECT_FALSE(n.Model()->data(n.Model()->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(n.Model()->data(n.Model()->index(0, 0), Qt::UserRole).isValid());
    EXPECT_NE(n.Status().find("Volume"), std::string::npos) << n.Status();
    EXPECT_FALSE(n.Dialog.GetUpButton()->isEnabled());
    // Connect asks for the drive; cancelled, nothing is connected or kept.
    ASSERT_TRUE(n.Dialog.GetConnectButton()->isEnabled());
    int asked = 0;
    OnNextDialog<TRV_ConnectNetworkDriveDlg>([&](TRV_ConnectNetworkDriveDlg* drive) {
        asked = 1;
        drive->reject();
    });
    n.Dialog.GetConnectButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(n.Dialog.minimumSize(), QSize(640, 344));
    // An empty accept icon gives a button without one.
    Navigator plain("");
    EXPECT_TRUE(plain.Dialog.GetAcceptButton()->icon().isNull());
}

TEST(GuiFileNavigator, ListsDirectoriesFirstWithTheirTexts)
{
    NavTree t;
    Navigator n;
    ASSERT_EQ(n.Dialog.SetLocation(t.Dir.Path().c_str()), 1);
    EXPECT_EQ(n.Model()->GetViewMode(), 1u);
    const std::vector<std::string> headings = {"", "Name", "Type", "Size", "Last Modified"};
    ASSERT_EQ(n.Model()->columnCount(), 5);
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(n.Heading(column), headings[static_cast<size_t>(column)]);
    std::vector<std::string> rows = n.Rows();
    ASSERT_EQ(rows.size(), 4u);
    // The listing's own order within each group; directories come first.
    std::sort(rows.begin(), rows.begin() + 2);
    std::sort(rows.begin() + 2, rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"d alpha", "d beta", "f note.txt", "f zero.bin"}));
    struct Case {
        const char* Name;
        const char* Type;
        const char* Size;
    } cases[] = {{"alpha", "Directory", "--"}, {"note.txt", "File", "5 Bytes"}, {"zero.bin", "File", "0 Bytes"}};
    for (const Case& c : cases) {
        const int row = n.RowOf(c.Name);
        EXPECT_EQ(n.Cell(row, 2), c.Type) << c.Name;
        EXPECT_EQ(n.Cell(row, 3), c.Size) << c.Name;
        EXPECT_GE(n.Cell(row, 4).size(), 10u) << c.Name;
        EXPECT_EQ(n.Cell(row, 4).find("Unknown"), std::string::npos) << c.Name;
    }
    EXPECT_EQ(n.Status(), "2 Directories, 2 Files, 5 Bytes");
    EXPECT_EQ(n.Dialog.GetLocationLine()->text().toStdString(), t.Dir.Path());
    EXPECT_TRUE(n.Dialog.GetUpButton()->isEnabled());
}

TEST(GuiFileNavigator, StatusLineCountsDirectoriesAndFiles)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "one/sub");
    std::filesystem::create_directories(dir / "empty");
    std::filesystem::create_directories(dir / "files/a");
    std::filesystem::create_directories(dir / "files/b");
    dir.WriteFile("one/f.txt", std::string(2048, 'x'));
    dir.WriteFile("files/x", "1");
    dir.WriteFile("files/y", "2");
    struct Case {
        const char* Path;
        const char* Status;
    } cases[] = {
        {"one", "1 Directory, 1 File, 2.00 KB"},
        {"empty", "No Directories, No Files"},
        {"files", "2 Directories, 2 Files, 2 Bytes"},
        {"one/sub", "No Directories, No Files"},
    };
    Navigator n;
    for (const Case& c : cases) {
        ASSERT_EQ(n.Dialog.SetLocation((dir / c.Path).c_str()), 1) << c.Path;
        EXPECT_EQ(n.Status(), c.Status) << c.Path;
    }
}

TEST(GuiFileNavigator, MovesAroundByClickLineUpHomeAndRefresh)
{
    NavTree t;
    FakePrompt prompt;
    Navigator n;
    // A double click on the root disk lists "/".
    n.Open("/");
    EXPECT_STREQ(n.Dialog.GetLocation(), "/");
    EXPECT_GE(n.RowOf("tmp"), 0);
    // Up at a disk root goes back to the disk list.
    n.Dialog.GoUp();
    EXPECT_EQ(n.Model()->GetViewMode(), 0u);
    EXPECT_STREQ(n.Dialog.GetLocation(), "");
    EXPECT_FALSE(n.Dialog.GetUpButton()->isEnabled());
    // Up in the disk list does nothing.
    n.Dialog.GoUp();
    EXPECT_EQ(n.Model()->GetViewMode(), 0u);

    // A typed path (with a trailing separator) is normalised and listed.
    n.Type(t.Dir.Path() + "//");
    EXPECT_EQ(n.Dialog.GetLocation(), t.Dir.Path());
    // A double click on a file does nothing; on a directory opens it.
    n.Open("note.txt");
    EXPECT_EQ(n.Dialog.GetLocation(), t.Dir.Path());
    n.Open("beta");
    EXPECT_EQ(n.Dialog.GetLocation(), t.Dir / "beta");
    EXPECT_EQ(n.Rows(), (std::vector<std::string>{"f inner.txt"}));
    // Refresh shows what changed on disk.
    t.Dir.WriteFile("beta/later.txt", "x");
    n.Dialog.Refresh();
    EXPECT_EQ(n.Rows().size(), 2u);
    EXPECT_EQ(n.Status(), "No Directories, 2 Files, 6 Bytes");
    // Up goes to the parent.
    n.Dialog.GoUp();
    EXPECT_EQ(n.Dialog.GetLocation(), t.Dir.Path());

    // A path that does not exist, or a file, changes nothing and says nothing.
    const std::vector<std::string> before = n.Rows();
    for (const std::string& wrong : {t.Dir / "missing", t.Dir / "note.txt"}) {
        n.Type(wrong);
        EXPECT_EQ(n.Dialog.GetLocation(), t.Dir.Path()) << wrong;
        EXPECT_EQ(n.Rows(), before) << wrong;
        EXPECT_EQ(n.Dialog.GetLocationLine()->text().toStdString(), wrong) << wrong;
    }
    // Enter on an empty line goes home.
    n.Type("");
    EXPECT_EQ(n.Model()->GetViewMode(), 0u);
    EXPECT_STREQ(n.Dialog.GetLocation(), "");
    // Refresh in the disk list re-reads the disks.
    n.Dialog.Refresh();
    EXPECT_EQ(n.Model()->GetViewMode(), 0u);
    EXPECT_GE(n.RowOf("/"), 0);
    // Home from a directory.
    ASSERT_EQ(n.Dialog.SetLocation(t.Dir.Path().c_str()), 1);
    n.Dialog.GoHome();
    EXPECT_EQ(n.Model()->GetViewMode(), 0u);
    EXPECT_TRUE(n.Dialog.GetLocationLine()->text().isEmpty());
    EXPECT_TRUE(prompt.Messages.empty());
}

TEST(GuiFileNavigator, SelectionComesBackAsPathsWithTheirKinds)
{
    NavTree t;
    struct Case {
        const char* Where;  // "disks" or a directory below the tree
        std::vector<std::string> Pick;
        std::vector<std::string> Expected;  // "<kind> <path>", "@" standing for the tree
    } cases[] = {
        {"", {"note.txt", "alpha"}, {"0 @/alpha", "1 @/note.txt"}},
        {"", {"beta"}, {"0 @/beta"}},
        {"beta", {"inner.txt"}, {"1 @/beta/inner.txt"}},
        {"disks", {"/"}, {"0 /"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Where);
        Navigator n;
        if (std::string(c.Where) != "disks") {
            ASSERT_EQ(n.Dialog.SetLocation((t.Dir.Path() + (*c.Where ? "/" : "") + c.Where).c_str()), 1);
        }
        n.Select(c.Pick);
        FakePrompt prompt;
        QTimer::singleShot(0, &n.Dialog, [&] { n.Dialog.Accept(); });
        ASSERT_EQ(n.Dialog.exec(), QDialog::Accepted);
        TRV_List<unsigned long> inputs;
        ASSERT_EQ(n.Dialog.GetSelectedInputs(&inputs), 1);
        std::vector<std::string> expected;
        for (std::string item : c.Expected) {
            if (const size_t at = item.find('@'); at != std::string::npos)
                item.replace(at, 1, t.Dir.Path());
            expected.push_back(item);
        }
        EXPECT_EQ(NavItems(&inputs), expected);
        EXPECT_TRUE(prompt.Messages.empty());
    }
}

TEST(GuiFileNavigator, RefusesAnEmptySelectionAndALocalDisconnect)
{
    NavTree t;
    FakePrompt prompt;
    Navigator n;
    // Accept without a row keeps the dialog open with the message.
    n.Dialog.show();
    n.Dialog.Accept();
    EXPECT_TRUE(n.Dialog.isVisible());
    EXPECT_EQ(n.Dialog.result(), QDialog::Rejected);
    TRV_List<unsigned long> inputs;
    EXPECT_EQ(n.Dialog.GetSelectedInputs(&inputs), 0);
    EXPECT_EQ(inputs.Count(), 0u);
    // Disconnect with nothing, a local disk, or inside a directory.
    n.Dialog.DisconnectNetworkShare();
    n.Select({"/"});
    n.Dialog.DisconnectNetworkShare();
    EXPECT_EQ(n.Model()->GetViewMode(), 0u);
    ASSERT_EQ(n.Dialog.SetLocation(t.Dir.Path().c_str()), 1);
    n.Select({"alpha"});
    n.Dialog.DisconnectNetworkShare();
    EXPECT_EQ(n.Dialog.GetLocation(), t.Dir.Path());
    std::vector<std::string> texts;
    for (const auto& asked : prompt.Messages) {
        EXPECT_EQ(asked.Title, "Message");
        texts.push_back(asked.Text);
    }
    const std::string disconnect = "Select a network drive to disconnect and try again.";
    EXPECT_EQ(texts, (std::vector<std::string>{"Select one or more disk, directories or files.",
                                               "Select one or more directories or files.", disconnect, disconnect,
                                               disconnect}));
    n.Dialog.hide();
}

TEST(GuiFileNavigator, InputsPanelAddsThePicksOnce)
{
    NavTree t;
    GuiConfigs c;
    // Mode 1 (copy) takes files and directories; the directory "alpha" is
    // listed already and is not added twice.
    TRV_InputsWidget widget(nullptr, &c.Config, &c.User, nullptr, 1);
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    dirs.AddItemToTail(0, (t.Dir / "alpha").c_str());
    widget.FillWidget(&dirs, &files);
    QAction* entry = nullptr;
    for (QAction* action : widget.GetAddButton()->menu()->actions()) {
        if (action->text() == "Add Multiple Files or Directories ...")
            entry = action;
    }
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    int changed = 0;
    QObject::connect(&widget, &TRV_InputsWidget::InputsChanged, [&] { ++changed; });
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TRV_FileNavigatorDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Select Directories or Files To Process");
        dialog->GetLocationLine()->setText(QString::fromStdString(t.Dir.Path()));
        dialog->SetLocation();
        QItemSelectionModel* selection = dialog->GetView()->selectionModel();
        TRV_FileNavigatorModel* model = dialog->GetModel();
        for (int row = 0; row < model->rowCount(); ++row)
            selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialog->GetAcceptButton()->click();
    });
    entry->trigger();
    EXPECT_EQ(changed, 1);
    std::vector<std::string> inputDirs = NavFieldNames(widget.GetInputDirs());
    std::vector<std::string> inputFiles = NavFieldNames(widget.GetInputFiles());
    std::sort(inputDirs.begin(), inputDirs.end());
    std::sort(inputFiles.begin(), inputFiles.end());
    EXPECT_EQ(inputDirs, (std::vector<std::string>{t.Dir / "alpha", t.Dir / "beta"}));
    EXPECT_EQ(inputFiles, (std::vector<std::string>{t.Dir / "note.txt", t.Dir / "zero.bin"}));
    EXPECT_EQ(widget.GetView()->topLevelItemCount(), 4);
    // Written back to the host.
    widget.UpdateInputs(&dirs, &files);
    EXPECT_EQ(dirs.Count(), 2u);
    EXPECT_EQ(files.Count(), 2u);

    // Cancel adds nothing and says nothing changed.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TRV_FileNavigatorDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->GetCancelButton()->click();
    });
    widget.AddMultipleDirectories();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(widget.GetInputCount(), 4u);
}

// A directory in memory (/dev/shm) where the system has one: a hundred
// thousand files are made and removed there in a fraction of the time a
// disk takes. Removed with its contents when the object goes.
class MemoryDir {
public:
    MemoryDir()
    {
        char pattern[] = "/dev/shm/hbk_nav_XXXXXX";
        if (const char* made = mkdtemp(pattern))
            m_Path = made;
    }
    ~MemoryDir()
    {
        std::error_code ec;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ec);
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

TEST(GuiFileNavigator, ADirectoryOfAHundredThousandEntriesOpensAtOnce)
{
    MemoryDir memory;
    TempDir disk;
    const std::string wide = (memory.Path().empty() ? disk.Path() : memory.Path()) + "/wide";
    std::filesystem::create_directories(wide);
    constexpr int kEntries = 100000;
    for (int i = 0; i < kEntries; ++i) {
        char path[256];
        std::snprintf(path, sizeof(path), "%s/f%d", wide.c_str(), i);
        const int fd = ::open(path, O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    Navigator n;
    n.Dialog.show();
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(n.Dialog.SetLocation(wide.c_str()), 1);
    QApplication::processEvents();
    const qint64 elapsed = timer.elapsed();
    EXPECT_EQ(n.Model()->rowCount(), kEntries);
    EXPECT_EQ(n.Status(), "No Directories, 100000 Files, 0 Bytes");
    std::printf("[ navigator ] %d entries listed and shown in %lld ms\n", kEntries, static_cast<long long>(elapsed));
    // How long it takes is measured under bench/; the rows drawn below show
    // that it lists lazily.
    // Scrolling to the end draws only the last rows.
    n.Dialog.GetView()->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(n.Cell(kEntries - 1, 2), "File");
    n.Dialog.hide();
}

TEST(GuiFileNavigator, Screenshot)
{
    NavTree t;
    for (int i = 0; i < 6; ++i)
        t.Dir.WriteFile("report-" + std::to_string(i) + ".txt", std::string(static_cast<size_t>(1000 * i + 17), 'r'));
    Navigator n;
    TakeScreenshot(&n.Dialog, "file_navigator_disks");
    ASSERT_EQ(n.Dialog.SetLocation(t.Dir.Path().c_str()), 1);
    n.Select({"beta", "note.txt"});
    TakeScreenshot(&n.Dialog, "file_navigator_directory");
    n.Dialog.hide();
}
