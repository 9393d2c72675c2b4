// textsvchost: the text-extraction service host program. It reads its
// settings ("textsvchost.qly" in the product configuration directory,
// "tika_service.qly" in its per-user directory), serves the control
// protocol on its control port and runs the Java extraction servers that
// its clients add, until SIGTERM, SIGINT or a client's "StopServer".
// Options: "--port N" takes another control port than the settings'.
// It prints "textsvchost: listening on port N" once it serves. Exit codes:
// 0 normal end, 1 bad settings or arguments, 2 the control port cannot be
// opened.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "control/TRV_TikaServiceClient.h"
#include "control/TRV_TikaServiceServer.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "host/TRV_TikaServiceHost.h"
#include "net/TRV_NetSettings.h"
#include "platform/TRV_ServiceNotify.h"
#include "platform/TRV_ServiceSignals.h"
#include "settings/TRV_TikaConfigUser.h"
#include "tika/TRV_TikaConfig.h"

namespace {

std::mutex g_OutputLock;
thread_local bool t_InSink = false;

// Without a settings file the root directory is the one above the
// program's own directory (the installation's layout: <root>/bin).
void DefaultRootDir(TRV_TikaConfig* config)
{
    char exe[TRV_MAX_PATH] = {};
    if (!TRV_GetExeFileName(exe, sizeof(exe)))
        return;
    std::string path = exe;
    for (int i = 0; i < 2; i++) {
        size_t slash = path.rfind('/');
        path = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
    }
    config->SetRootDir(path.c_str());
}

int ParsePort(const char* text, uint16_t* port)
{
    char* end = nullptr;
    unsigned long value = strtoul(text ? text : "", &end, 10);
    if (!text || !*text || *end || value == 0 || value > 65535)
        return 0;
    *port = static_cast<uint16_t>(value);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    TRV_ServiceSignals::Install();
    TRV_ConfigObj params("Params", nullptr);
    uint16_t portOption = 0;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--port") == 0 && i + 1 < argc && ParsePort(argv[i + 1], &portOption)) {
            params.AddField("Port", portOption, 1);
            i++;
            continue;
        }
        fprintf(stderr, "textsvchost: unknown argument - %s\nUsage: textsvchost [--port N]\n", argv[i]);
        return 1;
    }

    TRV_TikaConfig config;
    uint32_t error = 0;
    if (!config.Init()) {
        DefaultRootDir(&config);
        TRV_REPORT(TRV_LEVEL_WARNING, "textsvchost: no service settings, root directory %s", config.GetRootDir());
    } else if (!TRV_IsFileExists(config.GetConfigFileName())) {
        // The first start, before anything was saved: the defaults, and no
        // error for a file that was never written.
        DefaultRootDir(&config);
        TRV_REPORT(TRV_LEVEL_INFO, "textsvchost: no settings file %s yet, root directory %s",
                   config.GetConfigFileName(), config.GetRootDir());
    } else if (!config.LoadConfig(&error)) {
        DefaultRootDir(&config);
        TRV_REPORT(TRV_LEVEL_WARNING, "textsvchost: no service settings, root directory %s", config.GetRootDir());
    }
    TRV_TikaConfigUser user(&config, &params);
    if (!user.Init() || !user.LoadConfig(&error)) {
        fprintf(stderr, "textsvchost: cannot read the service's user settings (ERR:%" PRIu32 ")\n", error);
        return 1;
    }
    uint16_t port = portOption ? portOption : user.GetControlPort();

    // The control port: the loopback address unless the settings name
    // another; reached from other machines only over TLS with client
    // certificates.
    TRV_NetSettings transport = user.GetTransport();
    if (transport.BindAddress.empty())
        transport.BindAddress = "127.0.0.1";
    int loopbackOnly = TRV_TikaServiceClient::IsLoopbackHost(transport.BindAddress.c_str());
    if (loopbackOnly) {
        transport.TlsEnabled = 0;
    } else {
        transport.TlsEnabled = 1;
        if (transport.ClientCaFile.empty()) {
            fprintf(stderr,
                    "textsvchost: the control port is bound to %s: a client CA file (TlsClientCaFile) is required\n",
                    transport.BindAddress.c_str());
            return 1;
        }
        char path[TRV_MAX_PATH];
        if (transport.CertificateFile.empty() &&
            TRV_PathJoin(user.GetDataDirectory(), "textsvchost.crt", path, sizeof(path)))
            transport.CertificateFile = path;
        if (transport.KeyFile.empty() && TRV_PathJoin(user.GetDataDirectory(), "textsvchost.key", path, sizeof(path)))
            transport.KeyFile = path;
        if (!transport.EnsureServerCredentials(&error)) {
            fprintf(stderr, "textsvchost: cannot make the control port's certificate (ERR:%" PRIu32 ")\n", error);
            return 1;
        }
    }

    TRV_TikaServiceHost host(&config, &user, loopbackOnly);
    TRV_SetReportSink([&host](const tagTRV_REPORT_MESSAGE& message) {
        if (!t_InSink) {
            t_InSink = true;
            host.AddDebugMessage(message.Level, message.Text);
            t_InSink = false;
        }
        std::lock_guard<std::mutex> guard(g_OutputLock);
        TRV_WriteReportDefault(message);
    });
    int result = 0;
    {
        uint32_t openError = 0;
        auto server = std::make_unique<TRV_TikaServiceServer>(&host, port, transport, &openError);
        if (!server->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start server on port - %u (ERR:%" PRIu32 ")", static_cast<unsigned>(port),
                       openError);
            result = 2;
        } else {
            TRV_REPORT(TRV_LEVEL_INFO, "Text extraction service started on port %u", static_cast<unsigned>(server->GetPort()));
            {
                std::lock_guard<std::mutex> guard(g_OutputLock);
                printf("textsvchost: listening on port %u\n", static_cast<unsigned>(server->GetPort()));
                fflush(stdout);
            }
            uint32_t notifyError = 0;
            TRV_ServiceNotify::Notify("READY=1", &notifyError);
            for (;;) {
                if (host.GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
                    break;
                if (TRV_ServiceSignals::Wait(200) && TRV_ServiceSignals::Take() == TRV_SERVICE_SIGNAL_STOP)
                    break;
            }
            TRV_ServiceNotify::Notify("STOPPING=1", &notifyError);
            server.reset();
        }
    }
    host.DeleteAllServers();
    TRV_REPORT(TRV_LEVEL_INFO, "Text extraction service stopped");
    TRV_SetReportSink(TRV_ReportSink());
    return result;
}
