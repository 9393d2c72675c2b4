#include "opdialogs/dup/TRV_DupActionDlg.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "controls/TRV_DialogRows.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/actions/TRV_DupAction.h"
#include "status/TRV_StatusLabel.h"

namespace {

constexpr TRV_ComboItem kOriginals[] = {
    {"Oldest File in Set", ":/images/time_before_16px.png", 0},
    {"Newest File in Set", ":/images/time_16px.png", 1},
    {"Located in Directory", ":/images/folder_16px.png", 2},
};

// Symbolic links stand for the shortcuts of other systems.
constexpr TRV_ComboItem kActions[] = {
    {"Replace With Symbolic Links", ":/images/link_16px.png", 1},
    {"Replace With Hard Links", ":/images/hard_link_16px.png", 6},
    {"Move To Directory", ":/images/file_move_16px.png", 3},
    {"Compress Duplicates", ":/images/gzip_file_16px.png", 4},
    {"Compress and Move To Directory", ":/images/gzip_move_16px.png", 5},
    {"Delete Duplicates", ":/images/file_delete_16px.png", 2},
};

constexpr int kLocatedInDirectory = 2;
constexpr uint32_t kMoveTo = 3;
constexpr uint32_t kCompressAndMove = 5;

QLabel* NewRowLabel(QWidget* parent, const char* text)
{
    auto* label = new QLabel(text, parent);
    // At least the 82 pixels of the layout, more where the font needs it.
    label->setFixedSize(std::max(82, label->sizeHint().width()), 24);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLineEdit* NewPathEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    edit->setMaxLength(4096);
    return edit;
}

}  // namespace

