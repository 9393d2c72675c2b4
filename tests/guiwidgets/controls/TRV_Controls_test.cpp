// The basic controls: buttons, labels, progress bars and the two status lists.
#include <QHeaderView>
#include <QIcon>

#include <memory>

#include "guiwidgets/GuiTest.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_HbkStatusList.h"
#include "controls/TRV_Label.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_StatusList.h"
#include "controls/TRV_ToolButton.h"
#include "engine/TRV_HbkProcessManager.h"

namespace {

// A manager with a few status lines whose values the test changes.
class StatusLinesManager : public TRV_HbkProcessManager {
public:
    StatusLinesManager() : TRV_HbkProcessManager(nullptr, nullptr, nullptr) {}
    int ResetAll() override { return 1; }
    int StartProcess() override { return 1; }
    int StopProcess(int) override { return 1; }
    int Pause() override { return 1; }
    int Continue() override { return 1; }
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override { return 1; }
    uint32_t GetErrorFiles() override { return 0; }
    uint32_t GetTotalFiles() override { return Files; }
    // 2048 bytes is 2 times 1024, which the second status line shows as "2.00 KB".
    uint64_t GetTotalSpace() override { return 2048; }
    uint32_t GetProcessFiles() override { return 0; }
    uint64_t GetProcessSpace() override { return 0; }
    uint64_t GetProcessTime() override { return 0; }
    TRV_ConfigObj* GetResults() override { return nullptr; }
    TRV_ProcessLog* GetProcessLog() override { return nullptr; }
    uint32_t ThreadFunc() override { return 0; }
    // Init takes its number of rows from here, so changing Lines between calls gives a list of 2,
    // 0 or 3 lines.
    uint32_t GetStatusCount() override { return Lines; }
    const char* GetStatusIcon(uint32_t) override { return "folder_16px.png"; }

    uint32_t Files = 3;
    uint32_t Lines = 2;
};

}  // namespace

TEST(GuiControls, ToolButtonShowsTextThenIconBesideIt)
{
    TRV_ToolButton button(nullptr, "Save", 60);
    EXPECT_EQ(button.text().toStdString(), "Save");
    EXPECT_EQ(button.minimumWidth(), 60);
    // Height and maximum height are both 24, so a layout cannot stretch the button upwards; the
    // width of 60 is only a minimum.
    EXPECT_EQ(button.height(), 24);
    EXPECT_EQ(button.maximumHeight(), 24);
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_EQ(button.SetSmallIcon(":/images/floppy_disk_16px.png"), 1);
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    EXPECT_FALSE(button.icon().isNull());
}

TEST(GuiControls, LabelFormatsAndCutsAt519Characters)
{
    TRV_Label label(nullptr);
    label.SetText("%d files in %s", 12, "/data");
    EXPECT_EQ(label.text().toStdString(), "12 files in /data");
    std::string longText(700, 'x');
    // The long text goes in as an argument of "%s", so the cut applies to the formatted result:
    // 700 characters in, 519 left.
    label.SetText("%s", longText.c_str());
    EXPECT_EQ(label.text().size(), 519);
}

TEST(GuiControls, ProgressBarOwnsAFusionStyleOnlyWithoutADesktopTheme)
{
    // Both variables are saved and cleared so that the test gives the same result inside a desktop
    // session as on a machine without one.
    QByteArray saved = qgetenv("XDG_CURRENT_DESKTOP");
    QByteArray savedSession = qgetenv("DESKTOP_SESSION");
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
    {
        TRV_ProgressBar bar(nullptr);
        ASSERT_NE(bar.GetOwnStyle(), nullptr);
        EXPECT_EQ(bar.style(), bar.GetOwnStyle());
        EXPECT_FALSE(bar.isTextVisible());
    }
    // DESKTOP_SESSION is still unset here, so this variable alone is enough to keep the bar on the
    // application's style.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    {
        TRV_ProgressBar bar(nullptr);
        EXPECT_EQ(bar.GetOwnStyle(), nullptr);
    }
    // Clearing first means a variable that was unset or empty before ends up unset.
    // DESKTOP_SESSION needs no such step, as it was not set again.
    qunsetenv("XDG_CURRENT_DESKTOP");
    if (!saved.isEmpty())
        qputenv("XDG_CURRENT_DESKTOP", saved);
    if (!savedSession.isEmpty())
        qputenv("DESKTOP_SESSION", savedSession);
}

TEST(GuiControls, StatusListShowsFieldsAndHalvesTheWidthForNames)
{
    TRV_StatusList list(nullptr, 150, 1);
    EXPECT_EQ(list.headerItem()->text(1).toStdString(), "Status");
    EXPECT_EQ(list.headerItem()->text(2).toStdString(), "Value");
    TRV_ConfigObj object("Info", nullptr);
    object.AddField("Host", "alpha", 1);
    object.AddField("Files", "12", 1);
    EXPECT_EQ(list.UpdateStatusList(&object), 1);
    // Stops here on a wrong count, because topLevelItem(1) would be null and the next lines use it
    // unchecked.
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(1)->text(1).toStdString(), "Files");
    EXPECT_EQ(list.topLevelItem(1)->text(2).toStdString(), "12");
    list.resize(434, 200);
    list.show();
    // The column is sized in answer to events, which arrive once the list is shown and the event
    // loop runs, so the width is waited for and not read at once.
    EXPECT_TRUE(WaitUntil([&] { return list.columnWidth(1) == 200; }));
    list.hide();
}

TEST(GuiControls, HbkStatusListInitThenUpdateChangesOnlyValues)
{
    StatusLinesManager manager;
    TRV_HbkStatusList list(nullptr, 180);
    EXPECT_EQ(list.styleSheet().toStdString(), TRV_GUI_LIST_SELECTION_STYLE);
    ASSERT_EQ(list.Init(&manager), 1);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(1).toStdString(), "Total Files");
    // Init only lays out the rows: the value reads 0 although the manager already reports 3 files.
    // The real numbers come with Update.
    EXPECT_EQ(list.topLevelItem(0)->text(2).toStdString(), "0");
    // Each row keeps the number of its status line under the user role, so row 1 holds 1.
    EXPECT_EQ(list.topLevelItem(1)->data(0, Qt::UserRole).toUInt(), 1u);
    EXPECT_FALSE(list.topLevelItem(0)->icon(0).isNull());
    manager.Files = 42;
    ASSERT_EQ(list.Update(&manager), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(1).toStdString(), "Total Files");
    EXPECT_EQ(list.topLevelItem(0)->text(2).toStdString(), "42");
    EXPECT_EQ(list.topLevelItem(1)->text(2).toStdString(), "2.00 KB");

    // No lines at all is a valid set-up. The two rows from the first Init must be gone, so Init
    // also empties the list.
    manager.Lines = 0;
    EXPECT_EQ(list.Init(&manager), 1);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    // A line the manager cannot describe stops the set-up.
    manager.Lines = 3;
    EXPECT_EQ(list.Init(&manager), 0);
}
