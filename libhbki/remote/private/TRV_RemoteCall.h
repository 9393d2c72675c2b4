// The two halves of a remote call, shared by the protocols of this library:
// the client's request pattern (inputs as named fields, the caller's objects
// linked for the call only, results read back, out objects handed over only
// when every result was there) and the server's handler pattern (inputs read
// into fixed buffers, the target's operation called, results written, the
// reply named "OK"). Driven by a table of field names and kinds in argument
// order. For this library's own files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HarbrookProtocol.h"

namespace hbk_remote {

constexpr uint32_t kTextCapacity = 260;

// A client's connect: the transport first; only then the host, port and
// "%s:%u" full name it keeps (names unchanged on failure). A host that does
// not fit its buffer is refused with TRV_ERR_INVALID_PARAM.
template <size_t HostSize, size_t FullSize>
int ConnectClient(TRV_NetTransport& transport, const char* host, uint16_t port, uint32_t timeout, uint32_t* error,
                  char (&hostName)[HostSize], char (&fullName)[FullSize], uint16_t* keptPort)
{
    if (!host || strlen(host) >= HostSize) {
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    if (!transport.Connect(host, port, timeout, error))
        return 0;
    *keptPort = port;
    snprintf(hostName, HostSize, "%s", host);
    snprintf(fullName, FullSize, "%s:%u", host, static_cast<unsigned>(port));
    return 1;
}


// Inputs: texts and numbers as fields, objects linked under the field's name.
inline int PutInput(TRV_NetMessage& request, const char* name, const char* value, std::vector<TRV_ConfigObj*>*)
{
    return request.AddField(name, value ? value : "");
}
inline int PutInput(TRV_NetMessage& request, const char* name, uint32_t value, std::vector<TRV_ConfigObj*>*)
{
    return request.AddField(name, value);
}
inline int PutInput(TRV_NetMessage& request, const char* name, TRV_ConfigObj* object, std::vector<TRV_ConfigObj*>* linked)
{
    if (!object || object->GetOwner() || !object->SetName(name) || !request.AddField(object))
        return 0;
    linked->push_back(object);
    return 1;
}
template <typename T>
inline int PutInput(TRV_NetMessage&, const char*, T*, std::vector<TRV_ConfigObj*>*)
{
    return 1;
}

// Results: read from the reply; objects are kept aside until every field
// was there.
using Pending = std::vector<std::pair<TRV_ConfigObj**, TRV_ConfigObj*>>;
inline int GetOutput(TRV_NetMessage& reply, const char* name, uint32_t* value, Pending*)
{
    return value && reply.GetField(name, value);
}
inline int GetOutput(TRV_NetMessage& reply, const char* name, uint64_t* value, Pending*)
{
    return value && reply.GetField(name, value);
}
inline int GetOutput(TRV_NetMessage& reply, const char* name, double* value, Pending*)
{
    return value && reply.GetField(name, value);
}
inline int GetOutput(TRV_NetMessage& reply, const char* name, char* value, Pending*)
{
    return value && reply.GetField(name, value, kTextCapacity);
}
inline int GetOutput(TRV_NetMessage& reply, const char* name, TRV_ConfigObj** object, Pending* pending)
{
    TRV_ConfigObj* found = nullptr;
    if (!object || !reply.GetField(name, &found) || !found)
        return 0;
    pending->emplace_back(object, found);
    return 1;
}
inline int GetOutput(TRV_NetMessage&, const char*, const char*, Pending*)
{
    return 1;
}
inline int GetOutput(TRV_NetMessage&, const char*, uint32_t, Pending*)
{
    return 1;
}
inline int GetOutput(TRV_NetMessage&, const char*, TRV_ConfigObj*, Pending*)
{
    return 1;
}



// One argument of a handler's call: where its input is read into, or where
// the agent writes its result, and how it reaches the reply.
template <typename T>
struct Slot;

template <>
struct Slot<const char*> {
    std::string Text;
    int Read(const TRV_NetMessage& request, const char* name, uint32_t capacity)
    {
        std::string buffer(capacity, '\0');
        if (!request.GetField(name, buffer.data(), capacity))
            return 0;
        Text = buffer.c_str();
        return 1;
    }
    const char* Arg() { return Text.c_str(); }
    int Write(TRV_NetMessage&, const char*) { return 1; }
};

template <>
struct Slot<uint32_t> {
    uint32_t Value = 0;
    int Read(const TRV_NetMessage& request, const char* name, uint32_t) { return request.GetField(name, &Value); }
    uint32_t Arg() { return Value; }
    int Write(TRV_NetMessage&, const char*) { return 1; }
};

template <>
struct Slot<TRV_ConfigObj*> {
    TRV_ConfigObj* Object = nullptr;
    int Read(const TRV_NetMessage& request, const char* name, uint32_t)
    {
        return request.GetField(name, &Object) && Object;
    }
    TRV_ConfigObj* Arg() { return Object; }
    int Write(TRV_NetMessage&, const char*) { return 1; }
};

template <typename V>
struct NumberOut {
    V Value = 0;
    int Read(const TRV_NetMessage&, const char*, uint32_t) { return 1; }
    V* Arg() { return &Value; }
    int Write(TRV_NetMessage& reply, const char* name) { return reply.GetData()->AddField(name, Value, 0); }
};
template <>
struct Slot<uint32_t*> : NumberOut<uint32_t> {};
template <>
struct Slot<uint64_t*> : NumberOut<uint64_t> {};
template <>
struct Slot<double*> : NumberOut<double> {};

template <>
struct Slot<char*> {
    char Text[kTextCapacity] = {};
    int Read(const TRV_NetMessage&, const char*, uint32_t) { return 1; }
    char* Arg() { return Text; }
    int Write(TRV_NetMessage& reply, const char* name) { return reply.AddField(name, Text); }
};

// An object the agent made for this call: the reply owns it once added, the
// slot deletes it otherwise.
template <>
struct Slot<TRV_ConfigObj**> {
    TRV_ConfigObj* Object = nullptr;
    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() { delete Object; }
    int Read(const TRV_NetMessage&, const char*, uint32_t) { return 1; }
    TRV_ConfigObj** Arg() { return &Object; }
    int Write(TRV_NetMessage& reply, const char* name)
    {
        if (!Object || !Object->SetName(name) || !reply.AddField(Object))
            return 0;
        Object = nullptr;
        return 1;
    }
};


// The client's half: 1 when the reply carried every result.
template <typename... A>
int Invoke(TRV_NetTransport& transport, TRV_NetMessage& request, TRV_NetMessage& reply, uint32_t timeout,
           uint32_t* lastStatus, const tagTRV_HBK_OPERATION& op, A... args)
{
    request.Init(op.WireName);
    reply.Init("ERR");
    std::vector<TRV_ConfigObj*> linked;
    // The caller's objects leave the request on every path.
    struct Unlinker {
        TRV_NetMessage& Request;
        std::vector<TRV_ConfigObj*>& Linked;
        ~Unlinker()
        {
            for (TRV_ConfigObj* object : Linked)
                Request.RemoveField(object);
        }
    } unlinker{request, linked};

    uint32_t index = 0;
    int ok = 1;
    ((ok = ok && PutInput(request, op.Fields[index++].Name, args, &linked)), ...);
    if (!ok || index != op.FieldCount)
        return 0;
    if (!transport.SendMessageA(0, &request, lastStatus) || !transport.WaitForMessage(timeout, &reply, lastStatus))
        return 0;
    if (strcmp(reply.GetCommandName(), "ERR") == 0)
        return 0;
    Pending pending;
    index = 0;
    ((ok = ok && GetOutput(reply, op.Fields[index++].Name, args, &pending)), ...);
    if (!ok)
        return 0;
    for (auto& [out, object] : pending) {
        reply.RemoveField(object);
        *out = object;
    }
    return 1;
}

// The server's half: reads the inputs (texts up to 260 bytes, the field named
// longText up to TRV_MAX_PATH), asks for the target only then, calls it and
// writes the results. 0 leaves the reply's name alone.
template <typename Target, typename FindTarget, typename... A>
int Serve(const tagTRV_HBK_OPERATION& op, const char* longText, TRV_NetMessage* request, TRV_NetMessage* reply,
          FindTarget findTarget, int (Target::*call)(A...))
{
    std::tuple<Slot<A>...> slots;
    int ok = 1;
    std::apply(
        [&](auto&... slot) {
            uint32_t index = 0;
            ((ok = ok && slot.Read(*request, op.Fields[index].Name,
                                   longText && !strcmp(op.Fields[index].Name, longText) ? TRV_MAX_PATH
                                                                                         : kTextCapacity),
              ++index),
             ...);
        },
        slots);
    if (!ok)
        return 0;
    Target* target = findTarget();
    if (!target)
        return 0;
    if (!std::apply([&](auto&... slot) { return (target->*call)(slot.Arg()...); }, slots))
        return 0;
    std::apply(
        [&](auto&... slot) {
            uint32_t index = 0;
            ((ok = ok && slot.Write(*reply, op.Fields[index].Name), ++index), ...);
        },
        slots);
    if (!ok)
        return 0;
    reply->SetCommandName("OK");
    return 1;
}

}  // namespace hbk_remote
