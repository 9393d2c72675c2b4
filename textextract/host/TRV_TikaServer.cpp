/*
 * Keeps one Java extraction server running as a child process and mirrors its output and resource
 * figures. StartProcess resolves the JAR and marks the server active; ThreadFunc then calls
 * DoProcess once per run, restarting after growing pauses until a stop, a failed launch or too
 * many ended runs. While a run lasts, DoProcess sits in ReadOutput, which feeds CollectOutput and
 * polls the stop event through RunPollEvent, so logging and figures need no further thread. Status
 * and figures are atomic because other threads may read them meanwhile. Serialize and Deserialize
 * carry the state as named fields.
 */
#include "host/TRV_TikaServer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "platform/TRV_VirtualProcess.h"
#include "process/TRV_CommandLine.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The longest pause between two restarts (ms).
constexpr uint32_t kMaxPause = 60000;
// A process that ran this long (ms) starts the pauses over.
constexpr uint64_t kSteadyRun = 60000;
// Output is read and the figures taken at least this often (ms).
constexpr uint32_t kPollInterval = 100;
constexpr uint32_t kOutputLine = 259;
// One more than kOutputLine, so a full line of 259 characters without a blank still fits
// AddLogMessage's token buffer with its terminator.
constexpr uint32_t kTextField = 260;

// The stop event of a run as ReadOutput sees it: every test of it also
// takes the process's figures.
class RunPollEvent : public TRV_Event {
public:
    // Both pointers are borrowed and must outlive the ReadOutput call. The base event's own state
    // plays no part, since Wait answers from m_Stop.
    RunPollEvent(TRV_TikaServer* server, TRV_Event* stop) : TRV_Event(1, 0), m_Server(server), m_Stop(stop) {}
    uint32_t Wait(uint32_t milliseconds) override
    {
        m_Server->UpdateStats();
        return m_Stop->Wait(milliseconds);
    }

private:
    TRV_TikaServer* m_Server;
    TRV_Event* m_Stop;
};

// Chunks may break anywhere, so the unfinished line is kept in the caller's string between calls.
// "WARN a" followed by "b\nINFO" logs "WARN ab" and leaves "INFO" pending. Carriage returns are
// dropped, and characters past 259 are discarded up to the next newline. A line that cannot be
// logged does not change the result.
int CollectOutput(const char* data, uint32_t length, void* callbackData, void*)
{
    auto* pending = static_cast<std::pair<TRV_TikaServer*, std::string*>*>(callbackData);
    std::string* line = pending->second;
    for (uint32_t i = 0; i < length; i++) {
        char c = data[i];
        if (c == '\n') {
            uint32_t error = 0;
            pending->first->AddLogMessage(line->c_str(), static_cast<uint32_t>(line->size()), &error);
            line->clear();
        } else if (c != '\r' && line->size() < kOutputLine) {
            line->push_back(c);
        }
    }
    return 1;
}

// For log text only: nothing is quoted, so an argument containing a blank looks like two. The
// process itself is started from the vector.
std::string JoinArgs(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& a : args) {
        if (!line.empty())
            line += ' ';
        line += a;
    }
    return line;
}

}  // namespace

// An offline object only holds a server's state. StopAll leaves it alone even when its copied
// status says active.
TRV_TikaServer::TRV_TikaServer(int online) : m_Offline(online ? 0 : 1) {}

// StopAll acts only on an active, online server; the Unlock after it is reached in every state,
// for example after ThreadFunc ended itself with an error.
TRV_TikaServer::~TRV_TikaServer()
{
    StopAll();
    Unlock(__FILE__);
}

// Compares with the stored values exactly; a null text matches an empty one.
int TRV_TikaServer::CheckConfig(const char* fileName, uint16_t port, uint32_t heapSize, const char* javaOptions) const
{
    return m_FileName == (fileName ? fileName : "") && m_PortNumber == port && m_HeapSize == heapSize &&
                   m_JavaOptions == (javaOptions ? javaOptions : "")
               ? 1
               : 0;
}

