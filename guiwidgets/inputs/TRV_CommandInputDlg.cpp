/*
 * Runs the small form in which one path is typed or browsed for. The caller fills the entry, runs
 * the dialog, checks the accept mode in file mode and then fetches the text with GetInputValue.
 */
#include "inputs/TRV_CommandInputDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "inputs/TRV_InputDlg.h"

TRV_CommandInputDlg::TRV_CommandInputDlg(QWidget* parent, const char* title, int directory, int browse)
    : QDialog(parent), m_Directory(directory)
{
    std::string kept = title ? std::string(title).substr(0, 259) : std::string();
    setWindowTitle(QString::fromUtf8(kept.c_str()));
    QLabel* label = nullptr;
    m_Entry = TRV_InputDlg::BuildForm(this, directory, browse, &label, &m_BrowseButton);
    m_Entry->setMaxLength(2048);
}

int TRV_CommandInputDlg::FillDialog(const char* text)
{
    m_Entry->setText(QString::fromUtf8(text ? text : ""));
    return 1;
}

int TRV_CommandInputDlg::GetInputValue(char* buffer, uint32_t size, int normalise) const
{
    // When normalising fails, the text is handed over as typed, so the buffer is filled on either
    // route.
    if (!normalise || !TRV_NormalizePath(m_Entry->text().toUtf8().constData(), buffer, size, 1))
        TRV_GuiCopyUtf8(m_Entry->text(), buffer, size);
    return 1;
}

void TRV_CommandInputDlg::Accept()
{
    if (m_Entry->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               m_Directory ? "Directory name is empty." : "File name is empty.");
        return;
    }
    // The mode is set before accept() so that it is ready when exec() returns to the caller.
    m_AcceptMode = TRV_INPUT_ACCEPT_VALUE;
    accept();
}

void TRV_CommandInputDlg::BrowseInput()
{
    // File mode leaves without checking the entry; directory mode stays open, with the entry
    // passed to the chooser.
    if (!m_Directory) {
        m_AcceptMode = TRV_INPUT_ACCEPT_BROWSE;
        accept();
        return;
    }
    TRV_InputDlg::ChooseInto(this, m_Entry, "Select Directory", 1, "");
}
