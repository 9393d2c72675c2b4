// TRV_OpenWithDlg: the "Open With" chooser - the desktop's applications
// (the ".desktop" entries of the XDG application directories) that declare
// the file's type or one it inherits, then every other application, and
// "Other Program ..." for an executable anywhere. The caller runs it and
// starts the chosen program with Launch, which passes the file as an
// argument of its own (no shell). Built on the stack; GUI thread only.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QListWidget;
class TRV_ToolButton;

// One application: its name, icon name, command line template (the
// entry's "Exec") and the types it declares.
struct tagTRV_DESKTOP_APP {
    QString Name;
    QString Icon;
    QString Exec;
    QStringList MimeTypes;
};

class TRV_OpenWithDlg : public QDialog {
    Q_OBJECT
public:
    TRV_OpenWithDlg(QWidget* parent, const QString& path);

    // The chosen application (Exec empty: none).
    const tagTRV_DESKTOP_APP& GetChosen() const { return m_Chosen; }
    QListWidget* GetList() const { return m_List; }
    const std::vector<tagTRV_DESKTOP_APP>& GetApplications() const { return m_Apps; }

    // The applications shown, those of the type first, each by name; the
    // entries that are hidden, not shown or without a command are left out.
    static std::vector<tagTRV_DESKTOP_APP> FindApplications(const QString& mimeType, int* matching);
    // Reads one ".desktop" file's main group; 0 when it is no application.
    static int ReadDesktopFile(const QString& file, tagTRV_DESKTOP_APP* app);
    // The program and its arguments for the file: the template's words,
    // %f %F as the path, %u %U as its file: address, the other field codes
    // dropped; the path last when the template names no file. The
    // parameters' words come before the file. 0 for an empty template.
    static int BuildCommand(const QString& exec, const QString& path, const QString& parameters, QString* program,
                            QStringList* arguments);
    // Starts the application detached over the file. 1 when it started.
    static int Launch(const tagTRV_DESKTOP_APP& app, const QString& path, const QString& parameters,
                      const QString& directory);

public slots:
    void Accept();
    void OtherProgram();

private:
    QString m_Path;
    std::vector<tagTRV_DESKTOP_APP> m_Apps;
    tagTRV_DESKTOP_APP m_Chosen;
    QListWidget* m_List;
};
