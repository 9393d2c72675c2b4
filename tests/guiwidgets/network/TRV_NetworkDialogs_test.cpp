// The network browsing dialogs: fill, validation and write-back on search
// records made here (tables of cases), and, against a Samba server of their
// own on 127.0.0.1, the search window, the servers and shares windows and
// the other dialogs as a user sees them.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "common/TRV_DialogSize.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "net/TRV_NetDisk.h"
#include "net/TRV_NetEnumManager.h"
#include "net/TRV_NetShareList.h"
#include "network/TRV_AddServersDlg.h"
#include "network/TRV_ConnectNetworkDriveDlg.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetEnumModeDlg.h"
#include "network/TRV_NetEnumSharesDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetServersDlg.h"
#include "network/TRV_NetShareFilter.h"
#include "network/TRV_NetShareInfoDlg.h"
#include "network/TRV_NetShareListDlg.h"
#include "network/TRV_NetShareSort.h"
#include "network/TRV_NetSharesDlg.h"
#include "network/TRV_NetworkDlg.h"
#include "network/TRV_NetworkServerDlg.h"
#include "network/TRV_SelectCommandDlg.h"
#include "network/TRV_SharesBrowseDlg.h"
#include "status/TRV_StatusLabel.h"
#include "status/TRV_StatusLabelEx.h"
#include "support/SmbdTestServer.h"
#include "support/TempDir.h"

