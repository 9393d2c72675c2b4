/*
 * Puts Qt's modal dialogs behind virtual methods so that an installed object can answer in their
 * place. Current picks the installed prompt or a built-in default, and the static Message goes
 * through it. Save choosers also share the folder memory of TRV_GuiReportPath, which the open and
 * directory choosers leave alone.
 */
#include "common/TRV_GuiPrompt.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "common/TRV_GuiReportPath.h"
#include "common/TRV_UserMessage.h"

namespace {

// Null means the default prompt. Destroying a prompt does not clear this pointer, so another must
// be installed before the current one goes away.
TRV_GuiPrompt* g_Installed = nullptr;

}  // namespace

TRV_GuiPrompt::~TRV_GuiPrompt() = default;

QMessageBox::StandardButton TRV_GuiPrompt::ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                       const QString& text, QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // With NoButton the choice of default is left to QMessageBox.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    int answer = box.exec();
    return static_cast<QMessageBox::StandardButton>(answer);
}

QString TRV_GuiPrompt::GetSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                                       const QString& filter)
{
    // It opens where the last save went, not always in the home directory.
    QString selected = filter;
    const QString chosen =
        QFileDialog::getSaveFileName(parent, caption, TRV_GuiSaveStartPath(proposed), filter, &selected);
    // The folder is kept as soon as a file is chosen, before anything is written; a cancelled
    // chooser gives an empty path, which leaves the earlier folder in place.
    TRV_GuiRememberSaveFolder(chosen);
    return chosen;
}

QString TRV_GuiPrompt::GetOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                       const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QStringList TRV_GuiPrompt::GetOpenFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                           const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, directory, filter);
}

QString TRV_GuiPrompt::GetExistingDirectory(QWidget* parent, const QString& caption, const QString& directory)
{
    return QFileDialog::getExistingDirectory(parent, caption, directory, QFileDialog::ShowDirsOnly);
}

int TRV_GuiPrompt::ExecPrintDialog(QPrinter* printer, QWidget* parent, const QString& title)
{
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

TRV_GuiPrompt* TRV_GuiPrompt::Current()
{
    // Created on the first call and kept until the program ends, so the pointer returned stays
    // valid.
    static TRV_GuiPrompt defaultPrompt;
    return g_Installed ? g_Installed : &defaultPrompt;
}

// The result can be null, which stands for the default; handing it back to Install therefore
// restores the earlier state in either case.
TRV_GuiPrompt* TRV_GuiPrompt::Install(TRV_GuiPrompt* prompt)
{
    TRV_GuiPrompt* previous = g_Installed;
    g_Installed = prompt;
    return previous;
}

QMessageBox::StandardButton TRV_GuiPrompt::Message(QWidget* parent, QMessageBox::Icon icon, const char* title,
                                                   const QString& text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    // Only the text passes through TRV_UserMessage; the title is shown as given. Code that calls
    // ShowMessage directly does not get this conversion.
    return Current()->ShowMessage(parent, icon, QString::fromUtf8(title), TRV_UserMessage(text), buttons,
                                  defaultButton);
}
