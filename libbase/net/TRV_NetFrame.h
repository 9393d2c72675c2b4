// The wire form of the remote interface's messages. Every frame is a 4-byte
// big-endian payload length and the payload: the 32-bit sequence number, the
// 32-bit frame kind (both big-endian), one byte of command-name length, the
// name, and the rest: the body's text form for message frames, raw bytes for
// file-data frames. A reply carries the sequence number of its request.
// Pure functions, thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TRV_NetMessage;

// Frame kinds.
constexpr uint32_t TRV_NET_FRAME_COMMAND = 0;   // a request or its reply
constexpr uint32_t TRV_NET_FRAME_HELLO = 1;     // the server's greeting at connect time
constexpr uint32_t TRV_NET_FRAME_FILE_OP = 2;   // a file operation of the transport, or its reply
constexpr uint32_t TRV_NET_FRAME_DATA = 3;      // a block of a file being transferred
constexpr uint32_t TRV_NET_FRAME_DATA_END = 4;  // the end of a transferred file

constexpr uint32_t TRV_NET_FRAME_PREFIX = 4;
constexpr uint32_t TRV_NET_FRAME_HEADER = 9;
// Default largest payload that a reader accepts (a setting of the transport).
constexpr uint32_t TRV_NET_DEFAULT_MAX_MESSAGE = 16u * 1024u * 1024u;

struct tagTRV_NET_FRAME_HEADER {
    uint32_t Sequence = 0;
    uint32_t Kind = 0;
};

// Appends the whole frame (length prefix included) of a message.
void TRV_NetEncodeMessage(std::string* out, uint32_t sequence, uint32_t kind, const TRV_NetMessage& message);
// Appends a data frame (kind DATA or DATA_END) holding raw bytes.
void TRV_NetEncodeData(std::string* out, uint32_t sequence, uint32_t kind, const void* data, size_t size);

// The payload length of a 4-byte prefix.
uint32_t TRV_NetDecodeLength(const uint8_t* prefix);

// Reads one message payload (without its length prefix) into the message
// and the header. 0 for a payload shorter than its header, a name longer
// than 63 characters or not ended inside the payload, a data kind, or a body
// that is not one well-formed tree; the message is then unchanged.
int TRV_NetDecodeMessage(const uint8_t* payload, size_t size, tagTRV_NET_FRAME_HEADER* header,
                         TRV_NetMessage* message);
// Reads the header of any payload; *data and *dataSize get what follows the
// name. 0 for a payload too short for its header and name.
int TRV_NetDecodeHeader(const uint8_t* payload, size_t size, tagTRV_NET_FRAME_HEADER* header,
                        std::string* name, const uint8_t** data, size_t* dataSize);
