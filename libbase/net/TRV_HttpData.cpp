/*
 * Fills an in-memory body and its content type, either from a caller's bytes or from a whole file,
 * whose type then follows from its extension.
 */
#include "net/TRV_HttpData.h"

#include <strings.h>

#include <cstring>
#include <fstream>
#include <iterator>


int TRV_HttpData::SetData(const char* data, size_t size, const char* contentType)
{
    // Null data gives an empty body, whatever the size says.
    m_Data.assign(data ? data : "", data ? size : 0);
    // Without a type, the one set before stays.
    if (contentType)
        m_ContentType = contentType;
    return 1;
}

// The members change only after the whole file is read, so a failed load keeps the earlier body
// and type.
int TRV_HttpData::LoadFile(const char* path)
{
    if (!path)
        return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure; the bound is checked before memory is taken for the file.
    if (size < 0 || static_cast<uint64_t>(size) > TRV_HTTP_MAX_MEMORY_FILE)
        return 0;
    in.seekg(0, std::ios::beg);
    std::string data(static_cast<size_t>(size), '\0');
    // An empty file loads as an empty body; a short read fails.
    if (size > 0 && !in.read(data.data(), size))
        return 0;
    m_Data = std::move(data);
    m_ContentType = ContentTypeOf(path);
    return 1;
}

const char* TRV_HttpData::ContentTypeOf(const char* fileName)
{
    static const struct {
        const char* Extension;
        const char* Type;
    } kTypes[] = {{"css", "text/css"},          {"js", "text/javascript"},      {"png", "image/png"},
                  {"gif", "image/gif"},         {"ico", "image/x-icon"},        {"jpg", "image/jpeg"},
                  {"jpeg", "image/jpeg"},       {"svg", "image/svg+xml"},       {"html", "text/html; charset=utf-8"},
                  {"htm", "text/html; charset=utf-8"}, {"txt", "text/plain; charset=utf-8"},
                  {"xml", "text/xml"},          {"gz", "application/gzip"},     {"pdf", "application/pdf"}};
    // The dot is sought after the last slash: "/a.b/file" has no extension, "x.tar.gz" has "gz".
    const char* slash = fileName ? strrchr(fileName, '/') : nullptr;
    const char* dot = fileName ? strrchr(slash ? slash : fileName, '.') : nullptr;
    if (dot)
        for (const auto& entry : kTypes)
            if (strcasecmp(dot + 1, entry.Extension) == 0)
                return entry.Type;
    return "application/octet-stream";
}
