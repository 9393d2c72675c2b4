/* The C interface of libhbki.so: any program, C or C++, drives one or more
 * Harbrook servers through it without the class interfaces. Call
 * TRV_HarbrookInit once, optionally TRV_HarbrookSetErrorCallback, then
 * TRV_HarbrookConnect per server (it gives the server id) and
 * TRV_HarbrookServerLogin on that id before the other server functions;
 * TRV_HarbrookDisconnect per id and TRV_HarbrookFree at the end. Every
 * function returns 0 for success or one of the TRV_HARBROOK_API_* codes.
 *
 * The connection is TLS. The server's certificate is checked against the
 * CA file named by the environment variable HARBROOK_TLS_CA_FILE, or its
 * SHA-256 fingerprint given in HARBROOK_TLS_FINGERPRINT ("AB:CD:..."),
 * else against the system's CA store; both are read by TRV_HarbrookInit.
 *
 * The functions are called from one thread at a time. The error callback
 * receives every error message of the process while it is set, on the
 * thread that reports it; it must not call the functions of this interface. */
#ifndef TRV_HARBROOK_API_H
#define TRV_HARBROOK_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TRV_HARBROOK_API_OK 0
#define TRV_HARBROOK_API_SERVER_ERROR 300      /* server status other than running (server info) */
#define TRV_HARBROOK_API_FAILED 301            /* cannot be made, exported, started; no report file */
#define TRV_HARBROOK_API_INVALID_PARAM 302
#define TRV_HARBROOK_API_NOT_INITIALIZED 304
#define TRV_HARBROOK_API_NOT_CONNECTED 305
#define TRV_HARBROOK_API_INVALID_SERVER_ID 307
#define TRV_HARBROOK_API_CONNECT_ERROR 308     /* no connection, or the wait timed out */
#define TRV_HARBROOK_API_COMM_ERROR 309
#define TRV_HARBROOK_API_LOGIN_ERROR 310       /* not logged in, or the login was refused */
#define TRV_HARBROOK_API_FILE_ERROR 311
#define TRV_HARBROOK_API_IMPORT_ERROR 312
#define TRV_HARBROOK_API_COMMAND_FILE_ERROR 313
#define TRV_HARBROOK_API_NO_COMMAND 314        /* no such command or command index */
#define TRV_HARBROOK_API_EXISTS 315            /* the command, or the report in the database, exists */
#define TRV_HARBROOK_API_COMMAND_STATE 316
#define TRV_HARBROOK_API_DATABASE_CONNECT 317
#define TRV_HARBROOK_API_DATABASE_STORE 318

/* The server id of TRV_HarbrookGetParam and TRV_HarbrookSetParam that
 * addresses the interface itself (it has no parameters). */
#define TRV_HARBROOK_API_SYSTEM_ID 0xFFFFFFFFu

/* Parameters of a server (TRV_HarbrookGetParam, TRV_HarbrookSetParam). */
#define TRV_HARBROOK_PARAM_REPORT_TITLE 0      /* text; when not empty, the title of every report saved */
#define TRV_HARBROOK_PARAM_REPORT_LABEL 1      /* text; when not empty, the label of every report saved */
#define TRV_HARBROOK_PARAM_REPORT_HOST 2       /* text; when not empty, the host name of every report saved */
#define TRV_HARBROOK_PARAM_EXPORT_LEVELS 3     /* number, 3: levels of classification and disk space reports */
#define TRV_HARBROOK_PARAM_FILES_PER_CLASS 4   /* number, 20: files per class of classification reports */
#define TRV_HARBROOK_PARAM_FILES_PER_DIR 5     /* number, 20: files per directory of disk space reports */

/* Command states (tagTRV_API_COMMAND_INFO, TRV_HarbrookWaitCommand). */
#define TRV_HARBROOK_STATE_UNKNOWN (-1)
#define TRV_HARBROOK_STATE_NOT_ACTIVE 0
#define TRV_HARBROOK_STATE_WAITING 1
#define TRV_HARBROOK_STATE_RUNNING 2
#define TRV_HARBROOK_STATE_PAUSED 3
#define TRV_HARBROOK_STATE_COMPLETED 4
#define TRV_HARBROOK_STATE_CANCELED 5
#define TRV_HARBROOK_STATE_FAILED 6

typedef struct tagTRV_API_SERVER_INFO {
    char HostName[260];       /* the host given to TRV_HarbrookConnect */
    char ProductVersion[260];
    uint32_t ServerStatus;    /* 0 running, 300 otherwise */
    uint32_t Commands;
    uint32_t RunningCommands;
    uint32_t CompletedCommands;
    uint32_t ErrorCommands;
} tagTRV_API_SERVER_INFO;