// Only stores the values: a running process keeps its command line, and the next BuildLaunchArgs
// picks them up. Options are cut to 259 characters, which fits the buffer Deserialize reads them
// into.
int TRV_TikaServer::SetConfig(const char* fileName, uint16_t port, uint32_t heapSize, const char* javaOptions,
                              uint32_t* /*error*/)
{
    m_FileName = fileName ? std::string(fileName).substr(0, TRV_MAX_PATH - 1) : "";
    m_PortNumber = port;
    m_HeapSize = heapSize;
    m_JavaOptions = javaOptions ? std::string(javaOptions).substr(0, kTextField - 1) : "";
    return 1;
}

// Options must precede -jar, because java hands whatever follows the JAR name to the program. Heap
// size 512, port 9998 and options "-Da=1" give: java -Da=1 -Xmx512m -jar, the file, -h, the bind
// address, -port 9998. Options that cannot be split are left out and the launch goes on.
std::vector<std::string> TRV_TikaServer::BuildLaunchArgs() const
{
    std::vector<std::string> args{"java"};
    std::vector<std::string> options;
    if (!m_JavaOptions.empty() && TRV_SplitCommandLine(m_JavaOptions.c_str(), &options))
        args.insert(args.end(), options.begin(), options.end());
    // Placed after the custom options because the HotSpot JVM takes the last -Xmx, so the
    // configured heap size wins.
    args.push_back("-Xmx" + std::to_string(m_HeapSize) + "m");
    args.push_back("-jar");
    args.push_back(m_FileName);
    args.push_back("-h");
    args.push_back(m_BindAddress);
    args.push_back("-port");
    args.push_back(std::to_string(m_PortNumber));
    return args;
}

int TRV_TikaServer::StartProcess(uint32_t* error)
{
    if (m_ProcessStatus.load() == TRV_TIKA_SERVER_ACTIVE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServer::StartProcess: the server is already active");
        if (error)
            *error = TRV_ERR_ALREADY_EXISTS;
        return 0;
    }
    // Clears the previous start's figures and gives ThreadFunc its full number of restarts again.
    m_ReadIOPS = m_WriteIOPS = m_ReadData = m_WriteData = m_MemoryUsage = m_StartTime = m_UpTime = 0;
    m_SessionId = 0;
    m_TikaErrors = 0;
    // The name is tried as it stands first; only a relative one is then looked for beside the
    // executable.
    if (!TRV_IsFileExists(m_FileName.c_str())) {
        if (!m_FileName.empty() && m_FileName[0] == '/') {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServer::StartProcess: Tika server JAR file does not exist - %s", m_FileName.c_str());
            if (error)
                *error = TRV_ERR_NOT_FOUND;
            m_ProcessStatus = TRV_TIKA_SERVER_ERROR;
            return 0;
        }
        char exe[TRV_MAX_PATH] = {};
        char dir[TRV_MAX_PATH] = {};
        char joined[TRV_MAX_PATH] = {};
        if (!TRV_GetExeFileName(exe, sizeof(exe)) || !*exe) {
            m_StatusCode = TRV_ERR_NOT_FOUND;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServer::StartProcess: Cannot get EXE file name (ERR:%" PRIu32 ")", m_StatusCode);
            if (error)
                *error = m_StatusCode;
            m_ProcessStatus = TRV_TIKA_SERVER_ERROR;
            return 0;
        }
        const char* slash = strrchr(exe, '/');
        // "/opt/app/host" gives "/opt/app". "/host" gives an empty directory, for which the join
        // below uses "/".
        snprintf(dir, sizeof(dir), "%.*s", slash ? static_cast<int>(slash - exe) : 0, exe);
        if (!TRV_PathJoin(*dir ? dir : "/", m_FileName.c_str(), joined, sizeof(joined)) ||
            !TRV_IsFileExists(joined)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServer::StartProcess: Tika server JAR file does not exist - %s", joined);
            if (error)
                *error = TRV_ERR_NOT_FOUND;
            m_ProcessStatus = TRV_TIKA_SERVER_ERROR;
            return 0;
        }
        // From here on the full path is stored, so the launch arguments and Serialize show it too.
        m_FileName = joined;
    }
    // Set before Lock, so that an outcome stored by ThreadFunc is not overwritten by a late active
    // status.
    m_ProcessStatus = TRV_TIKA_SERVER_ACTIVE;
    if (!Lock("TRV_TikaServer::StartProcess", &m_StatusCode)) {
        if (error)
            *error = m_StatusCode;
        m_ProcessStatus = TRV_TIKA_SERVER_ERROR;
        return 0;
    }
    return 1;
}