namespace {

// One GiB, 2 to the power of 30. The ull suffix keeps products such as 100 * kGiB in 64 bits,
// where 32 bits would overflow.
constexpr uint64_t kGiB = 1073741824ull;

// Returns a share on the heap that the caller has to place: the filter test wraps it in a
// unique_ptr, FillManager hands it to a server's AddShare. The path is built from the parts, so
// "nas" and "media" give "//nas/media". The defaults describe an accessible, writable share
// without a comment.
TRV_NetEnumShare* NewShare(const char* host, const char* name, uint64_t total, uint64_t free, int accessible = 1,
                           int readOnly = 0, const char* comment = "")
{
    auto* share = new TRV_NetEnumShare();
    share->SetPath((std::string("//") + host + "/" + name).c_str());
    share->SetShareName(name);
    share->SetComment(comment);
    share->SetAccessible(accessible);
    share->SetReadOnly(readOnly);
    share->SetDiskSpace(total, free);
    return share;
}

// Registers the server with the manager while it is still empty and returns it, so that the caller
// can go on to add shares to it.
TRV_NetEnumServer* AddServer(TRV_NetEnumManager* manager, const char* host)
{
    auto* server = new TRV_NetEnumServer();
    server->SetHostName(host);
    server->SetProvider("Microsoft Windows Network");
    manager->AddServer(server);
    return server;
}

// fileserv: Data1 (100 GiB, 10 free), DATA (50 GiB, 5 free), backup
// (locked); nas: media (read-only, 1% free).
void FillManager(TRV_NetEnumManager* manager)
{
    // Many expected texts below are sums over these values: FileServ has 100 + 50 = 150 GiB in
    // total and 10 + 5 = 15 GiB free, and 3 of the 4 shares are accessible. A change here has to
    // be carried through to the status texts, counts and sort orders of the tests that call this.
    TRV_NetEnumServer* one = AddServer(manager, "FileServ");
    one->AddShare(NewShare("FileServ", "Data1", 100 * kGiB, 10 * kGiB, 1, 0, "Data"));
    one->AddShare(NewShare("FileServ", "DATA", 50 * kGiB, 5 * kGiB));
    one->AddShare(NewShare("FileServ", "backup", 0, 0, 0));
    TRV_NetEnumServer* two = AddServer(manager, "nas");
    two->AddShare(NewShare("nas", "media", 100 * kGiB, kGiB, 1, 1, "Media"));
}

// A file that cannot be opened gives an empty string, not an error, so a missing export shows up
// as a failed check on the contents.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(NetShareFilter, MatchesByPropertyAndOperator)
{
    // No server takes these shares over, so the test owns them itself.
    std::unique_ptr<TRV_NetEnumShare> data1(NewShare("FileServ", "Data1", 100 * kGiB, 10 * kGiB, 1, 0, "Data"));
    std::unique_ptr<TRV_NetEnumShare> data(NewShare("FileServ", "DATA", 50 * kGiB, 5 * kGiB));
    // Unlike the locked backup share of FillManager, this one is accessible and has real sizes.
    // Multiplying before dividing keeps the fraction: the total is 1.505 GiB, whereas 1505 / 1000
    // on its own would be cut to 1. With 0.5 GiB free, about 1.005 GiB is used.
    std::unique_ptr<TRV_NetEnumShare> backup(NewShare("other", "backup", 1505 * kGiB / 1000, kGiB / 2));
    // The three flags say whether each share should match. Sizes are compared in GiB: for "used
    // not equal 45", Data1 uses 100 - 10 = 90 and matches, DATA uses 50 - 5 = 45 and does not,
    // backup uses about 1.005 and matches. The equality cases bracket the tolerance: 1.505 is
    // 0.005 away from 1.5, which passes, and 0.015 away from 1.52, which does not.
    struct Case {
        uint32_t field, op;
        const char* text;
        bool data1, data, backup;
    } cases[] = {
        {1, 0, "data", true, true, false},       // share name contains, any case
        {0, 3, "fileserv", true, true, false},   // server equals, any case
        {2, 0, "na", false, true, true},         // no comment reads "NA"
        {1, 2, "1", true, false, false},         // ends with
        {1, 4, "data", false, false, true},      // not contain
        {5, 10, "9", true, false, false},        // free more than 9 GiB
        {5, 11, "abc", false, false, false},     // no number reads 0
        {3, 8, "1.5", false, false, true},       // 1.505 GiB is within 0.01 of 1.5
        {3, 8, "1.52", false, false, false},
        {4, 9, "45", true, false, true},         // used not equal 45 GiB
        {6, 0, "x", false, false, false},        // unknown property
    };
    for (const Case& c : cases) {
        // A new filter for each case, so nothing set by the row before can affect the result.
        TRV_NetShareFilter filter;
        filter.Set(c.field, c.op, c.text);
        EXPECT_TRUE(filter.IsActive());
        // The streamed property, operator and text name the failing row, since all rows fail on
        // the same source lines.
        EXPECT_EQ(filter.Matches(data1.get()) == 1, c.data1) << c.field << "/" << c.op << " " << c.text;
        EXPECT_EQ(filter.Matches(data.get()) == 1, c.data) << c.field << "/" << c.op << " " << c.text;
        EXPECT_EQ(filter.Matches(backup.get()) == 1, c.backup) << c.field << "/" << c.op << " " << c.text;
    }
    TRV_NetShareFilter empty;
    // Property and operator are valid here, so it is the empty text alone that leaves the filter
    // inactive.
    empty.Set(1, 0, "");
    EXPECT_FALSE(empty.IsActive());
}

TEST(NetShareSort, HeaderClicksPickCodes)
{
    // Codes come in pairs that differ in the lowest bit: even is ascending, odd is descending. A
    // click on the column already sorted by flips that bit, so 7 becomes 6 and 6 becomes 7. A
    // click on another column starts with that column's own first code: names begin ascending
    // (server, 7 to 0), sizes descending (total, 0 to 7). A column that does not sort returns 0
    // and leaves the code as it was.
    struct Case {
        TRV_NetShareSort::Table table;
        int column;
        uint32_t current, next;
        int sorts;
    } cases[] = {
        {TRV_NetShareSort::kServers, 5, 7, 6, 1},  {TRV_NetShareSort::kServers, 5, 6, 7, 1},
        {TRV_NetShareSort::kServers, 6, 7, 9, 1},  {TRV_NetShareSort::kServers, 1, 7, 0, 1},
        {TRV_NetShareSort::kServers, 1, 0, 1, 1},  {TRV_NetShareSort::kServers, 2, 14, 15, 1},
        {TRV_NetShareSort::kServers, 0, 7, 7, 0},  {TRV_NetShareSort::kServerShares, 1, 0, 7, 1},
        {TRV_NetShareSort::kServerShares, 2, 0, 1, 1}, {TRV_NetShareSort::kBrowser, 3, 7, 6, 1},
        {TRV_NetShareSort::kBrowser, 9, 0, 7, 1},  {TRV_NetShareSort::kClientShares, 6, 7, 13, 1},
    };
    for (const Case& c : cases) {
        // NextCode reads the current code and writes the next one through the same pointer, so it
        // works on a copy and the table row stays intact for the failure message.
        uint32_t code = c.current;
        Qt::SortOrder order = Qt::AscendingOrder;
        EXPECT_EQ(TRV_NetShareSort::NextCode(c.table, c.column, &code, &order), c.sorts) << c.column;
        EXPECT_EQ(code, c.next) << c.table << " column " << c.column << " from " << c.current;
        // The order is checked only when the click sorts; for other columns no value is expected
        // of it.
        if (c.sorts) {
            EXPECT_EQ(order, (c.next & 1) ? Qt::DescendingOrder : Qt::AscendingOrder);
        }
    }
}

TEST(NetworkDlg, ServersRowsStatusSelectionAndExport)
{
    GuiConfigs configs;
    // The prompt is not passed to any dialog. Constructing it is what puts it in place of the
    // message boxes and file dialogs, so it has to exist before the first dialog that may show
    // one.
    FakePrompt prompt;
    // The disk space error and warning levels, in the order in which the search test further down
    // passes the user's settings.
    TRV_NetEnumManager manager(1, 5);
    FillManager(&manager);
    // The dialog gets pointers to the settings and the manager. These are declared before it, so
    // they are destroyed after it.
    TRV_NetworkDlg dialog(nullptr, &configs.Config, &configs.User, &manager, ":/images/add_16px.png", "Add",
                          "Add Server ...");
    ASSERT_EQ(dialog.FillDialog(), 1);
    EXPECT_EQ(dialog.GetSortMode(), 7u);
    EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(),
                 "2 Network Servers or NAS Storage Devices, No Selected Shares");
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 7u);
    // Total space, largest first: FileServ (150 GiB) before nas (100 GiB).
    ASSERT_EQ(dialog.GetView()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(1).toStdString(), "FileServ");
    EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(2).toStdString(), "NA");
    EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(3).toStdString(), "3");

    // The action button refuses without a selected share.
    dialog.DoProcess();
    // Exactly one message also shows that building and filling the dialog raised none. It is an
    // ASSERT because the next line indexes the list.
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Please, select one or more network shares.");
    // Rejected is also the result a QDialog starts with, so this shows that DoProcess did not
    // accept the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Marking needs a selected current row.
    dialog.SelectNetworkShares();
    EXPECT_EQ(prompt.Messages.back().Text, "Select one or more servers or NAS storage devices.");
    // This window's count takes in the locked backup share as well: 3 shares on FileServ and 1 on
    // nas make 4. The window for a single server counts accessible shares only.
    dialog.SelectAllShares();
    EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(),
                 "2 Network Servers or NAS Storage Devices, 4 Selected Shares");
    // With nothing selected, every server is covered.
    TRV_List<TRV_NetEnumServer*> servers;
    ASSERT_EQ(dialog.GetSelectedServers(&servers), 1);
    EXPECT_EQ(servers.Count(), 2u);

    // Header clicks: "Total" from 7 gives 6, "Server" gives 0.
    dialog.ViewSectionClicked(5);
    EXPECT_EQ(dialog.GetSortMode(), 6u);
    dialog.ViewSectionClicked(1);
    EXPECT_EQ(dialog.GetSortMode(), 0u);
    // Under code 6, total ascending, nas with 100 GiB would come first. FileServ in the first row
    // therefore shows that the rows were sorted again by name.
    EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(1).toStdString(), "FileServ");

    // The share list of every server as CSV: a header and one row per share.
    TempDir dir;
    // The fake file dialog answers with this name, and the save methods write to it. It stays set
    // until changed.
    prompt.FileName = QString::fromStdString(dir / "shares.csv");
    dialog.SaveShareListCsv();
    const std::string csv = ReadAll(dir / "shares.csv");
    // One header and four shares make five line breaks, which also means that the last row ends
    // with one.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << csv;
    EXPECT_NE(csv.find("//nas/media,nas,Media,Read-Only,"), std::string::npos) << csv;
    EXPECT_EQ(prompt.Messages.back().Text, "Operation Successfully Completed");
    // Proposals holds the file names the dialog offered before the answer was given. The ASSERT
    // guards the back() calls that follow.
    ASSERT_FALSE(prompt.Proposals.empty());
    EXPECT_NE(prompt.Proposals.back().find("/Harbrook Network Shares Report "), std::string::npos);
    EXPECT_EQ(prompt.Proposals.back().substr(prompt.Proposals.back().size() - 4), ".csv");
    // Cancelling the file dialog writes nothing and shows nothing.
    const size_t shown = prompt.Messages.size();
    // An empty file name is how the fake dialog reports a cancel. The loop below has to set a name
    // again before each save.
    prompt.FileName.clear();
    dialog.SaveServerListHtml();
    EXPECT_EQ(prompt.Messages.size(), shown);
    // Every format is written.
    for (auto [slot, name] : {std::pair{&TRV_NetworkDlg::SaveServerListHtml, "servers.html"},
                              std::pair{&TRV_NetworkDlg::SaveServerListText, "servers.txt"},
                              std::pair{&TRV_NetworkDlg::SaveServerListPdf, "servers.pdf"}}) {
        prompt.FileName = QString::fromStdString(dir / name);
        (dialog.*slot)();
        // The size check catches a file that was created but left nearly empty. file_size throws
        // when the file does not exist, which also fails the test.
        EXPECT_GT(std::filesystem::file_size(dir / name), 100u) << name;
    }
}

