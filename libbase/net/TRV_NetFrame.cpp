#include "net/TRV_NetFrame.h"

#include <cstring>

#include "net/TRV_NetMessage.h"

namespace {

void PutUInt32(std::string* out, uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out->append(bytes, 4);
}

uint32_t GetUInt32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void PutFrame(std::string* out, uint32_t sequence, uint32_t kind, const char* name, const char* data,
              size_t size)
{
    size_t nameLength = strnlen(name, TRV_NET_MAX_COMMAND_NAME);
    PutUInt32(out, static_cast<uint32_t>(TRV_NET_FRAME_HEADER + nameLength + size));
    PutUInt32(out, sequence);
    PutUInt32(out, kind);
    out->push_back(static_cast<char>(nameLength));
    out->append(name, nameLength);
    out->append(data, size);
}

}  // namespace

void TRV_NetEncodeMessage(std::string* out, uint32_t sequence, uint32_t kind, const TRV_NetMessage& message)
{
    std::string body;
    message.WriteBody(&body);
    PutFrame(out, sequence, kind, message.GetCommandName(), body.data(), body.size());
}

void TRV_NetEncodeData(std::string* out, uint32_t sequence, uint32_t kind, const void* data, size_t size)
{
    PutFrame(out, sequence, kind, "", static_cast<const char*>(data), size);
}

uint32_t TRV_NetDecodeLength(const uint8_t* prefix)
{
    return GetUInt32(prefix);
}

int TRV_NetDecodeHeader(const uint8_t* payload, size_t size, tagTRV_NET_FRAME_HEADER* header,
                        std::string* name, const uint8_t** data, size_t* dataSize)
{
    if (!payload || size < TRV_NET_FRAME_HEADER)
        return 0;
    size_t nameLength = payload[8];
    if (nameLength > TRV_NET_MAX_COMMAND_NAME || size - TRV_NET_FRAME_HEADER < nameLength)
        return 0;
    header->Sequence = GetUInt32(payload);
    header->Kind = GetUInt32(payload + 4);
    name->assign(reinterpret_cast<const char*>(payload + TRV_NET_FRAME_HEADER), nameLength);
    if (name->find('\0') != std::string::npos)
        return 0;
    *data = payload + TRV_NET_FRAME_HEADER + nameLength;
    *dataSize = size - TRV_NET_FRAME_HEADER - nameLength;
    return 1;
}

int TRV_NetDecodeMessage(const uint8_t* payload, size_t size, tagTRV_NET_FRAME_HEADER* header,
                         TRV_NetMessage* message)
{
    tagTRV_NET_FRAME_HEADER read;
    std::string name;
    const uint8_t* body = nullptr;
    size_t bodySize = 0;
    if (!TRV_NetDecodeHeader(payload, size, &read, &name, &body, &bodySize))
        return 0;
    if (read.Kind != TRV_NET_FRAME_COMMAND && read.Kind != TRV_NET_FRAME_HELLO && read.Kind != TRV_NET_FRAME_FILE_OP)
        return 0;
    if (bodySize > UINT32_MAX)
        return 0;
    TRV_NetMessage decoded;
    if (!decoded.Init(name.c_str()) ||
        !decoded.ReadBody(reinterpret_cast<const char*>(body), static_cast<uint32_t>(bodySize)))
        return 0;
    *message = decoded;
    *header = read;
    return 1;
}
