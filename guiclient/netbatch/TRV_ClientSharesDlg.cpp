#include "netbatch/TRV_ClientSharesDlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/TRV_OperationKinds.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "containers/TRV_StringList.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "net/TRV_NetEnumManager.h"
#include "net/TRV_NetEnumReporter.h"
#include "netbatch/TRV_NetBatchStart.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetReportFile.h"
#include "network/TRV_NetServerRows.h"
#include "network/TRV_NetShareSort.h"
#include "network/TRV_NetSpaceBar.h"
#include "shell/TRV_ClientGui.h"
#include "status/TRV_StatusLabel.h"

namespace {

const char* ShareIcon(const TRV_NetEnumShare* share, uint32_t errorLevel, uint32_t warningLevel)
{
    if (!share->IsAccessible())
        return ":/images/lock_center_16px.png";
    const bool space = share->GetTotalDiskSpace() != 0;
    if (space && !share->IsReadOnly() && share->GetFreeSpacePercent() < errorLevel)
        return ":/images/error_16px.png";
    if (space && !share->IsReadOnly() && share->GetFreeSpacePercent() < warningLevel)
        return ":/images/warning_16px.png";
    return space ? ":/images/ready_16px.png" : ":/images/idle_16px.png";
}

}  // namespace

TRV_ClientSharesDlg::TRV_ClientSharesDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config,
                                         TRV_HbkConfigUser* userConfig, TRV_HarbrookInterface* server,
                                         TRV_NetEnumManager* manager)
    : TRV_NetSharesDlgBase(parent, config, userConfig, manager, TRV_NetShareSort::kClientShares),
      m_Window(window),
      m_Server(server)
{
    setModal(true);
    setWindowTitle("Network Shares");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(3, "Network Shares");
    layout->addWidget(m_StatusLabel);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* filter = new QHBoxLayout();
    CreateFilterControls(120, 120);
    m_FilterText->setFixedHeight(24);
    filter->addWidget(m_Fields);
    filter->addWidget(m_Operators);
    filter->addWidget(m_FilterText, 1);
    auto* set = new TRV_ToolButton(this, "Set Filter", 64);
    connect(set, &QToolButton::clicked, this, &TRV_ClientSharesDlg::SetFilter);
    filter->addWidget(set);
    auto* clear = new TRV_ToolButton(this, "Clear", 60);
    connect(clear, &QToolButton::clicked, this, &TRV_ClientSharesDlg::ResetFilter);
    filter->addWidget(clear);
    layout->addLayout(filter);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    const int widths[] = {22, 168, 126, 90, 90, 90, 60};
    CreateSharesView([this](QContextMenuEvent* event) { SharesContextMenuEvent(event); },
                     {"", "Network Share", "Description", "Total", "Used", "Free", "Free (%)"}, widths, 1);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    struct ButtonRow {
        const char* Caption;
        int Width;
        const char* Icon;
        void (TRV_ClientSharesDlg::*Slot)();
    };
    const ButtonRow buttons[] = {
        {"Search", 70, ":/images/search_files_16px.png", &TRV_ClientSharesDlg::SearchFiles},
        {"Analyze", 74, ":/images/analyze_16px.png", &TRV_ClientSharesDlg::AnalyzeDiskSpace},
        {"Classify", 74, ":/images/classify_16px.png", &TRV_ClientSharesDlg::ClassifyFiles},
        {"Duplicates", 84, ":/images/duplicates_16px.png", &TRV_ClientSharesDlg::SearchDuplicates},
    };
    for (const ButtonRow& button : buttons) {
        auto* tool = new TRV_ToolButton(this, button.Caption, button.Width);
        tool->SetSmallIcon(button.Icon);
        connect(tool, &QToolButton::clicked, this, button.Slot);
        row->addWidget(tool);
    }
    row->addStretch(1);
    auto* batch = new TRV_ToolButton(this, "Batch ...", 60);
    batch->SetSmallIcon(":/images/play_16px.png");
    connect(batch, &QToolButton::clicked, this, &TRV_ClientSharesDlg::ExecuteBatchCommand);
    row->addWidget(batch);
    auto* save = new TRV_ToolButton(this, "Save", 60);
    save->SetSmallIcon(":/images/floppy_disk_16px.png");
    auto* menu = new QMenu(save);
    connect(menu->addAction(QIcon(":/images/file_html_16px.png"), "HTML Report ..."), &QAction::triggered, this,
            &TRV_ClientSharesDlg::SaveShareListHtml);
    connect(menu->addAction(QIcon(":/images/file_pdf_16px.png"), "PDF Report ..."), &QAction::triggered, this,
            &TRV_ClientSharesDlg::SaveShareListPdf);
    connect(menu->addAction(QIcon(":/images/file_excel_16px.png"), "Excel Report ..."), &QAction::triggered, this,
            &TRV_ClientSharesDlg::SaveShareListExcel);
    connect(menu->addAction(QIcon(":/images/file_text_16px.png"), "Text Report ..."), &QAction::triggered, this,
            &TRV_ClientSharesDlg::SaveShareListText);
    connect(menu->addAction(QIcon(":/images/file_csv_16px.png"), "CSV Report ..."), &QAction::triggered, this,
            &TRV_ClientSharesDlg::SaveShareListCsv);
    save->setMenu(menu);
    save->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(save);
    auto* log = new TRV_ToolButton(this, "View Log", 60);
    connect(log, &QToolButton::clicked, this, &TRV_ClientSharesDlg::ViewNetworkSearchLog);
    row->addWidget(log);
    row->addStretch(1);
    auto* close = new TRV_ToolButton(this, "Close", 60);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    layout->addLayout(row);
    close->setFocus();
    resize(740, 402);
    setMinimumSize(740, 402);
    SetObjectValid(1);
}

