/*
 * Edits one condition and the action to run when it holds. FillDialog loads the borrowed action
 * into the controls, the slots keep the browse buttons and the action value in step with the
 * chosen scope and action, and Accept closes the dialog only when ValidateAction finds nothing
 * missing. The caller then runs UpdateAction to write the controls back. The ValueKind of the
 * chosen action drives the browse button, the chooser it opens and the message for an empty value.
 */
#include "opdialogs/size/TRV_SizeActionDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <iterator>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "scheduling/TRV_CommandSelectDlg.h"
#include "settings/actions/TRV_SizeAction.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Items here, in kComparisons and in kUnits are saved by position, through SelectPosition and
// PositionOf, so each code has to equal its place in the table. Reordering, or inserting in the
// middle, would change the meaning of saved actions.
constexpr TRV_ComboItem kScopes[] = {
    {"For Each Input Directory", ":/images/folder_16px.png", 0},
    {"For Each Directory Under", ":/images/folder_16px.png", 1},
    {"For Directory", ":/images/folder_16px.png", 2},
};

constexpr TRV_ComboItem kComparisons[] = {
    {"With More Than", ":/images/link_up_16px.png", 0},
    {"With Less Than", ":/images/link_down_16px.png", 1},
    {"With Exactly", ":/images/link_16px.png", 2},
};

constexpr TRV_ComboItem kUnits[] = {
    {"Files", nullptr, 0},          {"MB Of Data", nullptr, 1},       {"GB Of Data", nullptr, 2},
    {"TB Of Data", nullptr, 3},     {"MB Of Free Space", nullptr, 4}, {"GB Of Free Space", nullptr, 5},
    {"TB Of Free Space", nullptr, 6}, {"% Of Free Space", nullptr, 7},
};

// What the value of an action holds decides its browse button and check.
enum class ValueKind { Address, Directory, HarbrookCommand, CustomCommand };

// Keeps the kind beside the item, so a new action of a known kind needs just one new row in
// kActions.
struct ActionItem {
    TRV_ComboItem Item;
    ValueKind Kind;
};

// Grouped for display, so codes and positions differ: Send PDF Report To stands at position 2 with
// code 11. Actions are looked up and saved by code, which means that moving a row leaves saved
// actions intact.
constexpr ActionItem kActions[] = {
    {{"Send HTML Notification To", ":/images/email_16px.png", 0}, ValueKind::Address},
    {{"Send Text Notification To", ":/images/email_16px.png", 1}, ValueKind::Address},
    {{"Send PDF Report To", ":/images/email_16px.png", 11}, ValueKind::Address},
    {{"Send HTML Report To", ":/images/email_16px.png", 13}, ValueKind::Address},
    {{"Send Excel Report To", ":/images/email_16px.png", 14}, ValueKind::Address},
    {{"Send Text Report To", ":/images/email_16px.png", 15}, ValueKind::Address},
    {{"Send CSV Report To", ":/images/email_16px.png", 16}, ValueKind::Address},
    {{"Send XML Report To", ":/images/email_16px.png", 12}, ValueKind::Address},
    {{"Save PDF Report To", ":/images/file_pdf_16px.png", 8}, ValueKind::Directory},
    {{"Save Excel Report To", ":/images/file_excel_16px.png", 17}, ValueKind::Directory},
    {{"Save HTML Report To", ":/images/file_html_16px.png", 4}, ValueKind::Directory},
    {{"Save Text Report To", ":/images/file_text_16px.png", 5}, ValueKind::Directory},
    {{"Save CSV Report To", ":/images/file_csv_16px.png", 6}, ValueKind::Directory},
    {{"Save XML Report To", ":/images/file_xml_16px.png", 7}, ValueKind::Directory},
    {{"Execute Harbrook Command", ":/images/play_16px.png", 2}, ValueKind::HarbrookCommand},
    {{"Execute Custom Command", ":/images/play_16px.png", 3}, ValueKind::CustomCommand},
};

// A code no item carries is taken as the first item's (an e-mail address).
ValueKind KindOf(uint32_t code)
{
    for (const ActionItem& action : kActions)
        if (static_cast<uint32_t>(action.Item.Code) == code)
            return action.Kind;
    return ValueKind::Address;
}

QComboBox* NewActionDlgCombo(QWidget* parent, const TRV_ComboItem* items, size_t count)
{
    auto* combo = new QComboBox(parent);
    combo->setFixedHeight(24);
    TRV_FillCombo(combo, items, count);
    return combo;
}

QLineEdit* NewActionDlgEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    edit->setMaxLength(260);
    return edit;
}

// A position past the end leaves the box blank: with the three items of kScopes, 2 selects For
// Directory and 3 gives -1.
void SelectPosition(QComboBox* combo, uint32_t position)
{
    combo->setCurrentIndex(position < static_cast<uint32_t>(combo->count()) ? static_cast<int>(position) : -1);
}

// A blank box counts as position 0, the first item.
uint32_t PositionOf(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : static_cast<uint32_t>(combo->currentIndex());
}

QString ChooserStart()
{
    return TRV_GuiDefaultDirectory();
}

}  // namespace

