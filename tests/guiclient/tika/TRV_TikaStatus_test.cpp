// The text-extraction status dialogs over a real service host on loopback
// (its Java servers stood in for): the service's servers with their state
// and the host's log, and one server's own dialog.
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "control/TRV_TikaInterface.h"
#include "guiwidgets/GuiTest.h"
#include "settings/TRV_TikaService.h"
#include "status/TRV_StatusLabel.h"
#include "textextract/ServiceHostProcess.h"
#include "tika/TRV_TikaLogView.h"
#include "tika/TRV_TikaServerDlg.h"
#include "tika/TRV_TikaServersView.h"
#include "tika/TRV_TikaStatusDlg.h"

TEST(TikaStatusDlg, ShowsTheHostsServersAndLogAndOneServer)
{
    ServiceHostProcess host(true);
    const std::string jar = host.Dir().WriteFile("bin/tika-server.jar", "stands in for the server");
    ASSERT_TRUE(host.Start()) << host.Output();
    TRV_TikaInterface connection;
    uint32_t error = 0;
    ASSERT_EQ(connection.Connect("127.0.0.1", host.Port(), 2000, &error), 1) << error;
    uint32_t id = 9, status = 0, code = 0;
    ASSERT_EQ(connection.AddServer(jar.c_str(), TextServerProcess::FreePort(), 256, "", &id, &status, &code), 1);
    ASSERT_EQ(status, 1u) << code;

    TRV_TikaService service;
    service.SetHostName("127.0.0.1");
    TRV_TikaStatusDlg dialog(nullptr, &service, &connection);
    ASSERT_EQ(dialog.Init(), 1);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "127.0.0.1 - Tika Service Status");
    ASSERT_EQ(dialog.GetServersView()->topLevelItemCount(), 1);
    QTreeWidgetItem* row = dialog.GetServersView()->topLevelItem(0);
    EXPECT_EQ(row->data(0, Qt::UserRole).toUInt(), id);
    const std::string state = row->text(2).toStdString();
    EXPECT_TRUE(state == "Active" || state == "Pending" || state == "Idle" || state == "Inactive") << state;
    EXPECT_GT(dialog.GetLogView()->topLevelItemCount(), 0);
    TakeScreenshot(&dialog, "tika-service-status");

    TRV_TikaServerDlg server(&dialog, &connection, id);
    ASSERT_EQ(server.Init(), 1);
    EXPECT_EQ(std::string(server.GetStatusLabel()->GetStatusText()).rfind("Tika Server Status - " + state, 0), 0u)
        << server.GetStatusLabel()->GetStatusText();
    EXPECT_TRUE(server.GetFigureLabel(0)->text().startsWith("Memory: "));
    EXPECT_TRUE(server.GetFigureLabel(2)->text().startsWith("IOPS: "));
    TakeScreenshot(&server, "tika-server-status");

    // A host that went away ends the dialog's polling with its message.
    host.Kill();
    EXPECT_EQ(dialog.UpdateStatus(), 0);
}
