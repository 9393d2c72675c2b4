/*
 * Builds the dialog that takes a source and a destination directory for one synchronization,
 * checks them and leaves the result in a TRV_SyncOperation it does not own. FillDialog copies the
 * stored values into the widgets. Sync and Preview run the checks, store just the process mode and
 * close the dialog with accept. The directories reach the operation through UpdateOperation, which
 * has to run after an accepted exec while the dialog still exists. The options dialog works on the
 * same operation and writes to it on its own accept.
 */
#include "opdialogs/sync/TRV_SyncOperationDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/sync/TRV_SyncOptionsDlg.h"
#include "settings/TRV_SyncOperation.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

constexpr uint32_t kPreviewFirst = 0;
constexpr uint32_t kSyncDirectly = 2;

// An item's position is not its code: position 0 carries code 2 (sync directly) and position 1
// carries code 0 (preview first). Selecting and reading therefore go through the code, not the
// index.
constexpr TRV_ComboItem kPreviewModes[] = {
    {"Sync Without Preview", nullptr, static_cast<int>(kSyncDirectly)},
    {"Sync With Preview", nullptr, static_cast<int>(kPreviewFirst)},
};

QLineEdit* NewDirEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    edit->setMaxLength(2048);
    return edit;
}

// At least 110 pixels wide, and wider when the text needs it, so a long caption is not cut off.
QLabel* NewDirLabel(QWidget* parent, const char* text)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(std::max(110, label->sizeHint().width()), 24);
    return label;
}

}  // namespace

// The operation is only stored here, not read, so its values appear once FillDialog has run.
// Controls that the mode or a server configuration rules out are not created and their pointers
// stay null; code using their getters has to allow for that.
TRV_SyncOperationDlg::TRV_SyncOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_SyncOperation* operation,
                                           const char* sourceDir, int mode)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Operation(operation),
      m_Mode(mode)
{
    setModal(true);
    setWindowTitle("Synchronize Files and Directories");
    // A null config counts as "not a server", here as in CheckDirectories, so the browse buttons
    // and the existence check come and go together.
    int browse = !(config && config->IsServer());
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->SetStatusString(3, "Enter Directories to Synchronize");
    m_Layout->addWidget(m_Status, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* sourceRow = new QHBoxLayout();
    QLabel* sourceLabel = NewDirLabel(this, "Source Directory:");
    m_SourceEdit = NewDirEdit(this);
    if (sourceDir && *sourceDir)
        m_SourceEdit->setText(QString::fromUtf8(sourceDir));
    sourceRow->addWidget(sourceLabel);
    sourceRow->addWidget(m_SourceEdit, 1);
    auto* destRow = new QHBoxLayout();
    QLabel* destLabel = NewDirLabel(this, "Destination Directory:");
    // Each label was sized to its own text; giving both the larger width lines up the two edits.
    // Widths of 110 and 134 both become 134.
    int labelWidth = std::max(sourceLabel->width(), destLabel->width());
    sourceLabel->setFixedWidth(labelWidth);
    destLabel->setFixedWidth(labelWidth);
    m_DestEdit = NewDirEdit(this);
    destRow->addWidget(destLabel);
    destRow->addWidget(m_DestEdit, 1);
    if (browse) {
        int styled = TRV_IsGuiThemed() ? 0 : 1;
        m_SourceButton = TRV_NewBrowseButton(this, nullptr, styled);
        m_DestButton = TRV_NewBrowseButton(this, nullptr, styled);
        sourceRow->addWidget(m_SourceButton);
        destRow->addWidget(m_DestButton);
        connect(m_SourceButton, &QToolButton::clicked, this, &TRV_SyncOperationDlg::BrowseSourceDirectory);
        connect(m_DestButton, &QToolButton::clicked, this, &TRV_SyncOperationDlg::BrowseDestDirectory);
    }
    m_Layout->addLayout(sourceRow);
    m_Layout->addLayout(destRow);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout();
    m_OptionsButton = new TRV_ToolButton(this, "Advanced Options ...", 140);
    m_OptionsButton->SetSmallIcon(":/images/options_16px.png");
    buttons->addWidget(m_OptionsButton);
    // With a nonzero mode the combo takes the place of the Preview button, and the button labelled
    // "Save" is still m_SyncButton, connected below to the same Sync slot.
    if (m_Mode) {
        m_ModeBox = new QComboBox(this);
        m_ModeBox->setFixedHeight(24);
        TRV_FillCombo(m_ModeBox, kPreviewModes);
        m_ModeBox->setMinimumWidth(std::max(140, m_ModeBox->sizeHint().width()));
        m_ModeBox->setCurrentIndex(0);
        buttons->addWidget(m_ModeBox, 1);
        m_SyncButton = new TRV_ToolButton(this, "Save", 60);
        m_SyncButton->SetSmallIcon(":/images/floppy_disk_16px.png");
    } else {
        buttons->addStretch(1);
        m_PreviewButton = new TRV_ToolButton(this, "Preview", 74);
        m_PreviewButton->SetSmallIcon(":/images/preview_16px.png");
        buttons->addWidget(m_PreviewButton);
        connect(m_PreviewButton, &QToolButton::clicked, this, &TRV_SyncOperationDlg::Preview);
        m_SyncButton = new TRV_ToolButton(this, "Sync", 60);
        m_SyncButton->SetSmallIcon(":/images/sync_16px.png");
    }
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_SyncButton);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_SyncOperationDlg::AdvancedOptions);
    connect(m_SyncButton, &QToolButton::clicked, this, &TRV_SyncOperationDlg::Sync);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    TRV_FixDialogSize(this, 460, 192);
    m_CancelButton->setFocus();
}

