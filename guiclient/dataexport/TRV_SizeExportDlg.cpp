/*
 * Builds a table of file counts and disk space from reports, previews it, and writes it to a CSV
 * file or a database table. m_Profile holds the current settings, m_Data the raw rows, and
 * m_Preview is redrawn from both. UpdateData fills m_Data through a controller, ApplySort orders
 * it and UpdateView turns it into text, so a change of units or precision needs a redraw but no
 * new build. UpdateColumns must run before UpdateView whenever the selected labels change.
 * m_Profiles is the stored list behind the menu, fetched from the server in FillDialog and sent
 * back by StoreProfiles after a change.
 */
#include "dataexport/TRV_SizeExportDlg.h"

#include <cinttypes>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_ExportLabel.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dataexport/TRV_ExportLabelsDlg.h"
#include "dataexport/TRV_ExportProfilesDlg.h"
#include "dataexport/TRV_PreviewDisplay.h"
#include "dialogs/TRV_EntryDlg.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reportdb/TRV_ExportDataField.h"
#include "reportdb/TRV_ExportDataRow.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdocs/TRV_ExportCtrl.h"
#include "reports/TRV_HbkReportInfo.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Date, Server and Location come first, then two sections for each selected label: label k,
// counted from 0, has its files in 3 + 2k and its space in 4 + 2k. The second label thus has
// sections 5 and 6.
constexpr int kFixedSections = 3;

// The selected labels in list order.
std::vector<const TRV_ExportLabel*> SelectedLabels(const TRV_ExportProfile* profile)
{
    // The pointers still belong to the profile's own list, so the result is for immediate use and
    // must not be kept across a change of labels or profile.
    std::vector<const TRV_ExportLabel*> labels;
    for (auto* node = profile->GetLabels()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->IsSelected())
            labels.push_back(node->m_Item);
    }
    return labels;
}

}  // namespace

