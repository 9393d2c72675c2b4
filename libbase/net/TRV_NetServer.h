// The server of named commands: a TRV_VirtualCmdServer whose requests are
// dispatched by name to handler member functions of T, the class that owns
// them (the server class itself, derived from TRV_NetServer<T>). Commands are
// kept in 256 buckets chosen by the 8-bit sum of the name's bytes and matched
// by the whole name, case-sensitive, the first registration answering. The
// owner registers every command in its constructor and then calls
// OpenForConnections; the table is only read after that, from every
// connection's thread, without a lock. Handlers set the reply's name to "OK"
// and return 1, or return 0 and the reply travels as "ERR".
#pragma once

#include <cstdint>

#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetServerAgent.h"
#include "net/TRV_VirtualCmdServer.h"

constexpr const char* TRV_MSG_INVALID_COMMAND = "Invalid command - %s";
constexpr const char* TRV_MSG_INVALID_CALLBACK = "Invalid callback function !!!";

template <typename T>
class TRV_NetServer : public TRV_VirtualCmdServer {
public:
    using Handler = int (T::*)(TRV_NetServerAgent*, TRV_NetMessage*, TRV_NetMessage*);

    // The server thread starts here (under the name "TRV_NetServer");
    // connections are served once the owner calls OpenForConnections.
    TRV_NetServer(T* owner, const char* version, uint16_t port, uint32_t* error)
        : TRV_NetServer(owner, version, port, TRV_NetSettings::GetDefaults(), error)
    {
    }
    TRV_NetServer(T* owner, const char* version, uint16_t port, const TRV_NetSettings& settings, uint32_t* error)
        : TRV_VirtualCmdServer(version, port, settings, error)
    {
        if (!IsObjectValid())
            return;
        SetObjectValid(0);
        m_Owner = owner;
        uint32_t ignored = 0;
        if (Lock("TRV_NetServer", error ? error : &ignored))
            SetObjectValid(1);
    }
    // Listener and connections stop before the table goes.
    ~TRV_NetServer() override { StopAll(); }

    TRV_NetServer(const TRV_NetServer&) = delete;
    TRV_NetServer& operator=(const TRV_NetServer&) = delete;

    int RegisterCommand(const char* name, Handler handler)
    {
        if (!handler) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_MSG_INVALID_CALLBACK);
            return 0;
        }
        if (!name)
            return 1;
        m_Commands.AddItem(handler, name);
        return 1;
    }

    int DoCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply) override
    {
        const char* name = request->GetCommandName();
        Handler handler = nullptr;
        if (!m_Commands.GetItem(name, &handler) || !handler) {
            TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_INVALID_COMMAND, name);
            return 0;
        }
        return (m_Owner->*handler)(agent, request, reply);
    }

    int ConnectEvent(TRV_NetServerAgent* agent) override { return m_Owner->ConnectEvent(agent); }
    int DisconnectEvent(TRV_NetServerAgent* agent) override { return m_Owner->DisconnectEvent(agent); }
    uint32_t GetServerLoginMode() override { return m_Owner->GetLoginMode(); }

    // The table, for its owner and tests: buckets in use and entries.
    const TRV_NameHashTable<Handler>& GetCommandTable() const { return m_Commands; }

private:
    T* m_Owner = nullptr;
    TRV_NameHashTable<Handler> m_Commands;
};
