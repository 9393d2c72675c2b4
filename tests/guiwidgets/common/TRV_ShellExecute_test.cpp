// Opening with the associated program: web addresses and existing files
// reach the desktop's handler; anything else is refused and reported.
#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <QListWidget>

#include <filesystem>

#include "common/TRV_OpenWithDlg.h"
#include "common/TRV_ShellExecute.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/UrlCatcher.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

// Checks what TRV_ShellExecute hands to the desktop and how TRV_OpenWithDlg finds applications and
// builds their commands. Both tests work on files written to a temporary directory. In the first,
// a UrlCatcher collects the addresses passed on, so return values can be compared with what really
// went out. The second points the XDG data variables at made-up desktop entries, reads them
// through FindApplications and the dialog, and then feeds Exec templates straight to BuildCommand.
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
        {dir.Path(), 1},
        {"report.html", 0},
        {"ftp://host/file", 0},
        {"javascript:alert(1)", 0},
        {"https://", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        // The catcher lives across all cases, so each one is measured by the growth of the list.
        // Opened serves both as the expected return value and as the expected number of new
        // addresses, 1 or 0.
        const size_t before = catcher.Opened.size();
        EXPECT_EQ(TRV_ShellExecute(c.Target.c_str()), c.Opened) << c.Target;
        EXPECT_EQ(catcher.Opened.size() - before, static_cast<size_t>(c.Opened)) << c.Target;
        if (!c.Opened) {
            EXPECT_TRUE(capture.Contains("Cannot open - ")) << c.Target;
        }
    }
    // Only opened targets take a place in the list: https is 0, http is 1, the file is 2. The
    // missing file adds nothing, so the directory is 3.
    EXPECT_EQ(catcher.Opened[2], "file://" + file);
    EXPECT_EQ(catcher.Opened[3], "file://" + dir.Path());

    // A program or launcher is not handed over: its folder opens instead.
    const std::string script = dir.WriteFile("run.sh", "#!/bin/sh\n");
    // The execute bit makes run.sh count as a program. The launcher's permissions are not touched
    // here.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string launcher = dir.WriteFile("app.desktop", "[Desktop Entry]\n");
    for (const std::string& program : {script, launcher}) {
        ASSERT_EQ(TRV_ShellExecute(program.c_str()), 1);
        EXPECT_EQ(catcher.Opened.back(), "file://" + dir.Path()) << program;
    }
}

// The "Open With" chooser: the applications of the file's type first, the
// hidden ones left out, and the command built from the entry's template
// with the file as an argument of its own.
TEST(ShellExecute, OpenWithListsTheTypesApplicationsAndBuildsTheirCommand)
{
    TempDir dir;
    const std::string apps = dir.Path() + "/data/applications";
    std::filesystem::create_directories(apps);
    dir.WriteFile("data/applications/viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Text Viewer\nExec=viewer --new %F\n"
                  "MimeType=text/plain;\n");
    // Paint comes before Text Viewer by name, so finding it second below shows that a matching
    // type outranks the name.
    dir.WriteFile("data/applications/paint.desktop",
                  "[Desktop Entry]\nType=Application\nName=Paint\nExec=paint %u\nMimeType=image/png;\n");
    dir.WriteFile("data/applications/hidden.desktop",
                  "[Desktop Entry]\nType=Application\nName=Hidden\nExec=hidden\nNoDisplay=true\n");
    dir.WriteFile("data/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=x\n");
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.Path() + "/data"));
    // This directory is never created, so applications installed on the machine cannot add to the
    // two expected.
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(dir.Path() + "/none"));
    int matching = 0;
    const std::vector<tagTRV_DESKTOP_APP> found = TRV_OpenWithDlg::FindApplications("text/plain", &matching);
    const std::string file = dir.WriteFile("notes.txt", "notes");
    {
        // The block builds and destroys the dialog while the variables still point at the test
        // entries.
        TRV_OpenWithDlg dialog(nullptr, QString::fromStdString(file));
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Open With");
        EXPECT_EQ(dialog.GetApplications().size(), 2u);
        TakeScreenshot(&dialog, "open_with_dialog");
    }
    // The environment belongs to the whole process, so it is put back before the first ASSERT,
    // which would leave the test early on failure.
    qputenv("XDG_DATA_HOME", oldHome);
    qputenv("XDG_DATA_DIRS", oldDirs);
    ASSERT_EQ(found.size(), 2u);
    // Only the viewer names text/plain; Paint is listed but not counted.
    EXPECT_EQ(matching, 1);
    EXPECT_EQ(found[0].Name.toStdString(), "Text Viewer");
    EXPECT_EQ(found[1].Name.toStdString(), "Paint");

    // %F and %f give the path, %u a file URL with the space as %20, %% a percent sign, while %i,
    // %c and %k vanish. A template without a file code gets the file at the end. The parameters
    // "-x 1" become two arguments ahead of the file.
    const struct {
        const char* Exec;
        const char* Parameters;
        const char* Program;
        std::vector<std::string> Arguments;
    } cases[] = {
        {"viewer --new %F", "", "viewer", {"--new", "/d/a b.txt"}},
        {"paint %u", "", "paint", {"file:///d/a%20b.txt"}},
        {"\"/opt/my app/run\" %i %f", "-x 1", "/opt/my app/run", {"-x", "1", "/d/a b.txt"}},
        {"plain", "", "plain", {"/d/a b.txt"}},
        {"tool 100%% %c %k", "", "tool", {"100%", "/d/a b.txt"}},
    };
    for (const auto& c : cases) {
        QString program;
        QStringList arguments;
        ASSERT_EQ(TRV_OpenWithDlg::BuildCommand(c.Exec, "/d/a b.txt", c.Parameters, &program, &arguments), 1) << c.Exec;
        EXPECT_EQ(program.toStdString(), c.Program) << c.Exec;
        std::vector<std::string> got;
        for (const QString& argument : arguments)
            got.push_back(argument.toStdString());
        EXPECT_EQ(got, c.Arguments) << c.Exec;
    }
    QString program;
    QStringList arguments;
    // An empty template names no program, so there is nothing to build.
    EXPECT_EQ(TRV_OpenWithDlg::BuildCommand("", "/d/a", "", &program, &arguments), 0);
}

