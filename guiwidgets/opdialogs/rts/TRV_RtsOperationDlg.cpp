#include "opdialogs/rts/TRV_RtsOperationDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/sync/TRV_SyncOperationDlg.h"
#include "settings/TRV_RtsOperation.h"
#include "opdialogs/rts/TRV_RtsOptionsDlg.h"
#include "status/TRV_StatusLabel.h"

namespace {

QLabel* NewRtsDirLabel(QWidget* parent, const char* text)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(std::max(110, label->sizeHint().width()), 24);
    return label;
}

QLineEdit* NewRtsDirEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    edit->setMaxLength(2048);
    return edit;
}

}  // namespace

TRV_RtsOperationDlg::TRV_RtsOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile, TRV_RtsOperation* operation,
                                         const char* sourceDir, int saveMode)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Operation(operation)
{
    setModal(true);
    setWindowTitle("Real-Time File Synchronization");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->SetStatusString(3, "Enter Directories to Synchronize");
    m_Layout->addWidget(m_Status, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* sourceRow = new QHBoxLayout();
    m_SourceLabel = NewRtsDirLabel(this, "Source Directory:");
    m_SourceEdit = NewRtsDirEdit(this);
    if (sourceDir && *sourceDir)
        m_SourceEdit->setText(QString::fromUtf8(sourceDir));
    sourceRow->addWidget(m_SourceLabel);
    sourceRow->addWidget(m_SourceEdit, 1);
    auto* destRow = new QHBoxLayout();
    m_DestLabel = NewRtsDirLabel(this, "Destination Directory:");
    int labelWidth = std::max(m_SourceLabel->width(), m_DestLabel->width());
    m_SourceLabel->setFixedWidth(labelWidth);
    m_DestLabel->setFixedWidth(labelWidth);
    m_DestEdit = NewRtsDirEdit(this);
    destRow->addWidget(m_DestLabel);
    destRow->addWidget(m_DestEdit, 1);
    m_Layout->addLayout(sourceRow);
    m_Layout->addLayout(destRow);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout();
    m_OptionsButton = new TRV_ToolButton(this, "Advanced Options ...", 140);
    m_OptionsButton->SetSmallIcon(":/images/options_16px.png");
    buttons->addWidget(m_OptionsButton);
    buttons->addSpacing(4);
    m_AutoStartBox = new QCheckBox("Enable Auto Start", this);
    buttons->addWidget(m_AutoStartBox);
    buttons->addStretch(1);
    m_AcceptButton = new TRV_ToolButton(this, saveMode ? "Save" : "Sync", 60);
    m_AcceptButton->SetSmallIcon(saveMode ? ":/images/floppy_disk_16px.png" : ":/images/sync_16px.png");
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_AcceptButton);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_RtsOperationDlg::AdvancedOptions);
    connect(m_AcceptButton, &QToolButton::clicked, this, &TRV_RtsOperationDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(460, 192);
    m_CancelButton->setFocus();
}

int TRV_RtsOperationDlg::FillDialog()
{
    m_SourceEdit->setText(QString::fromUtf8(m_Operation->GetSourceDir()));
    m_DestEdit->setText(QString::fromUtf8(m_Operation->GetDestDir()));
    m_AutoStartBox->setChecked(m_Operation->GetAutoStart() != 0);
    return 1;
}

int TRV_RtsOperationDlg::UpdateOperation()
{
    char text[TRV_MAX_PATH];
    TRV_CopyEditText(m_SourceEdit, text, sizeof(text));
    m_Operation->SetSourceDir(text);
    TRV_CopyEditText(m_DestEdit, text, sizeof(text));
    char normal[TRV_MAX_PATH];
    m_Operation->SetDestDir(TRV_NormalizePath(text, normal, sizeof(normal), 1) ? normal : text);
    m_Operation->SetAutoStart(m_AutoStartBox->isChecked() ? 1 : 0);
    return 1;
}

int TRV_RtsOperationDlg::ValidateSyncOperation()
{
    return TRV_SyncOperationDlg::CheckDirectories(this, m_Config, m_SourceEdit->text(), m_DestEdit->text());
}

void TRV_RtsOperationDlg::Accept()
{
    if (ValidateSyncOperation())
        accept();
}

void TRV_RtsOperationDlg::AdvancedOptions()
{
    TRV_RtsOptionsDlg dialog(this, m_Config, m_UserConfig, m_Profile, m_Operation, TRV_RtsOptionsDlg::kAllTabs);
    dialog.FillDialog(m_Operation);
    if (dialog.exec() == QDialog::Accepted)
        dialog.UpdateOperation(m_Operation);
}
