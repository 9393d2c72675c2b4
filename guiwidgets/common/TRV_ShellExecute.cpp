#include "common/TRV_ShellExecute.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include "core/TRV_Reporter.h"

int TRV_ShellExecute(const char* target)
{
    const QString text = QString::fromUtf8(target ? target : "").trimmed();
    QUrl url;
    if (text.startsWith('/')) {
        // A local file: only one that exists, as a file: address.
        const QFileInfo info(text);
        if (info.isFile())
            url = QUrl::fromLocalFile(info.absoluteFilePath());
    } else {
        const QUrl address(text, QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        if (address.isValid() && (scheme == "http" || scheme == "https") && !address.host().isEmpty())
            url = address;
    }
    if (url.isEmpty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open - %s: only web addresses (http, https) and existing files are opened",
                   text.toUtf8().constData());
        return 0;
    }
    if (!QDesktopServices::openUrl(url)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open - %s", text.toUtf8().constData());
        return 0;
    }
    return 1;
}
