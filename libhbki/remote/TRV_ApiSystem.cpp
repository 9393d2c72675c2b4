#include "remote/TRV_ApiSystem.h"

#include <cinttypes>
#include <memory>
#include <new>

#include "core/TRV_Types.h"
#include "remote/TRV_ApiServer.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The date form of the error records: "YYYY-MM-DD".
constexpr uint32_t kErrorDateFormat = 3;

}  // namespace

TRV_ApiSystem::TRV_ApiSystem(uint32_t reserved) : m_Reserved(reserved)
{
    m_PreviousSink = TRV_SetReportSink([this](const tagTRV_REPORT_MESSAGE& message) { Relay(message); });
    SetObjectValid(1);
}

TRV_ApiSystem::~TRV_ApiSystem()
{
    // Taken off under the reporter's lock: once this returns no thread is
    // in the relay and none enters it.
    TRV_SetReportSink(m_PreviousSink);
    TRV_ApiServer* server = nullptr;
    while (m_Servers.GetHeadItem(&server)) {
        m_Servers.DeleteHeadItem();
        server->Destroy();
    }
}

void TRV_ApiSystem::Relay(const tagTRV_REPORT_MESSAGE& message)
{
    if (m_PreviousSink)
        m_PreviousSink(message);
    else
        TRV_WriteReportDefault(message);
    if (message.Level != TRV_LEVEL_ERROR)
        return;
    TRV_HARBROOK_ERROR_CALLBACK callback = nullptr;
    void* data = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_CallbackLock);
        callback = m_ErrorCallback;
        data = m_CallbackData;
    }
    if (!callback)
        return;
    tagTRV_API_ERROR_INFO info = {};
    TRV_StrnCpy(info.Message, message.Text ? message.Text : "", sizeof(info.Message));
    TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), kErrorDateFormat, nullptr, info.Date, sizeof(info.Date), info.Time,
                         sizeof(info.Time));
    callback(&info, data);
}

int TRV_ApiSystem::SetErrorCallback(TRV_HARBROOK_ERROR_CALLBACK callback, void* data)
{
    std::lock_guard<std::mutex> guard(m_CallbackLock);
    m_ErrorCallback = callback;
    m_CallbackData = data;
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiSystem::Connect(const char* host, uint32_t port, uint32_t timeout, uint32_t* id)
{
    uint16_t port16 = static_cast<uint16_t>(port & 0xFFFF);
    if (!host || !*host || port16 == 0 || !id) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Harbrook API invalid parameter");
        return TRV_HARBROOK_API_INVALID_PARAM;
    }
    std::unique_ptr<TRV_ApiServer> server(new (std::nothrow) TRV_ApiServer());
    if (!server || !server->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Harbrook API server object");
        return TRV_HARBROOK_API_FAILED;
    }
    if (int code = server->Connect(host, port16, timeout))
        return code;
    uint32_t newId = TRV_NO_ID;
    if (!m_Servers.AddItemToTail(server.get(), &newId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add Harbrook API server object");
        return TRV_HARBROOK_API_FAILED;
    }
    server->SetServerId(newId);
    server.release();
    *id = newId;
    return TRV_HARBROOK_API_OK;
}

TRV_ApiServer* TRV_ApiSystem::FindServer(uint32_t id)
{
    for (auto* node = m_Servers.GetHead(); node; node = node->m_Next) {
        if (node->m_Id == id)
            return node->m_Item;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "Harbrook API invalid server id - %" PRId32, static_cast<int32_t>(id));
    return nullptr;
}

int TRV_ApiSystem::Disconnect(uint32_t id)
{
    TRV_ApiServer* server = FindServer(id);
    if (!server)
        return TRV_HARBROOK_API_INVALID_SERVER_ID;
    m_Servers.DeleteItem(id);
    server->Destroy();
    return TRV_HARBROOK_API_OK;
}
