/*
 * Finds the end of a reply header in a buffer, then splits the header into a status line and
 * fields. IsHeaderReady yields the length that ParseHttpHeader expects; neither keeps state
 * between calls. Parsing works on views into the caller's buffer and copies out just the status
 * code, content length and transfer coding.
 */
#include "net/TRV_HttpParser.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "text/TRV_String.h"

namespace {

bool HeaderNameIs(std::string_view a, const char* b)
{
    size_t n = strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; i++)
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view TrimHeaderText(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

int TRV_HttpParser::IsHeaderReady(const char* data, uint32_t length, uint32_t* headerLength)
{
    // Looks for a line feed followed by an empty line, ended by LF or CR LF. For "A\r\n\r\n" the
    // match is at i = 2 and the length 5. Without a match headerLength stays untouched.
    for (uint32_t i = 0; i + 1 < length; i++) {
        if (data[i] != '\n')
            continue;
        if (data[i + 1] == '\n') {
            *headerLength = i + 2;
            return 1;
        }
        if (i + 2 < length && data[i + 1] == '\r' && data[i + 2] == '\n') {
            *headerLength = i + 3;
            return 1;
        }
    }
    return 0;
}

int TRV_HttpParser::ParseHttpHeader(const char* data, uint32_t length, tagTRV_HTTP_REQUEST* reply)
{
    *reply = tagTRV_HTTP_REQUEST{};
    std::string_view text(data, length);
    size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return 0;
    std::string_view status = TrimHeaderText(text.substr(0, end));
    // "HTTP/1.1 200 OK"
    if (status.size() < 12 || status.substr(0, 5) != "HTTP/" || status[8] != ' ')
        return 0;
    uint32_t code = 0;
    // The three digits sit at 9 to 11, after "HTTP/1.1 "; the size check above keeps these reads
    // in range.
    for (size_t i = 9; i < 12; i++) {
        if (!isdigit(static_cast<unsigned char>(status[i])))
            return 0;
        code = code * 10 + static_cast<uint32_t>(status[i] - '0');
    }
    if (status.size() > 12 && status[12] != ' ')
        return 0;
    // A field refused further down still leaves this code in the reply, so callers must go by the
    // return value.
    reply->ReplyCode = code;
    size_t at = end + 1;
    while (at < text.size()) {
        end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = TrimHeaderText(text.substr(at, end - at));
        // After a last line without a line feed this is one past the size, which ends the loop.
        at = end + 1;
        if (line.empty())
            break;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return 0;
        std::string_view name = TrimHeaderText(line.substr(0, colon));
        std::string_view value = TrimHeaderText(line.substr(colon + 1));
        if (HeaderNameIs(name, "Content-Length")) {
            // Nineteen digits always fit in 64 bits, while twenty could overflow the sum below.
            if (value.empty() || value.size() > 19)
                return 0;
            uint64_t n = 0;
            for (char c : value) {
                if (!isdigit(static_cast<unsigned char>(c)))
                    return 0;
                n = n * 10 + static_cast<uint64_t>(c - '0');
            }
            // Repeats are compared as numbers, so "5" and "05" agree.
            if (reply->HasContentLength && reply->ContentLength != n)
                return 0;
            reply->HasContentLength = 1;
            reply->ContentLength = n;
        } else if (HeaderNameIs(name, "Transfer-Encoding")) {
            // A view has no terminating NUL, hence the copy. If the field is repeated, the last
            // one stays.
            std::string copy(value);
            TRV_StrnCpy(reply->TransferEncoding, copy.c_str(), sizeof(reply->TransferEncoding));
        }
    }
    return 1;
}
