// TRV_SizeChangeStream: the base of the change report's line writers (HTML,
// text, CSV, XML): the configuration objects, the output (a file written
// through a temporary renamed on success, or a caller's string list) and
// the save frame. A subclass writes the document in DoSaveReport. Writers
// are made per save on the caller's thread; the string list stays the
// caller's.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ChangeDocument;
class TRV_StringList;

class TRV_SizeChangeStream : public TRV_Object {
public:
    TRV_SizeChangeStream(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_SizeChangeStream(const TRV_SizeChangeStream&) = delete;
    TRV_SizeChangeStream& operator=(const TRV_SizeChangeStream&) = delete;
    ~TRV_SizeChangeStream() override;

    // The whole document into the file: 1, or 0 with the file left as it
    // was (a new file is not left behind).
    int SaveReport(TRV_ChangeDocument* report, const char* fileName);

protected:
    virtual const char* ClassName() const = 0;
    virtual int DoSaveReport(TRV_ChangeDocument* report) = 0;

    // Attaches the list (kept attached afterwards) and runs the body into it.
    int SaveToList(TRV_StringList* list, const TRV_ExportSink::Body& body);

    TRV_ExportSink* GetSink() { return &m_Sink; }
    int WriteString(const char* text) { return m_Sink.WriteString(text); }
    int WriteString(const std::string& text) { return m_Sink.WriteString(text); }
    int WriteStringEx(const char* format, ...) __attribute__((format(printf, 2, 3)));

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_StringList* m_LineList = nullptr;

private:
    TRV_ExportSink m_Sink;
};