// The status becomes inactive only after Unlock, which makes it the last word over anything the
// thread stored. A server in the error state keeps that status, and the result is 1 either way.
int TRV_TikaServer::StopAll()
{
    if (m_ProcessStatus.load() == TRV_TIKA_SERVER_ACTIVE && !m_Offline) {
        Unlock(__FILE__);
        TRV_REPORT(TRV_LEVEL_INFO, "Tika server %" PRIu32 " deactivated.", m_ServerId);
        m_ProcessStatus = TRV_TIKA_SERVER_INACTIVE;
    }
    return 1;
}

// Returns 1 after a requested stop and 0 after giving up, with the final status set first. A
// launch that fails is not retried; only a process that started and then ended is.
uint32_t TRV_TikaServer::ThreadFunc()
{
    uint32_t pause = m_FirstPause;
    for (;;) {
        uint64_t started = TRV_GetTickCountUs();
        uint32_t code = DoProcess();
        if (code == TRV_ERR_PROCESS_NOT_STARTED) {
            m_ProcessStatus = TRV_TIKA_SERVER_ERROR;
            return 0;
        }
        if (code == TRV_ERR_STOPPED) {
            m_ProcessStatus = TRV_TIKA_SERVER_INACTIVE;
            return 1;
        }
        if (code == TRV_ERR_PROCESS_ENDED) {
            // With m_MaxRestarts at 3, the fourth ended run gives up. A steady run resets the
            // pause below but not this count.
            if (++m_TikaErrors > m_MaxRestarts) {
                m_ProcessStatus = TRV_TIKA_SERVER_ERROR;
                return 0;
            }
            // A server that keeps dying is restarted after growing pauses.
            if ((TRV_GetTickCountUs() - started) / 1000 >= kSteadyRun)
                pause = m_FirstPause;
            // Waiting on the stop event rather than sleeping lets a stop cut the pause short.
            if (GetStopEvent()->Wait(pause) == TRV_WAIT_OBJECT) {
                m_ProcessStatus = TRV_TIKA_SERVER_INACTIVE;
                return 1;
            }
            // From a first pause of 1000 the waits are 1000, 2000, 4000 and so on to 32000, then
            // 60000 from there on.
            pause = std::min(pause * 2, kMaxPause);
        }
        // The first run after StartProcess is session 0.
        m_SessionId++;
    }
}

