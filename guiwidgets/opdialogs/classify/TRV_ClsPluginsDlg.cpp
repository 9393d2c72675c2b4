/*
 * Shows the plug-ins of a user configuration as a flat list and carries out the operations on
 * them. The name in column 1 is the link between a row and its record: a slot reads it from the
 * row and looks the record up again. Adding, editing, copying and renaming work on a local module
 * object, which goes to the sink first, then into the module list, and last through Commit, which
 * refills the rows and saves the configuration. A cancelled prompt or a refused store returns
 * before the module list is touched. Exporting writes files and leaves the configuration as it is.
 */
#include "opdialogs/classify/TRV_ClsPluginsDlg.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cstring>
#include <memory>
#include <string>

#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "opdialogs/classify/TRV_ClsPluginDlg.h"
#include "opdialogs/classify/TRV_ClsPluginSink.h"
#include "opdialogs/classify/TRV_ClsPluginsView.h"
#include "opdialogs/TRV_OpDlgSupport.h"

namespace {

// Shared by the tooltip of the row and the message that refuses the change, so both give the same
// reason.
constexpr const char* kNotCustomizable = "This plug-in is not customizable.";
constexpr const char* kProtected = "This plug-in is protected.";
// Records with another mode are listed, and can be moved or exported, but ChangeablePlugin refuses
// them for editing, copying and renaming.
constexpr uint32_t kManualMode = 0;

QString StartDirectory()
{
    return TRV_GuiDefaultDirectory();
}

// Gives the path as UTF-8 in its normalised form. When normalising fails, the path goes back as
// the user chose it, so the caller gets a usable string either way and the later file call
// decides.
std::string Normalised(const QString& path)
{
    char normalised[TRV_MAX_PATH];
    if (TRV_NormalizePath(path.toUtf8().constData(), normalised, sizeof(normalised), 1))
        return normalised;
    return path.toUtf8().toStdString();
}

}  // namespace

// The list is built before the buttons because CreatePluginList installs the layout that
// CreateControlButtons adds its row to. The rows are not filled here: the caller runs FillDialog,
// and sets a sink if changes are to go through one.
TRV_ClsPluginsDlg::TRV_ClsPluginsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    setModal(true);
    setWindowTitle("Manage File Classification Plug-ins");
    setSizeGripEnabled(true);
    CreatePluginList();
    CreateControlButtons();
    resize(560, 302);
    setMinimumSize(560, 302);
    m_CloseButton->setFocus();
}

int TRV_ClsPluginsDlg::CreatePluginList()
{
    auto* layout = new QVBoxLayout(this);
    m_List = new TRV_ClsPluginsView(this, this);
    TRV_GuiSetupList(m_List, 1);
    m_List->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setColumnCount(3);
    // Column 0 holds the icon, column 1 the plug-in name and column 2 the customizable mark. The
    // widths add up to 24 + 380 + 60 = 464, which fits the minimum dialog width of 560.
    m_List->setHeaderLabels(QStringList() << "" << "File Classification Plug-in" << "Customizable");
    m_List->setColumnWidth(0, 24);
    m_List->setColumnWidth(1, 380);
    m_List->setColumnWidth(2, 60);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_ClsPluginsDlg::ItemClicked);
    layout->addWidget(m_List, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    return 1;
}

