/*
 * Runs the dialog for one report action on a working copy that the dialog owns. FillDialog copies
 * the caller's action in and shows it, the controls and the rules dialog change the copy, and
 * UpdateAction gathers the controls and copies everything out. The action type decides which
 * formats are listed, and the format decides whether a destination can be entered, so state flows
 * from type to format to destination. Accept only checks the input and closes the dialog; the
 * caller must then call UpdateAction to receive the result.
 */
#include "opdialogs/TRV_ReportActionDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "ruleeditors/TRV_HbkSearchRulesDlg.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "settings/actions/TRV_ReportAction.h"

namespace {

// The last number of an item is the code stored in the action, not its position: PDF stands second
// in its list but is stored as 6.
constexpr TRV_ComboItem kReportTypes[] = {
    {"Save Report", ":/images/floppy_disk_16px.png", 0},
    {"Send E-Mail", ":/images/email_16px.png", 1},
};
constexpr TRV_ComboItem kReportFileFormats[] = {
    {"HTML Report", ":/images/file_html_16px.png", 0}, {"PDF Report", ":/images/file_pdf_16px.png", 6},
    {"Excel Report", ":/images/file_excel_16px.png", 16}, {"Text Report", ":/images/file_text_16px.png", 1},
    {"CSV Report", ":/images/file_csv_16px.png", 2},     {"XML Report", ":/images/file_xml_16px.png", 5},
};
constexpr TRV_ComboItem kReportModes[] = {
    {"Summary Report", ":/images/select_16px.png", 0},
    {"Compact Report", ":/images/chart_16px.png", 1},
    {"Detailed Report", ":/images/reports_16px.png", 5},
};

// These three formats are left out of the fixed list because they are offered only for saving;
// TypeChanged adds and removes them.
constexpr uint32_t kReportNativeFormat = 3;
constexpr uint32_t kReportSqlFormat = 4;
constexpr uint32_t kReportServerDatabase = 15;
constexpr uint32_t kReportSendMail = 1;
// Kept as a lasting string because Accept holds a pointer into it while the message is shown.
const std::string kConfinedMessage = std::string(TRV_MSG_REPORT_FILES_CONFINED) +
                                     " of the server: name the file or directory inside it, without \"..\".";

// The text is set into the window title, so kind 2 gives "Save File Classification Report". A code
// without a case gets the default text.
const char* ReportKindName(int kind)
{
    switch (kind) {
    case 0:
        return "File Search";
    case 2:
        return "File Classification";
    case 3:
        return "Disk Space Analysis";
    case 4:
        return "Duplicate Files";
    default:
        return "Invalid Command Type";
    }
}

QComboBox* NewReportList(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setFixedHeight(24);
    box->setMaxVisibleItems(20);
    return box;
}

QLineEdit* NewReportLine(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    edit->setMaxLength(2048);
    return edit;
}

}  // namespace