// Frames the launch line in the log so that each run's output can be told apart. The 14 is the
// length of "Tika Command: ", so an 86-character launch line gets 100 dashes, with 259 as the
// limit.
int TRV_TikaServer::OpenTikaLogSession(const std::string& launchLine, uint32_t* error)
{
    std::string dashes(std::min<size_t>(launchLine.size() + 14, kOutputLine), '-');
    std::string command = "Tika Command: " + launchLine;
    if (!m_Log.AddServerMessage(m_ServerId, 3, dashes.c_str()) ||
        !m_Log.AddServerMessage(m_ServerId, 3, command.c_str()) ||
        !m_Log.AddServerMessage(m_ServerId, 3, dashes.c_str())) {
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    return 1;
}

// Covers one run from launch to end and blocks for its whole length. The returned code tells
// ThreadFunc whether to stop, give up or restart.
uint32_t TRV_TikaServer::DoProcess()
{
    std::unique_ptr<TRV_VirtualProcess> process(TRV_CreateProcess());
    if (!process)
        return TRV_ERR_NO_MEMORY;
    std::vector<std::string> args = BuildLaunchArgs();
    std::string launchLine = JoinArgs(args);
    uint32_t error = 0;
    if (!OpenTikaLogSession(launchLine, &error))
        return error;
    if (!process->Execute(args, nullptr, TRV_PROCESS_FLAG_READ_ALL_OUTPUT, &error)) {
        m_StatusCode = error;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start Tika server %" PRIu32 " (ERR:%" PRIu32 ") - '%s'", m_ServerId, error,
                   launchLine.c_str());
        return TRV_ERR_PROCESS_NOT_STARTED;
    }
    // A positive pid switches UpdateStats on, so it and the start time are set before ReadOutput
    // begins polling.
    m_Pid = process->GetProcessId();
    m_StartTime = TRV_GetAbsTime();
    TRV_REPORT(TRV_LEVEL_INFO, "Tika server %" PRIu32 " started on port - %d (PID:%" PRId32 ")", m_ServerId, m_PortNumber,
               m_Pid.load());
    if (!m_JavaOptions.empty())
        TRV_REPORT(TRV_LEVEL_INFO, "Tika server %" PRIu32 " custom Java options: %s", m_ServerId, m_JavaOptions.c_str());
    m_PendingLine.clear();
    std::pair<TRV_TikaServer*, std::string*> pending{this, &m_PendingLine};
    RunPollEvent poll(this, GetStopEvent());
    uint64_t count = 0;
    int ended = process->ReadOutput(4096, kPollInterval, TRV_INFINITE, CollectOutput, &pending, nullptr, &poll,
                                    &count, &error);
    // Last words printed without a newline, often the reason for a crash, are still in the buffer
    // and would be lost.
    if (!m_PendingLine.empty())
        AddLogMessage(m_PendingLine.c_str(), static_cast<uint32_t>(m_PendingLine.size()), &error);
    // Stops UpdateStats from reading a pid the system may reuse; the last figures stay visible.
    m_Pid = 0;
    // Only a requested stop counts as one. Any other end of the reading, a read error included, is
    // reported as an ended process and uses up a restart.
    if (!ended && error == TRV_ERR_STOPPED)
        return TRV_ERR_STOPPED;
    TRV_REPORT(TRV_LEVEL_ERROR, "Tika server %" PRIu32 " stopped - '%s'", m_ServerId, launchLine.c_str());
    return TRV_ERR_PROCESS_ENDED;
}

// Reads the figures from Linux's /proc. A file that cannot be opened or a key that is absent
// leaves the earlier value in place.
void TRV_TikaServer::UpdateStats()
{
    int32_t pid = m_Pid.load();
    if (pid <= 0)
        return;
    // Each time is cut to whole units of 10000 before subtracting, so going from 19999 to 20000
    // counts as 1.
    m_UpTime = TRV_GetAbsTime() / 10000 - m_StartTime.load() / 10000;
    std::string base = "/proc/" + std::to_string(pid);
    std::ifstream status(base + "/status");
    std::string key;
    while (status >> key) {
        // The kernel gives this value in kB: 2048 is stored as 2097152 bytes.
        if (key == "VmRSS:") {
            uint64_t kilobytes = 0;
            if (status >> kilobytes)
                m_MemoryUsage = kilobytes * 1024;
            break;
        }
        status.ignore(4096, '\n');
    }
    std::ifstream io(base + "/io");
    uint64_t value = 0;
    // These are running totals since the process began, not rates: read and write system calls,
    // then bytes read and written. The call counts keep only their low 32 bits, so 4294967296
    // becomes 0.
    while (io >> key >> value) {
        if (key == "syscr:")
            m_ReadIOPS = value & 0xFFFFFFFFu;
        else if (key == "syscw:")
            m_WriteIOPS = value & 0xFFFFFFFFu;
        else if (key == "rchar:")
            m_ReadData = value;
        else if (key == "wchar:")
            m_WriteData = value;
    }
}

