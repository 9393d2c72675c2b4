/*
 * Puts an inputs widget, a status line and three buttons in a modal dialog and keeps the caller's
 * data in step with them. FillDialog loads the caller's two lists into the inputs widget; after
 * that its InputsChanged signal runs UpdateInputsDescription, which copies the inputs back and
 * rewrites the summary. Option edits take another path: AdvancedOptions works on a copy of the
 * operation and copies it back on acceptance. Configurations, profile, operation and lists are
 * borrowed, so they must outlive the dialog.
 */
#include "opdialogs/zip/TRV_PZipOperationDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>


#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "controls/TRV_DialogRows.h"
#include "settings/TRV_PZipOperation.h"
#include "opdialogs/TRV_InputsSummary.h"
#include "opdialogs/zip/TRV_PZipOptionsDlg.h"
#include "opdialogs/TRV_DialogKeys.h"
#include "status/TRV_StatusLabel.h"

TRV_PZipOperationDlg::TRV_PZipOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_PZipOperation* operation,
                                           TRV_List<unsigned long>* inputDirs, TRV_List<unsigned long>* inputFiles,
                                           const char* title, unsigned long tabFlags, int save)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Operation(operation),
      m_InputDirs(inputDirs), m_InputFiles(inputFiles), m_TabFlags(tabFlags)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "");
    m_Layout->addWidget(m_Status);
    m_Inputs = new TRV_InputsWidget(this, config, userConfig, "Input Files and Directories", 3);
    connect(m_Inputs, &TRV_InputsWidget::InputsChanged, this, &TRV_PZipOperationDlg::UpdateInputsDescription);
    m_Layout->addWidget(m_Inputs, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    m_OptionsButton = new TRV_ToolButton(this, "Advanced Options ...", 138);
    m_OptionsButton->SetSmallIcon(":/images/options_16px.png");
    buttons->addWidget(m_OptionsButton);
    buttons->addStretch(1);
    // The save flag picks only this caption and icon; it is not kept, and both forms accept in the
    // same way.
    m_AcceptButton = new TRV_ToolButton(this, save ? "Save" : "Start", 60);
    m_AcceptButton->SetSmallIcon(save ? ":/images/floppy_disk_16px.png" : ":/images/play_16px.png");
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_AcceptButton);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_PZipOperationDlg::AdvancedOptions);
    connect(m_AcceptButton, &QToolButton::clicked, this, &TRV_PZipOperationDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    // The system font decides what the labels need: never narrower than that.
    m_OptionsButton->setMinimumWidth(std::max(m_OptionsButton->minimumWidth(), m_OptionsButton->sizeHint().width()));
    TRV_FixDialogSize(this, 438, 274);
    m_AcceptButton->setFocus();
}

TRV_PZipOperationDlg::~TRV_PZipOperationDlg() = default;

// Counts what the inputs widget holds, not the caller's lists. Files are passed first and
// directories second; swapping them would swap the numbers in the summary. The unnamed title is
// unused.
int TRV_PZipOperationDlg::BuildSelectDescription(const char*, char* buffer, size_t size) const
{
    return TRV_BuildInputsSummary(m_Inputs->GetInputFiles()->GetFieldCount(), m_Inputs->GetInputDirs()->GetFieldCount(),
                                  buffer, size);
}

void TRV_PZipOperationDlg::UpdateInputsDescription()
{
    m_Inputs->UpdateInputs(m_InputDirs, m_InputFiles);
    char text[260];
    BuildSelectDescription(nullptr, text, sizeof(text));
    m_Status->SetStatusString(3, text);
}

int TRV_PZipOperationDlg::FillDialog()
{
    m_Inputs->FillWidget(m_InputDirs, m_InputFiles);
    // Called directly so that the summary is right whether or not FillWidget signals a change.
    UpdateInputsDescription();
    return 1;
}

int TRV_PZipOperationDlg::UpdateOperation()
{
    return m_Inputs->UpdateInputs(m_InputDirs, m_InputFiles);
}

// Checks nothing, so the caller must be ready for empty input lists.
void TRV_PZipOperationDlg::Accept()
{
    accept();
}

void TRV_PZipOperationDlg::AdvancedOptions()
{
    // Declared before the dialog so that it outlives the pages: the Rules page is given the copy's
    // own rule list. Cancelling leaves m_Operation as it was.
    TRV_PZipOperation copy(m_UserConfig);
    copy.SetContent(m_Operation);
    TRV_PZipOptionsDlg dialog(this, m_Config, m_UserConfig, m_Profile, &copy, "Ok", nullptr, m_TabFlags);
    dialog.FillDialog(&copy);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.UpdateOperation(&copy);
    // Copies the content into the caller's object, so the caller's pointer stays good.
    m_Operation->SetContent(&copy);
}

void TRV_PZipOperationDlg::keyPressEvent(QKeyEvent* event)
{
    TRV_HandleDialogKey(
        this, event, m_CancelButton, m_OptionsButton, [this] { AdvancedOptions(); }, [this] { accept(); });
}
