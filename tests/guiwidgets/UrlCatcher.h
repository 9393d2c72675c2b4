// Stands in for the desktop's handlers of the schemes it registers for:
// each address the program asked the desktop to open, in order, while it
// lives.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <string>
#include <vector>

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<std::string> Opened;

public slots:
    void Open(const QUrl& url) { Opened.push_back(url.toString().toStdString()); }

private:
    static constexpr const char* kSchemes[] = {"http", "https", "file", "ftp", "javascript"};
};