// The first word alone sets the level: "WARN" or "WARNING:" gives 4, "ERROR" gives 5, anything
// else 3, and the line is stored whole. Empty lines are skipped as a success. The line must be
// null-terminated, since length is only tested for zero, and error must not be null.
int TRV_TikaServer::AddLogMessage(const char* line, uint32_t length, uint32_t* error)
{
    if (!line || length == 0 || !*line)
        return 1;
    uint32_t position = 0;
    char token[kTextField];
    if (!TRV_GetToken1(line, &position, token, sizeof(token))) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    uint32_t level = 3;
    if (strcmp(token, "WARN") == 0 || strcmp(token, "WARNING:") == 0)
        level = 4;
    else if (strcmp(token, "ERROR") == 0)
        level = 5;
    if (!m_Log.AddServerMessage(m_ServerId, level, line)) {
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    return 1;
}

const char* TRV_TikaServer::GetStatusString() const
{
    switch (m_ProcessStatus.load()) {
    case TRV_TIKA_SERVER_ERROR:
        return "Error";
    case TRV_TIKA_SERVER_INACTIVE:
        return "Inactive";
    case TRV_TIKA_SERVER_IDLE:
        return "Idle";
    case TRV_TIKA_SERVER_ACTIVE:
        return "Active";
    case TRV_TIKA_SERVER_PENDING:
        return "Pending";
    default:
        return "Unknown";
    }
}

// Inactive, idle, pending and unknown states share one icon.
const char* TRV_TikaServer::GetStatusIcon() const
{
    switch (m_ProcessStatus.load()) {
    case TRV_TIKA_SERVER_ERROR:
        return ":/images/error_16px.png";
    case TRV_TIKA_SERVER_ACTIVE:
        return ":/images/ready_16px.png";
    default:
        return ":/images/idle_16px.png";
    }
}

// The field names are the contract with Deserialize, so a new field belongs in both. Each atomic
// is loaded on its own, so a snapshot of a running server may mix figures from slightly different
// moments. The log, bind address and restart settings are not carried.
int TRV_TikaServer::Serialize(TRV_ConfigObj* object) const
{
    object->AddField("ServerId", m_ServerId, 1);
    object->AddField("SessionId", m_SessionId, 1);
    object->AddField("FileName", m_FileName.c_str(), 1);
    object->AddField("PortNumber", m_PortNumber, 1);
    object->AddField("HeapSize", m_HeapSize, 1);
    object->AddField("JavaOptions", m_JavaOptions.c_str(), 1);
    object->AddField("ProcessStatus", m_ProcessStatus.load(), 1);
    object->AddField("StatusCode", m_StatusCode, 1);
    object->AddField("StartTime", m_StartTime.load(), 1);
    object->AddField("UpTime", m_UpTime.load(), 1);
    object->AddField("ReadIOPS", m_ReadIOPS.load(), 1);
    object->AddField("WriteIOPS", m_WriteIOPS.load(), 1);
    object->AddField("ReadData", m_ReadData.load(), 1);
    object->AddField("WriteData", m_WriteData.load(), 1);
    object->AddField("MemoryUsage", m_MemoryUsage.load(), 1);
    object->AddField("TikaErrors", m_TikaErrors.load(), 1);
    return 1;
}

// A missing field leaves its member unchanged, so a partial object updates only what it names, and
// the result is 1 regardless. Atomic members are filled through plain locals because GetField
// writes through a pointer.
int TRV_TikaServer::Deserialize(const TRV_ConfigObj* object)
{
    char text[kTextField];
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    object->GetField("ServerId", &m_ServerId);
    object->GetField("SessionId", &m_SessionId);
    if (object->GetField("FileName", text, sizeof(text)))
        m_FileName = text;
    object->GetField("PortNumber", &m_PortNumber);
    object->GetField("HeapSize", &m_HeapSize);
    if (object->GetField("JavaOptions", text, sizeof(text)))
        m_JavaOptions = text;
    if (object->GetField("ProcessStatus", &u32))
        m_ProcessStatus = u32;
    object->GetField("StatusCode", &m_StatusCode);
    if (object->GetField("StartTime", &u64))
        m_StartTime = u64;
    if (object->GetField("UpTime", &u64))
        m_UpTime = u64;
    if (object->GetField("ReadIOPS", &u64))
        m_ReadIOPS = u64;
    if (object->GetField("WriteIOPS", &u64))
        m_WriteIOPS = u64;
    if (object->GetField("ReadData", &u64))
        m_ReadData = u64;
    if (object->GetField("WriteData", &u64))
        m_WriteData = u64;
    if (object->GetField("MemoryUsage", &u64))
        m_MemoryUsage = u64;
    if (object->GetField("TikaErrors", &u32))
        m_TikaErrors = u32;
    return 1;
}

// Copies by way of the named fields, so only what Serialize writes is taken over. An active status
// arrives as data; no process is started. A null source returns 0 and changes nothing.
int TRV_TikaServer::SetContent(const TRV_TikaServer* other)
{
    TRV_ConfigObj copy("Server", nullptr);
    if (!other || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}