// The pointers are stored as given and used again on later clicks, so what they point to must
// outlive the dialog's use. The report list, for one, is read in FillDialog and passed on again at
// each Update.
TRV_SizeExportDlg::TRV_SizeExportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* params, TRV_HarbrookInterface* server,
                                     TRV_List<TRV_HbkReportInfo*>* reports)
    : QDialog(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_Server(server),
      m_Reports(reports)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Data Export Wizard");
    auto* layout = new QVBoxLayout(this);
    m_Preview = new TRV_PreviewDisplay(this, this);
    m_Preview->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_Preview, 1);
    m_Preview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_Preview->setIconSize(QSize(16, 16));
    m_Preview->setTextElideMode(Qt::ElideMiddle);
    m_Preview->header()->setSectionsClickable(true);
    m_Preview->header()->setSortIndicatorShown(false);
    // A header click reorders m_Data and redraws from it, so the order of the rows and the order
    // on screen stay the same.
    connect(m_Preview->header(), &QHeaderView::sectionClicked, this, &TRV_SizeExportDlg::ViewSectionClicked);
    layout->addWidget(m_Preview);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* row = new QHBoxLayout;
    auto* profiles = new TRV_ToolButton(this, "Profiles", 72);
    profiles->SetSmallIcon(":/images/menu_down_16px.png");
    m_ProfilesMenu = new QMenu(this);
    profiles->setMenu(m_ProfilesMenu);
    profiles->setPopupMode(QToolButton::InstantPopup);
    profiles->setStyleSheet(TRV_GUI_MENU_BUTTON_STYLE);
    // This signal fires for the menu's command entries too; ProfileSelected tells them apart by
    // the missing profile pointer.
    connect(m_ProfilesMenu, &QMenu::triggered, this, &TRV_SizeExportDlg::ProfileSelected);
    auto* labels = new TRV_ToolButton(this, "Labels ...", 60);
    m_Level = new QSpinBox(this);
    m_Level->setPrefix("Level: ");
    m_Level->setRange(0, 100);
    m_Units = new QComboBox(this);
    m_Units->addItems({"Auto", "Bytes", "KB", "MB", "GB"});
    m_Precision = new QSpinBox(this);
    m_Precision->setPrefix("Precision: ");
    m_Precision->setRange(0, 4);
    m_ShowUnits = new QCheckBox("Show Units", this);
    m_ShowUnits->setChecked(true);
    for (QWidget* control : std::initializer_list<QWidget*>{m_Level, m_Units, m_Precision, m_ShowUnits})
        control->setFixedHeight(24);
    // The row gives way elsewhere, never in the check box's text.
    m_ShowUnits->setMinimumWidth(m_ShowUnits->sizeHint().width());
    auto* update = new TRV_ToolButton(this, "Update", 70);
    update->SetSmallIcon(":/images/sync_16px.png");
    auto* exportButton = new TRV_ToolButton(this, "Export", 66);
    exportButton->SetSmallIcon(":/images/database_16px.png");
    auto* save = new TRV_ToolButton(this, "Save", 60);
    save->SetSmallIcon(":/images/floppy_disk_16px.png");
    auto* close = new TRV_ToolButton(this, "Close", 60);
    row->addWidget(profiles);
    row->addWidget(labels);
    row->addWidget(m_Level);
    row->addWidget(m_Units);
    row->addWidget(m_Precision);
    row->addWidget(m_ShowUnits);
    row->addStretch(1);
    row->addWidget(update);
    row->addStretch(1);
    row->addWidget(exportButton);
    row->addWidget(save);
    row->addWidget(close);
    layout->addLayout(row);
    connect(labels, &QToolButton::clicked, this, &TRV_SizeExportDlg::EditLabels);
    // The spin boxes and the units box also signal when code sets them, which is why their slots
    // test m_Updating.
    connect(m_Level, &QSpinBox::valueChanged, this, &TRV_SizeExportDlg::LevelChanged);
    connect(m_Units, &QComboBox::currentIndexChanged, this, &TRV_SizeExportDlg::UnitsChanged);
    connect(m_Precision, &QSpinBox::valueChanged, this, &TRV_SizeExportDlg::PrecisionChanged);
    // Unlike a value change, clicked comes from the user and not from setChecked, so
    // ShowUnitsClicked needs no m_Updating test.
    connect(m_ShowUnits, &QCheckBox::clicked, this, &TRV_SizeExportDlg::ShowUnitsClicked);
    connect(update, &QToolButton::clicked, this, &TRV_SizeExportDlg::UpdateDisplay);
    connect(exportButton, &QToolButton::clicked, this, &TRV_SizeExportDlg::ExportData);
    connect(save, &QToolButton::clicked, this, &TRV_SizeExportDlg::SaveData);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    setMinimumSize(800, 400);
    resize(800, 400);
    close->setFocus();
}

int TRV_SizeExportDlg::FillDialog()
{
    // Expects to run before the dialog is shown. It prepares menu, labels and columns but builds
    // no rows; the preview stays empty until Update is pressed.
    if (!m_Server || !m_Server->GetExportProfiles(&m_Profiles)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExportDlg::FillDialog: cannot get export profiles");
        return 0;
    }
    UpdateProfilesMenu();
    // The labels are set up from the reports before UpdateColumns, which derives its headers from
    // the selected ones.
    if (!m_Profile.GetLabels()->Init(m_Reports))
        return 0;
    UpdateColumns();
    UpdateControls();
    return 1;
}

void TRV_SizeExportDlg::UpdateProfilesMenu()
{
    m_ProfilesMenu->clear();
    m_ProfilesMenu->addAction(QIcon(":/images/plus_16px.png"), "Add Export Profile ...", this,
                              &TRV_SizeExportDlg::AddExportProfile);
    m_ProfilesMenu->addAction(QIcon(":/images/floppy_disk_16px.png"), "Save Export Profile", this,
                              &TRV_SizeExportDlg::SaveExportProfile);
    m_ProfilesMenu->addSeparator();
    for (auto* node = m_Profiles.GetHead(); node; node = node->m_Next) {
        QAction* entry = m_ProfilesMenu->addAction(QIcon(":/images/profile_16px.png"),
                                                   QString::fromUtf8(node->m_Item->GetProfileName()));
        // The entry holds a bare pointer into m_Profiles, so the menu has to be rebuilt after that
        // list changes; otherwise a later click could follow a pointer to a profile that is gone.
        entry->setData(QVariant::fromValue(static_cast<void*>(node->m_Item)));
    }
    m_ProfilesMenu->addSeparator();
    m_ProfilesMenu->addAction(QIcon(":/images/options_16px.png"), "Edit Export Profiles ...", this,
                              &TRV_SizeExportDlg::EditExportProfiles);
}

