/*
 * Builds the servers window and runs the operations its derived windows share, all over one search
 * manager. Rows hold no record pointers: each operation that needs a record reads the host name
 * from column 1 and looks it up through FindServer. Marking operations change the records first
 * and then call UpdateServersView and UpdateStatusLabel, so the display follows the data. The
 * constructor leaves the view without servers, so FillDialog has to run before the window has
 * anything to show. Menu entries, save captions and the save slots all draw on one table of
 * formats.
 */
#include "network/TRV_NetServersDlgBase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetEnumManager.h"
#include "net/TRV_NetEnumReporter.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetReportFile.h"
#include "network/TRV_NetServerRows.h"
#include "network/TRV_NetShareSort.h"
#include "network/TRV_NetworkServerDlg.h"
#include "status/TRV_StatusLabel.h"

namespace {

// One report format, serving both the menu entries and the save prompt. The strings are plain
// pointers, so rows must use literals or other text that outlives the table.
struct ListFormat {
    uint32_t Format;
    const char* Name;       // in the menu entries
    const char* Icon;
    const char* Extension;
    const char* Filter;
    const char* ServersCaption;
    const char* SharesCaption;
};

// The codes have gaps (0, 1, 2, 6, 16), so a row is found by search and never by index. The code
// goes unchanged to the reporter, and the save slots below pass the same numbers, so changing one
// here means changing it there.
const ListFormat kFormats[] = {
    {0, "HTML", ":/images/file_html_16px.png", "html", "HTML Files (*.html)", "Save Servers to HTML Report",
     "Save Network Shares to HTML Report"},
    {1, "Text", ":/images/file_text_16px.png", "txt", "Text Files (*.txt)", "Save Servers to Text Report",
     "Save Network Shares to Text Report"},
    {2, "CSV", ":/images/file_csv_16px.png", "csv", "CSV Files (*.csv)", "Save Servers to CSV Report",
     "Save Network Shares to CSV Report"},
    {6, "PDF", ":/images/file_pdf_16px.png", "pdf", "PDF Files (*.pdf)", "Save Servers to PDF Report",
     "Save Network Shares to PDF Report"},
    {16, "Excel", ":/images/file_excel_16px.png", "xlsx", "Excel Files (*.xlsx)", "Save Servers to Excel Report",
     "Save Network Shares to Excel Report"},
};

// Returns nullptr for a code without a row, and both callers skip in that case. Code 6 gives the
// PDF row at index 3, while code 3 gives nullptr although an element with that index exists.
const ListFormat* FormatOf(uint32_t format)
{
    for (const ListFormat& row : kFormats) {
        if (row.Format == format)
            return &row;
    }
    return nullptr;
}

}  // namespace

// className is kept as a pointer, not copied, so it must outlive the window; a string literal
// does. The same holds for the configurations and the manager.
TRV_NetServersDlgBase::TRV_NetServersDlgBase(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             TRV_NetEnumManager* manager, const char* className)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Manager(manager), m_ClassName(className)
{
    setModal(true);
    setWindowTitle("Network Servers and NAS Storage Devices");
    setSizeGripEnabled(true);
    m_Layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(3, "Network Servers and NAS Storage Devices");
    m_Layout->addWidget(m_StatusLabel);
    // Must come before the addWidget call, since it sets m_View. The stretch of 1 there gives the
    // view the spare height when the window grows.
    CreateServersView();
    m_Layout->addWidget(m_View, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
}

// Call it after this constructor, once per window: the layout fills from top to bottom, so the row
// lands below the separator line. The starting size is also the minimum, so the user can only
// enlarge the window.
void TRV_NetServersDlgBase::AddButtonRow(QHBoxLayout* row, QWidget* focus)
{
    m_Layout->addLayout(row);
    focus->setFocus();
    resize(720, 360);
    setMinimumSize(720, 360);
}

// Codes 0 and 2 give "Servers to HTML Report ...", "Servers to CSV Report ...", a separator, then
// the same two for shares. A code without a table row adds no entry. The formats array is read
// only during the call.
void TRV_NetServersDlgBase::AddSaveEntries(QMenu* menu, const uint32_t* formats, int count)
{
    for (int shares = 0; shares < 2; ++shares) {
        if (shares)
            menu->addSeparator();
        for (int i = 0; i < count; ++i) {
            const ListFormat* row = FormatOf(formats[i]);
            if (!row)
                continue;
            const QString text = QString("%1 to %2 Report ...").arg(shares ? "Shares" : "Servers", row->Name);
            // The lambda runs long after this loop, so it captures the code and the shares flag by
            // value and holds nothing of the caller's array.
            const uint32_t format = row->Format;
            connect(menu->addAction(QIcon(row->Icon), text), &QAction::triggered, this,
                    [this, shares, format] { SaveList(shares, format); });
        }
    }
}

int TRV_NetServersDlgBase::CreateServersView()
{
    // This runs from the base constructor, when the derived ctxEvent cannot be reached yet. The
    // lambda defers the virtual call until a menu event arrives, by which time the derived window
    // is complete.
    m_View = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ctxEvent(event); });
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TRV_NetSetupServerColumns(m_View);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_NetServersDlgBase::ServerClicked);
    connect(m_View->header(), &QHeaderView::sectionClicked, this, &TRV_NetServersDlgBase::ViewSectionClicked);
    return 1;
}

