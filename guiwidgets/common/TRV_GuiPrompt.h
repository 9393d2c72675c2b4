// The one door through which the widgets ask the person at the screen: every
// message box, save-file chooser and print dialog of guiwidgets goes through
// the installed prompt. The default shows Qt's own dialogs; tests install a
// prompt of their own that answers at once, so that no test waits on a
// person. GUI thread only; the installed prompt is not owned.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

class TRV_GuiPrompt {
public:
    TRV_GuiPrompt() = default;
    virtual ~TRV_GuiPrompt();
    TRV_GuiPrompt(const TRV_GuiPrompt&) = delete;
    TRV_GuiPrompt& operator=(const TRV_GuiPrompt&) = delete;

    // A modal message box with the buttons given, the default one (what
    // Enter presses) chosen when it is not NoButton; the button pressed
    // (QMessageBox::NoButton when it was closed without one).
    virtual QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                    const QString& text, QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // A save-file chooser opening on the proposed file with the filter (also
    // the selected filter); the chosen path, empty when cancelled.
    virtual QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                                    const QString& filter);
    // An open-file chooser in the directory with the filter; the chosen
    // path, empty when cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter);
    // A multiple-selection open-file chooser in the directory with the
    // filter; the chosen paths, none when cancelled.
    virtual QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                         const QString& filter);
    // A directory chooser (directories only) starting in the directory; the
    // chosen directory, empty when cancelled.
    virtual QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& directory);
    // The print dialog over the printer; 1 when accepted.
    virtual int ExecPrintDialog(QPrinter* printer, QWidget* parent, const QString& title);

    // The prompt in use (the default one until another is installed).
    static TRV_GuiPrompt* Current();
    // Installs a prompt (null puts the default back); gives the previous one.
    static TRV_GuiPrompt* Install(TRV_GuiPrompt* prompt);

    // Shorthands on the current prompt, the texts given as UTF-8 and shown
    // in the user's words (TRV_UserMessage). A question whose Yes cannot be
    // undone opens with No as its default.
    static QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const char* title,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
};
