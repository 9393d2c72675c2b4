/*
 * Builds a modal window around a list widget made by a derived class, fills it with the rows that
 * class supplies, and sends the save entries of both menus through one SaveReport path. The
 * derived constructor calls BuildWindow first, since the widgets are null until then, and
 * UpdateDialog may only follow it. BuildRows, SaveTo, AddLabels, UpdateLabels and HasRowEntries
 * are the points where a derived window steps in. The list holds texts and icons only, so copying
 * and properties read the shown columns back and never go to the report.
 */
#include "changereports/TRV_ChangeReportDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "settings/actions/TRV_ReportAction.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Slot is a member pointer without arguments, so the flag that QAction::triggered carries is
// dropped on connection.
struct SaveEntry {
    const char* Text;
    const char* Icon;
    void (TRV_ChangeReportDlg::*Slot)();
};

// Both the Save button's menu and the context menu are built from this table in this order, so an
// entry added here appears in both. The context menu puts "Save " in front: "PDF Report ..."
// becomes "Save PDF Report ...".
const SaveEntry kSaveEntries[] = {
    {"HTML Report ...", ":/images/file_html_16px.png", &TRV_ChangeReportDlg::SaveHtmlReport},
    {"PDF Report ...", ":/images/file_pdf_16px.png", &TRV_ChangeReportDlg::SavePdfReport},
    {"Excel Report ...", ":/images/file_excel_16px.png", &TRV_ChangeReportDlg::SaveExcelReport},
    {"Text Report ...", ":/images/file_text_16px.png", &TRV_ChangeReportDlg::SaveTextReport},
    {"CSV Report ...", ":/images/file_csv_16px.png", &TRV_ChangeReportDlg::SaveCsvReport},
};

constexpr const char* kViewStyle =
    "QTreeView { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }";

}  // namespace

// Stores the arguments and leaves every widget null. A null title becomes an empty string, because
// std::string cannot be built from a null pointer. The style is copied, but its ClassName is still
// the caller's pointer and has to outlive the window.
TRV_ChangeReportDlg::TRV_ChangeReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* params, const char* title,
                                         const tagTRV_CHANGE_WINDOW_STYLE& style)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_Style(style),
      m_Title(title ? title : "")
{
}

TRV_ChangeReportDlg::~TRV_ChangeReportDlg() = default;

// Must run once, from the derived constructor. It calls the virtual AddLabels, which during the
// base constructor would reach only the base version.
void TRV_ChangeReportDlg::BuildWindow(QTreeWidget* view)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Change Report");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    // The title is shown as it is: a '%' in it is no format.
    m_Status->SetStatusString(3, m_Title.c_str());
    m_Layout->addWidget(m_Status);

    m_View = view;
    m_View->setStyleSheet(kViewStyle);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(5);
    m_View->setHeaderLabels({"", "Description", "Change", "", "Percent"});
    // Columns 0 and 3 carry an icon and no text, hence 24 pixels; the description is the one width
    // that differs between windows.
    const int widths[5] = {24, m_Style.DescriptionWidth, 100, 24, 100};
    for (int i = 0; i < 5; ++i)
        m_View->setColumnWidth(i, widths[i]);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_ChangeReportDlg::ChangeClicked);
    m_Layout->addWidget(m_View);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(4);
    m_Layout->addWidget(line);

    m_Buttons = new QHBoxLayout;
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_SaveMenu = new QMenu(this);
    for (const SaveEntry& entry : kSaveEntries)
        connect(m_SaveMenu->addAction(QIcon(entry.Icon), entry.Text), &QAction::triggered, this, entry.Slot);
    m_Save->setMenu(m_SaveMenu);
    // The button has no action of its own, so a click opens the menu at once.
    m_Save->setPopupMode(QToolButton::InstantPopup);
    m_Save->setStyleSheet(TRV_GUI_MENU_BUTTON_STYLE);
    m_Buttons->addWidget(m_Save);
    // Called between adding Save and adding Close, because the order of the calls is the order in
    // the row.
    AddLabels(m_Buttons);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    m_Buttons->addWidget(m_Close);
    m_Layout->addLayout(m_Buttons);
    // The starting size is also the minimum, so the user can enlarge the window but not shrink it
    // below the style's values.
    setMinimumSize(m_Style.Width, m_Style.Height);
    resize(m_Style.Width, m_Style.Height);
    m_Close->setFocus();
}

// The stretch takes the free width and so keeps Save at the left and Close at the right. An
// override replaces it and has to fill the gap itself.
void TRV_ChangeReportDlg::AddLabels(QHBoxLayout* row)
{
    row->addStretch(1);
}

void TRV_ChangeReportDlg::UpdateLabels()
{
}

