#include "ruleeditors/TRV_SearchRuleCmdExCmdDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "rules/kinds/TRV_SearchRuleCmdEx.h"

namespace {

struct CommandTimeout {
    const char* Label;
    uint32_t Seconds;
};
constexpr CommandTimeout kCommandTimeouts[] = {{"Automatic", 0},     {"3 Seconds", 3},    {"5 Seconds", 5},
                                               {"10 Seconds", 10},   {"30 Seconds", 30},  {"60 Seconds", 60},
                                               {"120 Seconds", 120}, {"300 Seconds", 300}};

}  // namespace

TRV_SearchRuleCmdExCmdDlg::TRV_SearchRuleCmdExCmdDlg(QWidget* parent, const char* title) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto* grid = new QGridLayout(this);
    auto label = [&](const char* text, int row) {
        auto* made = new QLabel(text, this);
        made->setFixedHeight(24);
        grid->addWidget(made, row, 0);
    };
    label("File Extensions:", 0);
    m_Extensions = new QLineEdit(this);
    m_Extensions->setFixedHeight(24);
    m_Extensions->setMaxLength(130);
    grid->addWidget(m_Extensions, 0, 1);
    label("Search Command:", 1);
    m_Command = new QLineEdit(this);
    m_Command->setFixedHeight(24);
    m_Command->setMaxLength(130);
    grid->addWidget(m_Command, 1, 1);
    label("Command Timeout:", 2);
    m_Timeout = new QComboBox(this);
    m_Timeout->setFixedHeight(24);
    for (const CommandTimeout& timeout : kCommandTimeouts)
        m_Timeout->addItem(timeout.Label, QVariant(static_cast<uint>(timeout.Seconds)));
    grid->addWidget(m_Timeout, 2, 1);
    grid->addWidget(TRV_GuiNewLine(this, 10), 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(ok, &QToolButton::clicked, this, &TRV_SearchRuleCmdExCmdDlg::Accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    TRV_GuiFocusFirstEmpty({m_Extensions, m_Command}, ok);
    setFixedSize(400, 152);
}

int TRV_SearchRuleCmdExCmdDlg::FillDialog(tagTRV_HBK_CMDEX_COMMAND* command)
{
    m_Timeout->setCurrentIndex(m_Timeout->findData(QVariant(static_cast<uint>(command->Timeout))));
    m_Extensions->setText(QString::fromUtf8(command->Extensions));
    m_Command->setText(QString::fromUtf8(command->CommandLine));
    return 1;
}

int TRV_SearchRuleCmdExCmdDlg::UpdateCommand(tagTRV_HBK_CMDEX_COMMAND* command)
{
    TRV_GuiCopyUtf8(m_Extensions->text(), command->Extensions, sizeof(command->Extensions));
    TRV_GuiCopyUtf8(m_Command->text(), command->CommandLine, sizeof(command->CommandLine));
    command->Timeout = m_Timeout->currentIndex() < 0 ? 0 : m_Timeout->currentData().toUInt();
    return 1;
}

void TRV_SearchRuleCmdExCmdDlg::Accept()
{
    if (m_Extensions->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, enter one or more file extensions to process.");
        return;
    }
    if (m_Command->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, enter a search command to execute.");
        return;
    }
    accept();
}