TEST(NetworkServerDlg, TicksAreACopyUntilUpdateServer)
{
    GuiConfigs configs;
    FakePrompt prompt;
    TRV_NetEnumManager manager(1, 5);
    FillManager(&manager);
    TRV_NetEnumServer* server = nullptr;
    // GetServer hands out the manager's own object, so the checks on server below see exactly what
    // the dialog writes back.
    ASSERT_TRUE(manager.GetServer("FileServ", &server));
    TRV_NetworkServerDlg dialog(nullptr, &configs.Config, &configs.User, server);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "FileServ - Network Shares");
    ASSERT_EQ(dialog.FillDialog(), 1);
    EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "No Network Shares Selected");
    dialog.SelectAllShares();
    // Select all passes over the locked share, so 2 of the 3 rows count: 100 + 50 GiB in total and
    // 10 + 5 GiB free.
    EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "2 Selected Shares, 150.00 GB Total, 15.00 GB Free");
    EXPECT_EQ(server->GetSelectedShareCount(), 0u);  // not until Ok
    // The locked share has no check box and reads "--".
    QTreeWidgetItem* locked = nullptr;
    // The row is looked up by the end of its path in column 2, so the test does not depend on
    // where the sort puts it.
    for (int i = 0; i < dialog.GetView()->topLevelItemCount(); ++i) {
        if (dialog.GetView()->topLevelItem(i)->text(2).endsWith("/backup"))
            locked = dialog.GetView()->topLevelItem(i);
    }
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->flags() & Qt::ItemIsUserCheckable);
    // The check-box column header sorts by total space, largest first.
    dialog.ViewSectionClicked(1);
    EXPECT_EQ(dialog.GetSortMode(), 7u);
    EXPECT_TRUE(dialog.GetView()->topLevelItem(0)->text(2).endsWith("/Data1"));
    // The same text as before the click: sorting moves the rows but keeps the ticks, although they
    // have not been stored in the server yet.
    EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "2 Selected Shares, 150.00 GB Total, 15.00 GB Free");
    // This is the step that copies the ticks to the server's shares, taking its selected count
    // from 0 to 2.
    ASSERT_EQ(dialog.UpdateServer(), 1);
    EXPECT_EQ(server->GetSelectedShareCount(), 2u);
}

