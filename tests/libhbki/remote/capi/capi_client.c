/* A plain C program on libhbki's C API, as a customer would write it: it
 * connects to a server, logs in, adds a saved command from an XML file,
 * starts it, waits for it, saves its report and checks the result codes of
 * the failures on the way. One line per step ("<step>: <code>"); exit code
 * 0 when every step gave the code expected, 1 otherwise.
 * Arguments: port, a port where nothing listens, command XML file, command
 * name, report file, user, password. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "remote/TRV_HarbrookApi.h"

static int g_Failed = 0;
static int g_Errors = 0;

static int32_t OnError(tagTRV_API_ERROR_INFO* error, void* data)
{
    int* count = (int*)data;
    ++*count;
    printf("error: %s (%s %s)\n", error->Message, error->Date, error->Time);
    return 0;
}

static void Expect(const char* step, int32_t code, int32_t expected)
{
    printf("%s: %d\n", step, (int)code);
    if (code != expected) {
        printf("  expected %d\n", (int)expected);
        g_Failed = 1;
    }
}

int main(int argc, char** argv)
{
    uint32_t port, deadPort, id = 99, other = 99;
    const char *commandFile, *commandName, *reportFile, *user, *password;
    tagTRV_API_SERVER_INFO info;
    tagTRV_API_COMMAND_INFO command;
    int32_t state = -2;
    char buffer[260];

    if (argc != 8) {
        fprintf(stderr, "usage: capi_client PORT DEAD_PORT COMMAND_XML COMMAND_NAME REPORT USER PASSWORD\n");
        return 2;
    }
    port = (uint32_t)strtoul(argv[1], NULL, 10);
    deadPort = (uint32_t)strtoul(argv[2], NULL, 10);
    commandFile = argv[3];
    commandName = argv[4];
    reportFile = argv[5];
    user = argv[6];
    password = argv[7];

    Expect("connect before init", TRV_HarbrookConnect("127.0.0.1", port, 3000, &id), 304);
    Expect("init", TRV_HarbrookInit(0), 0);
    Expect("set error callback", TRV_HarbrookSetErrorCallback(OnError, &g_Errors), 0);
    Expect("connect without host", TRV_HarbrookConnect("", port, 3000, &id), 302);
    Expect("connect where nothing listens", TRV_HarbrookConnect("127.0.0.1", deadPort, 3000, &other), 308);
    Expect("connect", TRV_HarbrookConnect("127.0.0.1", port, 3000, &id), 0);
    Expect("server id", (int32_t)id, 0);
    Expect("server info before login", TRV_HarbrookGetServerInfo(id, &info), 310);
    Expect("login with a wrong password", TRV_HarbrookServerLogin(id, user, "not the password"), 310);
    Expect("login", TRV_HarbrookServerLogin(id, user, password), 0);
    Expect("server info", TRV_HarbrookGetServerInfo(id, &info), 0);
    printf("server: %s %s status %u\n", info.HostName, info.ProductVersion, (unsigned)info.ServerStatus);
    Expect("command info before add", TRV_HarbrookGetCommandInfo(id, commandName, &command), 314);
    Expect("add command", TRV_HarbrookAddCommand(id, commandFile), 0);
    Expect("add command again", TRV_HarbrookAddCommand(id, commandFile), 315);
    Expect("start command", TRV_HarbrookStartCommand(id, commandName, 0), 0);
    Expect("wait command", TRV_HarbrookWaitCommand(id, commandName, 20000, &state), 0);
    Expect("state after wait", state, TRV_HARBROOK_STATE_COMPLETED);
    Expect("command info", TRV_HarbrookGetCommandInfo(id, commandName, &command), 0);
    printf("command: %s type %u state %d files %u space %llu\n", command.CommandName,
           (unsigned)command.CommandType, (int)command.CommandState, (unsigned)command.Files,
           (unsigned long long)command.TotalSpace);
    Expect("set report title", TRV_HarbrookSetParam(id, TRV_HARBROOK_PARAM_REPORT_TITLE, "Saved Through C"), 0);
    Expect("get report title", TRV_HarbrookGetParam(id, TRV_HARBROOK_PARAM_REPORT_TITLE, buffer, sizeof(buffer)), 0);
    Expect("report title kept", strcmp(buffer, "Saved Through C"), 0);
    Expect("save report", TRV_HarbrookSaveReport(id, commandName, reportFile, 0), 0);
    Expect("unknown server id", TRV_HarbrookGetServerInfo(id + 7, &info), 307);
    Expect("disconnect", TRV_HarbrookDisconnect(id), 0);
    Expect("server info after disconnect", TRV_HarbrookGetServerInfo(id, &info), 307);
    Expect("free", TRV_HarbrookFree(), 0);
    Expect("connect after free", TRV_HarbrookConnect("127.0.0.1", port, 3000, &id), 304);
    printf("error messages: %d\n", g_Errors);
    if (g_Errors == 0)
        g_Failed = 1;
    printf("%s\n", g_Failed ? "FAILED" : "DONE");
    return g_Failed;
}
