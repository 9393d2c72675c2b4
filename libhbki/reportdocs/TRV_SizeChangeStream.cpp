/*
 * Runs a subclass's DoSaveReport inside the sink's export call and sends what it writes through
 * WriteString or WriteStringEx to m_Sink, whose target is a file or a string list.
 */
#include "reportdocs/TRV_SizeChangeStream.h"

#include <cstdarg>

#include "engine/TRV_ReportExportFrame.h"

TRV_SizeChangeStream::TRV_SizeChangeStream(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params)
{
    SetObjectValid(1);
}

TRV_SizeChangeStream::~TRV_SizeChangeStream() = default;

int TRV_SizeChangeStream::SaveReport(TRV_ChangeDocument* report, const char* fileName)
{
    if (!report || !fileName || !*fileName)
        return 0;
    return m_Sink.ExportPlain(fileName, 0, 0, ClassName(), "SaveReport", [&] { return DoSaveReport(report); });
}

int TRV_SizeChangeStream::SaveToList(TRV_StringList* list, const TRV_ExportSink::Body& body)
{
    // Stored before the null test, so a null list makes the call return 0 and also drops the
    // earlier attachment.
    m_LineList = list;
    if (!list)
        return 0;
    return m_Sink.WithStringList(list, body);
}

int TRV_SizeChangeStream::WriteStringEx(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = m_Sink.WriteFormatV(format, args);
    va_end(args);
    return result;
}