TRV_ReportActionDlg::TRV_ReportActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* params, int kind, int edit)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Kind(kind),
      m_Action(std::make_unique<TRV_ReportAction>(userConfig))
{
    setModal(true);
    setWindowTitle(QString("Save %1 Report").arg(ReportKindName(kind)));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    m_TypeBox = NewReportList(this);
    TRV_FillCombo(m_TypeBox, kReportTypes);
    m_FormatBox = NewReportList(this);
    TRV_FillCombo(m_FormatBox, kReportFileFormats);
    m_Format.Bind(m_FormatBox);
    m_ModeBox = NewReportList(this);
    TRV_FillCombo(m_ModeBox, kReportModes);
    m_Mode.Bind(m_ModeBox);
    // A new action starts with the second mode, "Compact Report"; FillDialog replaces it with the
    // stored one.
    m_ModeBox->setCurrentIndex(1);
    m_TitleEdit = NewReportLine(this);
    m_LabelEdit = NewReportLine(this);
    m_DestEdit = NewReportLine(this);
    m_DestLabel = new QLabel("Dest Directory:", this);
    const char* labels[] = {"Action Type:", "Report Format:", "Report Mode:", "Report Title:", "Report Label:"};
    QWidget* controls[] = {m_TypeBox, m_FormatBox, m_ModeBox, m_TitleEdit, m_LabelEdit};
    // The two arrays are paired by position and the loop count is fixed at 5, so a new row needs
    // an entry in both and a higher count. The destination row stays outside because its label
    // changes with the type.
    for (int row = 0; row < 5; ++row) {
        auto* label = new QLabel(labels[row], this);
        label->setFixedHeight(24);
        grid->addWidget(label, row, 0);
        grid->addWidget(controls[row], row, 1);
    }
    m_DestLabel->setFixedHeight(24);
    grid->addWidget(m_DestLabel, 5, 0);
    grid->addWidget(m_DestEdit, 5, 1);
    layout->addLayout(grid);
    layout->addWidget(TRV_GuiNewLine(this, 14));
    auto* row = new QHBoxLayout();
    m_RulesButton = new TRV_ToolButton(this, "Edit Rules ...", 60);
    m_RulesButton->SetSmallIcon(":/images/select_16px.png");
    m_AcceptButton = new TRV_ToolButton(this, edit ? "Save" : "Add", 60);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    row->addWidget(m_RulesButton);
    row->addStretch(1);
    row->addWidget(m_AcceptButton);
    row->addWidget(m_CancelButton);
    layout->addLayout(row);
    // The saving formats: the type starts as "Save Report".
    TypeChanged(0);
    // Connected last, so that filling the lists above does not run the slots on a half-built
    // dialog.
    connect(m_TypeBox, &QComboBox::currentIndexChanged, this, &TRV_ReportActionDlg::TypeChanged);
    connect(m_FormatBox, &QComboBox::currentIndexChanged, this, &TRV_ReportActionDlg::FormatChanged);
    connect(m_ModeBox, &QComboBox::currentIndexChanged, this, &TRV_ReportActionDlg::ModeChanged);
    connect(m_AcceptButton, &QToolButton::clicked, this, &TRV_ReportActionDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_RulesButton, &QToolButton::clicked, this, &TRV_ReportActionDlg::EditRules);
    setFixedSize(380, 238);
    m_AcceptButton->setFocus();
}

// Defined here, where the action's class is complete; the header only declares that class, and the
// unique_ptr needs its full definition to delete it.
TRV_ReportActionDlg::~TRV_ReportActionDlg() = default;

int TRV_ReportActionDlg::AddFormat(uint32_t format, const char* icon, const char* text)
{
    // A code already listed is not added again, so TypeChanged can run repeatedly without doubling
    // items.
    if (TRV_FindComboCode(m_FormatBox, format) < 0) {
        const TRV_ComboItem item = {text, icon, static_cast<int>(format)};
        TRV_FillCombo(m_FormatBox, &item, 1);
    }
    return 1;
}

int TRV_ReportActionDlg::RemoveFormat(uint32_t format)
{
    // A format that is not listed is no error. Removing the selected item makes Qt select another,
    // which in turn runs FormatChanged once the signals are connected.
    int index = TRV_FindComboCode(m_FormatBox, format);
    if (index >= 0)
        m_FormatBox->removeItem(index);
    return 1;
}

int TRV_ReportActionDlg::IsDatabaseFormat() const
{
    // Read through the code binding rather than the box's item data, so that a stored format kept
    // without an item of its own counts too.
    uint32_t format = m_Format.Read();
    return format == kReportSqlFormat || format == kReportServerDatabase;
}

void TRV_ReportActionDlg::ApplyDestinationState()
{
    m_DestEdit->setEnabled(!IsDatabaseFormat());
}

void TRV_ReportActionDlg::TypeChanged(int)
{
    if (m_TypeBox->currentData().toUInt() == kReportSendMail) {
        m_DestLabel->setText("Dest Address:");
        RemoveFormat(kReportNativeFormat);
        RemoveFormat(kReportServerDatabase);
        RemoveFormat(kReportSqlFormat);
        // The formats just removed had been appended after the fixed ones, so position 0 is "HTML
        // Report". Forget then drops a held saving format that would otherwise be stored with the
        // mail action.
        m_FormatBox->setCurrentIndex(0);
        m_Format.Forget();
    } else {
        m_DestLabel->setText("Dest Directory:");
        AddFormat(kReportNativeFormat, ":/images/harbrook_16px.png", "Harbrook Report");
        // The server database is offered only with a configuration that reports a server; a null
        // configuration counts as none.
        if (m_Config && m_Config->IsServer())
            AddFormat(kReportServerDatabase, ":/images/harbrook_16px.png", "Harbrook Database");
        AddFormat(kReportSqlFormat, ":/images/database_16px.png", "SQL Database");
    }
    // Comes last because it depends on the format that the changes above leave selected.
    ApplyDestinationState();
}

void TRV_ReportActionDlg::FormatChanged(int)
{
    ApplyDestinationState();
}

