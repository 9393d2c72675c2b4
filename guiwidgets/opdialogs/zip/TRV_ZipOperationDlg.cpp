/*
 * Collects inputs, a destination mode and a destination path for a ZIP compression and accepts
 * only when the path fits the mode. FillDialog loads the widgets from the caller's lists and
 * operation. While the dialog runs, input changes flow back into the lists at once, and accepted
 * advanced options are copied into the operation. The mode and path on screen are written by
 * UpdateOperation, which the caller runs after acceptance. Whether a path is needed depends on the
 * mode, so DestModeChanged and Accept both ask CurrentMode.
 */
#include "opdialogs/zip/TRV_ZipOperationDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "settings/TRV_ZipOperation.h"
#include "opdialogs/TRV_InputsSummary.h"
#include "opdialogs/zip/TRV_ZipOptionsDlg.h"
#include "status/TRV_StatusLabel.h"

namespace {

// The third field is the mode's code. A row is found and read back by this code, not by its
// position, so reordering the rows does not change what a stored mode means.
const TRV_ComboItem kDestModes[] = {
    {"Compress to ZIP File", ":/images/gzip_folder_16px.png", TRV_ZIP_DEST_ONE_ARCHIVE},
    {"Create ZIP File Per Year", ":/images/year_16px.png", TRV_ZIP_DEST_PER_YEAR},
    {"Create ZIP File Per User", ":/images/user_16px.png", TRV_ZIP_DEST_PER_OWNER},
    {"Create ZIP File Per Type", ":/images/plugin_16px.png", TRV_ZIP_DEST_PER_EXTENSION},
    {"Compress Files In-Place", ":/images/gzip_file_16px.png", TRV_ZIP_DEST_PER_FILE},
};

// The text normalized as a path (the text itself when it cannot be).
std::string Normalized(const QString& text)
{
    const std::string raw = text.toUtf8().toStdString();
    char buffer[4096];
    // The result is copied into a string because the buffer ends with this call.
    return TRV_NormalizePath(raw.c_str(), buffer, sizeof(buffer), 1) ? std::string(buffer) : raw;
}

void Warn(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Warning, "Message", QString::fromUtf8(text));
}

}  // namespace

TRV_ZipOperationDlg::TRV_ZipOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile, TRV_ZipOperation* operation,
                                         TRV_List<unsigned long>* inputDirs, TRV_List<unsigned long>* inputFiles,
                                         const char* title, unsigned long tabFlags, int save)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Operation(operation),
      m_InputDirs(inputDirs), m_InputFiles(inputFiles), m_TabFlags(tabFlags)
{
    // A null title becomes an empty one, and a long one is cut to the size of m_Title.
    snprintf(m_Title, sizeof(m_Title), "%s", title ? title : "");
    m_Summary[0] = '\0';
    setModal(true);
    setWindowTitle(QString::fromUtf8(m_Title));
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "");
    layout->addWidget(m_Status, 1);
    m_Inputs = new TRV_InputsWidget(this, config, userConfig, "Input Files and Directories", 3);
    connect(m_Inputs, &TRV_InputsWidget::InputsChanged, this, &TRV_ZipOperationDlg::UpdateInputsDescription);
    layout->addWidget(m_Inputs, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* destRow = new QHBoxLayout();
    m_DestMode = new QComboBox(this);
    m_DestMode->setFixedHeight(24);
    TRV_FillCombo(m_DestMode, kDestModes);
    m_DestEdit = new QLineEdit(this);
    m_DestEdit->setFixedHeight(24);
    m_DestEdit->setMaxLength(2048);
    m_BrowseButton = new TRV_ToolButton(this, "...", 24);
    m_BrowseButton->setToolTip("Select Destination Directory");
    if (!TRV_IsGuiThemed())
        m_BrowseButton->setStyleSheet(TRV_GUI_BROWSE_BUTTON_STYLE);
    destRow->addWidget(m_DestMode);
    destRow->addWidget(m_DestEdit, 1);
    destRow->addWidget(m_BrowseButton);
    layout->addLayout(destRow);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    m_OptionsButton = new TRV_ToolButton(this, "Advanced Options ...", 138);
    m_OptionsButton->SetSmallIcon(":/images/options_16px.png");
    buttons->addWidget(m_OptionsButton);
    buttons->addStretch(1);
    m_AcceptButton = new TRV_ToolButton(this, save ? "Save" : "Start", 60);
    m_AcceptButton->SetSmallIcon(save ? ":/images/floppy_disk_16px.png" : ":/images/play_16px.png");
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_AcceptButton);
    buttons->addWidget(m_CancelButton);
    layout->addLayout(buttons);
    // Connected only now: filling an empty combo box makes its first row current and emits
    // currentIndexChanged, and DestModeChanged would then use the edit and the browse button
    // before they exist.
    connect(m_DestMode, &QComboBox::currentIndexChanged, this, &TRV_ZipOperationDlg::DestModeChanged);
    connect(m_BrowseButton, &QToolButton::clicked, this, &TRV_ZipOperationDlg::BrowseDestinationDirectory);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_ZipOperationDlg::AdvancedOptions);
    connect(m_AcceptButton, &QToolButton::clicked, this, &TRV_ZipOperationDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(480, 306);
    m_AcceptButton->setFocus();
}

