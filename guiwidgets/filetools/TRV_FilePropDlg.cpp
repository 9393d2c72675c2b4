/*
 * Builds and runs a properties window for one path or for a selection of directories and files.
 * Either form of Init sets the selection text, creates the status label and tabs with AddHead,
 * adds the pages and action buttons that suit the selection, and ends with FinishButtons and a
 * first status update. The button slots work on m_Path, which a multiple selection sets only when
 * it lies on a single disk. Pages keep using the path lists while they exist, so the lists must
 * outlive them. ShowPaths wraps the whole sequence in one modal call.
 */
#include "filetools/TRV_FilePropDlg.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_ShellExecute.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Errors.h"
#include "filetools/TRV_DaclDlg.h"
#include "filetools/TRV_FilePropTab.h"
#include "fs/TRV_Acl.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "records/TRV_ExeVersion.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

constexpr int kPropertyWidth = 125;
constexpr int kFileSystemPropertyWidth = 220;

// The number is always written out: 1 gives "1 File", 3 gives "3 Files".
QString Plural(unsigned long count, const char* one, const char* many)
{
    return QString("%1 %2").arg(count).arg(count == 1 ? one : many);
}

}  // namespace

// m_Buttons starts without a parent and joins m_Layout only in FinishButtons. m_Status and m_Tabs
// are not created here but in AddHead, once Init has accepted its input.
TRV_FilePropDlg::TRV_FilePropDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_ConfigObj* profile)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile),
      m_Layout(new QVBoxLayout(this)), m_Buttons(new QHBoxLayout)
{
    setModal(true);
    setSizeGripEnabled(true);
    m_Layout->setSpacing(10);
    resize(452, 436);
    setMinimumSize(452, 436);
}

// Left to QDialog, the pages would be deleted by the base destructor, which runs after the member
// lists m_Directories and m_Files are gone.
TRV_FilePropDlg::~TRV_FilePropDlg()
{
    // The pages (and a running scout with them) go before the lists they
    // walk.
    delete m_Tabs;
    m_Tabs = nullptr;
    // Without a parent the button row was never added to m_Layout, as when Init returned 0, and
    // nothing else would delete it. Once added, it belongs to m_Layout.
    if (!m_Buttons->parent())
        delete m_Buttons;
}

void TRV_FilePropDlg::AddHead()
{
    setWindowTitle("Properties");
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Layout->addWidget(m_Status);
    m_Tabs = new QTabWidget(this);
    m_Layout->addWidget(m_Tabs, 1);
    // Connected while there are no tabs yet, so adding the first page already calls
    // CurrentTabChanged.
    connect(m_Tabs, &QTabWidget::currentChanged, this, &TRV_FilePropDlg::CurrentTabChanged);
}

// The tab widget takes ownership of the page. The same pointer is returned so that a caller can
// create, add and fill a page in one go.
TRV_FilePropTab* TRV_FilePropDlg::AddPage(TRV_FilePropTab* page, const char* title, const char* icon)
{
    m_Tabs->addTab(page, QIcon(icon), title);
    return page;
}

void TRV_FilePropDlg::AddFileSystemPage(const char* path)
{
    auto* page = new TRV_FilePropTab(m_Tabs, this, kFileSystemPropertyWidth);
    AddPage(page, "File System", ":/images/dir_16px.png");
    page->InitFileSystem(path);
}

TRV_ToolButton* TRV_FilePropDlg::AddButton(const char* text, const char* icon)
{
    auto* button = new TRV_ToolButton(this, text, 60);
    if (icon)
        button->SetSmallIcon(icon);
    m_Buttons->addWidget(button);
    return button;
}

// Must follow the last action button: the stretch added here pushes Close to the right end, and a
// button added later would land beyond it. Passing the row to m_Layout also settles its ownership
// for the destructor.
void TRV_FilePropDlg::FinishButtons()
{
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    m_Buttons->addStretch(1);
    TRV_ToolButton* close = AddButton("Close", nullptr);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    m_Layout->addLayout(m_Buttons);
    close->setFocus();
}