void TRV_SizeExportDlg::UpdateColumns()
{
    // Rows already shown keep texts laid out for the former sections, so callers that have data
    // follow up with UpdateView.
    m_Preview->setColumnCount(0);
    QStringList headers = {"Date", "Server", "Location"};
    for (const TRV_ExportLabel* label : SelectedLabels(&m_Profile)) {
        const QString name = QString::fromUtf8(label->GetLabelName());
        // Both suffixes are six characters long, space included. ViewSectionClicked cuts six from
        // the header to get the label name back, so a changed suffix must be changed there as
        // well.
        headers << name + " Files" << name + " Space";
    }
    m_Preview->setColumnCount(static_cast<int>(headers.size()));
    m_Preview->setHeaderLabels(headers);
    // The date with its time and the label headers are wider than the
    // default sections.
    m_Preview->setColumnWidth(0, 140);
    m_Preview->setColumnWidth(1, 80);
    m_Preview->setColumnWidth(2, 100);
    // Header text plus 24 pixels, but at least 100: a text 130 pixels wide gives a section of 154,
    // one of 60 gives 100.
    for (int section = kFixedSections; section < m_Preview->columnCount(); ++section)
        m_Preview->setColumnWidth(section,
                                  std::max(100, m_Preview->fontMetrics().horizontalAdvance(headers[section]) + 24));
}

void TRV_SizeExportDlg::UpdateControls()
{
    // While this is set, the slots return at once. Without it each control would write its value
    // into m_Profile and redraw halfway through; a stored precision of 9, shown as 4, would also
    // be overwritten with 4.
    m_Updating = 1;
    m_Level->setValue(static_cast<int>(std::min<uint32_t>(m_Profile.GetLevel(), 100)));
    m_Units->setCurrentIndex(m_Profile.GetUnits() <= 4 ? static_cast<int>(m_Profile.GetUnits()) : 0);
    m_Precision->setValue(static_cast<int>(std::min<uint32_t>(m_Profile.GetPrecision(), 4)));
    m_ShowUnits->setChecked(m_Profile.GetShowUnits() != 0);
    // UnitsChanged applies the same rule but returns early during this update, so the enabled
    // state is set here too.
    const bool scaled = m_Profile.GetUnits() >= 2 && m_Profile.GetUnits() <= 4;
    m_Precision->setEnabled(scaled);
    m_ShowUnits->setEnabled(scaled);
    m_Updating = 0;
}

QString TRV_SizeExportDlg::FormatSpace(uint64_t bytes, const TRV_ExportProfile* profile)
{
    const uint32_t units = profile->GetUnits();
    // Units 1 prints the plain byte count. Code 0, and any code above 4, leaves the choice of unit
    // to TRV_FormatSize; precision and the unit setting of the profile play no part in either
    // case.
    if (units == 1)
        return QString::asprintf("%" PRIu64, bytes);
    if (units < 2 || units > 4) {
        char text[64] = "";
        TRV_FormatSize(bytes, text, sizeof(text));
        return QString::fromUtf8(text);
    }
    // Indexed by the units code; the two empty entries fill the places of Auto and Bytes, which
    // have returned by now.
    static const char* const kSuffix[] = {"", "", " KB", " MB", " GB"};
    double value = static_cast<double>(bytes);
    // One division for KB, two for MB, three for GB. With units 3 and precision 1, 5242880 bytes
    // become 5.0, or "5.0 MB" with units shown.
    for (uint32_t i = 2; i <= units; ++i)
        value /= 1024.0;
    // QString::number ignores the system locale, so the decimal sign is a point everywhere.
    QString text = QString::number(value, 'f', static_cast<int>(std::min<uint32_t>(profile->GetPrecision(), 4)));
    if (profile->GetShowUnits())
        text += kSuffix[units];
    return text;
}

