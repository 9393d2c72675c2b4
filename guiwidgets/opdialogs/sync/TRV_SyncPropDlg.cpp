/*
 * Shows one planned synchronization action read-only and lets the user open the files and
 * directories behind it. The constructor builds the widgets but leaves the six fields empty;
 * FillDialog has to run afterwards to write the paths, dates and sizes. The menu slots pass 1 for
 * the source or 0 for the destination to shared helpers, which look up that side's directory in
 * the report. The disk is checked at the moment of the click, so a file that has gone since the
 * plan was made gives a message and is not launched.
 */
#include "opdialogs/sync/TRV_SyncPropDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_ShellExecute.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "filetools/TRV_FilePropDlg.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "status/TRV_StatusLabel.h"
#include "sync/TRV_SyncReport.h"
#include "sync/TRV_SyncTypes.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

QLabel* NewSideHeader(QWidget* parent, const char* text)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(24);
    return label;
}

QLabel* NewFieldLabel(QWidget* parent, const char* text)
{
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFixedHeight(24);
    return label;
}

}  // namespace

// The configurations, report and action are kept as plain pointers, so they must outlive the
// dialog. The action is already used here for the status line, and its values are read again by
// FillDialog and by each menu command.
TRV_SyncPropDlg::TRV_SyncPropDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_ConfigObj* profile, TRV_SyncReport* report, tagTRV_SYNC_ACTION* action)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Report(report),
      m_Action(action)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("File Sync Action Properties");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, TRV_SyncReport::GetActionDescription(action));
    m_Layout->addWidget(m_Status);
    m_Layout->addWidget(TRV_GuiNewLine(this, 14));
    auto* grid = new QGridLayout();
    grid->addWidget(NewSideHeader(this, "Source"), 0, 0, 1, 2);
    grid->addWidget(NewSideHeader(this, "Destination"), 0, 2, 1, 2);
    const char* names[] = {"Name:", "Date:", "Size:"};
    // Here side 0 is the source and 1 the destination, the reverse of the source argument of the
    // helpers below, where 1 means source.
    for (int side = 0; side < 2; ++side) {
        for (int row = 0; row < 3; ++row) {
            grid->addWidget(NewFieldLabel(this, names[row]), row + 1, side * 2);
            QLineEdit* field = new QLineEdit(this);
            field->setReadOnly(true);
            field->setFixedHeight(24);
            // The destination date, for example, is 1 * 3 + 1 = 4. FillDialog writes to these
            // indexes by number, so the order of the rows must not change alone.
            m_Fields[side * 3 + row] = field;
            grid->addWidget(field, row + 1, side * 2 + 1);
        }
    }
    // The edit columns take the spare width, because paths can be long while the captions have a
    // fixed text.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    m_Layout->addLayout(grid);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    m_SourceButton = new TRV_ToolButton(this, "Source", 70);
    m_SourceButton->SetSmallIcon(":/images/menu_down_16px.png");
    // The menu opens on the press itself; the button has no clicked handler of its own.
    m_SourceButton->setPopupMode(QToolButton::InstantPopup);
    auto* source = new QMenu(m_SourceButton);
    source->addAction(QIcon(":/images/options_16px.png"), "View Source File Properties ...", this,
                      &TRV_SyncPropDlg::ViewSourceProperties);
    source->addAction(QIcon(":/images/folder_16px.png"), "Open Source Directory ...", this,
                      &TRV_SyncPropDlg::OpenSourceDir);
    source->addAction(QIcon(":/images/filter_all_16px.png"), "Open Source File ...", this,
                      &TRV_SyncPropDlg::OpenSourceFile);
    m_SourceButton->setMenu(source);
    m_DestButton = new TRV_ToolButton(this, "Destination", 90);
    m_DestButton->SetSmallIcon(":/images/menu_down_16px.png");
    m_DestButton->setPopupMode(QToolButton::InstantPopup);
    auto* dest = new QMenu(m_DestButton);
    dest->addAction(QIcon(":/images/options_16px.png"), "View Destination File Properties ...", this,
                    &TRV_SyncPropDlg::ViewDestProperties);
    dest->addAction(QIcon(":/images/folder_16px.png"), "Open Destination Directory ...", this,
                    &TRV_SyncPropDlg::OpenDestDir);
    dest->addAction(QIcon(":/images/filter_all_16px.png"), "Open Destination File ...", this,
                    &TRV_SyncPropDlg::OpenDestFile);
    m_DestButton->setMenu(dest);
    m_CloseButton = new TRV_ToolButton(this, "Close", 60);
    buttons->addWidget(m_SourceButton);
    buttons->addWidget(m_DestButton);
    buttons->addStretch(1);
    buttons->addWidget(m_CloseButton);
    m_Layout->addLayout(buttons);
    connect(m_CloseButton, &QToolButton::clicked, this, &QDialog::accept);
    resize(520, 260);
    setMinimumWidth(520);
    // With the height fixed, the size grip changes the width alone, and not below 520.
    setFixedHeight(260);
    m_CloseButton->setFocus();
}