// Resets the sort mode together with the records' order, so the next header click starts from the
// order really in use. Sorting comes before the rows are filled, because the view is built from
// the manager.
int TRV_NetServersDlgBase::FillDialog()
{
    m_SortMode = 7;
    m_Manager->SortServers(7);
    UpdateStatusLabel();
    return UpdateServersView();
}

int TRV_NetServersDlgBase::UpdateServersView()
{
    TRV_NetFillServerRows(m_View, m_Manager, m_UserConfig);
    return 1;
}

int TRV_NetServersDlgBase::UpdateStatusLabel()
{
    return TRV_NetServersStatusLine(m_StatusLabel, m_Manager);
}

// The host name in column 1 is the key, so that column must keep the exact name the manager knows.
// Returns nullptr for a null item or an unknown name; callers must test for both.
TRV_NetEnumServer* TRV_NetServersDlgBase::FindServer(QTreeWidgetItem* item) const
{
    TRV_NetEnumServer* server = nullptr;
    if (!item || !m_Manager->GetServer(item->text(1).toUtf8().constData(), &server))
        return nullptr;
    return server;
}

QList<QTreeWidgetItem*> TRV_NetServersDlgBase::CoveredRows() const
{
    QList<QTreeWidgetItem*> rows;
    QTreeWidgetItem* current = m_View->currentItem();
    // The current row alone decides. With rows 2 and 4 selected and row 4 current, two rows are
    // covered; if row 4 is then deselected but stays current, every row is covered, even though
    // row 2 is still selected.
    const bool selectedOnly = current && current->isSelected();
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (!selectedOnly || item->isSelected())
            rows.push_back(item);
    }
    return rows;
}

// Stops at the first row that fails, so paths may already hold shares of earlier servers when 0 is
// returned. Callers should use the list only after a 1.
int TRV_NetServersDlgBase::GetSelectedServersShares(TRV_List<unsigned long>* paths)
{
    for (QTreeWidgetItem* item : CoveredRows()) {
        TRV_NetEnumServer* server = FindServer(item);
        const std::string host = item->text(1).toUtf8().toStdString();
        if (!server) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::GetSelectedServersShares: invalid server host name - %s", m_ClassName,
                       host.c_str());
            return 0;
        }
        if (!server->GetSelectedShares(paths)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::GetSelectedServersShares: cannot get accessible shares from - %s",
                       m_ClassName, host.c_str());
            return 0;
        }
    }
    // Tests the whole list, including entries the caller put in beforehand. An empty view also
    // ends here, since the loop then has nothing to visit.
    if (!paths->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "No accessible network shares in the selected servers.");
        return 0;
    }
    return 1;
}

// Reports the manager's whole server list, whatever rows are selected. The lambda refers to this
// function's parameters, so TRV_NetSaveReport has to run it before returning and must not keep it.
void TRV_NetServersDlgBase::SaveList(int shares, uint32_t format)
{
    const ListFormat* row = FormatOf(format);
    if (!row)
        return;
    TRV_NetSaveReport(this, m_Config, m_UserConfig, shares ? row->SharesCaption : row->ServersCaption,
                      shares ? "Harbrook Network Shares Report" : "Harbrook Network Servers Report", row->Extension,
                      row->Filter, [&](TRV_NetEnumReporter* reporter, const char* path) {
                          return shares ? reporter->SaveShareList(m_Manager->GetServerList(), format, path)
                                        : reporter->SaveServerList(m_Manager->GetServerList(), format, path);
                      });
}

