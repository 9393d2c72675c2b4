#include "opdialogs/sync/TRV_CopyDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/sync/TRV_CopyDestDirCtrl.h"
#include "opdialogs/sync/TRV_CopyDestDirsCtrl.h"
#include "opdialogs/sync/TRV_CopyOptionsDlg.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_CopyOperation.h"
#include "status/TRV_StatusLabel.h"
#include "sync/TRV_CopyInputsCheck.h"

namespace {

constexpr int kMaxRows = 3;
constexpr int kListHeight = 328;

// The names of a list of the copy dialog's items, as a destination list.
void CopyNamesTo(const TRV_List<unsigned long>& from, TRV_List<uint32_t>* to)
{
    to->Clear();
    for (auto* node = from.GetHead(); node; node = node->m_Next)
        if (node->m_Name)
            to->AddItemToTail(0, node->m_Name);
}

}  // namespace

TRV_CopyDlg::TRV_CopyDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile, TRV_CopyOperation* operation, TRV_List<unsigned long>* inputDirs,
                         TRV_List<unsigned long>* inputFiles, const char* title, unsigned long tabMask, int edit)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Operation(operation),
      m_InputDirs(inputDirs), m_InputFiles(inputFiles), m_TabMask(tabMask), m_Edit(edit)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    const bool move = operation->GetProcessOptions()->GetDoMove() != 0;
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "Select One or More Files or Directories");
    m_Layout->addWidget(m_Status);
    m_Inputs = new TRV_InputsWidget(this, config, userConfig, "Select Files and Directories to Copy", 1);
    connect(m_Inputs, &TRV_InputsWidget::InputsChanged, this, &TRV_CopyDlg::UpdateInputsDescription);
    m_Layout->addWidget(m_Inputs, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    m_OptionsButton = new TRV_ToolButton(this, "Advanced Options ...", 140);
    m_OptionsButton->SetSmallIcon(":/images/options_16px.png");
    m_OptionsButton->setMinimumWidth(std::max(140, m_OptionsButton->sizeHint().width()));
    m_OptionsButton->setEnabled(tabMask != 0);
    buttons->addWidget(m_OptionsButton);
    if (edit) {
        m_ModeBox = TRV_NewInputsModeBox(this, config);
        buttons->addWidget(m_ModeBox, 1);
        connect(m_ModeBox, &QComboBox::currentIndexChanged, this, &TRV_CopyDlg::InputsModeChanged);
        m_AcceptButton = new TRV_ToolButton(this, "Save", 60);
        m_AcceptButton->SetSmallIcon(":/images/floppy_disk_16px.png");
    } else {
        buttons->addStretch(1);
        m_AcceptButton = new TRV_ToolButton(this, move ? "Move" : "Copy", 60);
        m_AcceptButton->SetSmallIcon(":/images/play_16px.png");
    }
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_AcceptButton);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_CopyDlg::AdvancedCopyOptions);
    connect(m_AcceptButton, &QToolButton::clicked, this, &TRV_CopyDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    if (operation->GetDestDirList()->Count() <= static_cast<uint32_t>(kMaxRows))
        AddDestDirCtrl(1);
    else
        InitDestDirsCtrl();
    m_AcceptButton->setFocus();
}

TRV_CopyDlg::~TRV_CopyDlg() = default;

int TRV_CopyDlg::UpdateDlgSize(unsigned long rows)
{
    // Wider where the system font needs it for the inputs mode box; the
    // height follows the rows.
    setFixedSize(std::max(460, minimumSizeHint().width()), static_cast<int>(30 * rows + 230));
    return 1;
}

TRV_CopyDestDirCtrl* TRV_CopyDlg::AddDestDirCtrl(int firstRow)
{
    if (!m_DestList && m_RowCount >= static_cast<unsigned long>(kMaxRows)) {
        QTimer::singleShot(10, this, &TRV_CopyDlg::InitDestDirsCtrl);
        return nullptr;
    }
    UpdateDlgSize(m_RowCount + 1);
    auto* row = new TRV_CopyDestDirCtrl(this, firstRow, m_NextRowId);
    connect(row, &TRV_CopyDestDirCtrl::AddDestControl, this, &TRV_CopyDlg::AddDestControl);
    connect(row, &TRV_CopyDestDirCtrl::DeleteDestControl, this, &TRV_CopyDlg::DeleteDestControl);
    m_Layout->insertWidget(static_cast<int>(m_RowCount) + 3, row);
    m_Rows.AddItemToTail(row, static_cast<uint32_t>(m_NextRowId));
    ++m_RowCount;
    ++m_NextRowId;
    return row;
}