TRV_DupActionDlg::TRV_DupActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* profile, TRV_DupAction* action)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Action(action)
{
    setModal(true);
    setWindowTitle("Duplicate Files Removal Action");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->SetStatusString(3, "Select Duplicate Files Removal Action");
    m_Layout->addWidget(m_Status, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* original = new QHBoxLayout();
    m_OriginalLabel = NewRowLabel(this, "Original File:");
    m_OriginalBox = new QComboBox(this);
    TRV_FillCombo(m_OriginalBox, kOriginals);
    TRV_FixComboSize(m_OriginalBox, 208, 24);
    m_LocationEdit = NewPathEdit(this);
    m_LocationButton = TRV_NewBrowseButton(this, nullptr, 1);
    original->addWidget(m_OriginalLabel);
    original->addWidget(m_OriginalBox);
    original->addWidget(m_LocationEdit, 1);
    original->addWidget(m_LocationButton);
    m_Layout->addLayout(original);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* removal = new QHBoxLayout();
    m_ActionLabel = NewRowLabel(this, "Removal Action:");
    int labelWidth = std::max(m_OriginalLabel->width(), m_ActionLabel->width());
    m_OriginalLabel->setFixedWidth(labelWidth);
    m_ActionLabel->setFixedWidth(labelWidth);
    m_ActionBox = new QComboBox(this);
    TRV_FillCombo(m_ActionBox, kActions);
    TRV_FixComboSize(m_ActionBox, 208, 24);
    m_ActionType.Bind(m_ActionBox);
    m_ValueEdit = NewPathEdit(this);
    m_ValueButton = TRV_NewBrowseButton(this, nullptr, 1);
    removal->addWidget(m_ActionLabel);
    removal->addWidget(m_ActionBox);
    removal->addWidget(m_ValueEdit, 1);
    removal->addWidget(m_ValueButton);
    m_Layout->addLayout(removal);

    m_UpperLine = TRV_GuiNewLine(this, 10);
    m_Layout->addWidget(m_UpperLine);
    m_Rules = new TRV_HbkSearchRules(this, config, userConfig, profile, action->GetSelectRules(),
                                         "Apply Action to Files Matching the Specified Rules");
    m_Layout->addWidget(m_Rules, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout();
    m_MoreButton = new TRV_ToolButton(this, "More Options ...", 114);
    m_MoreButton->SetSmallIcon(":/images/show_more.png");
    m_MatchBox = new QComboBox(this);
    m_MatchBox->setFixedHeight(24);
    m_MatchBox->addItem("Apply action when all files match the specified rules");
    m_MatchBox->addItem("Apply action when any file matches the specified rules");
    m_OkButton = new TRV_ToolButton(this, "Ok", 60);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_MoreButton);
    buttons->addWidget(m_MatchBox);
    buttons->addStretch(1);
    buttons->addWidget(m_OkButton);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons);

    m_UpperLine->hide();
    m_Rules->hide();
    m_MatchBox->hide();
    connect(m_OriginalBox, &QComboBox::currentIndexChanged, this, &TRV_DupActionDlg::OriginalModeChanged);
    connect(m_ActionBox, &QComboBox::currentIndexChanged, this, &TRV_DupActionDlg::ActionTypeChanged);
    connect(m_LocationButton, &QToolButton::clicked, this, &TRV_DupActionDlg::BrowseOriginalLocation);
    connect(m_ValueButton, &QToolButton::clicked, this, &TRV_DupActionDlg::BrowseActionValue);
    connect(m_MoreButton, &QToolButton::clicked, this, &TRV_DupActionDlg::AdvancedOptions);
    connect(m_OkButton, &QToolButton::clicked, this, &TRV_DupActionDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    TRV_FixDialogSize(this, 520, 214);
    m_CancelButton->setFocus();
}

int TRV_DupActionDlg::FillDialog()
{
    uint32_t mode = m_Action->GetOriginalMode();
    m_OriginalBox->setCurrentIndex(mode < std::size(kOriginals) ? static_cast<int>(mode) : -1);
    m_LocationEdit->setText(QString::fromUtf8(m_Action->GetOriginalLocation()));
    m_ActionType.Show(m_Action->GetActionType(), 0);
    m_ValueEdit->setText(QString::fromUtf8(m_Action->GetActionValue()));
    uint32_t select = m_Action->GetSelectMode();
    m_MatchBox->setCurrentIndex(select < 2 ? static_cast<int>(select) : -1);
    m_Rules->UpdateWidget();
    ActionTypeChanged(m_ActionBox->currentIndex());
    OriginalModeChanged(m_OriginalBox->currentIndex());
    if (m_Action->GetSelectRules()->GetRuleCount())
        AdvancedOptions();
    return 1;
}

int TRV_DupActionDlg::NeedsDestination() const
{
    uint32_t type = m_ActionType.Read();
    return type == kMoveTo || type == kCompressAndMove;
}

void TRV_DupActionDlg::OriginalModeChanged(int)
{
    bool located = m_OriginalBox->currentIndex() == kLocatedInDirectory;
    m_LocationEdit->setEnabled(located);
    m_LocationButton->setEnabled(located);
}

void TRV_DupActionDlg::ActionTypeChanged(int)
{
    bool destination = NeedsDestination() != 0;
    m_ValueEdit->setEnabled(destination);
    m_ValueButton->setEnabled(destination);
}

void TRV_DupActionDlg::AdvancedOptions()
{
    m_Expanded = 1;
    TRV_FixDialogSize(this, 520, 320);
    m_UpperLine->show();
    m_Rules->show();
    m_MoreButton->hide();
    m_MatchBox->show();
}

void TRV_DupActionDlg::Accept()
{
    if (m_OriginalBox->currentIndex() == kLocatedInDirectory && m_LocationEdit->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kNoLocationMessage);
        return;
    }
    // A compressed copy moved to an empty destination would land in the
    // server's working directory: both moving types need one.
    if (NeedsDestination() && m_ValueEdit->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kNoDestinationMessage);
        return;
    }
    accept();
}

int TRV_DupActionDlg::UpdateAction()
{
    if (m_OriginalBox->currentIndex() >= 0)
        m_Action->SetOriginalMode(static_cast<uint32_t>(m_OriginalBox->currentIndex()));
    char text[TRV_MAX_PATH];
    TRV_CopyEditText(m_LocationEdit, text, sizeof(text));
    m_Action->SetOriginalLocation(text);
    // A stored type the box does not list is kept unless another is chosen.
    m_Action->SetActionType(m_ActionType.Read());
    TRV_CopyEditText(m_ValueEdit, text, sizeof(text));
    m_Action->SetActionValue(text);
    if (m_MatchBox->currentIndex() >= 0)
        m_Action->SetSelectMode(static_cast<uint32_t>(m_MatchBox->currentIndex()));
    m_Rules->UpdateSearchOperation();
    return 1;
}

void TRV_DupActionDlg::BrowseOriginalLocation()
{
    TRV_BrowseDirectoryInto(this, "Select Directory", m_LocationEdit);
}

void TRV_DupActionDlg::BrowseActionValue()
{
    TRV_BrowseDirectoryInto(this, "Select Destination Directory", m_ValueEdit);
}
