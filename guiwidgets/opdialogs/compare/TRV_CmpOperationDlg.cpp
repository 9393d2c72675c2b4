/*
 * Collects the source and destination directories of a compare and writes them to the caller's
 * operation when UpdateOperation is called. The confirm button runs Compare, which closes the
 * dialog with Accepted only when ValidateOperation returns 1; a refused entry leaves it open after
 * a message. The product type decides two things: whether the browse buttons exist and whether the
 * source is looked up on disk. The advanced options are a nested dialog on the same operation,
 * with a write-back of its own.
 */
#include "opdialogs/compare/TRV_CmpOperationDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/compare/TRV_CmpOptionsDlg.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "settings/TRV_CmpOperation.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

// Every page of the compare options.
constexpr unsigned long kCmpAllPages = 31;

QLineEdit* NewCmpDirEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    edit->setMaxLength(2048);
    return edit;
}

void WarnCmp(QWidget* parent, const QString& text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Warning, "Message", text);
}

}  // namespace

// A null or empty sourceDir leaves the source field blank. The operation's own directories are not
// read here; FillDialog does that and replaces a source set here.
TRV_CmpOperationDlg::TRV_CmpOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile, TRV_CmpOperation* operation, const char* sourceDir,
                                         int mode)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Operation(operation)
{
    setModal(true);
    setWindowTitle("Compare Directories");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->SetStatusString(3, "Enter Directories to Compare");
    m_Layout->addWidget(m_Status, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    const int server = IsServerProduct();
    m_SourceEdit = NewCmpDirEdit(this);
    if (sourceDir && *sourceDir)
        m_SourceEdit->setText(QString::fromUtf8(sourceDir));
    m_DestEdit = NewCmpDirEdit(this);
    QLabel* sourceLabel = TRV_NewRowLabel(this, "Source Directory:", 110);
    QLabel* destLabel = TRV_NewRowLabel(this, "Destination Directory:", 110);
    // The two rows are separate layouts, so nothing else lines up their columns. Both labels take
    // the larger width: with 110 and 128, both become 128 and the edits start at the same place.
    const int labelWidth = std::max(sourceLabel->width(), destLabel->width());
    sourceLabel->setFixedWidth(labelWidth);
    destLabel->setFixedWidth(labelWidth);
    auto* source = new QHBoxLayout();
    source->addWidget(sourceLabel);
    source->addWidget(m_SourceEdit, 1);
    auto* dest = new QHBoxLayout();
    dest->addWidget(destLabel);
    dest->addWidget(m_DestEdit, 1);
    // For a server product both button pointers stay null, so a caller of GetSourceButton or
    // GetDestButton has to test the result.
    if (!server) {
        m_SourceButton = TRV_NewBrowseButton(this, nullptr, 0);
        m_DestButton = TRV_NewBrowseButton(this, nullptr, 0);
        source->addWidget(m_SourceButton);
        dest->addWidget(m_DestButton);
        connect(m_SourceButton, &QToolButton::clicked, this, &TRV_CmpOperationDlg::BrowseSourceDirectory);
        connect(m_DestButton, &QToolButton::clicked, this, &TRV_CmpOperationDlg::BrowseDestDirectory);
    }
    m_Layout->addLayout(source);
    m_Layout->addLayout(dest);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout();
    m_OptionsButton = new TRV_ToolButton(this, "Advanced Options ...", 140);
    m_OptionsButton->SetSmallIcon(":/images/options_16px.png");
    // The mode changes only the caption and the icon of this button; a click runs Compare in both
    // forms.
    m_CompareButton = new TRV_ToolButton(this, mode ? "Save" : "Compare ", 60);
    m_CompareButton->SetSmallIcon(mode ? ":/images/floppy_disk_16px.png" : ":/images/select_16px.png");
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_OptionsButton);
    buttons->addStretch(1);
    buttons->addWidget(m_CompareButton);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_CmpOperationDlg::AdvancedOptions);
    connect(m_CompareButton, &QToolButton::clicked, this, &TRV_CmpOperationDlg::Compare);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    TRV_FixDialogSize(this, 460, 192);
    m_CancelButton->setFocus();
}

// Without a configuration the type counts as 0, so the dialog takes the non-server form, with
// browse buttons and the check on disk.
int TRV_CmpOperationDlg::IsServerProduct() const
{
    const uint32_t type = m_Config ? m_Config->GetProductType() : 0;
    return type == 23 || type == 24 || type == 25;
}