// The buffer must hold 260 bytes, since the copy is bounded by that number and not by a size from
// the caller. With compare set, 300 against 200 gets " (Larger)", 200 against 300 gets "
// (Smaller)", and equal sizes get no suffix.
int TRV_SyncPropDlg::BuildSizeString(uint64_t size, uint64_t other, int compare, char* buffer)
{
    char text[260];
    TRV_FormatSize(size, text, sizeof(text));
    const char* suffix = "";
    if (compare && size != other)
        suffix = size > other ? " (Larger)" : " (Smaller)";
    TRV_StrnCpy(buffer, (std::string(text) + suffix).c_str(), 260);
    return 1;
}

bool TRV_SyncPropDlg::DirOf(int source, std::string* dir) const
{
    const int32_t id = source ? m_Action->SourceDirId : m_Action->DestDirId;
    // The sign is tested before the cast, because a negative id, meaning no directory, would turn
    // into a huge unsigned one.
    return id >= 0 && m_Report->GetPath(static_cast<uint32_t>(id), dir);
}

// A time of 0 means unknown and gives "NA". If the other side is 0 there is nothing to compare
// with, so the date stands alone; otherwise 200 against 100 adds " (Newer)", and the opposite call
// adds " (Older)".
QString TRV_SyncPropDlg::DateText(uint64_t time, uint64_t other) const
{
    if (!time)
        return "NA";
    char text[260];
    // Without a user configuration the date format falls back to 0.
    TRV_FormatDateTimeString(time, m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0, text, sizeof(text));
    QString result = QString::fromUtf8(text);
    if (other && other != time)
        result += time > other ? " (Newer)" : " (Older)";
    return result;
}

