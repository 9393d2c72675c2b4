// TRV_HttpData: a reply of the embedded web server sent from memory (an XML
// feed, a style sheet, a script, an image): the bytes, their content type
// and, for a download, the content disposition. One request's object.
#pragma once

#include <cstdint>
#include <string>

// The largest file LoadFile reads into memory.
constexpr uint64_t TRV_HTTP_MAX_MEMORY_FILE = 16u * 1024 * 1024;

class TRV_HttpData {
public:
    // Takes a copy of the bytes (the content type stays unless given). 1.
    int SetData(const char* data, size_t size, const char* contentType = nullptr);
    int SetData(const std::string& text, const char* contentType = nullptr)
    {
        return SetData(text.data(), text.size(), contentType);
    }
    // Reads the file (at most TRV_HTTP_MAX_MEMORY_FILE bytes) and takes the
    // content type of its extension; 0 when it cannot be read.
    int LoadFile(const char* path);
    void SetContentType(const char* type) { m_ContentType = type ? type : ""; }
    void SetContentDisposition(const char* text) { m_Disposition = text ? text : ""; }
    const std::string& GetData() const { return m_Data; }
    const std::string& GetContentType() const { return m_ContentType; }
    const std::string& GetContentDisposition() const { return m_Disposition; }
    // The content type of a file name's extension (any case);
    // "application/octet-stream" for others.
    static const char* ContentTypeOf(const char* fileName);

private:
    std::string m_Data;
    std::string m_ContentType = "application/octet-stream";
    std::string m_Disposition;
};
