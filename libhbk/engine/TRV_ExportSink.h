// TRV_ExportSink: the output of a report writer - a plain file, one member
// of a ZIP archive, or a caller's string list - and the steps that open,
// finish or abandon it. Every line-oriented writer (size reports in CSV,
// HTML, text and XML; later the duplicate and classification exporters)
// holds one and writes through WriteString/WriteFormat, so the sink rules
// live here once:
//
// - WriteString writes one line to the open file, else to the open ZIP
//   member, else appends it to the string list; with no sink it succeeds
//   without output. WriteFormat formats with no length limit first.
// - ExportPlain(path, flags, utf8Header, class, method, body) writes a plain
//   file and ExportZip(path, class, method, body) a ZIP archive holding one
//   member named by the path's name part without its last extension
//   ("/r/Report 1.csv" -> member "Report 1"). Each runs the body (the
//   writer's ExportReport or ExportReportFlat) with the output open and
//   gives 1 only when the body and the finishing steps succeed. Both write
//   atomically: the output goes to a temporary file beside the path and
//   replaces it only on success, so a failed export removes its partial
//   output and leaves an older file of that name as it was.
// - Messages name the writer: "<class>::<method>: Cannot create report file
//   - %s", "<class>::<method>: cannot add UTF-8 header (ERR:%lu) to - %s",
//   "<class>::<method>: Cannot create report file (ERR:%lu) - %s" (ZIP), at
//   error level.
// - WithStringList(list, body) runs a body with the string list as the sink.
// - ExportToPath(path, body, error) serves writers whose library writes the
//   file itself (PDF, XLSX): the body gets a temporary path beside the
//   target and the file replaces the target only when the body succeeds.
//
// One writer thread uses a sink; it owns the file and archive it opens (both
// closed before ExportPlain/ExportZip return); the string list is the
// caller's.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

class TRV_AtomicFile;
class TRV_StringList;
class TRV_ZipFile;

class TRV_ExportSink {
public:
    TRV_ExportSink();
    ~TRV_ExportSink();

    // Plain-text writers: lines (to a file, an archive or the string list)
    // have the bytes that are not UTF-8 (a Latin-1 file name) written with
    // the report database's reversible escape (TRV_Utf8EscapeBytes), as CSV
    // fields are.
    void SetEscapeBytes(int escape) { m_EscapeBytes = escape ? 1 : 0; }
    TRV_ExportSink(const TRV_ExportSink&) = delete;
    TRV_ExportSink& operator=(const TRV_ExportSink&) = delete;

    using Body = std::function<int()>;

    // Writes one line to the current sink; 0 when the write fails.
    int WriteString(const char* text);
    int WriteString(const std::string& text) { return WriteString(text.c_str()); }
    // printf-formats one line (any length) and writes it like WriteString.
    int WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int WriteFormatV(const char* format, va_list args);

    // fileFlags: the reporter's open flags (kept for callers; every plain
    // output is created or replaced). utf8Header: write the UTF-8 byte-order
    // mark first.
    int ExportPlain(const char* path, uint32_t fileFlags, int utf8Header, const char* className,
                    const char* methodName, const Body& body);
    int ExportZip(const char* path, const char* className, const char* methodName, const Body& body);
    // Runs the body with the list as the sink (lines are appended).
    int WithStringList(TRV_StringList* list, const Body& body);

    using PathBody = std::function<int(const char* tempPath)>;
    // 1 when the body wrote the temporary file and it replaced the path;
    // 0 with an error number when the temporary file cannot be made or
    // renamed (nothing is reported), 0 when the body failed (error 0).
    static int ExportToPath(const char* path, const PathBody& body, uint32_t* error);

    // The current sinks (null between exports).
    TRV_AtomicFile* GetFile() const { return m_File; }
    TRV_ZipFile* GetZip() const { return m_Zip; }
    TRV_StringList* GetStringList() const { return m_StringList; }

    // The ZIP member name of an output path: its name part without the last
    // extension.
    static std::string ZipMemberName(const char* path);

private:
    int m_EscapeBytes = 0;
    TRV_AtomicFile* m_File;
    TRV_ZipFile* m_Zip;
    TRV_StringList* m_StringList;
};