void TRV_SizeExportDlg::UpdateView()
{
    // Drops the selection along with the rows, so rows picked for Save or Export have to be picked
    // again after a redraw. Rows appear in the order of m_Data; sorting must be done before this
    // call.
    m_Preview->clear();
    const std::vector<const TRV_ExportLabel*> labels = SelectedLabels(&m_Profile);
    QList<QTreeWidgetItem*> items;
    for (auto* node = m_Data.GetHead(); node; node = node->m_Next) {
        const TRV_ExportDataRow* row = node->m_Item;
        auto* item = new QTreeWidgetItem;
        char date[260] = "";
        TRV_FormatDateTimeString(row->GetAbsDate(), 1027, date, sizeof(date));
        item->setText(0, QString::fromUtf8(date));
        item->setText(1, QString::fromUtf8(row->GetServerName()));
        item->setToolTip(1, item->text(1));
        item->setText(2, QString::fromUtf8(row->GetLocation()));
        item->setToolTip(2, item->text(2));
        int section = kFixedSections;
        for (const TRV_ExportLabel* label : labels) {
            TRV_ExportDataField* field = nullptr;
            // A row need not have a field for each selected label. Such a gap shows as a plain 0
            // in both sections, without a unit, and the section still moves on by two so that
            // later labels stay under their headers.
            if (row->GetField(label->GetLabelName(), &field) && field) {
                item->setText(section, QString::number(field->GetFileCount()));
                item->setText(section + 1, FormatSpace(field->GetDiskSpace(), &m_Profile));
            } else {
                item->setText(section, "0");
                item->setText(section + 1, "0");
            }
            section += 2;
        }
        // ChosenRows reads this id back. Being an id and not a position, it still names the right
        // row after a sort.
        item->setData(0, Qt::UserRole, row->GetRowId());
        items.append(item);
    }
    m_Preview->addTopLevelItems(items);
    // The server and the location as wide as their longest, up to a third
    // of the window each (cut in the middle beyond).
    TRV_GuiFitColumn(m_Preview, 1, 80, width() / 3);
    TRV_GuiFitColumn(m_Preview, 2, 100, width() / 3);
}

int TRV_SizeExportDlg::UpdateData()
{
    // The old rows go first, so that a failed build cannot leave them behind to be saved under the
    // new settings.
    m_Data.ClearAll();
    TRV_ExportCtrl controller(m_Config, m_UserConfig, m_Params, m_Server);
    controller.SetStatusString("%s", "Processing Disk Space Analysis Reports ...");
    if (!controller.StartProcess(m_Reports, m_Profile.GetLevel(), &m_Data)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExportDlg::UpdateData: Cannot start update operation");
        return 0;
    }
    {
        // The inner block ends the progress dialog's life before the status is read and a message
        // is shown. The controller lives outside it, since its status is needed afterwards.
        TRV_ProgressDlgEx progress(this, &controller, 1, 1);
        if (!progress.StartProcess()) {
            // The controller was given m_Data to fill, so it is stopped before the list is
            // emptied. The canceled case below keeps the same order.
            controller.StopAll();
            m_Data.ClearAll();
            return 0;
        }
        progress.exec();
    }
    const uint32_t status = controller.GetProcessStatus();
    // The status decides what happens to the rows: 11 is a canceled run, 1 a finished one whose
    // rows are kept and sorted, and anything else is reported as an error with the list emptied.
    if (status == 11) {
        controller.StopAll();
        // A stopped build is no table: what was built so far goes, so that
        // Save and Export cannot write part of it as if it were whole.
        m_Data.ClearAll();
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Operation Canceled");
        return 0;
    }
    if (status == 1) {
        // Sorts the new rows by the profile's setting; they reach the screen when UpdateDisplay
        // calls UpdateView.
        ApplySort();
        return 1;
    }
    m_Data.ClearAll();
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExportDlg::UpdateData: Cannot build export data (ERR:%lu)",
               static_cast<unsigned long>(controller.GetStatusCode()));
    return 0;
}

