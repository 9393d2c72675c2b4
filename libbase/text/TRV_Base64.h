// TRV_Base64: the one base64 coding of the system (RFC 4648's alphabet with
// padding): protected values in configuration files, e-mail bodies and
// encoded words. Plain functions, no state; any thread.
#pragma once

#include <cstddef>
#include <string>

// The bytes as one base64 text.
std::string TRV_Base64Encode(const void* data, size_t length);
// The bytes as base64 in lines of at most lineLength characters (a multiple
// of four), each ending in CR LF, as MIME bodies take it (RFC 2045: 76).
std::string TRV_Base64EncodeLines(const std::string& data, size_t lineLength);
// Decodes a padded base64 text (a length that is a multiple of four, no
// line breaks) into *out; 1, or 0 for an empty or malformed text.
int TRV_Base64Decode(const char* text, std::string* out);