TRV_SizeActionDlg::TRV_SizeActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile, TRV_SizeAction* action)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Action(action)
{
    setModal(true);
    setWindowTitle("Disk Space Analysis Action");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "Select a Condition and an Action To Execute");
    m_Layout->addWidget(m_Status);
    m_Layout->addWidget(TRV_GuiNewLine(this, 8));

    auto* grid = new QGridLayout();
    m_ScopeBox = NewActionDlgCombo(this, kScopes, std::size(kScopes));
    m_CondDirEdit = NewActionDlgEdit(this);
    m_CondDirButton = TRV_NewBrowseButton(this, nullptr, 1);
    m_CompareBox = NewActionDlgCombo(this, kComparisons, std::size(kComparisons));
    m_ValueBox = new QSpinBox(this);
    m_ValueBox->setFixedHeight(24);
    // The binding comes before the value: a new QSpinBox ranges from 0 to 99 and would cut 1000 to
    // 99.
    TRV_BindSpin<TRV_SizeAction>(m_ValueBox, "CondValue");
    m_ValueBox->setValue(1000);
    m_UnitBox = NewActionDlgCombo(this, kUnits, std::size(kUnits));
    m_UnitBox->setCurrentIndex(1);
    m_ActionBox = new QComboBox(this);
    m_ActionBox->setFixedHeight(24);
    m_ActionBox->setMaxVisibleItems(20);
    // Added one by one because TRV_FillCombo takes an array of plain TRV_ComboItem, while the
    // entries here also carry a Kind.
    for (const ActionItem& item : kActions)
        TRV_FillCombo(m_ActionBox, &item.Item, 1);
    m_ActionValueEdit = NewActionDlgEdit(this);
    m_ActionValueButton = TRV_NewBrowseButton(this, nullptr, 1);
    grid->addWidget(m_ScopeBox, 0, 0);
    grid->addWidget(m_CondDirEdit, 0, 1, 1, 2);
    grid->addWidget(m_CondDirButton, 0, 3);
    grid->addWidget(m_CompareBox, 1, 0);
    grid->addWidget(m_ValueBox, 1, 1);
    grid->addWidget(m_UnitBox, 1, 2, 1, 2);
    grid->addWidget(TRV_GuiNewLine(this, 8), 2, 0, 1, 4);
    grid->addWidget(m_ActionBox, 3, 0);
    grid->addWidget(m_ActionValueEdit, 3, 1, 1, 2);
    grid->addWidget(m_ActionValueButton, 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    m_Layout->addLayout(grid);
    m_Layout->addWidget(TRV_GuiNewLine(this, 8));

    auto* buttons = new QHBoxLayout();
    m_OkButton = new TRV_ToolButton(this, "Ok", 60);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addStretch(1);
    buttons->addWidget(m_OkButton);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons);

    // Connected after the boxes are filled, so building the dialog runs no slot. The enabled
    // states that depend on the scope and the action are first set by FillDialog, through
    // UpdateControls.
    connect(m_ScopeBox, &QComboBox::currentIndexChanged, this, &TRV_SizeActionDlg::ConditionModeChanged);
    connect(m_ActionBox, &QComboBox::currentIndexChanged, this, &TRV_SizeActionDlg::ActionTypeChanged);
    connect(m_CondDirButton, &QToolButton::clicked, this, &TRV_SizeActionDlg::BrowseConditionDir);
    connect(m_ActionValueButton, &QToolButton::clicked, this, &TRV_SizeActionDlg::BrowseActionValue);
    connect(m_OkButton, &QToolButton::clicked, this, &TRV_SizeActionDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    TRV_FixDialogSize(this, 480, 260);
    m_CancelButton->setFocus();
}

uint32_t TRV_SizeActionDlg::CurrentActionType() const
{
    return m_ActionBox->currentIndex() < 0 ? 0 : m_ActionBox->currentData().toUInt();
}

int TRV_SizeActionDlg::FillDialog()
{
    int action = TRV_FindComboCode(m_ActionBox, m_Action->GetActionType());
    // Raised until UpdateControls is done. Both the change of m_ActionBox and the direct call in
    // UpdateControls reach ActionTypeChanged, which would otherwise empty the action value, the
    // second time just after it was loaded.
    m_Filling = 1;
    SelectPosition(m_ScopeBox, m_Action->GetCondMode());
    m_CondDirEdit->setText(QString::fromUtf8(m_Action->GetCondDir()));
    SelectPosition(m_CompareBox, m_Action->GetCondType());
    // Capped before the cast, since a value above INT_MAX would turn negative.
    m_ValueBox->setValue(static_cast<int>(std::min<uint32_t>(m_Action->GetCondValue(), INT_MAX)));
    SelectPosition(m_UnitBox, m_Action->GetCondUnits());
    m_ActionBox->setCurrentIndex(action);
    m_ActionValueEdit->setText(QString::fromUtf8(m_Action->GetActionValue()));
    // Needed even though the slots are connected: a box whose index does not change emits nothing,
    // as when the scope is already at position 0.
    UpdateControls();
    m_Filling = 0;
    return 1;
}