int TRV_ClsPluginsDlg::CreateControlButtons()
{
    auto* row = new QHBoxLayout();
    // A null icon leaves the button with its text alone. The buttons are children of the dialog,
    // which deletes them.
    auto button = [&](const char* text, unsigned long width, const char* icon) {
        auto* made = new TRV_ToolButton(this, text, width);
        if (icon)
            made->SetSmallIcon(icon);
        return made;
    };
    m_AddButton = button("Add", 60, ":/images/add_16px.png");
    m_DeleteButton = button("Delete", 68, ":/images/file_delete_16px.png");
    m_ImportButton = button("Import", 68, ":/images/link_16px.png");
    m_ExportButton = button("Export", 68, ":/images/floppy_disk_16px.png");
    m_ExportQlyButton = button("Export QLY", 76, nullptr);
    m_CloseButton = button("Close", 60, nullptr);
    row->addWidget(m_AddButton);
    row->addWidget(m_DeleteButton);
    row->addStretch(1);
    row->addWidget(m_ImportButton);
    row->addWidget(m_ExportButton);
    row->addWidget(m_ExportQlyButton);
    row->addStretch(1);
    row->addWidget(m_CloseButton);
    // The cast relies on CreatePluginList having set a QVBoxLayout on the dialog; without it
    // layout() would be null here.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(m_AddButton, &QToolButton::clicked, this, &TRV_ClsPluginsDlg::AddPlugin);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_ClsPluginsDlg::DeletePlugins);
    connect(m_ImportButton, &QToolButton::clicked, this, &TRV_ClsPluginsDlg::ImportPlugin);
    connect(m_ExportButton, &QToolButton::clicked, this, &TRV_ClsPluginsDlg::ExportPluginsXml);
    connect(m_ExportQlyButton, &QToolButton::clicked, this, &TRV_ClsPluginsDlg::ExportPluginsQly);
    // Closing has nothing left to save, since the slots that change plug-ins have already
    // committed their work.
    connect(m_CloseButton, &QToolButton::clicked, this, &QDialog::accept);
    return 1;
}

int TRV_ClsPluginsDlg::FillDialog()
{
    return UpdatePluginList();
}

