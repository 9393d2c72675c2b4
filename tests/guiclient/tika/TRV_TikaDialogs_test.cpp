// The text-extraction options dialog and service editor: fill, checks and
// write-back, with the values the controls cannot show kept.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "guiwidgets/GuiTest.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_Label.h"
#include "remote/TRV_HarbrookInterface.h"
#include "settings/TRV_TikaService.h"
#include "settings/TRV_TikaServiceList.h"
#include "status/TRV_StatusLabel.h"
#include "host/TRV_TikaLog.h"
#include "tika/TRV_TikaConfigDlg.h"
#include "tika/TRV_TikaLogView.h"
#include "tika/TRV_TikaServicesView.h"
#include "tika/TRV_TikaOptionsDlg.h"
#include "tika/TRV_TikaServiceDlg.h"

TEST(TikaOptionsDlg, FillsAndGivesBackTheServerValues)
{
    struct Case {
        unsigned long Mode, Timeout, Pending;
        int ShownSeconds;
        int TypeSeconds;  // 0: untouched
        unsigned long Back;
        unsigned long BackPending;
    } cases[] = {
        {1, 10000, 128, 10, 0, 10000, 128},
        {2, 2500, 100, 3, 0, 2500, 100},
        {1, 10000, 300, 10, 20, 20000, 300},
        {7, 10000, 128, 10, 0, 10000, 128},
    };
    for (const Case& c : cases) {
        TRV_TikaOptionsDlg dialog(nullptr);
        dialog.FillDialog(c.Mode, c.Timeout, c.Pending, "-Xmx1g", "PDF DOC", 1);
        EXPECT_EQ(dialog.GetTimeoutBox()->value(), c.ShownSeconds);
        if (c.TypeSeconds)
            dialog.GetTimeoutBox()->setValue(c.TypeSeconds);
        unsigned long mode = 99, timeout = 0, pending = 0;
        char java[260], extensions[520];
        int errors = 0;
        dialog.GetData(&mode, &timeout, &pending, java, sizeof(java), extensions, sizeof(extensions), &errors);
        EXPECT_EQ(mode, c.Mode);
        EXPECT_EQ(timeout, c.Back) << c.Timeout;
        EXPECT_EQ(pending, c.BackPending);
        EXPECT_STREQ(java, "-Xmx1g");
        EXPECT_STREQ(extensions, "PDF DOC");
        EXPECT_EQ(errors, 1);
    }
}

