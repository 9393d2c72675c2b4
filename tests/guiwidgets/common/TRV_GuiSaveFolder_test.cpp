#include <gtest/gtest.h>

#include <string>

#include "common/TRV_GuiReportPath.h"

namespace {

// A save dialog opens where the last save went: proposed paths in the home
// directory move there with their names; other proposals stay as they are.
TEST(GuiSaveFolder, TheSaveDialogStartsWhereTheLastSaveWent)
{
    const QString home = TRV_GuiDefaultDirectory();
    TRV_GuiRememberSaveFolder("/srv/reports/weekly/space.html");
    const struct {
        QString Proposed;
        QString Opened;
    } cases[] = {
        {home + "/Harbrook Report.pdf", "/srv/reports/weekly/Harbrook Report.pdf"},
        {home, "/srv/reports/weekly"},
        {home + "/", "/srv/reports/weekly"},
        {"", "/srv/reports/weekly"},
        {"Log.txt", "/srv/reports/weekly/Log.txt"},
        // A place the caller chose on purpose stays.
        {"/data/exports/shares.csv", "/data/exports/shares.csv"},
        {home + "/sub/report.txt", home + "/sub/report.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Proposed.toStdString());
        EXPECT_EQ(TRV_GuiSaveStartPath(c.Proposed).toStdString(), c.Opened.toStdString());
    }
    // A cancelled dialog keeps the folder; the next save moves it.
    TRV_GuiRememberSaveFolder(QString());
    EXPECT_EQ(TRV_GuiSaveStartPath(home).toStdString(), "/srv/reports/weekly");
    TRV_GuiRememberSaveFolder("/tmp/a.txt");
    EXPECT_EQ(TRV_GuiSaveStartPath(home + "/b.txt").toStdString(), "/tmp/b.txt");
}

}  // namespace
