#include "inputs/TRV_DirEntryDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "inputs/TRV_InputDlg.h"

TRV_DirEntryDlg::TRV_DirEntryDlg(QWidget* parent, const char* title, const char* initialDirectory, int value)
    : QDialog(parent), m_Value(value)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* row = new QHBoxLayout();
    auto* label = new QLabel("Directory:", this);
    label->setFixedHeight(24);
    row->addWidget(label);
    m_Entry = new QLineEdit(this);
    m_Entry->setFixedHeight(24);
    if (initialDirectory && *initialDirectory)
        m_Entry->setText(QString::fromUtf8(initialDirectory));
    row->addWidget(m_Entry, 1);
    m_BrowseButton = new TRV_ToolButton(this, "...", 60);
    m_BrowseButton->setFixedSize(24, 24);
    if (!TRV_IsGuiThemed())
        m_BrowseButton->setStyleSheet(TRV_GUI_TOOL_BUTTON_STYLE);
    connect(m_BrowseButton, &QToolButton::clicked, this, &TRV_DirEntryDlg::BrowseDirectory);
    row->addWidget(m_BrowseButton);
    connect(m_Entry, &QLineEdit::returnPressed, this, &TRV_DirEntryDlg::Accept);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(ok, &QToolButton::clicked, this, &TRV_DirEntryDlg::Accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setFixedSize(340, 100);
}

int TRV_DirEntryDlg::GetData(char* buffer, uint32_t size) const
{
    if (m_Entry->text().isEmpty())
        return 0;
    if (!TRV_NormalizePath(m_Entry->text().toUtf8().constData(), buffer, size, 1))
        TRV_GuiCopyUtf8(m_Entry->text(), buffer, size);
    return 1;
}

void TRV_DirEntryDlg::Accept()
{
    if (m_Entry->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please enter a directory.");
        return;
    }
    char path[4096];
    GetData(path, sizeof(path));
    if (!TRV_IsPathExists(path)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The specified directory does not exist.");
        return;
    }
    accept();
}

void TRV_DirEntryDlg::BrowseDirectory()
{
    TRV_InputDlg::ChooseInto(this, m_Entry, "Select a Directory", 1, "");
}