// Runs both slots by hand to set the enabled states. Outside FillDialog, with m_Filling at 0, this
// also empties the action value.
int TRV_SizeActionDlg::UpdateControls()
{
    ActionTypeChanged(m_ActionBox->currentIndex());
    ConditionModeChanged(m_ScopeBox->currentIndex());
    return 1;
}

void TRV_SizeActionDlg::ConditionModeChanged(int)
{
    // Position 0 works on the input directories and needs no directory of its own; a blank box, at
    // -1, is treated alike. The text stays in the disabled edit, so switching back brings it back.
    bool directory = m_ScopeBox->currentIndex() > 0;
    m_CondDirEdit->setEnabled(directory);
    m_CondDirButton->setEnabled(directory);
}

void TRV_SizeActionDlg::ActionTypeChanged(int)
{
    // An address is typed in, so there is nothing to browse for.
    m_ActionValueButton->setEnabled(KindOf(CurrentActionType()) != ValueKind::Address);
    // A value fits the action it was entered for: an e-mail address would make no sense as a
    // directory. Any change by the user clears it, even between two actions of the same kind.
    if (!m_Filling)
        m_ActionValueEdit->clear();
}

void TRV_SizeActionDlg::BrowseConditionDir()
{
    TRV_BrowseDirectoryInto(this, "Select Directory", m_CondDirEdit);
}

// Opens the chooser that fits the kind of the current action and puts the result into the value
// edit. Cancelling the command or file chooser leaves the old value.
void TRV_SizeActionDlg::BrowseActionValue()
{
    switch (KindOf(CurrentActionType())) {
    case ValueKind::Address:
        return;
    case ValueKind::Directory:
        TRV_BrowseDirectoryInto(this, "Select Destination Directory", m_ActionValueEdit);
        return;
    case ValueKind::HarbrookCommand: {
        TRV_CommandSelectDlg chooser(this, m_UserConfig);
        if (!chooser.FillDialog() || chooser.exec() != QDialog::Accepted)
            return;
        // The call hands back a type as well, but only the name is kept.
        uint32_t type = 0;
        char name[TRV_MAX_NAME];
        if (chooser.GetSelectedCommand(&type, name, sizeof(name)))
            m_ActionValueEdit->setText(QString::fromUtf8(name));
        return;
    }
    case ValueKind::CustomCommand: {
        // Programs carry no name ending here: every file is offered.
        QString chosen = TRV_GuiPrompt::Current()->GetOpenFileName(this, "Select Command To Execute",
                                                                   ChooserStart(), "Executable Files (*)");
        if (chosen.isEmpty())
            return;
        char normalised[TRV_MAX_PATH];
        // If the path cannot be normalised, the chosen text is used as it is.
        m_ActionValueEdit->setText(TRV_NormalizePath(chosen.toUtf8().constData(), normalised, sizeof(normalised), 0)
                                       ? QString::fromUtf8(normalised)
                                       : chosen);
        return;
    }
    }
}

int TRV_SizeActionDlg::ValidateAction()
{
    const char* problem = nullptr;
    bool empty = m_ActionValueEdit->text().isEmpty();
    // Checked first, and only one message is shown: with both the condition directory and the
    // action value missing, the user hears about the directory. Position 0 skips this check
    // because its directory edit is disabled.
    if (m_ScopeBox->currentIndex() > 0 && m_CondDirEdit->text().isEmpty()) {
        problem = kNoConditionDir;
    } else if (empty) {
        switch (KindOf(CurrentActionType())) {
        case ValueKind::Address:
            problem = kNoAddress;
            break;
        case ValueKind::HarbrookCommand:
            problem = kNoCommandName;
            break;
        case ValueKind::CustomCommand:
            problem = kNoCustomCommand;
            break;
        // A save action passes with an empty directory.
        case ValueKind::Directory:
            break;
        }
    }
    if (!problem)
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", problem);
    return 0;
}

// Stands between the Ok button and QDialog::accept, whose name differs only in case. Connecting
// the button straight to accept would close the dialog unchecked.
void TRV_SizeActionDlg::Accept()
{
    if (ValidateAction())
        accept();
}

// Writes positions for the scope, comparison and unit but a code for the action. With More Than,
// 1000, MB Of Data and Send PDF Report To give type 0, value 1000, units 1 and action 11. The
// condition directory is stored even when the scope does not use it.
int TRV_SizeActionDlg::UpdateAction()
{
    char text[TRV_MAX_PATH];
    m_Action->SetCondMode(PositionOf(m_ScopeBox));
    TRV_CopyEditText(m_CondDirEdit, text, sizeof(text));
    m_Action->SetCondDir(text);
    m_Action->SetCondType(PositionOf(m_CompareBox));
    m_Action->SetCondValue(static_cast<uint32_t>(m_ValueBox->value()));
    m_Action->SetCondUnits(PositionOf(m_UnitBox));
    m_Action->SetActionType(CurrentActionType());
    TRV_CopyEditText(m_ActionValueEdit, text, sizeof(text));
    m_Action->SetActionValue(text);
    return 1;
}
