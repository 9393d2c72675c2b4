#include "inputs/TRV_InputDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

TRV_InputDlg::TRV_InputDlg(QWidget* parent, const char* title, int directory, int browse)
    : QDialog(parent), m_Directory(directory), m_Browse(browse)
{
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    m_Label = new QLabel(directory ? "Directory:" : "File:", this);
    m_Label->setFixedHeight(24);
    row->addWidget(m_Label);
    m_Entry = new QLineEdit(this);
    m_Entry->setFixedHeight(24);
    row->addWidget(m_Entry, 1);
    if (browse) {
        m_BrowseButton = new TRV_ToolButton(this, "...", 60);
        m_BrowseButton->setFixedSize(24, 24);
        if (!TRV_IsGuiThemed())
            m_BrowseButton->setStyleSheet(TRV_GUI_TOOL_BUTTON_STYLE);
        connect(m_BrowseButton, &QToolButton::clicked, this, &TRV_InputDlg::BrowseInput);
        row->addWidget(m_BrowseButton);
    }
    connect(m_Entry, &QLineEdit::returnPressed, this, &TRV_InputDlg::Accept);
    layout->addLayout(row);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(ok, &QToolButton::clicked, this, &TRV_InputDlg::Accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    ok->setFocus();
    setFixedSize(360, 100);
}

int TRV_InputDlg::FillDialog(const char* text)
{
    m_Entry->setText(QString::fromUtf8(text ? text : ""));
    return 1;
}

int TRV_InputDlg::GetInputValue(char* buffer, uint32_t size, int normalise) const
{
    QByteArray text = m_Entry->text().toUtf8();
    if (normalise) {
        if (!TRV_NormalizePath(text.constData(), buffer, size, 1))
            TRV_GuiCopyUtf8(m_Entry->text(), buffer, size);
    } else {
        TRV_GuiCopyUtf8(m_Entry->text(), buffer, size);
    }
    return 1;
}

void TRV_InputDlg::Accept()
{
    if (m_Entry->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               m_Directory ? "Directory is empty." : "File name is empty.");
        return;
    }
    accept();
}

void TRV_InputDlg::BrowseInput()
{
    ChooseInto(this, m_Entry, m_Directory ? "Select Directory" : "Select File", m_Directory, m_FileFilter.c_str());
}

int TRV_InputDlg::ChooseInto(QWidget* parent, QLineEdit* entry, const char* caption, int directory,
                             const char* filter)
{
    char start[4096];
    if (!TRV_GetUserDir(start, sizeof(start)))
        TRV_GetSystemDisk(start, sizeof(start));
    TRV_GuiPrompt* prompt = TRV_GuiPrompt::Current();
    const QString chosen =
        directory ? prompt->GetExistingDirectory(parent, caption, QString::fromUtf8(start))
                  : prompt->GetOpenFileName(parent, caption, QString::fromUtf8(start), QString::fromUtf8(filter));
    if (chosen.isEmpty())
        return 0;
    char normalised[4096];
    entry->setText(TRV_NormalizePath(chosen.toUtf8().constData(), normalised, sizeof(normalised), 1)
                       ? QString::fromUtf8(normalised)
                       : chosen);
    return 1;
}