// Handles exactly one path. The tabs come out as General, Version for some files, Statistics, Disk
// Space and File System; a disk root has no General page and starts with Disk Space. A null or
// empty path returns 0 before anything is built.
int TRV_FilePropDlg::Init(const char* path, int isDirectory)
{
    if (!path || !path[0])
        return 0;
    m_Path = path;
    m_IsDirectory = isDirectory ? 1 : 0;
    // A disk root counts as a disk only when the caller also says it is a directory.
    const bool disk = isDirectory && TRV_IsDiskRoot(path);
    // Set before AddHead, so the text is in place when the first page added triggers a status
    // update.
    m_Select = std::string("1 ") + (disk ? "Disk" : (isDirectory ? "Directory" : "File")) + " Selected";
    AddHead();
    if (!disk) {
        auto* general = AddPage(new TRV_FilePropTab(m_Tabs, this, kPropertyWidth), "General", ":/images/options_16px.png");
        general->InitGeneral(path);
    }
    if (!isDirectory) {
        char extension[260] = {};
        const char* dotless = TRV_GetExtension(path);
        // Only three-letter extensions can match below, so others leave the buffer zeroed and skip
        // the version lookup. The copy is put in upper case for the comparison: "dll" becomes
        // "DLL", as 'd' (100) minus 32 is 'D' (68).
        if (dotless && strlen(dotless) == 3) {
            TRV_StrnCpy(extension, dotless, sizeof(extension));
            for (char* c = extension; *c; ++c)
                *c = static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 32 : *c);
        }
        if (strcmp(extension, "EXE") == 0 || strcmp(extension, "DLL") == 0) {
            TRV_ExeVersion version;
            uint32_t error = 0;
            // A program file whose version data cannot be loaded just gets no Version page; the
            // error code is not reported. The version object lives only to the end of this block,
            // so the pointer given to InitVersion is good for that call alone.
            if (version.LoadFileInfo(path, &error)) {
                auto* page = AddPage(new TRV_FilePropTab(m_Tabs, this, kPropertyWidth), "Version",
                                     ":/images/select_16px.png");
                page->InitVersion(path, &version);
            }
        }
    }
    (isDirectory ? m_Directories : m_Files).AddItemToTail(0ul, path);
    // The path was put in the dialog's own list first, because these pages are handed the
    // addresses of the lists and not the path.
    auto* statistics = new TRV_FilePropTab(m_Tabs, this, kPropertyWidth);
    auto* space = new TRV_FilePropTab(m_Tabs, this, kPropertyWidth);
    statistics->InitStatistics(&m_Directories, &m_Files);
    space->InitDiskSpace(&m_Directories, &m_Files);
    if (disk) {
        AddPage(space, "Disk Space", ":/images/hard_disk_16px.png");
        AddPage(statistics, "Statistics", ":/images/disk_space_16px.png");
    } else {
        AddPage(statistics, "Statistics", ":/images/disk_space_16px.png");
        AddPage(space, "Disk Space", ":/images/hard_disk_16px.png");
    }
    AddFileSystemPage(path);
    if (isDirectory) {
        connect(AddButton("Explore ...", ":/images/folder_16px.png"), &QToolButton::clicked, this,
                &TRV_FilePropDlg::OpenDirectory);
    } else {
        connect(AddButton("Open File", ":/images/link_16px.png"), &QToolButton::clicked, this,
                &TRV_FilePropDlg::OpenFile);
        connect(AddButton("Open File With ... ", ":/images/profiles_16px.png"), &QToolButton::clicked, this,
                &TRV_FilePropDlg::OpenWith);
    }
    connect(AddButton("Permissions ... ", ":/images/select_16px.png"), &QToolButton::clicked, this,
            &TRV_FilePropDlg::ViewPermissions);
    FinishButtons();
    // The first page may have asked for its status on being added, before it was filled, so the
    // status is shown again now that all is set up.
    CurrentTabChanged(0);
    return 1;
}

// Handles a selection from two lists, either of which may be null. With two or more paths the
// pages work directly on the caller's lists, which must therefore outlive the dialog. An empty
// selection returns 0 with nothing built.
int TRV_FilePropDlg::Init(TRV_List<unsigned long>* directories, TRV_List<unsigned long>* files)
{
    const unsigned long dirs = directories ? directories->Count() : 0;
    const unsigned long fileCount = files ? files->Count() : 0;
    if (dirs + fileCount == 0)
        return 0;
    // A single path gets the fuller window of the other Init, which copies the path into the
    // dialog's own list.
    if (dirs + fileCount == 1)
        return dirs ? Init(directories->GetHead()->m_Name, 1) : Init(files->GetHead()->m_Name, 0);
    // Stays true only if there is at least one directory and each one is a named disk root. Files
    // do not affect it.
    bool allDisks = dirs > 0;
    for (auto* node = dirs ? directories->GetHead() : nullptr; node; node = node->m_Next)
        allDisks &= node->m_Name && TRV_IsDiskRoot(node->m_Name);
    QString select;
    // The mixed case is tested first, so disks picked together with files are counted as
    // directories: two disks and three files give "2 Directories, 3 Files Selected".
    if (dirs && fileCount)
        select = Plural(dirs, "Directory", "Directories") + ", " + Plural(fileCount, "File", "Files") + " Selected";
    else if (allDisks)
        select = Plural(dirs, "Disk", "Disks") + " Selected";
    else if (dirs)
        select = Plural(dirs, "Directory", "Directories") + " Selected";
    else
        select = Plural(fileCount, "File", "Files") + " Selected";
    m_Select = select.toUtf8().toStdString();
    AddHead();
    auto* space = new TRV_FilePropTab(m_Tabs, this, kPropertyWidth);
    auto* statistics = new TRV_FilePropTab(m_Tabs, this, kPropertyWidth);
    space->InitDiskSpace(directories, files);
    statistics->InitStatistics(directories, files);
    if (allDisks) {
        AddPage(space, "Disk Space", ":/images/hard_disk_16px.png");
        AddPage(statistics, "Statistics", ":/images/disk_space_16px.png");
    } else {
        AddPage(statistics, "Statistics", ":/images/disk_space_16px.png");
        AddPage(space, "Disk Space", ":/images/hard_disk_16px.png");
    }
    const std::vector<std::string> disks = TRV_FilePropTab::DistinctDisks(directories, files);
    // The File System page and Explore need one definite target. When the selection spans several
    // disks there is none, so both are left out and m_Path stays unset.
    if (disks.size() == 1) {
        m_Path = disks[0];
        AddFileSystemPage(m_Path.c_str());
        connect(AddButton("Explore ...", ":/images/folder_16px.png"), &QToolButton::clicked, this,
                &TRV_FilePropDlg::OpenDirectory);
    }
    FinishButtons();
    CurrentTabChanged(0);
    return 1;
}

