#include "monitor/TRV_ReportSender.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "monitor/TRV_ReportTask.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kIdle = 10;
constexpr uint32_t kRunning = 11;
constexpr uint32_t kWakeWait = 100;
constexpr uint32_t kConnectTimeout = 1000;
constexpr uint32_t kUploadBlock = 16384;

}  // namespace

TRV_ReportSender::TRV_ReportSender(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_HbkReportManager* reportManager)
    : m_Config(config), m_UserConfig(userConfig), m_ReportManager(reportManager), m_ProcessStatus(kIdle), m_Wake(0, 0),
      m_FirstRetry(TRV_REPORT_TASK_FIRST_RETRY)
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && m_Wake.IsObjectValid());
}

TRV_ReportSender::~TRV_ReportSender()
{
    Unlock(__FILE__);
}

std::string TRV_ReportSender::QueueFileName() const
{
    const char* directory = m_UserConfig ? m_UserConfig->GetDataDirectory() : "";
    return TRV_FormatString("%s/%s", directory && *directory ? directory : ".", TRV_REPORT_SENDER_QUEUE_FILE);
}

void TRV_ReportSender::SaveQueue()
{
    const std::string path = QueueFileName();
    uint32_t error = 0;
    TRV_StringStor store;
    int ok = store.Create(path.c_str(), &error) && store.WriteString("%zu", m_Queue.size());
    for (const auto& task : m_Queue) {
        if (!ok)
            break;
        ok = store.WriteString("%" PRIu32 " %s", task->GetReportId(), task->GetDestination());
    }
    if (!ok || !store.Close(&error))
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportSender: cannot keep the waiting uploads (ERR:%" PRIu32 ") - %s",
                   error, path.c_str());
}

void TRV_ReportSender::LoadQueue()
{
    const std::string path = QueueFileName();
    if (!TRV_IsFileExists(path.c_str()))
        return;
    TRV_StringStor store;
    uint32_t error = 0;
    const char* line = nullptr;
    if (!store.Open(path.c_str(), &error) || !store.GetNextString(&line) || !line)
        return;
    const unsigned long count = strtoul(line, nullptr, 10);
    std::lock_guard<std::mutex> lock(m_QueueLock);
    for (unsigned long i = 0; i < count && store.GetNextString(&line) && line; ++i) {
        char* end = nullptr;
        const unsigned long id = strtoul(line, &end, 10);
        if (end == line || *end != ' ' || !end[1] || strlen(end + 1) >= TRV_MAX_NAME)
            continue;
        m_Queue.push_back(std::make_unique<TRV_ReportTask>(static_cast<uint32_t>(id), end + 1));
    }
    store.Close(&error);
}

size_t TRV_ReportSender::GetPendingCount()
{
    std::lock_guard<std::mutex> lock(m_QueueLock);
    return m_Queue.size();
}

int TRV_ReportSender::StartProcess()
{
    if (m_ProcessStatus.load() != kIdle) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportSender::StartProcess: already running.");
        return 0;
    }
    LoadQueue();
    m_ProcessStatus.store(kRunning);
    uint32_t error = 0;
    if (!Lock("TRV_ReportSender::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportSender::StartProcess: Cannot start process thread (ERR:%" PRIu32 ")",
                   error);
        m_ProcessStatus.store(TRV_STATUS_FAILED);
        return 0;
    }
    return 1;
}

int TRV_ReportSender::StopProcess()
{
    Unlock(__FILE__);
    m_ProcessStatus.store(kIdle);
    return 1;
}

int TRV_ReportSender::SendReport(uint32_t reportId, const char* destination)
{
    auto task = std::make_unique<TRV_ReportTask>(reportId, destination);
    if (!task) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportSender::SendReport: cannot create report task object");
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        m_Queue.push_back(std::move(task));
        SaveQueue();
    }
    m_Wake.Set();
    return 1;
}

