/*
 * Converts between bytes and padded base64 through the crypto library's EVP block functions,
 * reached through the TRV_Crypto() table. The line form is cut from the finished text of the plain
 * form.
 */
#include "text/TRV_Base64.h"

#include <cstring>

#include "digest/private/TRV_CryptoApi.h"

std::string TRV_Base64Encode(const void* data, size_t length)
{
    // EVP_EncodeBlock writes a terminating NUL after the text, hence the extra byte: 5 bytes of
    // data need 4 * 2 + 1 = 9, and the resize cuts that to the returned 8.
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int written = TRV_Crypto().EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        static_cast<const unsigned char*>(data), static_cast<int>(length));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

std::string TRV_Base64EncodeLines(const std::string& data, size_t lineLength)
{
    const std::string encoded = TRV_Base64Encode(data.data(), data.size());
    if (!lineLength)
        return encoded;
    std::string out;
    out.reserve(encoded.size() + (encoded.size() / lineLength + 1) * 2);
    for (size_t start = 0; start < encoded.size(); start += lineLength) {
        out.append(encoded, start, lineLength);
        out += "\r\n";
    }
    return out;
}

int TRV_Base64Decode(const char* text, std::string* out)
{
    const size_t length = text ? strlen(text) : 0;
    if (!out || length == 0 || length % 4 != 0)
        return 0;
    out->assign(length / 4 * 3, '\0');
    const int written = TRV_Crypto().EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out->data()),
                                        reinterpret_cast<const unsigned char*>(text), static_cast<int>(length));
    if (written < 0)
        return 0;
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" yields 3, less 2 for the '=' signs,
    // which leaves 1.
    const size_t padding = (text[length - 1] == '=') + (text[length - 2] == '=');
    out->resize(static_cast<size_t>(written) - padding);
    return 1;
}
