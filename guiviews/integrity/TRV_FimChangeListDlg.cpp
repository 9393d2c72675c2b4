/*
 * Lists the changes of an integrity report and saves that report. The constructor builds the
 * status line, an empty list and the buttons; FillDialog then makes the rows through
 * UpdateChangeList. Each row carries the address of its change, which ChangeOf turns back into a
 * pointer when a row is double-clicked. The export methods create a reporter for one call and hand
 * it to the base window together with a callback that does the writing.
 */
#include "integrity/TRV_FimChangeListDlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "changelists/TRV_ChangeListExport.h"
#include "changelists/TRV_ChangeListWindow.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "controls/TRV_ToolButton.h"
#include "filetools/TRV_FilePropDlg.h"
#include "integrity/TRV_FimChange.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimReporter.h"
#include "reportdb/TRV_SqlManager.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Kinds without a case of their own get the warning icon.
const char* FimChangeIcon(uint32_t kind)
{
    switch (kind) {
    case TRV_FIM_CHANGE_MISSING:
        return ":/images/error_16px.png";
    case TRV_FIM_CHANGE_CONTENTS:
        return ":/images/led_orange_16px.png";
    case TRV_FIM_CHANGE_OWNER:
        return ":/images/led_blue_16px.png";
    default:
        return ":/images/warning_16px.png";
    }
}

}  // namespace

TRV_FimChangeListDlg::TRV_FimChangeListDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_FimReport* report)
    : TRV_ReportWindow(parent, Qt::WindowFlags(), config, userConfig, profile, report), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Report(report)
{
    TRV_SetupChangeListWindow(this, "Detected File System Changes");
    m_Layout = new QVBoxLayout(this);

    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    // The count is read once, for the status line and the Save button; UpdateChangeList refreshes
    // neither.
    const unsigned long count = report->GetChangeList()->Count();
    if (count == 0)
        m_Status->SetStatusString(3, "No File System Changes Detected");
    else
        m_Status->SetStatusStringEx(4, "%lu File System Change%s Detected", count, TRV_PluralSuffix(count));
    m_Layout->addWidget(m_Status);
    // CreateChangeList adds the tree to m_Layout itself, so the layout must exist by now, and the
    // place of this call puts the list between the status line and the separator.
    CreateChangeList();
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout();
    m_SaveButton = TRV_NewChangeSaveButton(this, &m_SaveMenu);
    m_SaveButton->setEnabled(count != 0);
    m_CloseButton = new TRV_ToolButton(this, "Close", 60);
    buttons->addWidget(m_SaveButton);
    buttons->addStretch(1);
    buttons->addWidget(m_CloseButton);
    m_Layout->addLayout(buttons);
    connect(m_CloseButton, &QToolButton::clicked, this, &QDialog::reject);
    m_CloseButton->setFocus();
    setMinimumSize(560, 280);
    resize(560, 280);
}

TRV_FimChangeListDlg::~TRV_FimChangeListDlg() = default;

int TRV_FimChangeListDlg::CreateChangeList()
{
    m_ChangeList = new QTreeWidget(this);
    TRV_GuiSetupList(m_ChangeList, 0);
    TRV_RowSort::EnableOn(m_ChangeList);
    m_ChangeList->setColumnCount(3);
    m_ChangeList->setHeaderLabels({QString(), "File Name", "Change Description"});
    m_ChangeList->setColumnWidth(0, 22);
    m_ChangeList->setColumnWidth(1, 220);
    m_ChangeList->setColumnWidth(2, 240);
    TRV_GuiStretchPathColumns(m_ChangeList, {1});
    connect(m_ChangeList, &QTreeWidget::itemDoubleClicked, this, &TRV_FimChangeListDlg::ChangeClicked);
    m_Layout->addWidget(m_ChangeList, 1);
    return 1;
}

int TRV_FimChangeListDlg::FillDialog()
{
    return UpdateChangeList();
}