TEST(TikaServiceDlg, ChecksAndWritesTheRecordBack)
{
    FakePrompt prompt;
    struct Case {
        const char* Host;
        const char* File;
        bool Custom;
        const char* Extensions;
        const char* Message;
    } cases[] = {
        {"", "tika.jar", false, "", "Please, specify the Tika service host name"},
        {"h", "", false, "", "Please, specify the Tika server file name"},
        {"h", "../bin/tika.jar", false, "", "The Tika server file name must be a plain file name, without a directory."},
        {"h", "tika.jar", true, "", "Please, specify one or more file extensions."},
        {"   ", "tika.jar", false, "", nullptr},
        {"h", "tika.jar", true, "PDF", nullptr},
    };
    for (const Case& c : cases) {
        prompt.Messages.clear();
        TRV_TikaService service;
        TRV_TikaServiceDlg dialog(nullptr, "Add Tika Service");
        dialog.FillDialog(&service);
        EXPECT_EQ(dialog.GetHostEdit()->text().toStdString(), "localhost");
        EXPECT_FALSE(dialog.GetExtensionsEdit()->isEnabled());
        dialog.GetHostEdit()->setText(c.Host);
        dialog.GetFileEdit()->setText(c.File);
        dialog.GetExtensionsBox()->click();
        if (!c.Custom)
            dialog.GetExtensionsBox()->click();
        EXPECT_EQ(dialog.GetExtensionsEdit()->isEnabled(), c.Custom);
        dialog.GetExtensionsEdit()->setText(c.Extensions);
        dialog.Accept();
        if (c.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.Host;
        dialog.GetServersBox()->setValue(3);
        dialog.GetData(&service);
        EXPECT_STREQ(service.GetHostName(), c.Host);
        EXPECT_EQ(service.GetNumOfServers(), 3u);
        EXPECT_EQ(service.GetProcessCustomExtensions(), c.Custom ? 1 : 0);
        EXPECT_STREQ(service.GetFileExtensions(), c.Extensions);
    }
    // A text longer than the record's field is cut at a character boundary.
    TRV_TikaService service;
    TRV_TikaServiceDlg dialog(nullptr, "Edit Tika Service");
    dialog.FillDialog(&service);
    dialog.GetPoolEdit()->setText(QString(259, QChar(0x00E9)));
    dialog.GetData(&service);
    EXPECT_EQ(strlen(service.GetPoolName()), 258u);
}

namespace {

// A server that answers the status poll with the services it is given.
class TikaStatusServer : public TRV_HarbrookInterface {
public:
    int GetTikaStatusEx(TRV_ConfigObj** status, TRV_ConfigObj** services) override
    {
        if (Fail)
            return 0;
        *status = new TRV_ConfigObj("StatusEx", nullptr);
        (*status)->AddField("Tika Mode", Mode, 1);
        (*status)->AddField("Total Clients", static_cast<uint32_t>(4), 1);
        *services = new TRV_ConfigObj("ServicesObj", nullptr);
        return List.Serialize(*services, 1);
    }
    uint32_t Mode = 1;
    int Fail = 0;
    TRV_TikaServiceList List;
};

}  // namespace

TEST(TikaConfigDlg, TheStatusLineAndRowsFollowThePoll)
{
    struct Service {
        int Enabled;
        uint32_t Active, Errors, Process;
    };
    struct Case {
        uint32_t Mode;
        std::vector<Service> Services;
        uint32_t Code;
        const char* Line;
        const char* State;
    } cases[] = {
        {1, {}, 7, "Tika Enabled - No Services Configured", nullptr},
        {1, {{1, 1, 0, 11}}, 3, "Tika Enabled - 1 Service - 1 Active Server", "Connected"},
        {0, {{1, 1, 0, 11}}, 7, "Tika Disabled - 1 Service - 1 Active Server", "Connected"},
        {2, {{1, 2, 0, 11}, {0, 0, 0, 10}}, 3, "Tika Optional - 2 Services - 2 Active Servers", "Connected"},
        {1, {{1, 0, 3, 0}}, 4, "Tika Enabled - 1 Service - 3 Failed Servers", "Error"},
        {9, {{0, 0, 0, 10}}, 7, "Tika Error - 1 Service - 0 Active Servers", "Disabled"},
    };
    for (const Case& c : cases) {
        TikaStatusServer server;
        server.Mode = c.Mode;
        for (const Service& s : c.Services) {
            TRV_TikaService* service = server.List.AddService(("host" + std::to_string(server.List.Count())).c_str());
            service->SetEnabled(s.Enabled);
            service->SetActiveServers(s.Active);
            service->SetErrorServers(s.Errors);
            service->SetProcessStatus(s.Process);
        }
        TRV_TikaConfigDlg dialog(nullptr, &server);
        ASSERT_EQ(dialog.Init(), 1) << c.Line;
        EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), c.Code) << c.Line;
        EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), c.Line);
        EXPECT_EQ(dialog.GetStatisticsLabel(0)->text().toStdString(), "Clients: 4");
        ASSERT_EQ(dialog.GetServicesView()->topLevelItemCount(), static_cast<int>(c.Services.size()));
        if (c.State) {
            EXPECT_EQ(dialog.GetServicesView()->topLevelItem(0)->text(2).toStdString(), c.State) << c.Line;
        }
    }
    // An error count that changes under an unchanged process state changes
    // the row's state too; a failed poll ends the dialog.
    TikaStatusServer server;
    TRV_TikaService* service = server.List.AddService("tika1");
    service->SetProcessStatus(11);
    TRV_TikaConfigDlg dialog(nullptr, &server);
    ASSERT_EQ(dialog.Init(), 1);
    EXPECT_EQ(dialog.GetServicesView()->topLevelItem(0)->text(2).toStdString(), "Connected");
    service->SetErrorServers(1);
    ASSERT_EQ(dialog.UpdateStatus(0), 1);
    EXPECT_EQ(dialog.GetServicesView()->topLevelItem(0)->text(5).toStdString(), "1");
    EXPECT_EQ(dialog.GetServicesView()->topLevelItem(0)->data(1, Qt::UserRole).toUInt() & 2u, 2u);
    server.Fail = 1;
    EXPECT_EQ(dialog.UpdateStatus(0), 0);
}

TEST(TikaLogView, KeepsTheNewestFiveHundredWithoutSessions)
{
    TRV_TikaLog fetched(1000, 0);
    for (int i = 0; i < 501; ++i)
        fetched.PushMessage(3, "line %d", i);
    TRV_TikaLogView view(nullptr);
    uint32_t last = 0xFFFFFFFFu;
    ASSERT_EQ(view.UpdateLog(&fetched, &last), 1);
    EXPECT_EQ(view.topLevelItemCount(), 500);
    EXPECT_EQ(view.topLevelItem(0)->text(3).toStdString(), "line 1");
    TRV_TikaLog more(10, 0);
    more.PushMessage(4, "appended");
    ASSERT_EQ(view.UpdateLog(&more, &last), 1);
    EXPECT_EQ(view.topLevelItem(499)->text(3).toStdString(), "appended");
    // Cleared by the user: the view empties and asks its owner to clear.
    int asked = 0;
    QObject::connect(&view, &TRV_TikaLogView::ClearLog, [&] { ++asked; });
    view.ClearAll();
    EXPECT_EQ(view.topLevelItemCount(), 0);
    EXPECT_EQ(asked, 1);
    FakePrompt prompt;
    view.SaveLogFile();
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Save Log File");
    EXPECT_NE(prompt.Proposals[0].find("/Harbrook Log File "), std::string::npos);
}
