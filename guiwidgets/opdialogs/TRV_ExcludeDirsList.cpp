/*
 * Keeps the excluded directories as rows whose column 1 text is the only copy of the path.
 * FillList loads the rows from the exclude object and UpdateList writes them back; the commands in
 * between touch only the widget. Adding and editing both go through Ask, which picks the input
 * dialog by m_Compression, and then check for duplicates with IsDirExists. SetCompressionForm
 * should come before FillList, as the flag also decides whether empty names become rows.
 */
#include "opdialogs/TRV_ExcludeDirsList.h"

#include <QIcon>
#include <QMessageBox>
#include <QStringList>

#include <string>
#include <vector>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "inputs/TRV_CommandInputDlg.h"
#include "inputs/TRV_InputDlg.h"

namespace {

constexpr uint32_t kPathBufferSize = 4096;

// Runs the directory input dialog; the entered path, or nothing when it was
// not accepted.
template <class Dialog>
bool AskDirectory(QWidget* parent, const char* title, int browse, const char* current, std::string* path)
{
    // A template because the two input dialogs are used through the same calls. FillDialog is
    // skipped for a null current, the case of adding.
    Dialog dialog(parent, title, 1, browse);
    if (current)
        dialog.FillDialog(current);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    std::vector<char> buffer(kPathBufferSize, '\0');
    dialog.GetInputValue(buffer.data(), kPathBufferSize, 0);
    *path = buffer.data();
    return true;
}

}  // namespace

TRV_ExcludeDirsList::TRV_ExcludeDirsList(QWidget* parent) : QTreeWidget(parent)
{
    TRV_GuiSetupList(this, 0);
    setColumnCount(2);
    setHeaderLabels(QStringList() << "" << "Exclude Directories");
    setColumnWidth(0, 22);
    setColumnWidth(1, 120);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

const char* TRV_ExcludeDirsList::IconOf(const char* path)
{
    return path && path[0] == '$' ? ":/images/action_folder_16px.png" : ":/images/folder_16px.png";
}

int TRV_ExcludeDirsList::AddExcludeDirectory(const char* path)
{
    // Only the compression form refuses an empty path; otherwise null or empty text becomes a row
    // with empty text.
    if (m_Compression && (!path || !*path))
        return 0;
    auto* item = new QTreeWidgetItem(this);
    item->setIcon(0, QIcon(IconOf(path)));
    item->setText(1, QString::fromUtf8(path ? path : ""));
    scrollToItem(item);
    return 1;
}

int TRV_ExcludeDirsList::IsDirExists(const char* path) const
{
    const QByteArray wanted(path ? path : "");
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->text(1).toUtf8() == wanted)
            return 1;
    }
    return 0;
}

int TRV_ExcludeDirsList::FillList(const TRV_ConfigObj* excludeDirs)
{
    clear();
    // The rows are already cleared here, so a null object shows an empty list rather than the
    // previous one.
    if (!excludeDirs)
        return 1;
    for (const TRV_Field* field = excludeDirs->GetFieldList()->GetHead(); field; field = field->GetNext())
        AddExcludeDirectory(field->GetName());
    return 1;
}

int TRV_ExcludeDirsList::UpdateList(TRV_ConfigObj* excludeDirs) const
{
    if (!excludeDirs)
        return 1;
    // Clearing first drops the fields of deleted rows; without it they would survive next to the
    // rows added below.
    excludeDirs->Clear();
    for (int i = 0; i < topLevelItemCount(); ++i)
        excludeDirs->AddField(topLevelItem(i)->text(1).toUtf8().constData(), "", 1);
    return 1;
}

int TRV_ExcludeDirsList::SetCompressionForm()
{
    m_Compression = true;
    setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    return 1;
}

bool TRV_ExcludeDirsList::Ask(const char* title, int browse, const char* current, std::string* path)
{
    // The caller's browse value is ignored here: 1 is passed, so the chooser is offered even when
    // browse is 0.
    if (m_Compression)
        return AskDirectory<TRV_InputDlg>(parentWidget(), title, 1, current, path);
    return AskDirectory<TRV_CommandInputDlg>(parentWidget(), title, browse, current, path);
}

void TRV_ExcludeDirsList::AskAddDirectory(int browse)
{
    std::string path;
    if (!Ask("Add Exclude Directory", browse, nullptr, &path))
        return;
    if (IsDirExists(path.c_str())) {
        TRV_GuiPrompt::Message(parentWidget(), QMessageBox::Information, "Message", kDuplicateMessage);
        return;
    }
    AddExcludeDirectory(path.c_str());
}

void TRV_ExcludeDirsList::AskEditCurrent(int browse)
{
    QTreeWidgetItem* item = currentItem();
    // With extended selection the current row can be unselected, for example after a Ctrl+click on
    // it; such a row is not edited.
    if (!item || !item->isSelected())
        return;
    const std::string old = item->text(1).toUtf8().toStdString();
    std::string path;
    // An unchanged path ends here. Further down, IsDirExists would find the edited row itself and
    // report a duplicate.
    if (!Ask("Edit Exclude Directory", browse, old.c_str(), &path) || path == old)
        return;
    if (IsDirExists(path.c_str())) {
        TRV_GuiPrompt::Message(parentWidget(), QMessageBox::Information, "Message", kDuplicateMessage);
        return;
    }
    // The icon follows the new path: changing "/data" to a path starting with '$' switches to the
    // action folder.
    item->setIcon(0, QIcon(IconOf(path.c_str())));
    item->setText(1, QString::fromUtf8(path.c_str()));
}

void TRV_ExcludeDirsList::DeleteSelected()
{
    // The paths are copied out because clear() deletes the items. With rows a, b, c and b
    // selected, a and c are added again in that order. The new rows start unselected, and the list
    // ends scrolled to the last one.
    std::vector<std::string> kept;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (!topLevelItem(i)->isSelected())
            kept.push_back(topLevelItem(i)->text(1).toUtf8().toStdString());
    }
    clear();
    for (const std::string& path : kept)
        AddExcludeDirectory(path.c_str());
}