int TRV_SizeExportDlg::ApplySort()
{
    const uint32_t column = m_Profile.GetSortColumn();
    // Column codes are 0 for the date, 1 for the server, 2 for the location, 3 for the files and 4
    // for the space of the label named by the sort field. The rest of the method finds the
    // matching header section for the arrow.
    m_Data.SortRows(column, m_Profile.GetSortMode(), m_Profile.GetSortField());
    int section = 0;
    if (column == 1 || column == 2) {
        section = static_cast<int>(column);
    } else if (column == 3 || column == 4) {
        section = -1;
        int k = 0;
        for (const TRV_ExportLabel* label : SelectedLabels(&m_Profile)) {
            if (strcmp(label->GetLabelName(), m_Profile.GetSortField()) == 0) {
                // For column 4 and the second selected label, k is 1 and the section is 3 + 2 + 1
                // = 6.
                section = kFixedSections + 2 * k + (column == 4 ? 1 : 0);
                break;
            }
            ++k;
        }
        // The sort label is not among the selected ones, so no section can carry the arrow. The
        // rows have been sorted by then; the indicator stays as it was.
        if (section < 0)
            return 0;
    }
    m_Preview->header()->setSortIndicatorShown(true);
    m_Preview->header()->setSortIndicator(section,
                                          m_Profile.GetSortMode() == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    return 1;
}

void TRV_SizeExportDlg::ViewSectionClicked(int section)
{
    uint32_t column = 0;
    uint32_t mode = 0;
    std::string field;
    if (section == 0) {
        column = 0;
    } else if (section == 1 || section == 2) {
        column = static_cast<uint32_t>(section);
        // Mode 1 is ascending. Names start that way, while the date and the label sections start
        // at 0, newest or largest first.
        mode = 1;
    } else {
        // Label sections begin at 3 with files, so odd ones hold files and even ones space:
        // section 5 gives code 3, section 6 gives code 4.
        column = section % 2 == 1 ? 3 : 4;
        const QString header = m_Preview->headerItem()->text(section);
        // Cuts the six characters added by UpdateColumns, so "Video Files" becomes "Video", the
        // name by which ApplySort looks for the label.
        field = header.left(header.size() - 6).toStdString();
    }
    if (column == m_Profile.GetSortColumn())
        mode = m_Profile.GetSortMode() == 0 ? 1 : 0;
    // Kept in the profile so that ApplySort can repeat the order after the next Update.
    m_Profile.SetSortMode(mode);
    m_Profile.SetSortColumn(column);
    m_Profile.SetSortField(field.c_str());
    m_Preview->header()->setSortIndicatorShown(true);
    m_Preview->header()->setSortIndicator(section, mode == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_Data.SortRows(column, mode, field.c_str());
    UpdateView();
}

void TRV_SizeExportDlg::LevelChanged(int value)
{
    if (m_Updating)
        return;
    // The level is used when the rows are built, in UpdateData, so a new value reaches the figures
    // with the next Update and not with this redraw.
    m_Profile.SetLevel(static_cast<uint32_t>(value));
    UpdateView();
}

void TRV_SizeExportDlg::UnitsChanged(int index)
{
    if (m_Updating)
        return;
    // An index of -1, meaning no entry, is stored as Auto. The rows hold plain byte counts, so a
    // redraw is enough to show them in the new unit.
    m_Profile.SetUnits(static_cast<uint32_t>(std::max(0, index)));
    const bool scaled = index >= 2 && index <= 4;
    m_Precision->setEnabled(scaled);
    m_ShowUnits->setEnabled(scaled);
    UpdateView();
}

void TRV_SizeExportDlg::PrecisionChanged(int value)
{
    if (m_Updating)
        return;
    m_Profile.SetPrecision(static_cast<uint32_t>(value));
    UpdateView();
}

void TRV_SizeExportDlg::ShowUnitsClicked()
{
    m_Profile.SetShowUnits(m_ShowUnits->isChecked() ? 1 : 0);
    UpdateView();
}

void TRV_SizeExportDlg::EditLabels()
{
    TRV_ExportLabelsDlg labels(this, m_Profile.GetLabels());
    labels.FillDialog();
    labels.exec();
    // Both calls follow however the label dialog was closed. Columns come first because UpdateView
    // writes its cells by the section numbers of the labels selected now.
    UpdateColumns();
    UpdateView();
}

void TRV_SizeExportDlg::UpdateDisplay()
{
    if (UpdateData())
        UpdateView();
    else
        m_Preview->clear();
}

void TRV_SizeExportDlg::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Escape. Here the key drops the selection instead, and returning
    // before the base class keeps the wizard and its built rows open.
    if (event->key() == Qt::Key_Escape) {
        m_Preview->clearSelection();
        m_Preview->setCurrentItem(nullptr);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRV_SizeExportDlg::ChosenRows(TRV_List<uint32_t>* rows) const
{
    QTreeWidgetItem* current = m_Preview->currentItem();
    // Without a selected current row the list stays empty and is passed to Save or Export like
    // that. Otherwise the selected rows are added from top to bottom, in the order shown.
    if (!current || !current->isSelected())
        return;
    for (int i = 0; i < m_Preview->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_Preview->topLevelItem(i);
        if (item->isSelected())
            rows->AddItemToTail(item->data(0, Qt::UserRole).toUInt());
    }
}

void TRV_SizeExportDlg::SaveData()
{
    // Checked before the file prompt, so nobody picks a name for a table that has no rows.
    if (m_Data.Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No data to save.");
        return;
    }
    const QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(
        this, "Save Data To CSV Report", TRV_GuiDefaultReportPath("Harbrook Export Data", "csv"), "CSV Files (*.csv)");
    const QString path = TRV_GuiNormalizeChosenPath(chosen);
    // No path means no file was chosen; the save ends without a message.
    if (path.isEmpty())
        return;
    TRV_List<uint32_t> rows;
    ChosenRows(&rows);
    if (!m_Data.Save(path.toUtf8().constData(), &m_Profile, &rows)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", QString("Cannot save the data to %1").arg(path));
        return;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Operation Successfully Completed");
}

int TRV_SizeExportDlg::IsPlainTableName(const char* name)
{
    // SQL has no parameter binding for a table name, so the name is limited to characters that
    // cannot end an identifier. "Sizes_2" passes; "2Sizes", "_x", "a-b" and an empty name do not.
    // The explicit ranges keep the test independent of the locale and turn down the bytes of
    // non-ASCII letters.
    if (!name || !((*name >= 'A' && *name <= 'Z') || (*name >= 'a' && *name <= 'z')))
        return 0;
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return 0;
    }
    return 1;
}

void TRV_SizeExportDlg::ExportData()
{
    TRV_SqlManager manager(m_Config, m_UserConfig, m_Params);
    // The checks run from cheap to costly: rows, table name, data source setting and last the
    // connection, so that nothing is opened for a request that would be refused anyway.
    if (m_Data.Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No data to export.");
        return;
    }
    TRV_EntryDlg entry(this, "Enter Database Table Name", 0);
    entry.AddEntry("Database Table Name:", "", 130);
    entry.SetGeometry();
    if (entry.exec() != QDialog::Accepted)
        return;
    char table[260] = "";
    entry.GetData(0, table, sizeof(table));
    // An empty name counts as a change of mind and ends quietly; a malformed one gets an
    // explanation.
    if (!*table)
        return;
    if (!IsPlainTableName(table)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "The table name may hold letters, digits and underscores only, and begins with a "
                               "letter.");
        return;
    }
    // A data source the user named but did not enable is not used; without
    // one the embedded report database serves, as for the report database
    // window.
    if (TRV_SqlDataSource::IsSwitchedOff(m_UserConfig)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "In order to enable database export, open the 'Options' dialog\nand specify a valid "
                               "ODBC data source, user name and password.");
        return;
    }
    const std::string source = TRV_SqlDataSource::Get(m_UserConfig);
    char error[4096] = "";
    // An empty source skips the connection attempt; error is then still empty and the message has
    // its first line alone. Without a user configuration, the user name and password are passed as
    // empty strings.
    if (source.empty() || !manager.Connect(source.c_str(), m_UserConfig ? m_UserConfig->GetOdbcUser() : "",
                                           m_UserConfig ? m_UserConfig->GetOdbcPassword() : "", error,
                                           sizeof(error))) {
        QString text = "Unable to connect to the specified ODBC data source.";
        if (*error)
            text += "\n" + QString::fromUtf8(error);
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", text);
        return;
    }
    TRV_List<uint32_t> rows;
    ChosenRows(&rows);
    if (!m_Data.Export(&manager, table, &m_Profile, &rows)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                               QString("Cannot export the data into the table %1").arg(QString::fromUtf8(table)));
        return;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Operation Successfully Completed");
}

int TRV_SizeExportDlg::StoreProfiles(const char* method)
{
    // Sends the whole list, not the single changed profile. A failure is reported under the
    // caller's method name, and the change stays in m_Profiles, so the menu still shows it.
    if (m_Server && m_Server->SetExportProfiles(&m_Profiles))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExportDlg::%s: cannot set export profiles", method);
    return 0;
}

void TRV_SizeExportDlg::AddExportProfile()
{
    TRV_EntryDlg entry(this, "Enter Profile Name", 0);
    entry.AddEntry("Profile Name:", "", 130);
    entry.SetGeometry();
    if (entry.exec() != QDialog::Accepted)
        return;
    char name[260] = "";
    entry.GetData(0, name, sizeof(name));
    if (!*name)
        return;
    TRV_ExportProfile* added = nullptr;
    // The current settings in m_Profile serve as the content of the new profile. If the list
    // refuses it, nothing is sent and the menu stays as it is.
    if (!m_Profiles.AddProfile(name, &m_Profile, &added))
        return;
    StoreProfiles("AddExportProfile");
    UpdateProfilesMenu();
}

void TRV_SizeExportDlg::SaveExportProfile()
{
    // The wizard starts without a profile name and gets one when a profile is picked from the
    // menu. With no name there is no entry to overwrite, so the settings are added as a new
    // profile.
    if (!*m_Profile.GetProfileName()) {
        AddExportProfile();
        return;
    }
    // SetProfile takes the stored profile's id and name into its content:
    // a copy keeps the current profile as it is.
    TRV_ExportProfile content;
    if (!content.SetContent(&m_Profile) || !m_Profiles.SetProfile(m_Profile.GetProfileName(), &content))
        return;
    StoreProfiles("SaveExportProfile");
    UpdateProfilesMenu();
}

void TRV_SizeExportDlg::EditExportProfiles()
{
    TRV_ExportProfilesDlg editor(this);
    // The editor works on its own copy, so Cancel leaves m_Profiles alone. The settings in use are
    // a further copy in m_Profile and do not follow edits made here until the profile is picked
    // again.
    if (!editor.FillDialog(&m_Profiles) || editor.exec() != QDialog::Accepted)
        return;
    if (editor.GetData(&m_Profiles))
        StoreProfiles("EditExportProfiles");
    // Runs even if GetData fails, because the menu's pointers may no longer match the list after
    // the attempt.
    UpdateProfilesMenu();
}

void TRV_SizeExportDlg::ProfileSelected(QAction* action)
{
    // Command entries carry no data, so the conversion yields null and they are ignored here;
    // their own slots do the work.
    auto* profile = action ? static_cast<TRV_ExportProfile*>(action->data().value<void*>()) : nullptr;
    if (!profile || !m_Profile.SetContent(profile))
        return;
    setWindowTitle(QString("Data Export Wizard - %1").arg(QString::fromUtf8(m_Profile.GetProfileName())));
    // Columns first, since ApplySort places its arrow on one of them, and the sort before the
    // redraw. The rows themselves are not rebuilt: a different level in the chosen profile takes
    // effect with the next Update.
    UpdateColumns();
    UpdateControls();
    ApplySort();
    UpdateView();
}