int TRV_ClientSharesDlg::FillSharesView()
{
    m_View->clear();
    const uint32_t errorLevel = m_UserConfig ? m_UserConfig->GetDiskSpaceError() : 1;
    const uint32_t warningLevel = m_UserConfig ? m_UserConfig->GetDiskSpaceWarning() : 5;
    unsigned long rows = 0;
    uint64_t total = 0;
    uint64_t free = 0;
    std::vector<const TRV_NetEnumShare*> counted;  // one share per file system of a server
    for (TRV_NetEnumShare* share : ShownShares()) {
        QTreeWidgetItem* item = AddShareRow(share, ShareIcon(share, errorLevel, warningLevel));
        const QString text = !share->IsAccessible() ? QString("--")
                             : share->IsReadOnly()  ? QString("Read-Only")
                                                    : TRV_NetSpacePercentText(share->GetFreeSpacePercent());
        item->setData(6, Qt::DecorationRole,
                      TRV_NetSpaceBar(100, share->GetFreeDiskSpace(), share->GetTotalDiskSpace(), text));
        ++rows;
        const std::string server = TRV_NetShareFilter::ServerOf(share->GetPath());
        bool seen = false;
        for (const TRV_NetEnumShare* other : counted)
            seen = seen || (other->IsSameFileSystem(share) && TRV_NetShareFilter::ServerOf(other->GetPath()) == server);
        if (seen)
            continue;
        counted.push_back(share);
        total += share->GetTotalDiskSpace();
        free += share->GetFreeDiskSpace();
    }
    if (rows)
        m_StatusLabel->SetStatusStringEx(3, "%lu Network Share%s - %s Total - %s Free", rows, rows == 1 ? "" : "s",
                                         TRV_NetSizeText(total).toUtf8().constData(),
                                         TRV_NetSizeText(free).toUtf8().constData());
    else
        m_StatusLabel->SetStatusString(7, "No Network Shares to Display");
    return 1;
}

void TRV_ClientSharesDlg::ShareClicked(QTreeWidgetItem*, int)
{
    OpenShare();
}

void TRV_ClientSharesDlg::ExportShareList()
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more network shares to export.");
        return;
    }
    TRV_StringList paths;
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        if (m_View->topLevelItem(i)->isSelected())
            paths.AddString(m_View->topLevelItem(i)->text(1).toUtf8().constData());
    }
    const QString answer = TRV_GuiPrompt::Current()->GetSaveFileName(this, "Export Selected Network Shares",
                                                                     TRV_GuiDefaultDirectory(), "Text Files (*.txt)");
    if (answer.isEmpty())
        return;
    char path[TRV_MAX_PATH];
    uint32_t error = 0;
    if (TRV_NormalizePath(answer.toUtf8().constData(), path, sizeof(path), 1))
        paths.Save(path, &error);
}

QList<TRV_NetEnumShare*> TRV_ClientSharesDlg::ChosenShares() const
{
    QList<TRV_NetEnumShare*> shares;
    QTreeWidgetItem* current = m_View->currentItem();
    const bool selectedOnly = current && current->isSelected();
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        TRV_NetEnumShare* share = TRV_NetRowShare(item);
        if ((!selectedOnly || item->isSelected()) && share && share->IsAccessible())
            shares.push_back(share);
    }
    return shares;
}

int TRV_ClientSharesDlg::GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares)
{
    while (shares->GetHead())
        shares->DeleteHeadItem();
    for (TRV_NetEnumShare* share : ChosenShares())
        shares->AddItemToTail(share, share->GetPath());
    if (!shares->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, select one or more network shares.");
        return 0;
    }
    return 1;
}

int TRV_ClientSharesDlg::GetSelectedShareNames(TRV_List<unsigned long>* paths)
{
    paths->Clear();
    for (TRV_NetEnumShare* share : ChosenShares())
        paths->AddItemToTail(0ul, share->GetPath());
    if (!paths->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, select one or more network shares.");
        return 0;
    }
    return 1;
}

void TRV_ClientSharesDlg::RunQuick(uint32_t type, const char* title)
{
    TRV_List<unsigned long> paths;
    if (GetSelectedShareNames(&paths) && m_Window)
        m_Window->RunNetworkCommand(type, title, &paths);
}