TEST(SharesBrowseDlg, FilterSortAndChoice)
{
    GuiConfigs configs;
    FakePrompt prompt;
    TRV_NetEnumManager manager(1, 5);
    FillManager(&manager);
    TRV_SharesBrowseDlg dialog(nullptr, &configs.Config, &configs.User, &manager);
    ASSERT_EQ(dialog.FillDialog(), 1);
    EXPECT_EQ(dialog.GetCountLabel()->text().toStdString(), "4 Network Shares");
    EXPECT_EQ(dialog.GetOperatorBox()->count(), 8);
    dialog.GetFieldBox()->setCurrentIndex(1);
    dialog.GetFilterEdit()->setText("data");
    // The filter is applied by this call. "data" is found in Data1 and DATA whatever the case, and
    // not in backup or media, which leaves 2 of 4 rows.
    dialog.SetFilter();
    EXPECT_EQ(dialog.GetCountLabel()->text().toStdString(), "2 Network Shares");
    // A filtered-out share loses its selected flag.
    TRV_NetEnumServer* nas = nullptr;
    ASSERT_TRUE(manager.GetServer("nas", &nas));
    EXPECT_EQ(nas->GetSelectedShareCount(), 0u);
    // Another property clears the filter and gives the number operators.
    dialog.GetFieldBox()->setCurrentIndex(5);
    EXPECT_EQ(dialog.GetCountLabel()->text().toStdString(), "4 Network Shares");
    EXPECT_EQ(dialog.GetOperatorBox()->itemText(0).toStdString(), "More Than");
    EXPECT_TRUE(dialog.GetFilterEdit()->text().isEmpty());

    // No selected row: "Select a network share."; an inaccessible one warns.
    char path[260];
    EXPECT_EQ(dialog.GetSelectedShare(path, sizeof(path)), 0);
    EXPECT_EQ(prompt.Messages.back().Text, "Select a network share.");
    for (int i = 0; i < dialog.GetView()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = dialog.GetView()->topLevelItem(i);
        if (item->text(1).endsWith("/backup")) {
            // In Qt the current item and the selected items are separate states, so both are set
            // for the row the dialog is to read.
            dialog.GetView()->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    EXPECT_EQ(dialog.GetSelectedShare(path, sizeof(path)), 0);
    EXPECT_EQ(prompt.Messages.back().Icon, QMessageBox::Warning);
    EXPECT_EQ(prompt.Messages.back().Text, "The selected network share is not accessible.");
    TRV_List<unsigned long> paths;
    // The locked row is still the only one selected. The list version leaves such rows out, ends
    // up with nothing and so asks for a selection, where the single version warns about access.
    EXPECT_EQ(dialog.GetSelectedShares(&paths), 0);
    EXPECT_EQ(prompt.Messages.back().Text, "Please, select one or more network shares.");
    dialog.GetView()->selectAll();
    ASSERT_EQ(dialog.GetSelectedShares(&paths), 1);
    // All 4 rows are selected, but the locked one is left out of the result.
    EXPECT_EQ(paths.Count(), 3u);
}

// The server list grows with its window and opens again at the size it was
// left at.
TEST(NetSelectionDlgs, TheServerListIsResizableAndKeepsItsSize)
{
    // Sizes are remembered outside the dialog objects. Clearing them here makes the first size the
    // default one, and clearing them again at the end keeps this test's size from reaching later
    // ones.
    TRV_DialogSize::Forget();
    TRV_NetEnumManager manager(1, 5);
    FillManager(&manager);
    QSize first;
    {
        TRV_NetServersDlg dialog(nullptr, &manager);
        first = dialog.size();
        EXPECT_GE(first.width(), 620);
        // A dialog of fixed size would have a maximum equal to its current height.
        EXPECT_GT(dialog.maximumHeight(), first.height());
        dialog.show();
        dialog.resize(first + QSize(200, 150));
        // A shown window may get its new size only after events have been processed, so the test
        // waits for it rather than checking at once.
        ASSERT_TRUE(WaitUntil([&] { return dialog.size() == first + QSize(200, 150); }));
        dialog.hide();
    }
    TRV_NetServersDlg again(nullptr, &manager);
    // This dialog is never shown, so the remembered size must already be applied while it is
    // constructed.
    EXPECT_EQ(again.size(), first + QSize(200, 150));
    TRV_DialogSize::Forget();
}

TEST(NetSelectionDlgs, TicksCountsAndRefusals)
{
    FakePrompt prompt;
    TRV_NetEnumManager manager(1, 5);
    FillManager(&manager);
    {
        TRV_NetServersDlg dialog(nullptr, &manager);
        ASSERT_EQ(dialog.FillDialog(), 1);
        EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "Select Network Servers or NAS Storage Devices");
        // With no server selected Accept refuses, and the dialog stays usable for the steps that
        // follow.
        dialog.Accept();
        EXPECT_EQ(prompt.Messages.back().Text, "Select at least one server or NAS storage device.");
        QTreeWidgetItem* first = dialog.GetView()->topLevelItem(0);
        dialog.GetView()->setCurrentItem(first);
        first->setSelected(true);
        // The slot is called directly with a null item, so the count of 1 has to come from the
        // selection in the view, not from the argument.
        dialog.ServerClicked(nullptr, 2);
        EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "1 Network Server or NAS Storage Device Selected");
        dialog.SelectAllServers();
        EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "2 Network Servers or NAS Storage Devices Selected");
        dialog.GetShareModeBox()->setCurrentIndex(2);
        unsigned long mode = 0;
        dialog.GetData(&mode);
        EXPECT_EQ(mode, 2ul);
    }
    TRV_NetEnumShares shares;
    // The shares are marked before the list is built from them, so the dialog starts with every
    // share flagged, the locked one included.
    manager.SelectAllShares(1);
    ASSERT_TRUE(manager.FillShareList(&shares));
    TRV_NetSharesDlg dialog(nullptr, &manager, &shares);
    ASSERT_EQ(dialog.FillDialog(), 1);
    // The locked share is never counted, whatever its flag.
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 3u);
    dialog.UnselectAllShares();
    dialog.Accept();
    EXPECT_EQ(prompt.Messages.back().Text, "Select at least one network share.");
    dialog.SelectAllShares();
    int selected = 0;
    // Both conditions are needed because a locked share can carry the selected flag too. Data1,
    // DATA and media remain, which makes 3.
    for (auto* node = shares.GetHead(); node; node = node->m_Next)
        selected += node->m_Item->IsSelected() && node->m_Item->IsAccessible() ? 1 : 0;
    EXPECT_EQ(selected, 3);
}

