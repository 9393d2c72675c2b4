#include "compare/TRV_CmpReportDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "changelists/TRV_ChangeListExport.h"
#include "changelists/TRV_ChangeListWindow.h"
#include "compare/TRV_CmpChangeView.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "results/TRV_UserTableWriter.h"
#include "compare/TRV_CmpList.h"
#include "compare/TRV_CmpReport.h"
#include "compare/export/TRV_CmpReporter.h"
#include "controls/TRV_ToolButton.h"
#include "filetools/TRV_FilePropDlg.h"
#include "reportdb/TRV_SqlManager.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

const char* CmpObjectIcon(uint32_t objectType)
{
    switch (objectType) {
    case TRV_CMP_OBJECT_DIR:
        return ":/images/folder_16px.png";
    case TRV_CMP_OBJECT_FILE:
        return ":/images/file_attr_16px.png";
    default:
        return ":/images/error_16px.png";
    }
}

// The width of the description column of a user's table.
constexpr int kCmpDescriptionColumn = 256;

}  // namespace

TRV_CmpReportDlg::TRV_CmpReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* profile, TRV_CmpReport* report)
    : TRV_ReportWindow(parent, Qt::WindowFlags(), config, userConfig, profile, report), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Report(report)
{
    TRV_SetupChangeListWindow(this, "File System Changes");
    m_Layout = new QVBoxLayout(this);

    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    const unsigned long total = report->GetTotalChanges();
    const unsigned long shown = report->GetChangeCount();
    if (total == 0)
        m_Status->SetStatusString(1, "No File System Changes Detected");
    else if (shown == total)
        m_Status->SetStatusStringEx(4, "%lu Change%s Detected", total, TRV_PluralSuffix(total));
    else
        m_Status->SetStatusStringEx(4, "%lu Change%s Detected, %lu Change%s Displayed", total,
                                    TRV_PluralSuffix(total), shown, TRV_PluralSuffix(shown));
    m_Layout->addWidget(m_Status);
    CreateChangeList();
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout();
    m_SaveButton = TRV_NewChangeSaveButton(this, &m_SaveMenu);
    m_DetailsButton = new TRV_ToolButton(this, "Details", 60);
    m_CloseButton = new TRV_ToolButton(this, "Close", 60);
    buttons->addWidget(m_SaveButton);
    buttons->addWidget(m_DetailsButton);
    buttons->addStretch(1);
    buttons->addWidget(m_CloseButton);
    m_Layout->addLayout(buttons);
    connect(m_DetailsButton, &QToolButton::clicked, this, &TRV_CmpReportDlg::ViewReportInfo);
    connect(m_CloseButton, &QToolButton::clicked, this, &QDialog::reject);
    m_CloseButton->setFocus();
    setMinimumSize(560, 280);
    resize(560, 280);
}

TRV_CmpReportDlg::~TRV_CmpReportDlg() = default;

int TRV_CmpReportDlg::CreateChangeList()
{
    m_ChangeView = new TRV_CmpChangeView(this, this);
    TRV_GuiSetupList(m_ChangeView, 0);
    TRV_RowSort::EnableOn(m_ChangeView);
    m_ChangeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ChangeView->setColumnCount(3);
    m_ChangeView->setHeaderLabels({QString(), "Description", "Name"});
    m_ChangeView->setColumnWidth(0, 22);
    m_ChangeView->setColumnWidth(1, 220);
    TRV_GuiStretchPathColumns(m_ChangeView, {2});
    connect(m_ChangeView, &QTreeWidget::itemDoubleClicked, this, &TRV_CmpReportDlg::ChangeClicked);
    m_Layout->addWidget(m_ChangeView, 1);
    return 1;
}

int TRV_CmpReportDlg::FillDialog()
{
    return UpdateChangeList();
}

int TRV_CmpReportDlg::UpdateChangeList()
{
    m_ChangeView->clear();
    QList<QTreeWidgetItem*> rows;
    for (auto* node = m_Report->GetChangeList()->GetChangeList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CMP_CHANGE* change = node->m_Item;
        auto* item = new TRV_SortTreeItem();
        item->setIcon(0, QIcon(CmpObjectIcon(change->ObjectType)));
        item->setData(0, TRV_RowSort::kSortRole, static_cast<qulonglong>(change->ObjectType));
        item->setText(1, QString::fromUtf8(change->Description ? change->Description : ""));
        item->setToolTip(1, item->text(1));
        item->setText(2, QString::fromUtf8(change->ObjectName ? change->ObjectName : ""));
        item->setToolTip(2, item->text(2));
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(change)));
        rows.append(item);
    }
    TRV_RowSort::AddItems(m_ChangeView, rows);
    // The description names the sizes or times that differ: as wide as the
    // longest, leaving the name a third of the window.
    TRV_GuiFitColumn(m_ChangeView, 1, 220, 2 * width() / 3);
    return 1;
}

const tagTRV_CMP_CHANGE* TRV_CmpReportDlg::ChangeOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<const tagTRV_CMP_CHANGE*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