void TRV_ReportActionDlg::ModeChanged(int) {}

int TRV_ReportActionDlg::FillDialog(const TRV_ReportAction* action)
{
    // If the copy fails, the controls stay as they were and 0 is returned.
    if (!m_Action->SetContent(action))
        return 0;
    int type = TRV_FindComboCode(m_TypeBox, m_Action->GetActionType());
    if (type >= 0)
        m_TypeBox->setCurrentIndex(type);
    // Called directly because Qt sends no signal when the type is already the selected one. It
    // must run before the format is shown: format 4 of a saving action needs its "SQL Database"
    // item in the list first.
    TypeChanged(m_TypeBox->currentIndex());
    // A stored format or mode without an item is kept unless another is
    // chosen; a saving format does not survive a mail action.
    m_Format.Show(m_Action->GetReportFormat(), 1);
    if (TRV_FindComboCode(m_FormatBox, m_Action->GetReportFormat()) < 0 &&
        m_TypeBox->currentData().toUInt() == kReportSendMail)
        m_Format.Forget();
    m_Mode.Show(m_Action->GetReportMode(), 1);
    m_TitleEdit->setText(QString::fromUtf8(m_Action->GetReportTitle()));
    m_LabelEdit->setText(QString::fromUtf8(m_Action->GetReportLabel()));
    m_DestEdit->setText(QString::fromUtf8(m_Action->GetDestination()));
    ApplyDestinationState();
    return 1;
}

// Writes the controls into the working copy first, then copies the whole of it, edited rules
// included, to the caller's action. The result is that of this final copy.
int TRV_ReportActionDlg::UpdateAction(TRV_ReportAction* action)
{
    m_Action->SetActionType(m_TypeBox->currentData().toUInt());
    m_Action->SetReportFormat(m_Format.Read());
    m_Action->SetReportMode(m_Mode.Read());
    char text[TRV_MAX_PATH];
    // The one buffer serves all three texts in turn, so each is handed to the action before the
    // next overwrites it. Title and label are limited to TRV_MAX_NAME, the destination to the
    // whole buffer.
    TRV_CopyEditText(m_TitleEdit, text, TRV_MAX_NAME);
    m_Action->SetReportTitle(text);
    TRV_CopyEditText(m_LabelEdit, text, TRV_MAX_NAME);
    m_Action->SetReportLabel(text);
    TRV_CopyEditText(m_DestEdit, text, sizeof(text));
    m_Action->SetDestination(text);
    return action->SetContent(m_Action.get());
}

int TRV_ReportActionDlg::IsConfinedOutside() const
{
    // The server runs the command as its task and writes the file only
    // inside its report directory (a relative destination is taken there).
    if (!m_Config || !m_Config->IsServer() || m_TypeBox->currentData().toUInt() == kReportSendMail ||
        IsDatabaseFormat())
        return 0;
    // The temporary UTF-8 text lives until the call returns, so the pointer into it must not be
    // kept.
    return TRV_ActionCtrl::HasParentStep(m_DestEdit->text().toUtf8().constData());
}

// The checks form a chain, so only the first problem is shown and the dialog stays open. A
// database format needs no destination, while for mail the address form is checked only once the
// field is not empty.
void TRV_ReportActionDlg::Accept()
{
    const char* problem = nullptr;
    if (m_TitleEdit->text().isEmpty())
        problem = "Please, specify a report title.";
    else if (m_LabelEdit->text().isEmpty())
        problem = "Please, specify a report label.";
    else if (!IsDatabaseFormat() && m_DestEdit->text().isEmpty())
        problem = "Please, specify a destination directory.";
    else if (m_TypeBox->currentData().toUInt() == kReportSendMail && !TRV_IsMailAddress(m_DestEdit->text()))
        problem = TRV_BAD_MAIL_ADDRESS;
    else if (IsConfinedOutside())
        problem = kConfinedMessage.c_str();
    if (problem) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", problem);
        return;
    }
    accept();
}

void TRV_ReportActionDlg::EditRules()
{
    // The dialog is given the rules of the working copy, so the caller's action gets them only
    // through UpdateAction.
    TRV_HbkSearchRulesDlg dialog(this, m_Config, m_UserConfig, m_Params, m_Action->GetSearchRules(),
                                 "File Matching Rules");
    dialog.FillDialog();
    if (dialog.exec() == QDialog::Accepted)
        dialog.UpdateSearchOperation();
}