TEST(NetSmallDlgs, RefusalsAndWriteBack)
{
    GuiConfigs configs;
    FakePrompt prompt;
    {
        TRV_NetEnumSharesDlg dialog(nullptr, "Enter One or More Host Names or IP Addresses");
        dialog.Accept();
        EXPECT_EQ(prompt.Messages.back().Text, "Please, enter one or more host names or IP addresses.");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.GetHostsEdit()->setText("alpha; beta, gamma");
        dialog.GetShareModeBox()->setCurrentIndex(1);
        unsigned long mode = 0;
        // Room for five characters and the terminating zero. The host text is longer, so GetData
        // has to cut it to "alpha" and still end the string.
        char small[6];
        dialog.GetData(&mode, small, sizeof(small));
        EXPECT_EQ(mode, 1ul);
        EXPECT_STREQ(small, "alpha");
    }
    {
        TRV_AddServersDlg dialog(nullptr);
        dialog.Accept();
        EXPECT_EQ(prompt.Messages.back().Text, "Specify one or more servers or NAS storage devices.");
        // This dialog's check for missing hosts accepts a text made of blanks, whereas the drive
        // dialog below refuses a blank share name.
        dialog.GetHostsEdit()->setText("   ");
        dialog.Accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Mode 1 searches the network instead of taking named hosts, so the host field is
        // disabled. Going back to mode 0 finds it empty: the blanks typed above do not survive the
        // switch.
        dialog.GetModeBox()->setCurrentIndex(1);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Search Servers and NAS Devices on the Network");
        EXPECT_FALSE(dialog.GetHostsEdit()->isEnabled());
        dialog.GetModeBox()->setCurrentIndex(0);
        EXPECT_TRUE(dialog.GetHostsEdit()->text().isEmpty());
    }
    {
        TRV_NetEnumModeDlg dialog(nullptr);
        dialog.FillDialog(0, 0);
        // Both variables start at 9, which differs from the expected 0, so a pass shows that
        // GetData wrote them.
        unsigned long mode = 9;
        unsigned long shareMode = 9;
        dialog.GetData(&mode, &shareMode);
        EXPECT_EQ(mode, 0ul);
        EXPECT_EQ(shareMode, 0ul);
    }
    // The drive dialog: refusals in order, then trimmed values.
    struct Case {
        bool local;
        const char* share;
        const char* refusal;
    } cases[] = {{true, "//srv/data", "Mount point is missing."},
                 {false, "   ", "Network share name is missing."},
                 {false, " //srv/data ", nullptr}};
    for (const Case& c : cases) {
        TRV_ConnectNetworkDriveDlg dialog(nullptr, &configs.Config, &configs.User);
        TRV_ConfigObj none("Letters", nullptr);
        // An empty list leaves no mount point to choose. That is refused only when LocalDisk is
        // ticked; the accepted case has it unticked and passes with the same empty list.
        dialog.UpdateAvailableDiskLetters(&none);
        dialog.GetForm()->LocalDisk->setChecked(c.local);
        dialog.GetForm()->ShareName->setText(c.share);
        const size_t before = prompt.Messages.size();
        dialog.Accept();
        if (c.refusal) {
            ASSERT_EQ(prompt.Messages.size(), before + 1);
            EXPECT_EQ(prompt.Messages.back().Text, c.refusal);
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // With UseLogin off, GetData has to leave out the name and password although both fields
        // are filled. LocalDisk is off as well, so no mount point is handed over either.
        dialog.GetForm()->UseLogin->setChecked(false);
        dialog.GetForm()->UserName->setText("user");
        dialog.GetForm()->Password->setText("secret");
        TRV_NetDisk disk;
        dialog.GetData(&disk);
        EXPECT_STREQ(disk.GetShareName(), "//srv/data");
        EXPECT_EQ(disk.GetAssignDriveLetter(), 0);
        EXPECT_STREQ(disk.GetDriveLetter(), "");
        EXPECT_STREQ(disk.GetUserName(), "");
        EXPECT_STREQ(disk.GetPassword(), "");
        EXPECT_EQ(dialog.GetForm()->Password->echoMode(), QLineEdit::Password);
    }
    // The names offered show as their mount points; the name is what is kept.
    TRV_ConnectNetworkDriveDlg dialog(nullptr, &configs.Config, &configs.User);
    TRV_ConfigObj points("Letters", nullptr);
    // The field name is the stored value and the field value is the text shown. "B" therefore
    // appears as "/mnt/harbrook/B" in the box, is found by its name in FillDialog and comes back
    // from GetData as "B", not as the path.
    points.AddField("A", "/mnt/harbrook/A", 1);
    points.AddField("B", "/mnt/harbrook/B", 1);
    dialog.UpdateAvailableDiskLetters(&points);
    EXPECT_EQ(dialog.GetForm()->LocalDisk->text().toStdString(), "Mount Point:");
    ASSERT_EQ(dialog.GetForm()->Letters->count(), 2);
    EXPECT_EQ(dialog.GetForm()->Letters->itemText(1).toStdString(), "/mnt/harbrook/B");
    TRV_NetDisk chosen;
    chosen.SetShareName("//srv/data");
    chosen.SetAssignDriveLetter(1);
    chosen.SetDriveLetter("B");
    // The mount points were loaded beforehand; the stored name can only be matched to an entry
    // that is already in the box.
    dialog.FillDialog(&chosen);
    EXPECT_EQ(dialog.GetForm()->Letters->currentText().toStdString(), "/mnt/harbrook/B");
    TRV_NetDisk disk;
    dialog.GetData(&disk);
    EXPECT_STREQ(disk.GetDriveLetter(), "B");
}

TEST(NetShareListDlg, AddEditDeleteAndLetters)
{
    GuiConfigs configs;
    FakePrompt prompt;
    TRV_NetShareList shares;
    auto* first = new TRV_NetShareInfo();
    first->SetShareName("//srv/data");
    first->SetAssignDriveLetter(1);
    first->SetDriveLetter("/mnt/a");
    shares.AddShare(first);
    TRV_ConfigObj free("Letters", nullptr);
    free.AddField("/mnt/a", "", 1);
    free.AddField("/mnt/b", "", 1);
    // The dialog works directly on this list: the counts checked below change with each add or
    // delete, without the dialog being accepted.
    TRV_NetShareListDlg dialog(nullptr, &configs.Config, &configs.User, &shares, &free, nullptr, nullptr);
    ASSERT_EQ(dialog.FillDialog(), 1);
    ASSERT_EQ(dialog.GetView()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(2).toStdString(), "/mnt/a");
    EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(3).toStdString(), "Disconnected");
    // Adding offers only the letters no other share holds; editing keeps its own.
    TRV_ConfigObj letters("Letters", nullptr);
    // TRV_NO_ID stands for a share that does not exist yet, so no holder is exempt and "/mnt/a" is
    // left out. Passing the first share's id exempts that share, and its own mount point is
    // offered again.
    ASSERT_EQ(dialog.BuildFreeLetters(&letters, TRV_NO_ID), 1);
    EXPECT_FALSE(letters.IsFieldExists("/mnt/a"));
    EXPECT_TRUE(letters.IsFieldExists("/mnt/b"));
    TRV_ConfigObj own("Letters", nullptr);
    ASSERT_EQ(dialog.BuildFreeLetters(&own, first->GetShareId()), 1);
    EXPECT_TRUE(own.IsFieldExists("/mnt/a"));
    // A duplicate name is refused; one differing in case is taken.
    for (auto [name, count] : {std::pair{"//srv/data", 1}, std::pair{"//SRV/data", 2}}) {
        // AddShare does not return while its entry dialog is open, so the input is queued first
        // and runs inside that dialog's event loop. The entry is found as the active modal widget.
        // The name is captured with an initializer because C++17 does not let a lambda capture a
        // structured binding directly.
        QTimer::singleShot(0, [name = name] {
            auto* entry = qobject_cast<TRV_NetShareInfoDlg*>(QApplication::activeModalWidget());
            if (!entry)
                return;
            // Without a local mount point the entry needs only a share name, so the outcome
            // depends on the name alone.
            entry->GetForm()->LocalDisk->setChecked(false);
            entry->GetForm()->ShareName->setText(name);
            entry->Accept();
        });
        dialog.AddShare();
        EXPECT_EQ(static_cast<int>(shares.Count()), count) << name;
    }
    EXPECT_EQ(prompt.Messages.front().Text, "The specified network share is already exists.");
    dialog.EditShare();
    EXPECT_EQ(prompt.Messages.back().Text, "Select a network share to edit.");
    dialog.GetView()->setCurrentItem(dialog.GetView()->topLevelItem(0));
    dialog.GetView()->topLevelItem(0)->setSelected(true);
    dialog.DeleteShare();
    // Adding "//SRV/data" had brought the list to 2, and deleting the selected row takes it back
    // to 1.
    EXPECT_EQ(shares.Count(), 1u);
}