TRV_ZipOperationDlg::~TRV_ZipOperationDlg() = default;

// Both counts come from the inputs widget itself, files first and then directories; the unnamed
// title is unused.
int TRV_ZipOperationDlg::BuildSelectDescription(const char*, char* buffer, size_t size) const
{
    return TRV_BuildInputsSummary(m_Inputs->GetInputFiles()->GetFieldCount(), m_Inputs->GetInputDirs()->GetFieldCount(),
                                  buffer, size);
}

void TRV_ZipOperationDlg::UpdateInputsDescription()
{
    m_Inputs->UpdateInputs(m_InputDirs, m_InputFiles);
    BuildSelectDescription(nullptr, m_Summary, sizeof(m_Summary));
    m_Status->SetStatusString(3, m_Summary);
}

uint32_t TRV_ZipOperationDlg::CurrentMode() const
{
    // No current row (a stored mode this dialog does not know) saves the
    // first mode.
    const QVariant data = m_DestMode->currentData();
    return data.isValid() ? data.toUInt() : TRV_ZIP_DEST_ONE_ARCHIVE;
}

int TRV_ZipOperationDlg::FillDialog()
{
    m_Inputs->FillWidget(m_InputDirs, m_InputFiles);
    UpdateInputsDescription();
    m_DestMode->setCurrentIndex(TRV_FindComboCode(m_DestMode, m_Operation->GetDestMode()));
    // Called by hand because setCurrentIndex emits nothing when the index stays the same. With the
    // first row current and the first mode stored, the edit and the browse button would otherwise
    // not be set for the mode.
    DestModeChanged(m_DestMode->currentIndex());
    const char* dest = m_Operation->GetDestName();
    m_DestEdit->setText(QString::fromUtf8(dest ? dest : ""));
    return 1;
}

int TRV_ZipOperationDlg::UpdateOperation()
{
    m_Operation->SetDestMode(CurrentMode());
    // The temporary string from Normalized lives until the end of this full statement, so its
    // c_str() holds for the call; keeping that pointer in a variable would leave it dangling.
    m_Operation->SetDestName(m_DestEdit->text().isEmpty() ? "" : Normalized(m_DestEdit->text()).c_str());
    return m_Inputs->UpdateInputs(m_InputDirs, m_InputFiles);
}

void TRV_ZipOperationDlg::DestModeChanged(int)
{
    // With no current row CurrentMode gives the one-archive mode, which needs a destination too,
    // so the controls stay enabled. Disabling the edit does not clear its text.
    const bool needsDest = m_DestMode->currentIndex() < 0 || CurrentMode() != TRV_ZIP_DEST_PER_FILE;
    m_DestEdit->setEnabled(needsDest);
    m_BrowseButton->setEnabled(needsDest);
}

void TRV_ZipOperationDlg::BrowseDestinationDirectory()
{
    const QString chosen =
        TRV_GuiPrompt::Current()->GetExistingDirectory(this, "Select Destination Directory", "/");
    if (chosen.isEmpty())
        return;
    const std::string path = Normalized(chosen);
    m_Operation->SetDestName(path.c_str());
    // The edit has to show the new path as well, because UpdateOperation stores the edit's text.
    m_DestEdit->setText(QString::fromUtf8(path.c_str()));
}

void TRV_ZipOperationDlg::AdvancedOptions()
{
    TRV_ZipOperation copy(m_UserConfig);
    // The copy starts from the stored operation, not from the mode and path on screen; those reach
    // m_Operation when UpdateOperation runs later. The copy is declared before the options dialog
    // and so outlives it.
    copy.SetContent(m_Operation);
    TRV_ZipOptionsDlg dialog(this, m_Config, m_UserConfig, m_Profile, &copy, "Ok", nullptr, m_TabFlags);
    dialog.FillDialog(&copy);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.UpdateOperation(&copy);
    m_Operation->SetContent(&copy);
}

// Each failed check warns and returns, which keeps the dialog open for a correction. Compressing
// in place skips the checks because it takes no destination.
void TRV_ZipOperationDlg::Accept()
{
    if (CurrentMode() != TRV_ZIP_DEST_PER_FILE) {
        if (m_DestEdit->text().isEmpty()) {
            Warn(this, "Please, specify a destination ZIP file or directory.");
            return;
        }
        char dir[4096];
        // Normalized as in UpdateOperation, so the path checked is the path stored. Only the
        // directory part has to exist: for /data/out/backup.zip that is /data/out, and the ZIP
        // file itself may be new.
        const std::string path = Normalized(m_DestEdit->text());
        if (!TRV_GetDirName(path.c_str(), dir, sizeof(dir)) || !TRV_IsPathExists(dir)) {
            Warn(this, "The specified destination directory does not exist.");
            return;
        }
    }
    accept();
}

// Cancel is the one button with its own Enter action here; with the options or browse button
// focused, an Enter that reaches the dialog still runs Accept and its checks.
void TRV_ZipOperationDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Enter is the OK button: a compression with no destination must
        // not start because a key was pressed.
        if (focusWidget() == m_CancelButton)
            reject();
        else
            Accept();
        return;
    default:
        event->accept();
    }
}