// Can be called again: the old items are deleted by clear() before the new ones go in. An empty
// change list leaves an empty view, and the result is 1 in that case too.
int TRV_ChangeReportDlg::UpdateDialog()
{
    UpdateLabels();
    m_View->clear();
    // The items are gathered first and handed over in one call, so the view takes one insertion
    // instead of one for each row. From then on the view owns them.
    QList<QTreeWidgetItem*> items;
    for (const tagTRV_CHANGE_LIST_ROW& row : BuildRows()) {
        auto* item = new QTreeWidgetItem;
        item->setIcon(0, QIcon(row.KindIcon));
        item->setText(1, QString::fromStdString(row.Description));
        item->setText(2, QString::fromStdString(row.Change));
        item->setIcon(3, QIcon(row.PercentIcon));
        item->setText(4, QString::fromStdString(row.Percent));
        items.append(item);
    }
    m_View->addTopLevelItems(items);
    return 1;
}

// Takes global coordinates, as QMenu::exec expects. The menu is a local object, so its actions and
// connections go with it on return; the result is 1 even when the user picks nothing.
int TRV_ChangeReportDlg::ShowContextMenu(const QPoint& position)
{
    QMenu menu(this);
    for (const SaveEntry& entry : kSaveEntries)
        connect(menu.addAction(QIcon(entry.Icon), QString("Save %1").arg(entry.Text)), &QAction::triggered, this,
                entry.Slot);
    if (HasRowEntries()) {
        menu.addSeparator();
        connect(menu.addAction(QIcon(":/images/copy_16px.png"), "Copy To Clipboard"), &QAction::triggered, this,
                &TRV_ChangeReportDlg::CopyToClipboard);
        connect(menu.addAction(QIcon(":/images/file_16px.png"), "Properties ..."), &QAction::triggered, this,
                &TRV_ChangeReportDlg::ChangeProperties);
    }
    menu.exec(position);
    return 1;
}

// Returns 0 alike for an unknown format, a cancelled chooser and a failed save. The first is only
// logged, the second passes without a word, and the third is logged and shown.
int TRV_ChangeReportDlg::SaveReport(uint32_t format)
{
    const tagTRV_GUI_SAVE_FORMAT* chosen = TRV_GuiFindSaveFormat(format);
    if (!chosen) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveReport: unsupported report format - %lu", m_Style.ClassName,
                   static_cast<unsigned long>(format));
        return 0;
    }
    const QString file = TRV_GuiNormalizeChosenPath(TRV_GuiPrompt::Current()->GetSaveFileName(
        this, "Enter Report File Name", TRV_GuiDefaultReportPath("Harbrook Change Report", chosen->Extension),
        chosen->Filter));
    if (file.isEmpty())
        return 0;
    // Kept in a variable because the pointer from constData() is used for the save and again for
    // the log line.
    const QByteArray path = file.toUtf8();
    if (!SaveTo(format, path.constData())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveReport: cannot save report file - %s", m_Style.ClassName,
                   path.constData());
        // The user is told as well: a log line alone would leave a failed
        // save looking like a success.
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                               QString("Cannot save report file - %1").arg(file));
        return 0;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Operation Successfully Completed");
    return 1;
}

// Follows the same switch as the context menu: where HasRowEntries gives 0, a double click does
// nothing.
void TRV_ChangeReportDlg::ChangeClicked(QTreeWidgetItem* item, int)
{
    if (item && HasRowEntries())
        ChangeProperties();
}

// Shows the current row, not the selection, so with several rows selected only one is described.
// The texts go in through a single arg() call, so a "%2" inside a description stays as it is.
void TRV_ChangeReportDlg::ChangeProperties()
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item)
        return;
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                           QString("%1\nChange: %2\nPercent: %3").arg(item->text(1), item->text(2), item->text(4)));
}

// Goes through the rows from top to bottom, so the lines follow the list and not the order of
// clicking. Columns 0 and 3 are left out as they have no text. Two selected rows give two lines,
// each ending in a line feed; with none selected the clipboard keeps its old content.
void TRV_ChangeReportDlg::CopyToClipboard()
{
    QStringList lines;
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        if (item->isSelected())
            lines << QString("%1\t%2\t%3").arg(item->text(1), item->text(2), item->text(4));
    }
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join('\n') + '\n');
}

// The five slots drop the result, since SaveReport does its own reporting.
void TRV_ChangeReportDlg::SaveHtmlReport() { SaveReport(TRV_REPORT_FORMAT_HTML); }
void TRV_ChangeReportDlg::SavePdfReport() { SaveReport(TRV_REPORT_FORMAT_PDF); }
void TRV_ChangeReportDlg::SaveExcelReport() { SaveReport(TRV_REPORT_FORMAT_XLSX); }
void TRV_ChangeReportDlg::SaveTextReport() { SaveReport(TRV_REPORT_FORMAT_TEXT); }
void TRV_ChangeReportDlg::SaveCsvReport() { SaveReport(TRV_REPORT_FORMAT_CSV); }