TEST(SelectCommandDlg, PreselectionOrderAndRefusal)
{
    FakePrompt prompt;
    TRV_List<uint32_t> commands;
    // The arguments are the command, its name and its id; the checks below read the first back as
    // m_Item and the last as m_Id. The two "Weekly" rows differ in both.
    commands.AddItemToTail(3u, "Weekly", 7u);
    commands.AddItemToTail(4u, "Dups", 8u);
    commands.AddItemToTail(0u, "Weekly", 9u);
    // The last argument decides whether the dialog has a select mode box. With 0 the getter
    // returns null; the screenshot test passes 1 and uses the box.
    TRV_SelectCommandDlg dialog(nullptr, "Select One or More Commands", nullptr, "Select", 0);
    EXPECT_EQ(dialog.GetSelectModeControl(), nullptr);
    dialog.FillDialog(&commands, "Weekly");
    // The later of two rows of the name is preselected.
    ASSERT_NE(dialog.GetView()->currentItem(), nullptr);
    EXPECT_EQ(dialog.GetView()->currentItem()->data(0, Qt::UserRole).toUInt(), 9u);
    // This adds to the preselected third row. The first row was selected later but is returned
    // first, because the result follows the list and not the order of selection.
    dialog.GetView()->topLevelItem(0)->setSelected(true);
    TRV_List<uint32_t> picked;
    ASSERT_EQ(dialog.GetSelectedCommands(&picked), 1);
    ASSERT_EQ(picked.Count(), 2u);
    EXPECT_EQ(picked.GetHead()->m_Id, 7u);  // list order
    EXPECT_EQ(picked.GetTail()->m_Item, 0u);
    dialog.GetView()->clearSelection();
    dialog.Accept();
    EXPECT_EQ(prompt.Messages.back().Text, "Select one or more commands.");
}