typedef struct tagTRV_API_COMMAND_INFO {
    char CommandName[260];
    uint32_t CommandType;     /* 0 File Search, 2 File Classification, 3 Disk Space Analysis, 4 Duplicate Files ... */
    int32_t CommandState;     /* TRV_HARBROOK_STATE_* */
    uint32_t Progress;
    uint32_t ErrorCount;
    uint32_t Files;
    uint64_t TotalSpace;      /* bytes */
    uint32_t ProcessedFiles;
    uint64_t ProcessedSpace;  /* bytes */
} tagTRV_API_COMMAND_INFO;

typedef struct tagTRV_API_ERROR_INFO {
    char Message[260];
    char Date[260];
    char Time[260];
} tagTRV_API_ERROR_INFO;

/* Receives one error message (valid during the call) and the caller's data;
 * the result is ignored. */
typedef int32_t (*TRV_HARBROOK_ERROR_CALLBACK)(tagTRV_API_ERROR_INFO* error, void* data);

int32_t TRV_HarbrookInit(uint32_t reserved);
int32_t TRV_HarbrookFree(void);
int32_t TRV_HarbrookSetErrorCallback(TRV_HARBROOK_ERROR_CALLBACK callback, void* data);

/* port: the low 16 bits; timeout in milliseconds. */
int32_t TRV_HarbrookConnect(const char* host, uint32_t port, uint32_t timeout, uint32_t* id);
int32_t TRV_HarbrookDisconnect(uint32_t id);
int32_t TRV_HarbrookGetParam(uint32_t id, uint32_t param, char* buffer, uint32_t size);
int32_t TRV_HarbrookSetParam(uint32_t id, uint32_t param, const char* value);

int32_t TRV_HarbrookServerLogin(uint32_t id, const char* userName, const char* password);
int32_t TRV_HarbrookGetServerInfo(uint32_t id, tagTRV_API_SERVER_INFO* info);
int32_t TRV_HarbrookGetConfig(uint32_t id, const char* xmlPath);
int32_t TRV_HarbrookSetConfig(uint32_t id, const char* xmlPath);
int32_t TRV_HarbrookAddCommand(uint32_t id, const char* xmlPath);
int32_t TRV_HarbrookUpdateCommand(uint32_t id, const char* xmlPath);
int32_t TRV_HarbrookGetCommand(uint32_t id, const char* commandName, const char* xmlPath);
int32_t TRV_HarbrookGetCommandInfo(uint32_t id, const char* commandName, tagTRV_API_COMMAND_INFO* info);
int32_t TRV_HarbrookGetCommandInfoByIndex(uint32_t id, uint32_t index, tagTRV_API_COMMAND_INFO* info);
int32_t TRV_HarbrookCopyCommand(uint32_t id, const char* commandName, const char* newName);
int32_t TRV_HarbrookRenameCommand(uint32_t id, const char* commandName, const char* newName);
int32_t TRV_HarbrookDeleteCommand(uint32_t id, const char* commandName);
/* startMode 0 or 1. */
int32_t TRV_HarbrookStartCommand(uint32_t id, const char* commandName, uint32_t startMode);
/* Waits up to timeout milliseconds for the command to leave waiting,
 * running and paused (308 when it did not); *state gets its state. */
int32_t TRV_HarbrookWaitCommand(uint32_t id, const char* commandName, uint32_t timeout, int32_t* state);
int32_t TRV_HarbrookPauseCommand(uint32_t id, const char* commandName);
int32_t TRV_HarbrookResumeCommand(uint32_t id, const char* commandName);
int32_t TRV_HarbrookStopCommand(uint32_t id, const char* commandName);
int32_t TRV_HarbrookStopAll(uint32_t id);
/* timeUnits 0 or 1; timeValue not 0. */
int32_t TRV_HarbrookScheduleCommand(uint32_t id, const char* commandName, uint32_t timeUnits, uint32_t timeValue);
int32_t TRV_HarbrookUnscheduleCommand(uint32_t id, const char* commandName);
/* format: 0 HTML, 1 text, 2 CSV, 5 XML, 6 PDF, 16 XLSX, 21 JSON. */
int32_t TRV_HarbrookSaveReport(uint32_t id, const char* commandName, const char* reportPath, uint32_t format);
int32_t TRV_HarbrookSaveToDatabase(uint32_t id, const char* commandName, const char* dataSource, const char* user,
                                   const char* password);

#ifdef __cplusplus
}
#endif

#endif /* TRV_HARBROOK_API_H */
