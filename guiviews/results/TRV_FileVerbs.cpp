/*
 * Runs the file commands of a result window and fills its menus from one table. AddTo turns table
 * rows into menu entries whose slots are the verb methods, and Run calls the same slots by name.
 * Each verb first looks for a function bound by the window and runs that instead; without one, the
 * verbs that work on paths ask m_Paths for the selection at that moment. Verbs that only the
 * window can carry out must be bound before AddTo builds a menu with them. Messages to the user go
 * through Say.
 */
#include "results/TRV_FileVerbs.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_ShellExecute.h"
#include "containers/TRV_List.h"
#include "core/TRV_Reporter.h"
#include "filetools/TRV_FilePropDlg.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "results/TRV_ResultMenuRows.h"

struct TRV_FileVerbs::Row {
    const char* Name;
    TRV_ResultMenuRow<TRV_FileVerbs> Entry;
    // 1: the verb has nothing of its own to do; the window binds what it
    // does.
    int WindowsOwn;
};

namespace {

using V = TRV_FileVerbs;

std::string DirectoryOf(const std::string& path)
{
    char directory[TRV_MAX_PATH] = {};
    return TRV_GetDirName(path.c_str(), directory, sizeof(directory)) ? std::string(directory) : std::string();
}

std::string Normalized(const std::string& path)
{
    char normal[TRV_MAX_PATH] = {};
    return TRV_NormalizePath(path.c_str(), normal, sizeof(normal), 1) ? std::string(normal) : std::string();
}

}  // namespace

// The verbs of every result window: name, icon, text, slot, read-only mark.
static const TRV_FileVerbs::Row kVerbRows[] = {
    {"Open", {nullptr, "Open File ...", &V::Open, 0}, 0},
    {"OpenWith", {nullptr, "Open With ...", &V::OpenWith, 0}, 0},
    {"OpenLocation", {":/images/dir_16px.png", "Open Location in File Manager ...", &V::OpenLocation, 0}, 0},
    {"CopyNames", {nullptr, "Copy Names To Clipboard ...", &V::CopyNames, 0}, 0},
    {"CopyDetails", {nullptr, "Copy Details To Clipboard ...", &V::CopyDetails, 0}, 1},
    {"ExportToDatabase", {":/images/database_16px.png", "Export To SQL Database ...", &V::ExportToDatabase, 0}, 1},
    {"Properties", {":/images/options_16px.png", "Properties ...", &V::Properties, 0}, 0},
};

TRV_FileVerbs::TRV_FileVerbs(QWidget* window, PathSource paths, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                             TRV_ConfigObj* profile)
    : QObject(window),
      m_Window(window),
      m_Paths(std::move(paths)),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile)
{
}

const TRV_FileVerbs::Row* TRV_FileVerbs::FindRow(const char* name)
{
    // A null name matches no row, so Bind and Run can pass theirs on unchecked.
    for (const Row& row : kVerbRows) {
        if (name && std::strcmp(row.Name, name) == 0)
            return &row;
    }
    return nullptr;
}

std::vector<std::string> TRV_FileVerbs::Names()
{
    std::vector<std::string> names;
    for (const Row& row : kVerbRows)
        names.push_back(row.Name);
    return names;
}

std::vector<std::string> TRV_FileVerbs::TreeSelection(const QTreeWidget* view, int column)
{
    std::vector<std::string> paths;
    // A row can stay current after it has been deselected. The view then counts as having no
    // selection, even if other rows are selected.
    const QTreeWidgetItem* current = view->currentItem();
    if (!current || !current->isSelected())
        return paths;
    // The iterator takes a non-const tree, though the tree is only read here. Selected rows with
    // no text in the column are dropped.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(view), QTreeWidgetItemIterator::Selected); *it; ++it) {
        if (!(*it)->text(column).isEmpty())
            paths.push_back((*it)->text(column).toStdString());
    }
    return paths;
}

void TRV_FileVerbs::Bind(const char* name, std::function<void()> run)
{
    // Names are checked here so that a misspelt one is logged rather than stored and never run.
    if (!FindRow(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileVerbs::Bind: no such verb - %s", name ? name : "");
        return;
    }
    m_Bound.emplace_back(name, std::move(run));
}

const std::function<void()>* TRV_FileVerbs::BoundRun(const char* name) const
{
    // The first binding of a name wins. The result points into m_Bound, so it must be used before
    // another Bind, which may move the elements.
    for (const auto& bound : m_Bound) {
        if (bound.first == name)
            return &bound.second;
    }
    return nullptr;
}

void TRV_FileVerbs::AddTo(QMenu* menu, std::initializer_list<TRV_FileVerbEntry> entries, int readOnly)
{
    for (const TRV_FileVerbEntry& entry : entries) {
        if (std::strcmp(entry.Name, "-") == 0) {
            menu->addSeparator();
            continue;
        }
        const Row* row = FindRow(entry.Name);
        if (!row || (row->WindowsOwn && !BoundRun(row->Name))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileVerbs::AddTo: %s - %s", row ? "nothing bound to" : "no such verb",
                       entry.Name);
            continue;
        }
        // A copy is changed, so the shared table keeps its wording. Text and icon are replaced
        // together: an OpenLocation entry with its own text and no icon loses the table's
        // directory image.
        TRV_ResultMenuRow<TRV_FileVerbs> shown = row->Entry;
        if (entry.Text) {
            shown.Text = entry.Text;
            shown.Icon = entry.Icon;
        }
        TRV_AddResultMenuRow(menu, this, shown, readOnly);
    }
}