// Clearing first lets the list be filled again without doubling rows. The new rows are built
// without a parent and handed to the tree together.
int TRV_FimChangeListDlg::UpdateChangeList()
{
    m_ChangeList->clear();
    QList<QTreeWidgetItem*> rows;
    for (auto* node = m_Report->GetChangeList()->GetHead(); node; node = node->m_Next) {
        const TRV_FimChange* change = node->m_Item;
        auto* item = new TRV_SortTreeItem();
        item->setIcon(0, QIcon(FimChangeIcon(change->GetType())));
        // Column 0 shows only an icon, so the numeric change type is stored as its sort key.
        item->setData(0, TRV_RowSort::kSortRole, static_cast<qulonglong>(change->GetType()));
        item->setText(1, QString::fromUtf8(change->GetFileName() ? change->GetFileName() : ""));
        item->setToolTip(1, item->text(1));
        item->setText(2, QString::fromUtf8(change->GetDescription() ? change->GetDescription() : ""));
        item->setToolTip(2, item->text(2));
        // The row borrows the change and does not own it. ChangeOf must read the same integer
        // type, quintptr, to get the pointer back.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(change)));
        rows.append(item);
    }
    TRV_RowSort::AddItems(m_ChangeList, rows);
    // The description names the sizes or times that differ: as wide as the
    // longest, leaving the name a third of the window.
    TRV_GuiFitColumn(m_ChangeList, 2, 240, 2 * width() / 3);
    return 1;
}

// A null item gives null, so callers can pass a lookup result straight in.
const TRV_FimChange* TRV_FimChangeListDlg::ChangeOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<const TRV_FimChange*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// The arguments are ignored: the current row counts, and only while it is selected, so a current
// row without selection does nothing.
void TRV_FimChangeListDlg::ChangeClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* item = m_ChangeList->currentItem();
    const TRV_FimChange* change = item && item->isSelected() ? ChangeOf(item) : nullptr;
    if (!change)
        return;
    // A missing file has no properties to show, so this kind ends with the message.
    if (change->GetType() == TRV_FIM_CHANGE_MISSING) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "This item indicates that a previously existed file is missing.");
        return;
    }
    TRV_FilePropDlg properties(this, m_Config, m_UserConfig, m_Profile);
    // When Init returns 0, no properties window opens.
    if (properties.Init(change->GetFileName(), 0))
        properties.exec();
}

// The caption and extension come from the shared table of save rows, so no text per format is kept
// here. A format without a row gives 0 and nothing is saved.
int TRV_FimChangeListDlg::ExportFormat(uint32_t format)
{
    const auto* row = FindSaveRow(kChangeSaveRows<TRV_FimChangeListDlg>, format);
    return row ? ExportReport(row->Format, row->Caption, row->Extension()) : 0;
}

int TRV_FimChangeListDlg::ExportReport(unsigned long format, const char* caption, const char* extension)
{
    const std::string filter = std::string("*.") + extension;
    auto reporter = std::make_unique<TRV_FimReporter>(m_Config, m_UserConfig);
    // The callback holds the reporter and format by reference, and the reporter is destroyed when
    // this method returns, so the callback may run only during the SaveReportAs call.
    return SaveReportAs(reporter.get(), "Harbrook FIM Report", caption, extension, filter.c_str(),
                        [&](const char* path) {
                            return reporter->StartExport(m_Report, static_cast<uint32_t>(format), path);
                        });
}

void TRV_FimChangeListDlg::ExportSqlReport()
{
    auto reporter = std::make_unique<TRV_FimReporter>(m_Config, m_UserConfig);
    // The same lifetime rule holds here: the callback uses the local reporter and must be finished
    // when StoreReportJob returns.
    StoreReportJob(reporter.get(),
                   [&](TRV_SqlManager* sql) { return reporter->StartProcess(sql, m_Report, TRV_NO_ID, 16); });
}