void TRV_CopyDlg::AddDestControl()
{
    AddDestDirCtrl(0);
}

void TRV_CopyDlg::DeleteDestControl(int rowId)
{
    m_PendingRowId = rowId;
    QTimer::singleShot(10, this, &TRV_CopyDlg::DoDeleteDestControl);
}

void TRV_CopyDlg::DoDeleteDestControl()
{
    if (m_PendingRowId == -1)
        return;
    TRV_CopyDestDirCtrl* row = nullptr;
    if (m_Rows.GetItem(static_cast<uint32_t>(m_PendingRowId), &row) && row) {
        m_Rows.DeleteItem(static_cast<uint32_t>(m_PendingRowId));
        delete row;
        --m_RowCount;
        UpdateDlgSize(m_RowCount);
    }
    m_PendingRowId = -1;
}

void TRV_CopyDlg::InitDestDirsCtrl()
{
    if (m_DestList)
        return;
    TRV_List<unsigned long> paths;
    while (auto* node = m_Rows.GetHead()) {
        TRV_CopyDestDirCtrl* row = node->m_Item;
        if (!row->GetEdit()->text().isEmpty())
            paths.AddItemToTail(0, row->GetEdit()->text().toUtf8().constData());
        m_Rows.DeleteHeadItem();
        --m_RowCount;
        delete row;
    }
    m_DestList = new TRV_CopyDestDirsCtrl(this, m_Config);
    m_DestList->SetDestDirs(&paths);
    m_Layout->insertWidget(3, m_DestList);
    setFixedSize(std::max(460, minimumSizeHint().width()), kListHeight);
}

int TRV_CopyDlg::FillDialog()
{
    m_Inputs->FillWidget(m_InputDirs, m_InputFiles);
    if (m_DestList) {
        TRV_List<unsigned long> paths;
        for (auto* node = m_Operation->GetDestDirList()->GetHead(); node; node = node->m_Next)
            paths.AddItemToTail(0, node->m_Name ? node->m_Name : "");
        m_DestList->SetDestDirs(&paths);
    } else {
        int index = 0;
        for (auto* node = m_Operation->GetDestDirList()->GetHead(); node; node = node->m_Next, ++index) {
            TRV_CopyDestDirCtrl* row = nullptr;
            if (!m_Rows.GetItem(static_cast<uint32_t>(index), &row) || !row) {
                row = AddDestDirCtrl(0);
                if (!row) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyDlg::AddDestDirCtrl: cannot create dest dir control");
                    return 0;
                }
            }
            row->GetEdit()->setText(QString::fromUtf8(node->m_Name ? node->m_Name : ""));
        }
    }
    if (m_ModeBox) {
        const uint32_t mode = m_Operation->GetInputsMode();
        m_ModeBox->setCurrentIndex(TRV_FindComboCode(m_ModeBox, mode));
        m_Inputs->setEnabled(mode != 1 && mode != 2);
    }
    UpdateInputsDescription();
    m_Filled = 1;
    return 1;
}

uint32_t TRV_CopyDlg::CurrentMode() const
{
    return m_ModeBox && m_ModeBox->currentIndex() >= 0 ? m_ModeBox->currentData().toUInt() : 0;
}

void TRV_CopyDlg::UpdateInputsDescription()
{
    const char* verb = m_Operation->GetProcessOptions()->GetDoMove() ? "Move" : "Copy";
    const uint32_t mode = CurrentMode();
    char text[320];
    if (m_ModeBox && mode != 0) {
        if (mode == 3)
            snprintf(text, sizeof(text), "Read Inputs From Files");
        else if (mode == 1)
            snprintf(text, sizeof(text), "Process External Inputs");
        else
            snprintf(text, sizeof(text), "Select Files or Directories to %s", verb);
    } else {
        const unsigned long dirs = m_Inputs->GetInputDirs()->GetFieldCount();
        const unsigned long files = m_Inputs->GetInputFiles()->GetFieldCount();
        const char* word = dirs == 1 ? "Directory" : "Directories";
        const char* plural = files == 1 ? "" : "s";
        if (files && dirs)
            snprintf(text, sizeof(text), "%lu %s and %lu File%s Selected For %s", dirs, word, files, plural, verb);
        else if (files)
            snprintf(text, sizeof(text), "%lu File%s Selected For %s", files, plural, verb);
        else if (dirs)
            snprintf(text, sizeof(text), "%lu %s Selected For %s", dirs, word, verb);
        else
            snprintf(text, sizeof(text), "Select Files or Directories to %s", verb);
    }
    m_Status->SetStatusString(3, text);
}