// ---- against a Samba server of their own

class NetworkScreenshots : public ::testing::Test {
protected:
    // One server is started for the whole suite rather than for each test, and the tests reach it
    // through the static pointer.
    static void SetUpTestSuite() { s_Smbd = new SmbdTestServer(); }
    static void TearDownTestSuite()
    {
        delete s_Smbd;
        s_Smbd = nullptr;
    }
    static SmbdTestServer* s_Smbd;
};

// A static member that is not inline needs this one definition outside the class.
SmbdTestServer* NetworkScreenshots::s_Smbd = nullptr;

TEST_F(NetworkScreenshots, SearchServersAndSharesWindows)
{
    // A machine without smbd skips the test. If smbd is installed but the server does not come up,
    // the next check fails and prints the reason.
    if (!SmbdTestServer::Installed())
        GTEST_SKIP() << "smbd is not installed";
    ASSERT_TRUE(s_Smbd->Ready()) << s_Smbd->Why();
    GuiConfigs configs;
    FakePrompt prompt;
    TRV_NetEnumManager manager(configs.User.GetDiskSpaceError(), configs.User.GetDiskSpaceWarning());
    // The host is given to the manager first, and StartProcess then runs the search that the
    // window below follows.
    ASSERT_TRUE(manager.EnumShares(s_Smbd->Host().c_str()));
    ASSERT_TRUE(manager.StartProcess(2, 1, "Searching Network Shares ..."));
    {
        // The search window follows the search and closes itself with
        // Accepted when it completes.
        TRV_NetEnumDlg search(nullptr, &manager, 1, 0);
        ASSERT_EQ(search.StartProcess(), 1);
        // A timer id of -1 means that the window has stopped following the search. The limit of
        // 20000 ms keeps a search that hangs from blocking the test run.
        ASSERT_TRUE(WaitUntil([&] { return search.GetTimerId() == -1; }, 20000));
        EXPECT_EQ(search.windowTitle().toStdString(), "Network Search Completed");
        EXPECT_EQ(search.GetCloseButton()->text().toStdString(), "Close");
        EXPECT_GE(search.GetLogView()->topLevelItemCount(), 3);
        TakeScreenshot(&search, "network_search");
    }
    manager.StopAll();
    // The flags are set before the windows below are filled, so that the screenshots show selected
    // servers and shares.
    manager.SelectAllServers(1);
    manager.SelectAllShares(1);

    TRV_NetworkDlg servers(nullptr, &configs.Config, &configs.User, &manager, ":/images/add_16px.png", "Add",
                           "Add Server ...");
    servers.FillDialog();
    ASSERT_EQ(servers.GetView()->topLevelItemCount(), 1);
    EXPECT_EQ(servers.GetView()->topLevelItem(0)->text(3).toStdString(), "3");
    TakeScreenshot(&servers, "network_servers");

    TRV_NetEnumServer* server = nullptr;
    ASSERT_TRUE(manager.GetServer(s_Smbd->Host().c_str(), &server));
    TRV_NetworkServerDlg shares(nullptr, &configs.Config, &configs.User, server);
    shares.FillDialog();
    // An ASSERT, because the loop below reads three rows by index and topLevelItem gives null past
    // the end.
    ASSERT_EQ(shares.GetView()->topLevelItemCount(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << shares.GetView()->topLevelItem(i)->text(2);
    // The names are collected first and then searched, so the order of the rows does not matter.
    // On failure the whole list is printed.
    EXPECT_TRUE(names.contains(QString::fromStdString("//" + s_Smbd->Host() + "/public"))) << names.join(",").toStdString();
    TakeScreenshot(&shares, "network_server_shares");

    TRV_SharesBrowseDlg browse(nullptr, &configs.Config, &configs.User, &manager);
    browse.FillDialog();
    EXPECT_EQ(browse.GetView()->topLevelItemCount(), 3);
    TakeScreenshot(&browse, "network_shares_browser");

    TRV_NetServersDlg pickServers(nullptr, &manager);
    pickServers.FillDialog();
    TakeScreenshot(&pickServers, "network_servers_select");
    TRV_NetEnumShares list;
    manager.FillShareList(&list);
    TRV_NetSharesDlg pickShares(nullptr, &manager, &list);
    pickShares.FillDialog();
    TakeScreenshot(&pickShares, "network_shares_select");
    // Opened after the search is over and never started: UpdateDialog alone fills it from what the
    // manager holds, which is enough to enable the save button.
    TRV_NetEnumDlg log(nullptr, &manager, 0, 0);
    log.UpdateDialog();
    EXPECT_TRUE(log.GetSaveButton()->isEnabled());
    TakeScreenshot(&log, "network_search_log");
}

// These dialogs need no server, so this is a plain test that also runs where smbd is not
// installed.
TEST(NetworkDialogScreenshots, SmallDialogs)
{
    GuiConfigs configs;
    FakePrompt prompt;
    TRV_NetEnumModeDlg mode(nullptr);
    TakeScreenshot(&mode, "network_scan_mode");
    TRV_NetEnumSharesDlg hosts(nullptr, "Enter One or More Host Names or IP Addresses");
    TakeScreenshot(&hosts, "network_host_list");
    TRV_AddServersDlg add(nullptr);
    TakeScreenshot(&add, "network_add_servers");
    TRV_ConnectNetworkDriveDlg drive(nullptr, &configs.Config, &configs.User);
    drive.GetForm()->ShareName->setText("//fileserver/data");
    TakeScreenshot(&drive, "network_drive_connect");
    TRV_NetShareInfo info;
    info.SetShareName("//fileserver/data");
    TRV_ConfigObj letters("Letters", nullptr);
    letters.AddField("/mnt/harbrook/data", "", 1);
    TRV_NetShareInfoDlg entry(nullptr, &configs.Config, &configs.User, "Add Network Share");
    // The entry takes its values from the share record and the mount points it can offer from the
    // letters list, which the share list dialog below uses too.
    entry.FillDialog(&info, &letters);
    TakeScreenshot(&entry, "network_share_entry");
    TRV_NetShareList shares;
    auto* one = new TRV_NetShareInfo();
    one->SetShareName("//fileserver/data");
    one->SetStatus(1);
    shares.AddShare(one);
    TRV_NetShareListDlg list(nullptr, &configs.Config, &configs.User, &shares, &letters, nullptr, nullptr);
    list.FillDialog();
    TakeScreenshot(&list, "network_share_list");
    TRV_List<uint32_t> commands;
    commands.AddItemToTail(3u, "Weekly Space", 1u);
    commands.AddItemToTail(4u, "Duplicate Photos", 2u);
    TRV_SelectCommandDlg select(nullptr, "Select Commands To Execute", ":/images/play_16px.png", "Start", 1);
    // The box exists only because the dialog was built with 1 as its last argument; with 0 this
    // call would go through a null pointer.
    select.GetSelectModeControl()->addItem("Save Individual Report For Each Network Server");
    select.FillDialog(&commands, "Weekly Space");
    TakeScreenshot(&select, "network_select_commands");
}