// Replaces the source directory given to the constructor with the operation's own. The combo is
// filled by code, so a stored process mode of 0 selects the second item.
int TRV_SyncOperationDlg::FillDialog()
{
    if (m_ModeBox)
        m_ModeBox->setCurrentIndex(TRV_FindComboCode(m_ModeBox, m_Operation->GetProcessMode()));
    m_SourceEdit->setText(QString::fromUtf8(m_Operation->GetSourceDir()));
    m_DestEdit->setText(QString::fromUtf8(m_Operation->GetDestDir()));
    return 1;
}

// Does not check anything itself; Sync and Preview have done that before they accept. Without a
// combo the process mode is left alone, since the button pressed has already set it.
int TRV_SyncOperationDlg::UpdateOperation()
{
    // With no item selected the mode falls back to 0, which is preview first.
    if (m_ModeBox)
        m_Operation->SetProcessMode(m_ModeBox->currentIndex() < 0 ? 0 : m_ModeBox->currentData().toUInt());
    char text[TRV_MAX_PATH];
    TRV_CopyEditText(m_SourceEdit, text, sizeof(text));
    m_Operation->SetSourceDir(text);
    TRV_CopyEditText(m_DestEdit, text, sizeof(text));
    char normal[TRV_MAX_PATH];
    // Only the destination is normalized, as it is one path, while the source may be a list
    // separated by ";". If normalizing fails, the destination is stored as typed.
    m_Operation->SetDestDir(TRV_NormalizePath(text, normal, sizeof(normal), 1) ? normal : text);
    return 1;
}

int TRV_SyncOperationDlg::ValidateSyncOperation()
{
    return CheckDirectories(this, m_Config, m_SourceEdit->text(), m_DestEdit->text());
}

// The checks form one chain, so at most one problem is reported: with both fields empty the user
// is told about the source alone. The disk is looked at only after the text checks have passed.
int TRV_SyncOperationDlg::CheckDirectories(QWidget* parent, TRV_HbkConfig* config, const QString& source,
                                           const QString& dest)
{
    std::string problem;
    if (source.isEmpty()) {
        problem = kNoSource;
    } else if (dest.isEmpty()) {
        problem = kNoDest;
    } else if (source == dest) {
        // Paths are case-sensitive here: "/data" and "/Data" are two.
        problem = kIdentical;
    } else if (!(config && config->IsServer())) {
        const QByteArray text = source.toUtf8();
        std::string missing;
        if (text.contains(';')) {
            uint32_t position = 0;
            char token[TRV_MAX_PATH];
            // Empty parts are skipped, so "/a;;/b" tests "/a" and "/b". The loop stops at the
            // first directory that does not exist, and the message names just that one.
            while (TRV_GetToken2(text.constData(), &position, token, sizeof(token), ';')) {
                if (*token && !TRV_IsPathExists(token)) {
                    missing = token;
                    break;
                }
            }
        } else if (!TRV_IsPathExists(text.constData())) {
            missing = text.constData();
        }
        if (!missing.empty()) {
            // The fixed part of the message takes 49 characters, so the 64 extra bytes hold it and
            // the terminator beside any path that fits TRV_MAX_PATH. snprintf cuts a longer one.
            char message[TRV_MAX_PATH + 64];
            snprintf(message, sizeof(message), kSourceMissing, missing.c_str());
            problem = message;
        }
    }
    if (problem.empty())
        return 1;
    TRV_GuiPrompt::Message(parent, QMessageBox::Warning, "Message", QString::fromUtf8(problem.c_str()));
    return 0;
}

void TRV_SyncOperationDlg::Sync()
{
    if (!ValidateSyncOperation())
        return;
    // In the saved-command mode this value is provisional: UpdateOperation later replaces it with
    // the combo's choice. When a run is started there is no combo and the value stays.
    m_Operation->SetProcessMode(kSyncDirectly);
    accept();
}

void TRV_SyncOperationDlg::Preview()
{
    if (!ValidateSyncOperation())
        return;
    m_Operation->SetProcessMode(kPreviewFirst);
    accept();
}

// Shared by both browse buttons. A cancelled chooser returns an empty string and leaves the edit
// as it was; a path that cannot be normalized is shown as chosen. The choice replaces the whole
// text, including a list of several sources.
void TRV_SyncOperationDlg::Browse(const char* caption, QLineEdit* edit)
{
    QString chosen = TRV_GuiPrompt::Current()->GetExistingDirectory(this, caption, "/");
    if (chosen.isEmpty())
        return;
    char normal[TRV_MAX_PATH];
    edit->setText(TRV_NormalizePath(chosen.toUtf8().constData(), normal, sizeof(normal), 1)
                      ? QString::fromUtf8(normal)
                      : chosen);
}

void TRV_SyncOperationDlg::BrowseSourceDirectory()
{
    Browse("Select Source Directory", m_SourceEdit);
}

void TRV_SyncOperationDlg::BrowseDestDirectory()
{
    Browse("Select Destination Directory", m_DestEdit);
}

void TRV_SyncOperationDlg::AdvancedOptions()
{
    // 63 is 0x3F, the sum of the six page bits 0x01 to 0x20, so every page is requested.
    TRV_SyncOptionsDlg dialog(this, m_Config, m_UserConfig, m_Profile, m_Operation, 63);
    dialog.FillDialog(m_Operation);
    // Accepted options go straight into the operation, so cancelling this dialog afterwards does
    // not take them back.
    if (dialog.exec() == QDialog::Accepted)
        dialog.UpdateOperation(m_Operation);
}
