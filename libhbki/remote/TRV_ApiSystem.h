// The C API's one object (TRV_HarbrookApi.h): the connected servers by id
// and the relay that hands every error message of the process to the
// caller's error callback. Made by TRV_HarbrookInit, destroyed by
// TRV_HarbrookFree; its relay is registered with the reporter for its whole
// life and taken off before the destructor returns, so that it is never
// called on a destroyed object (it puts back the sink it found, so a sink a
// host program installs after it goes before it). The API functions call it
// from one thread at a time; the relay runs on whichever thread reports.
#pragma once

#include <cstdint>
#include <mutex>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Reporter.h"
#include "remote/TRV_HarbrookApi.h"

class TRV_ApiServer;

class TRV_ApiSystem : public TRV_Object {
public:
    explicit TRV_ApiSystem(uint32_t reserved);
    ~TRV_ApiSystem() override;
    TRV_ApiSystem(const TRV_ApiSystem&) = delete;
    TRV_ApiSystem& operator=(const TRV_ApiSystem&) = delete;

    // Either may be null.
    int SetErrorCallback(TRV_HARBROOK_ERROR_CALLBACK callback, void* data);
    int Connect(const char* host, uint32_t port, uint32_t timeout, uint32_t* id);
    int Disconnect(uint32_t id);
    // The server of the id, or null after "Harbrook API invalid server id - %ld".
    TRV_ApiServer* FindServer(uint32_t id);
    uint32_t GetReserved() const { return m_Reserved; }

private:
    void Relay(const tagTRV_REPORT_MESSAGE& message);

    uint32_t m_Reserved;
    std::mutex m_CallbackLock;
    TRV_HARBROOK_ERROR_CALLBACK m_ErrorCallback = nullptr;
    void* m_CallbackData = nullptr;
    TRV_List<TRV_ApiServer*> m_Servers;
    // The reporter's sink before ours: messages go on to it.
    TRV_ReportSink m_PreviousSink;
};
