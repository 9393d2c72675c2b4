// TRV_HttpParser: recognises and parses the header of an HTTP reply read
// from a socket: whether the bytes received so far hold the whole header and
// how long it is, then the status line and the fields a client needs.
#pragma once

#include <cstdint>

// The parsed reply header.
struct tagTRV_HTTP_REQUEST {
    uint32_t ReplyCode = 0;            // 200, 422 ...
    char TransferEncoding[64] = {};    // "chunked" or empty
    int HasContentLength = 0;          // 1 when "Content-Length" was given
    uint64_t ContentLength = 0;
};

class TRV_HttpParser {
public:
    // 1 when the bytes hold a complete header (through the empty line),
    // with its length including that line; 0 while more is needed.
    static int IsHeaderReady(const char* data, uint32_t length, uint32_t* headerLength);
    // Parses a complete header of the given length: "HTTP/1.x nnn ..." and
    // the fields. 0 for a malformed status line or field, a content length
    // that is not a number, or two different content lengths.
    static int ParseHttpHeader(const char* data, uint32_t length, tagTRV_HTTP_REQUEST* reply);
};