int TRV_SyncPropDlg::FillDialog()
{
    // Runs from source (1) to destination (0); the name goes to field 0 or 3. A side whose
    // directory the report cannot give keeps "NA".
    for (int source = 1; source >= 0; --source) {
        std::string dir;
        QString name = "NA";
        if (DirOf(source, &dir)) {
            if (m_Action->FileName && *m_Action->FileName) {
                // A separator is added only where it is missing, so a root directory "/" and the
                // name "a.txt" give "/a.txt". An action without a file name shows the bare
                // directory.
                if (dir.empty() || dir.back() != '/')
                    dir += '/';
                dir += m_Action->FileName;
            }
            name = QString::fromUtf8(dir.c_str());
        }
        m_Fields[source ? 0 : 3]->setText(name);
    }
    m_Fields[1]->setText(DateText(m_Action->SourceTime, m_Action->DestTime));
    m_Fields[4]->setText(DateText(m_Action->DestTime, m_Action->SourceTime));
    // Both sizes start as "NA", so a case below writes only the side that has a size to show.
    char sourceSize[260] = "NA";
    char destSize[260] = "NA";
    // Used twice for the copies: it decides whether the second size is shown at all, and whether
    // the two are compared. A copy to the destination with DestExists 0 shows the plain source
    // size and leaves the destination at "NA".
    const int update = m_Action->DestExists ? 1 : 0;
    switch (m_Action->ActionType) {
    case TRV_SYNC_ACTION_COPY_TO_DEST:
        BuildSizeString(m_Action->SourceSize, m_Action->DestSize, update, sourceSize);
        if (update)
            BuildSizeString(m_Action->DestSize, m_Action->SourceSize, update, destSize);
        break;
    case TRV_SYNC_ACTION_COPY_TO_SRC:
        if (update)
            BuildSizeString(m_Action->SourceSize, m_Action->DestSize, update, sourceSize);
        BuildSizeString(m_Action->DestSize, m_Action->SourceSize, update, destSize);
        break;
    case TRV_SYNC_ACTION_DELETE_SRC_FILE:
        // A deletion concerns one side, so the size is formatted without a comparison and the
        // other side stays "NA".
        BuildSizeString(m_Action->SourceSize, 0, 0, sourceSize);
        break;
    case TRV_SYNC_ACTION_DELETE_DEST_FILE:
        BuildSizeString(m_Action->DestSize, 0, 0, destSize);
        break;
    case TRV_SYNC_ACTION_CREATE_SRC_DIR:
    case TRV_SYNC_ACTION_CREATE_DEST_DIR:
    case TRV_SYNC_ACTION_DELETE_DEST_DIR:
        break;
    // Action types not listed above show empty size fields, not "NA".
    default:
        *sourceSize = 0;
        *destSize = 0;
        break;
    }
    m_Fields[2]->setText(QString::fromUtf8(sourceSize));
    m_Fields[5]->setText(QString::fromUtf8(destSize));
    return 1;
}

bool TRV_SyncPropDlg::FileOf(int source, char* path, size_t size)
{
    std::string dir;
    // Directory actions have no file name, so the file commands end here without a message.
    if (!DirOf(source, &dir) || !m_Action->FileName || !*m_Action->FileName)
        return false;
    const std::string joined = dir + "/" + m_Action->FileName;
    // Normalising also settles the doubled separator that the plain join makes when the directory
    // already ends in one. A path that does not fit or cannot be normalised ends the command
    // silently.
    if (!TRV_NormalizePath(joined.c_str(), path, size, 0))
        return false;
    if (!TRV_IsFileExists(path)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kNoFile);
        return false;
    }
    return true;
}

void TRV_SyncPropDlg::OpenFile(int source)
{
    char path[TRV_MAX_PATH];
    if (FileOf(source, path, sizeof(path)))
        TRV_ShellExecute(path);
}

void TRV_SyncPropDlg::ViewProperties(int source)
{
    char path[TRV_MAX_PATH];
    if (!FileOf(source, path, sizeof(path)))
        return;
    TRV_FilePropDlg dialog(this, m_Config, m_UserConfig, m_Profile);
    // The properties dialog is run only if Init accepts the path; it lives on the stack, so it is
    // gone when this method returns.
    if (dialog.Init(path, 0))
        dialog.exec();
}

void TRV_SyncPropDlg::ViewSourceProperties() { ViewProperties(1); }
void TRV_SyncPropDlg::ViewDestProperties() { ViewProperties(0); }

void TRV_SyncPropDlg::OpenDir(int source)
{
    std::string dir;
    // An unknown directory is ignored silently, while one that is known but not on disk is
    // reported to the user.
    if (!DirOf(source, &dir))
        return;
    if (!TRV_IsPathExists(dir.c_str())) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kNoDirectory);
        return;
    }
    TRV_ShellExecute(dir.c_str());
}

void TRV_SyncPropDlg::OpenSourceFile() { OpenFile(1); }
void TRV_SyncPropDlg::OpenSourceDir() { OpenDir(1); }
void TRV_SyncPropDlg::OpenDestFile() { OpenFile(0); }
void TRV_SyncPropDlg::OpenDestDir() { OpenDir(0); }