uint32_t TRV_ReportSender::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        TRV_ReportTask* task = nullptr;
        const uint64_t now = TRV_GetTickCountUs();
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            for (const auto& waiting : m_Queue) {
                if (waiting->GetNextTry() <= now) {
                    task = waiting.get();
                    break;
                }
            }
        }
        if (!task) {
            // Nothing due: sleep until a report is queued or a retry is due.
            m_Wake.Wait(kWakeWait);
            continue;
        }
        const int done = ProcessTask(task);
        std::lock_guard<std::mutex> lock(m_QueueLock);
        if (done) {
            for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it) {
                if (it->get() == task) {
                    m_Queue.erase(it);
                    break;
                }
            }
            SaveQueue();
        } else {
            task->Postpone(TRV_GetTickCountUs(), m_FirstRetry);
        }
    }
    return 1;
}

int TRV_ReportSender::ConnectToServer(const char* destination, std::unique_ptr<TRV_HarbrookInterface>* client)
{
    // The destination's certificate is checked against the CA file or the
    // fingerprint the environment names, else the system's CA store.
    TRV_NetSettings settings = TRV_NetSettings::GetDefaults();
    const char* caFile = getenv("HARBROOK_TLS_CA_FILE");
    const char* fingerprint = getenv("HARBROOK_TLS_FINGERPRINT");
    if (caFile && *caFile)
        settings.CaFile = caFile;
    if (fingerprint && *fingerprint)
        settings.Fingerprint = fingerprint;
    auto connection = std::make_unique<TRV_HarbrookInterface>(settings);
    const uint16_t port = m_UserConfig ? m_UserConfig->GetConnectPort() : 0;
    uint32_t error = 0;
    if (!connection->Connect(destination, port, kConnectTimeout, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportSender::ConnectToServer: Cannot connect to Harbrook server - %s:%ld",
                   destination, static_cast<long>(port));
        return 0;
    }
    uint32_t status = 0;
    uint32_t userId = 0;
    uint32_t permissions = 0;
    if (!connection->Login(m_UserConfig->GetUserNameA(), m_UserConfig->GetPassword(), &status, &userId,
                           &permissions) ||
        status != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_ReportSender::ConnectToServer: The specified user name and/or password are invalid.");
        return 0;
    }
    *client = std::move(connection);
    return 1;
}

int TRV_ReportSender::ProcessTask(TRV_ReportTask* task)
{
    const uint32_t id = task->GetReportId();
    TRV_HbkReportInfo* info = nullptr;
    if (!m_ReportManager->GetReportIndex()->GetReportInfo(id, &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportSender::ProcessTask: invalid report ID - %" PRIu32, id);
        return 1;
    }
    std::unique_ptr<TRV_HarbrookInterface> client;
    if (!ConnectToServer(task->GetDestination(), &client))
        return 0;
    uint32_t remoteId = TRV_NO_ID;
    if (!client->IsReportExists(info->GetReportType(), info->GetDate(), info->GetTime(), info->GetHostName(),
                                info->GetLabel(), info->GetInputSignature(), &remoteId)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_ReportSender::ProcessTask: cannot communicate with the destination Harbrook Server");
        return 0;
    }
    if (remoteId != TRV_NO_ID) {
        TRV_REPORT(TRV_LEVEL_WARNING,
                   "TRV_ReportSender::ProcessTask: Report %" PRIu32 " already exists in the destination Harbrook server",
                   id);
        return 1;
    }
    char localFile[TRV_MAX_PATH] = {};
    char remoteFile[TRV_MAX_NAME] = {};
    if (!m_ReportManager->BuildReportFileName(id, localFile, sizeof(localFile)))
        return 1;
    if (!client->GetNextReportFileName(remoteFile)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportSender::ProcessTask: cannot get remote report file name");
        return 0;
    }
    uint32_t error = 0;
    if (!client->GetNetTransport()->UploadFile(localFile, remoteFile, kUploadBlock, 0, &error, GetStopEvent(), nullptr,
                                               nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportSender::ProcessTask: cannot upload report file (ERR:%" PRIu32 ") - %s",
                   error, localFile);
        return 0;
    }
    uint32_t status = 0;
    uint32_t importedId = 0;
    if (!client->ImportReport(remoteFile, &status, &importedId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportSender::ProcessTask: cannot import report file (ERR:%" PRIu32 ") - %s",
                   status, localFile);
        return 0;
    }
    client->GetNetTransport()->Disconnect();
    TRV_REPORT(TRV_LEVEL_INFO, "Report %" PRIu32 " uploaded to Harbrook Server @ %s", id, task->GetDestination());
    return 1;
}