// Slots without arguments, so that buttons and actions can connect to them directly. The first
// argument picks servers (0) or shares (1), the second is a code from kFormats.
void TRV_NetServersDlgBase::SaveServerListHtml() { SaveList(0, 0); }
void TRV_NetServersDlgBase::SaveServerListText() { SaveList(0, 1); }
void TRV_NetServersDlgBase::SaveServerListCsv() { SaveList(0, 2); }
void TRV_NetServersDlgBase::SaveServerListPdf() { SaveList(0, 6); }
void TRV_NetServersDlgBase::SaveServerListExcel() { SaveList(0, 16); }
void TRV_NetServersDlgBase::SaveShareListHtml() { SaveList(1, 0); }
void TRV_NetServersDlgBase::SaveShareListText() { SaveList(1, 1); }
void TRV_NetServersDlgBase::SaveShareListCsv() { SaveList(1, 2); }
void TRV_NetServersDlgBase::SaveShareListPdf() { SaveList(1, 6); }
void TRV_NetServersDlgBase::SaveShareListExcel() { SaveList(1, 16); }

void TRV_NetServersDlgBase::ViewNetworkSearchLog()
{
    TRV_NetEnumDlg dialog(this, m_Manager, 0, 0);
    dialog.UpdateDialog();
    dialog.exec();
}

// Ignores its arguments and goes by the current row, which must also be selected. A double click
// makes its row current first, so both agree.
void TRV_NetServersDlgBase::ServerClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return;
    TRV_NetEnumServer* server = FindServer(item);
    if (!server) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::ServerClicked: invalid server host name - %s", m_ClassName,
                   item->text(1).toUtf8().constData());
        return;
    }
    TRV_NetworkServerDlg dialog(this, m_Config, m_UserConfig, server);
    // UpdateServer and the refresh run only after the dialog was filled and accepted; a cancelled
    // dialog leaves the rows as they stand.
    if (dialog.FillDialog() && dialog.exec() == QDialog::Accepted) {
        dialog.UpdateServer();
        UpdateServersView();
        UpdateStatusLabel();
    }
}

void TRV_NetServersDlgBase::ViewSectionClicked(int column)
{
    Qt::SortOrder order = Qt::AscendingOrder;
    // NextCode works on a copy, so a column it refuses leaves m_SortMode and the shown indicator
    // untouched.
    uint32_t code = m_SortMode;
    if (!TRV_NetShareSort::NextCode(TRV_NetShareSort::kServers, column, &code, &order))
        return;
    m_SortMode = code;
    m_View->header()->setSortIndicatorShown(true);
    m_View->header()->setSortIndicator(column, order);
    m_Manager->SortServers(code);
    UpdateServersView();
}

// Goes through the manager and not through CoveredRows, so the selection in the view has no
// influence.
void TRV_NetServersDlgBase::SelectAllShares()
{
    m_Manager->SelectAllShares(1);
    UpdateServersView();
    UpdateStatusLabel();
}

void TRV_NetServersDlgBase::UnselectAllShares()
{
    m_Manager->SelectAllShares(0);
    UpdateServersView();
    UpdateStatusLabel();
}

void TRV_NetServersDlgBase::MarkSelectedRows(int selected, const char* method)
{
    QTreeWidgetItem* current = m_View->currentItem();
    // CoveredRows falls back to every row when the current one is not selected. Without this
    // check, marking with nothing selected would change the shares of all servers.
    if (!current || !current->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more servers or NAS storage devices.");
        return;
    }
    for (QTreeWidgetItem* item : CoveredRows()) {
        TRV_NetEnumServer* server = FindServer(item);
        if (!server) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: invalid server host name - %s", m_ClassName, method,
                       item->text(1).toUtf8().constData());
            return;
        }
        server->SelectAllShares(selected);
    }
    UpdateServersView();
    UpdateStatusLabel();
}

// The method name passed along only serves the log line for an unknown host.
void TRV_NetServersDlgBase::SelectNetworkShares()
{
    MarkSelectedRows(1, "SelectNetworkShares");
}

void TRV_NetServersDlgBase::UnselectNetworkShares()
{
    MarkSelectedRows(0, "UnselectNetworkShares");
}