// Rebuilds the rows in the order of the module list. clear() deletes the old items, so an item
// pointer taken before this call must not be used after it. A null or empty name leaves no row
// selected by this method, and a name that matches no plug-in does the same.
int TRV_ClsPluginsDlg::UpdatePluginList(const char* name)
{
    m_List->clear();
    for (const auto* node = m_UserConfig->GetModuleList()->GetHead(); node; node = node->m_Next) {
        const TRV_ClsModuleInfo* info = node->m_Item;
        auto* item = new QTreeWidgetItem(m_List);
        item->setIcon(0, QIcon(QString(":/images/") + info->GetIconName()));
        // Must stay the bare module name: the slots read this text back as the key for
        // GetModuleInfo.
        item->setText(1, QString::fromUtf8(info->GetModuleName()));
        // Customizable: a manual plug-in that is not protected; a protected
        // one is only copied (the copy can be edited).
        if (info->GetMode() != kManualMode) {
            item->setIcon(2, QIcon(":/images/status_idle_16px.png"));
            item->setToolTip(2, kNotCustomizable);
        } else if (info->IsProtected()) {
            item->setIcon(2, QIcon(":/images/lock_16px.png"));
            item->setToolTip(2, "This plug-in is protected: copy it to customize the copy.");
        } else {
            item->setIcon(2, QIcon(":/images/ok_16px.png"));
            item->setToolTip(2, "This plug-in can be edited.");
        }
        // Selecting the row again lets the user go on with the same plug-in, for example move it
        // up several times in a row.
        if (name && *name && strcmp(name, info->GetModuleName()) == 0) {
            m_List->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    return 1;
}

// Last step of a change, run once the module list holds its new state. A caller that changes
// several plug-ins calls it once at the end, so the configuration is saved once for the whole
// batch.
void TRV_ClsPluginsDlg::Commit(const char* name)
{
    UpdatePluginList(name);
    m_UserConfig->SaveConfig();
}

// The record still belongs to the configuration; the caller must not delete it, nor use it after
// the module list has dropped it.
TRV_ClsModuleInfo* TRV_ClsPluginsDlg::SelectedPlugin(const char* missingPrefix) const
{
    QTreeWidgetItem* item = m_List->currentItem();
    // The current row can be unselected: in this selection mode a Ctrl+click takes the selection
    // off a row but leaves it current. Such a row counts as no selection.
    if (!item || !item->isSelected())
        return nullptr;
    const std::string name = item->text(1).toUtf8().toStdString();
    TRV_ClsModuleInfo* info = nullptr;
    if (!m_UserConfig->GetModuleInfo(name.c_str(), &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%sInvalid plugin name - %s", missingPrefix, name.c_str());
        return nullptr;
    }
    return info;
}

// The mode is tested before the protection, the same order as in UpdatePluginList, so the message
// agrees with the icon in the row. A missing selection or record gives null without a message box.
// With copy set, a protected manual plug-in passes, because the copy is stored under another name
// and the source stays unchanged.
TRV_ClsModuleInfo* TRV_ClsPluginsDlg::ChangeablePlugin(const char* missingPrefix, bool copy)
{
    TRV_ClsModuleInfo* info = SelectedPlugin(missingPrefix);
    if (!info)
        return nullptr;
    if (info->GetMode() != kManualMode) {
        TRV_Inform(this, kNotCustomizable);
        return nullptr;
    }
    if (!copy && info->IsProtected()) {
        TRV_Inform(this, kProtected);
        return nullptr;
    }
    return info;
}

// Gives 1 with the chosen name written to the buffer, 0 when the user cancels or the name is
// taken. No buffer size is passed, so callers hand in an array of TRV_MAX_NAME characters.
int TRV_ClsPluginsDlg::AskNewName(const char* title, const char* label, const char* initial, char* name) const
{
    // The method is const, but the prompts need a non-const widget as their parent.
    auto* self = const_cast<TRV_ClsPluginsDlg*>(this);
    if (!TRV_AskSafeName(self, title, label, initial, "Please, enter the plug-in name.", name))
        return 0;
    // This also catches a copy or rename confirmed with the suggested name unchanged, since that
    // name is still in the list.
    if (m_UserConfig->GetModuleList()->IsModuleExists(name)) {
        TRV_Inform(self, "The specified plug-in name is already in use.");
        return 0;
    }
    return 1;
}

// Called before the module list is changed: on 0 the caller must leave its own plug-ins alone, so
// both sides keep the same set. The user has then already seen the reason, and the caller need not
// report it.
int TRV_ClsPluginsDlg::SinkStore(TRV_ClsModule* module)
{
    std::string reason;
    // Without a sink the test ends at the first operand and the change counts as accepted.
    if (!m_Sink || m_Sink->StorePlugin(module, &reason))
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", QString::fromStdString(reason));
    return 0;
}

int TRV_ClsPluginsDlg::SinkRemove(const char* name)
{
    std::string reason;
    if (!m_Sink || m_Sink->RemovePlugin(name, &reason))
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", QString::fromStdString(reason));
    return 0;
}

// The editor changes the module in place, even if the user cancels afterwards. Callers therefore
// pass a local module and drop it on 0, which leaves the stored plug-in as it was.
int TRV_ClsPluginsDlg::RunEditor(TRV_ClsModule* module)
{
    TRV_ClsPluginDlg editor(this, m_Config, m_UserConfig, m_Profile, module);
    editor.FillDialog();
    return editor.exec() == QDialog::Accepted ? 1 : 0;
}

// The arguments are not needed: a double click has made its row current, and EditPlugin reads the
// current row.
void TRV_ClsPluginsDlg::ItemClicked(QTreeWidgetItem*, int)
{
    EditPlugin();
}

// Nothing is stored until the editor is accepted, so cancelling either the name prompt or the
// editor leaves no trace of the new plug-in.
void TRV_ClsPluginsDlg::AddPlugin()
{
    TRV_ClsModule module(m_Config, m_UserConfig, m_Profile);
    char name[TRV_MAX_NAME];
    if (!AskNewName("Add Plug-in", "Plug-in Name:", "", name))
        return;
    module.SetModuleName(name);
    module.SetProtected(0);
    module.SetModuleAuthor("Unknown");
    // A plug-in file names its own version and the product's it was made by.
    module.SetModuleVersion("1.0");
    module.SetHbkVersion(TRV_HBK_PRODUCT_VERSION);
    if (!RunEditor(&module) || !SinkStore(&module))
        return;
    if (!m_UserConfig->GetModuleList()->AddModule(m_Config, m_UserConfig, &module)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginsDlg::AddPlugin: cannot add plug-in - %s", name);
        return;
    }
    Commit(name);
}

// Works on a module loaded from the plug-in's file. The order is editor, sink, module list,
// Commit, and a 0 from any of the first three ends the method with the list and its rows
// untouched.
void TRV_ClsPluginsDlg::EditPlugin()
{
    TRV_ClsModuleInfo* info = ChangeablePlugin("", false);
    if (!info)
        return;
    // Copied because the name is needed after SaveModule, when the record it came from may no
    // longer be the same.
    const std::string name = info->GetModuleName();
    TRV_ClsModule module(m_Config, m_UserConfig, m_Profile);
    if (!module.Load(info->GetFileName(), 1, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginsDlg::EditPlugin: Cannot load plugin file - %s", info->GetFileName());
        return;
    }
    if (!RunEditor(&module) || !SinkStore(&module))
        return;
    if (!m_UserConfig->GetModuleList()->SaveModule(m_Config, m_UserConfig, &module)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginsDlg::EditPlugin: cannot save plug-in - %s", name.c_str());
        return;
    }
    Commit(name.c_str());
}

// Loads the source under its own name, then renames the module in memory and adds it as a new
// plug-in. The editor is not opened; the user can edit the copy afterwards.
void TRV_ClsPluginsDlg::CopyPlugin()
{
    TRV_ClsModuleInfo* info = ChangeablePlugin("TRV_ClsPluginsDlg::CopyPlugin: ", true);
    if (!info)
        return;
    char name[TRV_MAX_NAME];
    if (!AskNewName("Copy Plug-in", "New Plug-in Name:", info->GetModuleName(), name))
        return;
    TRV_ClsModule module(m_Config, m_UserConfig, m_Profile);
    if (!module.Load(info->GetFileName(), 1, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginsDlg::CopyPlugin: Cannot load plugin file - %s", info->GetFileName());
        return;
    }
    module.SetModuleName(name);
    // The source may be protected, and the loaded module would carry that over. Clearing it is
    // what makes the copy editable.
    module.SetProtected(0);
    module.SetModuleAuthor("Unknown");
    if (!SinkStore(&module))
        return;
    if (!m_UserConfig->GetModuleList()->AddModule(m_Config, m_UserConfig, &module)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginsDlg::CopyPlugin: cannot add plug-in - %s", name);
        return;
    }
    Commit(name);
}

// A rename is an add under the new name followed by a delete of the old one. Renaming "A" to "B"
// has both in the module list for a moment; if "B" is refused or cannot be added, the method
// returns with "A" still there.
void TRV_ClsPluginsDlg::RenamePlugin()
{
    TRV_ClsModuleInfo* info = ChangeablePlugin("TRV_ClsPluginsDlg::RenamePlugin: ", false);
    if (!info)
        return;
    // Copied before the list changes: the text is needed to delete the old plug-in, and the record
    // is dropped with it.
    const std::string old = info->GetModuleName();
    char name[TRV_MAX_NAME];
    if (!AskNewName("Rename Plug-in", "New Plug-in Name:", old.c_str(), name))
        return;
    TRV_ClsModule module(m_Config, m_UserConfig, m_Profile);
    if (!module.Load(info->GetFileName(), 1, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load plugin file - %s", info->GetFileName());
        return;
    }
    module.SetModuleName(name);
    // The new name is stored before the old one goes, there as here.
    if (!SinkStore(&module))
        return;
    if (!m_UserConfig->GetModuleList()->AddModule(m_Config, m_UserConfig, &module)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginsDlg::RenamePlugin: cannot add plug-in - %s", name);
        return;
    }
    SinkRemove(old.c_str());
    m_UserConfig->GetModuleList()->DeleteModule(old.c_str());
    Commit(name);
}

// Deletes the selected rows one by one after a single confirmation. The rows stay in the widget
// during the loop and are refilled by Commit, so the row indexes remain valid while the module
// list shrinks.
void TRV_ClsPluginsDlg::DeletePlugins()
{
    QTreeWidgetItem* current = m_List->currentItem();
    if (!current || !current->isSelected()) {
        TRV_Inform(this, "Select one or more plug-ins to delete.");
        return;
    }
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "Are you sure you want to delete the selected plug-ins?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        if (!item->isSelected())
            continue;
        const std::string name = item->text(1).toUtf8().toStdString();
        TRV_ClsModuleInfo* info = nullptr;
        // A row without its record is skipped: the plug-ins deleted before
        // it are gone already, and the list and the configuration must say so.
        if (!m_UserConfig->GetModuleInfo(name.c_str(), &info)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginsDlg::DeletePlugins: Invalid plugin name - %s", name.c_str());
            continue;
        }
        // A protected plug-in is logged and passed over, and the rest of the selection is still
        // deleted.
        if (info->IsProtected()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginsDlg::DeletePlugins: Cannot delete protected plugin - %s",
                       name.c_str());
            continue;
        }
        // A refusal ends the loop but not the method. With A, B and C selected and B refused, A is
        // gone, B and C stay, and Commit still runs so that the removal of A is shown and saved.
        if (!SinkRemove(name.c_str()))
            break;
        m_UserConfig->GetModuleList()->DeleteModule(name.c_str());
    }
    Commit(nullptr);
}

// Writes each selected plug-in to a file named after it in one chosen directory: a plug-in
// "Invoices" becomes Invoices.xml with format 1 and Invoices.qly with format 0. The result 1 means
// the loop reached its end, not that every file was written, since protected, unloadable and
// declined plug-ins are skipped. The result is 0 without a selection or directory, or when a row
// has no record.
int TRV_ClsPluginsDlg::DoExportPlugins(uint32_t format)
{
    QTreeWidgetItem* current = m_List->currentItem();
    if (!current || !current->isSelected()) {
        TRV_Inform(this, "Select one or more plugins to export.");
        return 0;
    }
    QString chosen = TRV_GuiPrompt::Current()->GetExistingDirectory(this, "Select Destination Directory",
                                                                    StartDirectory());
    if (chosen.isEmpty())
        return 0;
    const std::string directory = Normalised(chosen);
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        if (!item->isSelected())
            continue;
        const std::string name = item->text(1).toUtf8().toStdString();
        TRV_ClsModuleInfo* info = nullptr;
        if (!m_UserConfig->GetModuleInfo(name.c_str(), &info)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid module name - %s", name.c_str());
            return 0;
        }
        if (info->IsProtected()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot export protected plugin - %s", name.c_str());
            continue;
        }
        // A fresh module for each plug-in, so nothing of the one exported before can end up in
        // this file.
        TRV_ClsModule module(m_Config, m_UserConfig, m_Profile);
        if (!module.Load(info->GetFileName(), 0, 0))
            continue;
        char path[TRV_MAX_PATH];
        const std::string file = name + (format ? ".xml" : ".qly");
        if (!TRV_PathJoin(directory.c_str(), file.c_str(), path, sizeof(path)))
            continue;
        // An export never replaces a file unasked, and says when it fails.
        if (QFileInfo::exists(QString::fromUtf8(path)) &&
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                                   QString("The file %1 already exists.\nDo you want to replace it?")
                                       .arg(QString::fromUtf8(path)),
                                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            continue;
        int written = format ? module.ExportXml(path) : module.Export(path);
        if (!written)
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                                   QString("Cannot export plug-in to - %1").arg(QString::fromUtf8(path)));
    }
    // Refills the rows, which also drops the selection. Commit is not used because an export
    // changes nothing in the configuration.
    UpdatePluginList();
    return 1;
}

void TRV_ClsPluginsDlg::ExportPluginsXml()
{
    DoExportPlugins(1);
}

void TRV_ClsPluginsDlg::ExportPluginsQly()
{
    DoExportPlugins(0);
}

// Takes several files at once, and the two kinds may be mixed. A file that cannot be loaded for
// the sink, or that the sink refuses, is skipped, and the remaining files are still tried.
void TRV_ClsPluginsDlg::ImportPlugin()
{
    QStringList files = TRV_GuiPrompt::Current()->GetOpenFileNames(
        this, "Select Plug-in Files to Import", StartDirectory(), "XML Files (*.xml);;QLY Files (*.qly)");
    if (files.isEmpty())
        return;
    for (const QString& file : files) {
        const std::string path = Normalised(file);
        // The sink takes a module, not a path, so the file is loaded here for it. ImportModule
        // then reads the same path itself, and without a sink this step is not needed.
        if (m_Sink) {
            TRV_ClsModule module(m_Config, m_UserConfig, m_Profile);
            if (!module.Load(path.c_str(), 0, 0) || !SinkStore(&module))
                continue;
        }
        m_UserConfig->GetModuleList()->ImportModule(m_Config, m_UserConfig, m_Profile, path.c_str());
    }
    // One refill and one save for all files. No row is selected, as several plug-ins may have been
    // added.
    Commit(nullptr);
}

// Moves the plug-in one step, up when the argument is not 0 and down otherwise. The sink is not
// involved: the order changes in the user configuration alone.
void TRV_ClsPluginsDlg::MovePlugin(int up)
{
    QTreeWidgetItem* item = m_List->currentItem();
    if (!item || !item->isSelected())
        return;
    const std::string name = item->text(1).toUtf8().toStdString();
    TRV_ClsModuleList* list = m_UserConfig->GetModuleList();
    for (const auto* node = list->GetHead(); node; node = node->m_Next) {
        if (strcmp(node->m_Item->GetModuleName(), name.c_str()) == 0) {
            if (up)
                list->MoveItemUp(node->m_Id);
            else
                list->MoveItemDown(node->m_Id);
            // The move has changed the order of the nodes, so following m_Next from here would no
            // longer walk the list as it was.
            break;
        }
    }
    Commit(name.c_str());
}

void TRV_ClsPluginsDlg::MovePluginUp()
{
    MovePlugin(1);
}

void TRV_ClsPluginsDlg::MovePluginDown()
{
    MovePlugin(0);
}

// The actions are enabled whatever is selected; the slots check the selection and the state of the
// plug-in themselves.
QMenu* TRV_ClsPluginsDlg::BuildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(QIcon(":/images/add_16px.png"), "Add Plug-in ...", this, &TRV_ClsPluginsDlg::AddPlugin);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/options_16px.png"), "Edit Plug-in ...", this, &TRV_ClsPluginsDlg::EditPlugin);
    menu->addAction("Copy Plug-in ...", this, &TRV_ClsPluginsDlg::CopyPlugin);
    menu->addAction("Rename Plug-in ...", this, &TRV_ClsPluginsDlg::RenamePlugin);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/link_16px.png"), "Import Plug-in ...", this, &TRV_ClsPluginsDlg::ImportPlugin);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/floppy_disk_16px.png"), "Export To XML File ...", this,
                    &TRV_ClsPluginsDlg::ExportPluginsXml);
    menu->addAction("Export To QLY File ...", this, &TRV_ClsPluginsDlg::ExportPluginsQly);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/arrow_up_16px.png"), "Move Plug-in Up", this, &TRV_ClsPluginsDlg::MovePluginUp);
    menu->addAction(QIcon(":/images/arrow_down_16px.png"), "Move Plug-in Down", this,
                    &TRV_ClsPluginsDlg::MovePluginDown);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/file_delete_16px.png"), "Delete Plug-in", this, &TRV_ClsPluginsDlg::DeletePlugins);
    return menu;
}

// exec() returns once the menu is closed, and a chosen slot has run by then. The unique_ptr
// deletes the menu at that point; otherwise each request would leave one more menu behind as a
// child of the dialog.
int TRV_ClsPluginsDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(BuildContextMenu(this));
    menu->exec(event->globalPos());
    return 1;
}