void TRV_ClientSharesDlg::SearchFiles() { RunQuick(TRV_CMD_SEARCH, "File Search"); }
void TRV_ClientSharesDlg::AnalyzeDiskSpace() { RunQuick(TRV_CMD_ANALYZE, "Disk Space Analysis"); }
void TRV_ClientSharesDlg::ClassifyFiles() { RunQuick(TRV_CMD_CLASSIFY, "File Classification"); }
void TRV_ClientSharesDlg::SearchDuplicates() { RunQuick(TRV_CMD_DUPLICATES, "Duplicate Files"); }

void TRV_ClientSharesDlg::ExecuteBatchCommand()
{
    TRV_List<TRV_NetEnumShare*> shares;
    if (!GetSelectedShares(&shares))
        return;
    // The shares of one server share one host, in view order.
    std::vector<std::pair<std::string, std::vector<std::string>>> hosts;
    for (auto* node = shares.GetHead(); node; node = node->m_Next) {
        const std::string server = TRV_NetShareFilter::ServerOf(node->m_Item->GetPath());
        auto host = hosts.begin();
        while (host != hosts.end() && host->first != server)
            ++host;
        if (host == hosts.end()) {
            hosts.emplace_back(server, std::vector<std::string>());
            host = hosts.end() - 1;
        }
        if (node->m_Item->IsSelected())
            host->second.emplace_back(node->m_Item->GetPath());
    }
    const tagTRV_NET_BATCH_TEXTS texts = {
        "TRV_ClientSharesDlg::ExecuteBatchCommand",
        "TRV_ClientSharesDlg::ExecuteBatchCommand: cannot add host to the batch command - %s",
        "TRV_ClientSharesDlg::ExecuteBatchCommand: cannot add share to the batch command - %s"};
    TRV_NetStartBatch(this, m_Config, m_UserConfig, m_Server, hosts, 0, texts);
}

void TRV_ClientSharesDlg::Save(uint32_t format)
{
    if (!m_View->topLevelItemCount()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No network shares to save report.");
        return;
    }
    struct ReportRow {
        uint32_t Format;
        const char* Title;
        const char* Extension;
        const char* Filter;
    };
    static const ReportRow kRows[] = {
        {0, "Save Network Shares to HTML Report", "html", "HTML Files (*.html)"},
        {1, "Save Network Shares to Text Report", "txt", "Text Files (*.txt)"},
        {2, "Save Network Shares to CSV Report", "csv", "CSV Files (*.csv)"},
        {6, "Save Network Shares to PDF Report", "pdf", "PDF Files (*.pdf)"},
        {16, "Save Network Shares to Excel Report", "xlsx", "Excel Files (*.xlsx)"},
    };
    for (const ReportRow& row : kRows) {
        if (row.Format == format)
            TRV_NetSaveReport(this, m_Config, m_UserConfig, row.Title, "Harbrook Network Shares Report", row.Extension,
                              row.Filter, [&](TRV_NetEnumReporter* reporter, const char* path) {
                                  return reporter->SaveShareList(&m_Shares, format, path);
                              });
    }
}

void TRV_ClientSharesDlg::SaveShareListHtml() { Save(0); }
void TRV_ClientSharesDlg::SaveShareListText() { Save(1); }
void TRV_ClientSharesDlg::SaveShareListCsv() { Save(2); }
void TRV_ClientSharesDlg::SaveShareListPdf() { Save(6); }
void TRV_ClientSharesDlg::SaveShareListExcel() { Save(16); }

void TRV_ClientSharesDlg::SharesContextMenuEvent(QContextMenuEvent* event)
{
    struct MenuRow {
        const char* Text;
        const char* Icon;
        void (TRV_ClientSharesDlg::*Slot)();
    };
    const MenuRow rows[] = {
        {"Open Network Share ...", ":/images/folder_16px.png", &TRV_ClientSharesDlg::OpenShare},
        {"Export Selected Shares ...", ":/images/floppy_disk_16px.png", &TRV_ClientSharesDlg::ExportShareList},
        {nullptr, nullptr, nullptr},
        {"Search Files ...", ":/images/search_files_16px.png", &TRV_ClientSharesDlg::SearchFiles},
        {"Analyze Disk Space ...", ":/images/analyze_16px.png", &TRV_ClientSharesDlg::AnalyzeDiskSpace},
        {"Classify Files ...", ":/images/classify_16px.png", &TRV_ClientSharesDlg::ClassifyFiles},
        {"Search Duplicates ...", ":/images/duplicates_16px.png", &TRV_ClientSharesDlg::SearchDuplicates},
        {nullptr, nullptr, nullptr},
        {"Execute Batch Command ...", ":/images/play_16px.png", &TRV_ClientSharesDlg::ExecuteBatchCommand},
        {nullptr, nullptr, nullptr},
        {"View Network Scan Log ...", ":/images/profile_16px.png", &TRV_ClientSharesDlg::ViewNetworkSearchLog},
    };
    QMenu menu(this);
    for (const MenuRow& row : rows) {
        if (!row.Text)
            menu.addSeparator();
        else
            connect(menu.addAction(QIcon(row.Icon), row.Text), &QAction::triggered, this, row.Slot);
    }
    menu.exec(event->globalPos());
}
