#include "inputs/TRV_InputDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

TRV_InputDlg::TRV_InputDlg(QWidget* parent, const char* title, int directory, int browse)
    : QDialog(parent), m_Directory(directory), m_Browse(browse)
{
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Entry = BuildForm(this, directory, browse, &m_Label, &m_BrowseButton);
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
    const QString start = TRV_GuiDefaultDirectory();
    TRV_GuiPrompt* prompt = TRV_GuiPrompt::Current();
    const QString chosen = directory ? prompt->GetExistingDirectory(parent, caption, start)
                                     : prompt->GetOpenFileName(parent, caption, start, QString::fromUtf8(filter));
    if (chosen.isEmpty())
        return 0;
    char normalised[4096];
    entry->setText(TRV_NormalizePath(chosen.toUtf8().constData(), normalised, sizeof(normalised), 1)
                       ? QString::fromUtf8(normalised)
                       : chosen);
    return 1;
}

QLineEdit* TRV_InputDlg::BuildForm(QDialog* dialog, int directory, int browse, QLabel** label,
                                   TRV_ToolButton** browseButton, std::function<void()> accept,
                                   std::function<void()> chooser)
{
    auto* layout = new QVBoxLayout(dialog);
    auto* row = new QHBoxLayout();
    *label = new QLabel(directory ? "Directory:" : "File:", dialog);
    (*label)->setFixedHeight(24);
    row->addWidget(*label);
    auto* entry = new QLineEdit(dialog);
    entry->setFixedHeight(24);
    row->addWidget(entry, 1);
    *browseButton = nullptr;
    if (browse) {
        *browseButton = new TRV_ToolButton(dialog, "...", 60);
        (*browseButton)->setFixedSize(24, 24);
        if (!TRV_IsGuiThemed())
            (*browseButton)->setStyleSheet(TRV_GUI_TOOL_BUTTON_STYLE);
        QObject::connect(*browseButton, &QToolButton::clicked, dialog, chooser);
        row->addWidget(*browseButton);
    }
    QObject::connect(entry, &QLineEdit::returnPressed, dialog, accept);
    layout->addLayout(row);
    layout->addWidget(TRV_GuiNewLine(dialog, 10));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new TRV_ToolButton(dialog, "Ok", 60);
    auto* cancel = new TRV_ToolButton(dialog, "Cancel", 60);
    QObject::connect(ok, &QToolButton::clicked, dialog, accept);
    QObject::connect(cancel, &QToolButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Typing goes into the field, also when it is filled in to be edited.
    entry->setFocus();
    dialog->setFixedSize(360, 100);
    return entry;
}
