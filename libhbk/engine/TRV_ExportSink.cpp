/*
 * Sends the lines of a report writer to whichever output is open and turns the writer's result
 * into a finished or abandoned file. ExportPlain, ExportZip and WithStringList each set one of the
 * three sink pointers, run the body, and clear the pointer again; the body writes back through
 * WriteString or WriteFormat on the same object. ExportToPath stands apart: it is static, uses no
 * sink pointer and hands its body a path instead.
 */
#include "engine/TRV_ExportSink.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_ZipFile.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReplaceFile.h"
#include "text/TRV_Utf8.h"

namespace {

constexpr uint32_t kReportFileMode = 0644;
constexpr char kUtf8Header[] = "\xEF\xBB\xBF";

const char* Text(const char* text)
{
    return text ? text : "";
}

// Clears a sink pointer when the export step ends, however it ends.
template <typename T>
class SinkScope {
public:
    SinkScope(T*& slot, T* value) : m_Slot(slot) { m_Slot = value; }
    // The pointer goes back to null, not to its earlier value, so exports of the same kind must
    // not be nested on one sink: the outer body would go on without its output.
    ~SinkScope() { m_Slot = nullptr; }
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;

private:
    T*& m_Slot;
};

}  // namespace

TRV_ExportSink::TRV_ExportSink() : m_File(nullptr), m_Zip(nullptr), m_StringList(nullptr) {}

TRV_ExportSink::~TRV_ExportSink() = default;

int TRV_ExportSink::WriteString(const char* text)
{
    // The first pointer that is set wins. A string list set while a plain file is open therefore
    // receives nothing until the file's scope ends.
    if (m_File) {
        uint32_t error = 0;
        std::string line = m_EscapeBytes ? TRV_Utf8EscapeBytes(text) : std::string(Text(text));
        // Only the file branch adds a line break here; the archive and the list are handed the
        // bare text.
        line.push_back('\n');
        return m_File->Write(line, &error);
    }
    if (m_Zip)
        return m_Zip->WriteStringInZip(
            (m_EscapeBytes ? TRV_Utf8EscapeBytes(text) : std::string(Text(text))).c_str(), nullptr);
    // The escaped temporary lives until the whole return expression is evaluated, so its pointer
    // stays valid during AddString.
    if (m_StringList)
        return m_StringList->AddString(m_EscapeBytes ? TRV_Utf8EscapeBytes(text).c_str() : Text(text));
    return 1;
}

int TRV_ExportSink::WriteFormatV(const char* format, va_list args)
{
    if (!format)
        return WriteString("");
    char small[1024];
    va_list copy;
    // The first formatting pass uses up its argument list, so it works on a copy and leaves args
    // intact for a second pass.
    va_copy(copy, args);
    int length = vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (length < 0)
        return 0;
    // The length excludes the closing null: 1023 characters still fit the 1024 bytes, while 1024
    // characters take the second pass with a buffer of 1025.
    if (static_cast<size_t>(length) < sizeof(small))
        return WriteString(small);
    std::vector<char> large(static_cast<size_t>(length) + 1);
    vsnprintf(large.data(), large.size(), format, args);
    return WriteString(large.data());
}

int TRV_ExportSink::WriteFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = WriteFormatV(format, args);
    va_end(args);
    return result;
}

int TRV_ExportSink::ExportPlain(const char* path, uint32_t /*fileFlags*/, int utf8Header, const char* className,
                                const char* methodName, const Body& body)
{
    TRV_AtomicFile file;
    uint32_t error = 0;
    if (!file.IsObjectValid() || !file.Create(path, &error, TRV_AtomicFile::ModeOf(path, kReportFileMode))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: Cannot create report file - %s", Text(className), Text(methodName),
                   Text(path));
        return 0;
    }
    // The size less one leaves out the literal's closing null, so exactly the three mark bytes are
    // written.
    if (utf8Header && !file.Write(kUtf8Header, sizeof(kUtf8Header) - 1, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: cannot add UTF-8 header (ERR:%" PRIu32 ") to - %s", Text(className),
                   Text(methodName), error, Text(path));
        return 0;
    }
    int result;
    {
        SinkScope<TRV_AtomicFile> scope(m_File, &file);
        // An empty body counts as success and yields a file with no lines.
        result = body ? body() : 1;
    }
    // The scope above has ended by now, so m_File is null before the file is aborted or committed
    // and no later line can reach it.
    if (!result) {
        file.Abort();
        return 0;
    }
    if (!file.Commit(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: Cannot write report file (ERR:%" PRIu32 ") - %s", Text(className),
                   Text(methodName), error, Text(path));
        return 0;
    }
    return 1;
}

std::string TRV_ExportSink::ZipMemberName(const char* path)
{
    char name[TRV_MAX_PATH] = {};
    TRV_SplitFileName(path, nullptr, 0, name, sizeof(name), nullptr, 0);
    return name;
}

int TRV_ExportSink::ExportZip(const char* path, const char* className, const char* methodName, const Body& body)
{
    std::unique_ptr<TRV_ZipFile> zip(new (std::nothrow) TRV_ZipFile(TRV_ZIP_DEFAULT_LEVEL, TRV_ZIP_DEFAULT_BUFFER, 0));
    uint32_t error = 0;
    if (!zip || !zip->IsObjectValid() || !zip->Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: Cannot create report file (ERR:%" PRIu32 ") - %s", Text(className),
                   Text(methodName), error, Text(path));
        return 0;
    }
    std::string member = ZipMemberName(path);
    if (!zip->OpenFileInZip(member.c_str(), &error))
        return 0;
    int result;
    {
        SinkScope<TRV_ZipFile> scope(m_Zip, zip.get());
        result = body ? body() : 1;
    }
    // The member has to be closed before the archive. The chain stops at the first failure, and a
    // failed body or either failed close leads to Abort.
    if (result && zip->CloseFileInZip(&error) && zip->Close(&error))
        return 1;
    zip->Abort();
    return 0;
}

int TRV_ExportSink::WithStringList(TRV_StringList* list, const Body& body)
{
    SinkScope<TRV_StringList> scope(m_StringList, list);
    return body ? body() : 1;
}

int TRV_ExportSink::ExportToPath(const char* path, const PathBody& body, uint32_t* error)
{
    // Cleared first so that a failing body, which sets no number here, can be told from a
    // temporary file that could not be made. Unlike in the other exports, an empty body counts as
    // a failure.
    if (error)
        *error = 0;
    TRV_Replacement temp;
    if (!TRV_CreateReplacement(path, &temp, error))
        return 0;
    // The body writes the held temporary itself (its path in /proc), not
    // a name another user may put a link at.
    if (!body || !body(temp.WritePath())) {
        TRV_AbandonReplacement(&temp);
        return 0;
    }
    return TRV_CommitReplacement(&temp, error);
}