int TRV_CmpOperationDlg::FillDialog()
{
    m_SourceEdit->setText(QString::fromUtf8(m_Operation->GetSourceDir()));
    m_DestEdit->setText(QString::fromUtf8(m_Operation->GetDestDir()));
    return 1;
}

// Checks nothing itself and relies on Compare having accepted the entries.
int TRV_CmpOperationDlg::UpdateOperation()
{
    char source[TRV_MAX_PATH];
    TRV_GuiCopyUtf8(m_SourceEdit->text(), source, sizeof(source));
    m_Operation->SetSourceDir(source);
    char dest[TRV_MAX_PATH];
    TRV_GuiCopyUtf8(m_DestEdit->text(), dest, sizeof(dest));
    char normalised[TRV_MAX_PATH];
    // An empty destination is not passed to the normaliser, and a path that cannot be normalised
    // is stored as typed. The normalised buffer is read only after a successful call, because it
    // has no initial content.
    m_Operation->SetDestDir(dest[0] && TRV_NormalizePath(dest, normalised, sizeof(normalised), 1) ? normalised : dest);
    return 1;
}

void TRV_CmpOperationDlg::Compare()
{
    if (ValidateOperation())
        accept();
}

// The tests run in order and the first failure ends them, so the user sees one message at a time.
// The disk is looked at last, when both texts are known to be filled and different.
int TRV_CmpOperationDlg::ValidateOperation()
{
    const QString source = m_SourceEdit->text();
    const QString dest = m_DestEdit->text();
    if (source.isEmpty()) {
        WarnCmp(this, "Source directory is missing.");
        return 0;
    }
    if (dest.isEmpty()) {
        WarnCmp(this, "Destination directory is missing.");
        return 0;
    }
    // Letter case is ignored: "C:\Data" and "c:\data" count as the same directory.
    if (source.compare(dest, Qt::CaseInsensitive) == 0) {
        WarnCmp(this, "Source and destination directories are identical.");
        return 0;
    }
    // A server product accepts the entries on the text tests alone.
    if (IsServerProduct())
        return 1;
    // Owns the UTF-8 bytes that the calls below read through constData, so it has to live until
    // the loop ends.
    const QByteArray text = source.toUtf8();
    // A single directory is tested as a whole and so is not bound by the size of the token buffer
    // used for a list.
    if (!text.contains(';')) {
        if (!TRV_IsPathExists(text.constData())) {
            WarnCmp(this, QString("The specified source directory (%1) does not exist.").arg(source));
            return 0;
        }
        return 1;
    }
    // Passed by address, so each call goes on where the last one ended. It has to start at 0 and
    // must not be reset inside the loop.
    uint32_t position = 0;
    char token[260];
    while (TRV_GetToken2(text.constData(), &position, token, sizeof(token), ';')) {
        // An empty token, such as one from a doubled ";", is not a path and is not reported as
        // missing.
        if (!token[0])
            continue;
        if (!TRV_IsPathExists(token)) {
            WarnCmp(this, QString("The specified source directory (%1) does not exist.").arg(QString::fromUtf8(token)));
            return 0;
        }
    }
    return 1;
}

// The field changes only when a directory was chosen and could be normalised; a cancelled choice
// keeps the typed text. A successful choice replaces the whole text, a ";" list included.
void TRV_CmpOperationDlg::BrowseInto(const char* caption, QLineEdit* edit)
{
    QString chosen = TRV_GuiPrompt::Current()->GetExistingDirectory(this, caption, "/");
    if (chosen.isEmpty())
        return;
    char path[TRV_MAX_PATH];
    if (TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1))
        edit->setText(QString::fromUtf8(path));
}

void TRV_CmpOperationDlg::BrowseSourceDirectory()
{
    BrowseInto("Select Source Directory", m_SourceEdit);
}

void TRV_CmpOperationDlg::BrowseDestDirectory()
{
    BrowseInto("Select Destination Directory", m_DestEdit);
}

void TRV_CmpOperationDlg::AdvancedOptions()
{
    // The page mask 31 is 1 + 2 + 4 + 8 + 16, one bit for each row of the page table. The
    // operation is needed at construction too, because the Rules and Actions pages are built from
    // it.
    TRV_CmpOptionsDlg options(this, m_Config, m_UserConfig, m_Profile, m_Operation, kCmpAllPages);
    options.FillDialog(m_Operation);
    // Accepted options go into the operation here and do not wait for this dialog's own
    // UpdateOperation; a cancelled options dialog writes nothing.
    if (options.exec() == QDialog::Accepted)
        options.UpdateOperation(m_Operation);
}
