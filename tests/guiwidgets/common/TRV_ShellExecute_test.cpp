// Opening with the associated program: web addresses and existing files
// reach the desktop's handler; anything else is refused and reported.
#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include "common/TRV_ShellExecute.h"
#include "guiwidgets/GuiTest.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Stands in for the desktop's handlers of the schemes it registers for.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "file", "ftp", "javascript"})
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "file", "ftp", "javascript"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<std::string> Opened;

public slots:
    void Open(const QUrl& url) { Opened.push_back(url.toString().toStdString()); }
};

}  // namespace

TEST(ShellExecute, OpensWebAddressesAndExistingFilesOnly)
{
    TempDir dir;
    const std::string file = dir.WriteFile("report.html", "<html></html>");
    UrlCatcher catcher;
    struct Case {
        std::string Target;
        int Opened;
    } cases[] = {
        {"https://www.harbrook.example/help", 1},
        {"http://host/notes", 1},
        {file, 1},
        {dir.Path() + "/missing.html", 0},
        {"report.html", 0},
        {"ftp://host/file", 0},
        {"javascript:alert(1)", 0},
        {"https://", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        const size_t before = catcher.Opened.size();
        EXPECT_EQ(TRV_ShellExecute(c.Target.c_str()), c.Opened) << c.Target;
        EXPECT_EQ(catcher.Opened.size() - before, static_cast<size_t>(c.Opened)) << c.Target;
        if (!c.Opened) {
            EXPECT_TRUE(capture.Contains("Cannot open - ")) << c.Target;
        }
    }
    EXPECT_EQ(catcher.Opened[2], "file://" + file);
}

#include "TRV_ShellExecute_test.moc"