int TRV_CmpReportDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/database_16px.png"), "Export Changes To SQL Database ..."),
            &QAction::triggered, this, &TRV_CmpReportDlg::ExportToDatabase);
    connect(menu.addAction("Copy Changes To Clipboard ..."), &QAction::triggered, this,
            &TRV_CmpReportDlg::CopyChangesToClipboard);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/options_16px.png"), "Properties ..."), &QAction::triggered, this,
            &TRV_CmpReportDlg::ChangeProperties);
    m_ContextMenu = &menu;
    menu.exec(event->globalPos());
    m_ContextMenu = nullptr;
    return 1;
}

void TRV_CmpReportDlg::ChangeClicked(QTreeWidgetItem*, int)
{
    ChangeProperties();
}

void TRV_CmpReportDlg::ChangeProperties()
{
    QTreeWidgetItem* item = m_ChangeView->currentItem();
    const tagTRV_CMP_CHANGE* change = item && item->isSelected() ? ChangeOf(item) : nullptr;
    if (!change)
        return;
    if (change->ChangeType == TRV_CMP_CHANGE_MISSING) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "This item indicates that a file or directory does not exist.");
        return;
    }
    TRV_FilePropDlg properties(this, m_Config, m_UserConfig, m_Profile);
    if (properties.Init(change->ObjectName, 0))
        properties.exec();
}

void TRV_CmpReportDlg::ViewReportInfo()
{
    ShowReportInfo("Report Info");
}

int TRV_CmpReportDlg::ExportFormat(uint32_t format)
{
    const auto* row = FindSaveRow(kChangeSaveRows<TRV_CmpReportDlg>, format);
    return row ? ExportReport(row->Format, row->Caption, row->Extension(), row->Filter()) : 0;
}

int TRV_CmpReportDlg::ExportReport(unsigned long format, const char* caption, const char* extension,
                                   const char* filter)
{
    auto reporter = std::make_unique<TRV_CmpReporter>(m_Config, m_UserConfig);
    return SaveReportAs(reporter.get(), "Harbrook Compare Report", caption, extension, filter, [&](const char* path) {
        return reporter->StartExport(m_Report, static_cast<uint32_t>(format), path);
    });
}

void TRV_CmpReportDlg::ExportSqlReport()
{
    auto reporter = std::make_unique<TRV_CmpReporter>(m_Config, m_UserConfig);
    StoreReportJob(reporter.get(), [&](TRV_SqlManager* sql) { return reporter->StartExport(sql, m_Report, TRV_NO_ID, 16); });
}

int TRV_CmpReportDlg::HasSelection(const char* message)
{
    QTreeWidgetItem* item = m_ChangeView->currentItem();
    if (item && item->isSelected())
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", message);
    return 0;
}

void TRV_CmpReportDlg::ExportToDatabase()
{
    if (!HasSelection("Select one or more search results to export to the database."))
        return;
    TRV_UserTableWriter writer(m_Config, m_UserConfig, "ctype INT, otype INT, descr VARCHAR(256), fname VARCHAR(4096)",
                               "ctype, otype, descr, fname", 4);
    if (!writer.OpenForUser(this))
        return;
    for (int i = 0; i < m_ChangeView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_ChangeView->topLevelItem(i);
        const tagTRV_CMP_CHANGE* change = item->isSelected() ? ChangeOf(item) : nullptr;
        if (!change)
            continue;
        QByteArray description = QString::fromUtf8(change->Description ? change->Description : "")
                                     .left(kCmpDescriptionColumn)
                                     .toUtf8();
        writer.Bind(1, change->ChangeType);
        writer.Bind(2, change->ObjectType);
        writer.Bind(3, description.constData());
        writer.Bind(4, change->ObjectName ? change->ObjectName : "");
        if (!writer.AddRow())
            break;
    }
    if (!writer.Commit()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", QString::fromUtf8(writer.GetError()));
        return;
    }
    const unsigned long rows = writer.GetRows();
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                           QString::fromUtf8(TRV_FormatString("%lu Change%s Exported to SQL Database", rows,
                                                              TRV_PluralSuffix(rows))
                                                 .c_str()));
}

void TRV_CmpReportDlg::CopyChangesToClipboard()
{
    if (!HasSelection("Select one or more file names to copy to the clipboard."))
        return;
    std::string text;
    for (int i = 0; i < m_ChangeView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_ChangeView->topLevelItem(i);
        const tagTRV_CMP_CHANGE* change = item->isSelected() ? ChangeOf(item) : nullptr;
        if (!change)
            continue;
        text += TRV_FormatString("%lu %lu %lu - %s - ", static_cast<unsigned long>(change->ChangeId),
                                 static_cast<unsigned long>(change->ChangeType),
                                 static_cast<unsigned long>(change->ObjectType),
                                 change->Description ? change->Description : "");
        text += change->ObjectName ? change->ObjectName : "";
        text += "\n";
    }
    PutOnClipboard(text, "Selected changes copied to the clipboard.");
}
