/*
 * Checks what is to be opened and passes it to the desktop's URL handler, or to a program the user
 * picks. Both functions return 0 when nothing was opened; refusals and failed hand-overs are
 * reported, a cancelled chooser is not.
 */
#include "common/TRV_ShellExecute.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include "common/TRV_OpenWithDlg.h"
#include "core/TRV_Reporter.h"

int TRV_ShellExecute(const char* target)
{
    const QString text = QString::fromUtf8(target ? target : "").trimmed();
    QUrl url;
    // Either branch sets url only for a target it accepts, so an empty url below stands for every
    // refusal.
    if (text.startsWith('/')) {
        // A local file or folder: only one that exists, as a file: address.
        const QFileInfo info(text);
        // isFile is needed here because folders normally carry the executable flag too. For
        // /opt/tool/run the folder /opt/tool is opened.
        if (info.isFile() && (info.isExecutable() || info.suffix() == "desktop")) {
            TRV_REPORT(TRV_LEVEL_INFO, "%s is a program: its folder is opened instead", text.toUtf8().constData());
            url = QUrl::fromLocalFile(info.absolutePath());
        } else if (info.isFile() || info.isDir()) {
            url = QUrl::fromLocalFile(info.absoluteFilePath());
        }
    } else {
        const QUrl address(text, QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        if (address.isValid() && (scheme == "http" || scheme == "https") && !address.host().isEmpty())
            url = address;
    }
    if (url.isEmpty()) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "Cannot open - %s: only web addresses (http, https) and existing files and folders are opened",
                   text.toUtf8().constData());
        return 0;
    }
    if (!QDesktopServices::openUrl(url)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open - %s", text.toUtf8().constData());
        return 0;
    }
    return 1;
}

int TRV_ShellExecuteEx(QWidget* parent, const char* path, const char* parameters, const char* directory,
                       uint32_t mode)
{
    // Every mode but 1 ends here, with parent, parameters and directory unused.
    if (mode != 1)
        return TRV_ShellExecute(path);
    const QString file = QString::fromUtf8(path ? path : "");
    // A folder is refused in this mode, as is a relative path.
    if (!file.startsWith('/') || !QFileInfo(file).isFile()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open - %s: no such file", file.toUtf8().constData());
        return 0;
    }
    TRV_OpenWithDlg dialog(parent, file);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return TRV_OpenWithDlg::Launch(dialog.GetChosen(), file, QString::fromUtf8(parameters ? parameters : ""),
                                   QString::fromUtf8(directory ? directory : ""));
}
