// One message of the remote interface: a command name (at most 63
// characters) and a body, a configuration object whose fields and nested
// objects carry the request's inputs or the reply's results. A message owns
// its body; a client reuses one request and one reply message for every call.
// Not thread-safe: one thread uses a message at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Object.h"

constexpr uint32_t TRV_NET_MAX_COMMAND_NAME = 63;

class TRV_NetMessage : public TRV_Object {
public:
    TRV_NetMessage();
    explicit TRV_NetMessage(const char* name);
    TRV_NetMessage(const TRV_NetMessage& other);
    TRV_NetMessage& operator=(const TRV_NetMessage& other);
    ~TRV_NetMessage() override;

    // Names the message and empties its body; 0 for a null name or one
    // longer than 63 characters (the message is then left unchanged).
    int Init(const char* name);

    const char* GetCommandName() const { return m_Name; }
    // 0 (unchanged) for a null name or one longer than 63 characters.
    int SetCommandName(const char* name);

    TRV_ConfigObj* GetData() { return m_Data.get(); }
    const TRV_ConfigObj* GetData() const { return m_Data.get(); }

    // Body shortcuts of the protocol: AddField(name, value, 0) and an object
    // appended at the end of the body (the body owns it from then on).
    int AddField(const char* name, const char* value) { return m_Data->AddField(name, value, 0); }
    int AddField(const char* name, uint32_t value) { return m_Data->AddField(name, value, 0); }
    int AddField(TRV_ConfigObj* object) { return m_Data->AddField(object, 0); }
    // An object is the first nested object of exactly that name, left in
    // place; text is cut to the capacity.
    int GetField(const char* name, uint32_t* value) const { return m_Data->GetField(name, value); }
    int GetField(const char* name, uint64_t* value) const { return m_Data->GetField(name, value); }
    int GetField(const char* name, double* value) const { return m_Data->GetField(name, value); }
    int GetField(const char* name, char* value, uint32_t capacity) const
    {
        return m_Data->GetField(name, value, capacity);
    }
    int GetField(const char* name, TRV_ConfigObj** object) const { return m_Data->GetField(name, object); }
    // Unlinks the first nested object of that name without destroying it
    // (it no longer has an owner); 0 when there is none.
    int RemoveField(const char* name);
    // Unlinks exactly this nested object; 0 when it is not the body's first
    // child of its name.
    int RemoveField(TRV_ConfigObj* object);

    // The body's text form (the whole tree); the wire form of the body.
    void WriteBody(std::string* text) const;
    // Replaces the body with the tree read from text (the whole text must be
    // one tree); 0 and the body unchanged when the text is not that.
    int ReadBody(const char* text, uint32_t length);

private:
    char m_Name[TRV_NET_MAX_COMMAND_NAME + 1] = {};
    std::unique_ptr<TRV_ConfigObj> m_Data;
};