void TRV_CopyDlg::InputsModeChanged(int)
{
    if (!m_ModeBox || !m_Filled)
        return;
    const uint32_t mode = CurrentMode();
    m_InputDirs->Clear();
    m_InputFiles->Clear();
    m_Inputs->FillWidget(m_InputDirs, m_InputFiles);
    m_Operation->SetInputsMode(mode);
    m_Inputs->setEnabled(mode != 1 && mode != 2);
    UpdateInputsDescription();
}

void TRV_CopyDlg::CollectDestinations(TRV_List<uint32_t>* dests) const
{
    dests->Clear();
    if (m_DestList) {
        TRV_List<unsigned long> paths;
        m_DestList->GetDestDirs(&paths);
        CopyNamesTo(paths, dests);
        return;
    }
    for (auto* node = m_Rows.GetHead(); node; node = node->m_Next) {
        const QString text = node->m_Item->GetEdit()->text();
        if (text.isEmpty())
            continue;
        char normal[TRV_MAX_PATH];
        const QByteArray raw = text.toUtf8();
        const char* path = TRV_NormalizePath(raw.constData(), normal, sizeof(normal), 1) ? normal : raw.constData();
        bool listed = false;
        for (auto* dest = dests->GetHead(); dest && !listed; dest = dest->m_Next)
            listed = dest->m_Name && strcmp(dest->m_Name, path) == 0;
        if (!listed)
            dests->AddItemToTail(0, path);
    }
}

void TRV_CopyDlg::Accept()
{
    const uint32_t mode = CurrentMode();
    const uint32_t inputs = m_Inputs->GetInputCount();
    const char* problem = nullptr;
    if (m_ModeBox && mode != 0) {
        if (mode == 3 && !inputs)
            problem = kNoFilesToRead;
    } else if (!inputs) {
        problem = kNoInputs;
    }
    TRV_List<uint32_t> dests;
    CollectDestinations(&dests);
    if (!problem && !dests.Count())
        problem = kNoDestination;
    // What the copy would refuse is refused here, in its words.
    if (!problem && !(m_ModeBox && mode != 0)) {
        TRV_List<unsigned long> dirs;
        TRV_List<unsigned long> files;
        m_Inputs->UpdateInputs(&dirs, &files);
        problem = TRV_CopyInputsCheck::Problem(&dests, &dirs, &files);
    }
    if (problem) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", problem);
        return;
    }
    accept();
}

int TRV_CopyDlg::GetData()
{
    m_Inputs->UpdateInputs(m_InputDirs, m_InputFiles);
    TRV_List<uint32_t> dests;
    CollectDestinations(&dests);
    m_Operation->GetDestDirList()->Clear();
    for (auto* node = dests.GetHead(); node; node = node->m_Next) {
        if (m_DestList)
            m_Operation->GetDestDirList()->AddItemToTail(0, node->m_Name);
        else
            m_Operation->AddDestDirectory(node->m_Name);
    }
    if (m_ModeBox)
        m_Operation->SetInputsMode(CurrentMode());
    return 1;
}

void TRV_CopyDlg::AdvancedCopyOptions()
{
    TRV_CopyOptionsDlg dialog(this, m_Config, m_UserConfig, m_Profile, m_Operation, "File Copy Options", m_TabMask);
    dialog.FillDialog(m_Operation);
    if (dialog.exec() == QDialog::Accepted)
        dialog.UpdateOperation(m_Operation);
}

void TRV_CopyDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Accept();
        event->accept();
        return;
    }
    // Escape cancels, as in every dialog.
    QDialog::keyPressEvent(event);
}