int TRV_FileVerbs::Run(const char* name)
{
    // The result 1 means that the verb was found, not that it succeeded: Open on a missing file
    // still gives 1. The read-only mark is not looked at here, only passed on by AddTo.
    const Row* row = FindRow(name);
    if (!row)
        return 0;
    (this->*row->Entry.Slot)();
    return 1;
}

void TRV_FileVerbs::Say(int warning, const char* text)
{
    TRV_GuiPrompt::Message(m_Window, warning ? QMessageBox::Warning : QMessageBox::Information,
                           warning ? "Warning" : "Message", text);
}

std::string TRV_FileVerbs::FirstLocalPath()
{
    const std::vector<std::string> paths = m_Paths();
    // The order matters: with nothing selected the local check is not asked, so it cannot show a
    // message for a verb that has nothing to act on. Callers stop silently on an empty result.
    if (paths.empty() || paths.front().empty() || (m_LocalCheck && !m_LocalCheck()))
        return std::string();
    return Normalized(paths.front());
}

void TRV_FileVerbs::Open()
{
    if (const auto* run = BoundRun("Open"))
        return (*run)();
    const std::string path = FirstLocalPath();
    if (path.empty())
        return;
    // Tested before opening, so that a missing file is not reported as one without an application.
    if (!TRV_IsPathExists(path.c_str()))
        return Say(1, kFileMissing);
    if (!TRV_ShellExecute(path.c_str()))
        Say(0, "No application associated with this file type.");
}

void TRV_FileVerbs::OpenWith()
{
    if (const auto* run = BoundRun("OpenWith"))
        return (*run)();
    const std::string path = FirstLocalPath();
    if (path.empty())
        return;
    // Directories never reach the program chooser: they are answered with the window's Directory
    // text when one is set, and opened directly otherwise.
    if (TRV_IsDirExists(path.c_str())) {
        if (m_Texts.Directory)
            return Say(0, m_Texts.Directory);
        TRV_ShellExecute(path.c_str());
        return;
    }
    if (!TRV_IsFileExists(path.c_str()))
        return Say(1, kFileMissing);
    // The program the user picks starts in the file's directory; a failure
    // to start it is logged by the chooser.
    const std::string directory = DirectoryOf(path);
    TRV_ShellExecuteEx(m_Window, path.c_str(), nullptr, directory.empty() ? nullptr : directory.c_str(), 1);
}

void TRV_FileVerbs::OpenLocation()
{
    if (const auto* run = BoundRun("OpenLocation"))
        return (*run)();
    const std::string path = FirstLocalPath();
    if (path.empty())
        return;
    // A directory is its own location; a file's (still there or gone) is
    // the directory that holds it.
    const std::string location = TRV_IsDirExists(path.c_str()) ? path : DirectoryOf(path);
    if (location.empty() || !TRV_IsDirExists(location.c_str()))
        return Say(1, kDirectoryMissing);
    if (!TRV_ShellExecute(location.c_str()))
        Say(1, "Cannot open the selected file location.");
}

void TRV_FileVerbs::CopyNames()
{
    if (const auto* run = BoundRun("CopyNames"))
        return (*run)();
    // The local check is not asked, since only names are copied and no file is opened. Each path
    // ends with a newline, the last one included, so two selected paths give two complete lines.
    const std::vector<std::string> paths = m_Paths();
    if (paths.empty())
        return Say(0, m_Texts.SelectNames);
    std::string text;
    for (const std::string& path : paths)
        text += Normalized(path) + "\n";
    QApplication::clipboard()->setText(QString::fromStdString(text));
    Say(0, m_Texts.NamesCopied);
}

void TRV_FileVerbs::CopyDetails()
{
    // Does nothing when unbound, as the details are known only to the window; AddTo leaves the
    // entry out in that case.
    if (const auto* run = BoundRun("CopyDetails"))
        (*run)();
}

void TRV_FileVerbs::ExportToDatabase()
{
    if (const auto* run = BoundRun("ExportToDatabase"))
        (*run)();
}

void TRV_FileVerbs::Properties()
{
    if (const auto* run = BoundRun("Properties"))
        return (*run)();
    const std::vector<std::string> paths = m_Paths();
    if (paths.empty() || (m_LocalCheck && !m_LocalCheck()))
        return;
    // The pages of one item, or of the whole selection ("3 Files
    // Selected") when several are chosen; what is no longer on disk is
    // left out.
    std::vector<std::string> dirs;
    std::vector<std::string> files;
    for (const std::string& chosen : paths) {
        const std::string path = Normalized(chosen);
        // The directory test comes first, and whatever else exists counts as a file. Of a
        // directory, a file and a deleted file chosen together, the first two are shown; the
        // message appears only when nothing is left.
        if (TRV_IsDirExists(path.c_str()))
            dirs.push_back(path);
        else if (TRV_IsPathExists(path.c_str()))
            files.push_back(path);
    }
    if (dirs.empty() && files.empty())
        return Say(1, kItemMissing);
    TRV_FilePropDlg::ShowPaths(m_Window, m_Config, m_UserConfig, m_Profile, dirs, files);
}