TRV_FilePropTab* TRV_FilePropDlg::GetPage(const char* title) const
{
    for (int i = 0; m_Tabs && i < m_Tabs->count(); ++i) {
        // Titles are compared exactly. The cast holds because AddPage, the one place that adds
        // tabs, accepts only TRV_FilePropTab.
        if (m_Tabs->tabText(i) == title)
            return static_cast<TRV_FilePropTab*>(m_Tabs->widget(i));
    }
    return nullptr;
}

// Searches all descendants, those inside the pages included, and returns the first match. The text
// must be exact, down to the trailing space in "Permissions ... ".
TRV_ToolButton* TRV_FilePropDlg::GetButton(const char* text) const
{
    for (TRV_ToolButton* button : findChildren<TRV_ToolButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The index is ignored in favour of the current widget, which is why both Init methods can call
// this with 0.
void TRV_FilePropDlg::CurrentTabChanged(int)
{
    if (!m_Tabs)
        return;
    if (auto* page = static_cast<TRV_FilePropTab*>(m_Tabs->currentWidget()))
        page->ShowStatus();
}

void TRV_FilePropDlg::OpenFile()
{
    if (!TRV_ShellExecute(m_Path.c_str()))
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No application associated with this file type.");
}

void TRV_FilePropDlg::OpenDirectory()
{
    if (!TRV_ShellExecute(m_Path.c_str()))
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Cannot open directory.");
}

void TRV_FilePropDlg::OpenWith()
{
    // The user picks the program; it is started with the file as its own
    // argument (no shell).
    char directory[TRV_MAX_PATH] = {};
    TRV_GetDirName(m_Path.c_str(), directory, sizeof(directory));
    TRV_ShellExecuteEx(this, m_Path.c_str(), nullptr, directory, 1);
}

void TRV_FilePropDlg::ViewPermissions()
{
    int isDirectory = 0;
    // The kind is determined afresh from the disk, not taken from m_IsDirectory: a path that fails
    // the file test but passes the path test is treated as a directory.
    if (!TRV_IsFileExists(m_Path.c_str())) {
        if (!TRV_IsPathExists(m_Path.c_str())) {
            TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Message", "The selected file does not exist.");
            return;
        }
        isDirectory = 1;
    }
    const char* kind = isDirectory ? "directory" : "file";
    std::vector<tagTRV_ACL_ENTRY> entries;
    int extended = 0;
    uint32_t error = 0;
    if (!TRV_GetFileAcl(m_Path.c_str(), &entries, &extended, &error)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Message",
                               QString("Cannot read %1 permissions (%2).").arg(kind, TRV_GetErrorText(error)));
        return;
    }
    // An empty list is a successful read with nothing to show, so it gets an information message
    // instead of an empty dialog.
    if (entries.empty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               QString("No explicit permissions configured for the %1.").arg(kind));
        return;
    }
    TRV_DaclDlg dialog(this, "Permissions");
    // The dialog receives a pointer to the local entries, which stay alive because exec() returns
    // before this method does.
    dialog.FillDialog(m_Path.c_str(), &entries, isDirectory);
    dialog.exec();
}

int TRV_FilePropDlg::ShowPaths(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_ConfigObj* profile, const std::vector<std::string>& directories,
                               const std::vector<std::string>& files)
{
    // The lists live as long as the window.
    TRV_List<unsigned long> dirList;
    TRV_List<unsigned long> fileList;
    for (const std::string& path : directories)
        dirList.AddItemToTail(0, path.c_str());
    for (const std::string& path : files)
        fileList.AddItemToTail(0, path.c_str());
    // Declared after the lists, so it is destroyed before them and its pages never outlive the
    // paths they use.
    TRV_FilePropDlg dialog(parent, config, userConfig, profile);
    // Returns 0 without showing a window when both vectors are empty; otherwise the call blocks
    // until the window is closed and returns 1.
    if (!dialog.Init(&dirList, &fileList))
        return 0;
    dialog.exec();
    return 1;
}
