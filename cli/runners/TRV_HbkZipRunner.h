// TRV_HbkZipRunner: the compression commands of the command-line utility:
// "compress" (-dir/-file inputs into ZIP archives at -dest, with -move,
// -dest_mode and the process options) and saved "File Compression"
// commands, each one run of the ZIP compression engine in the run frame;
// and saved "Compression Preview" commands (from command files only),
// which measure what compression would save, save the report files the
// command line asks for and print the report. Bound to the tool; main
// thread.
//
// Results: 0 for a usage or settings error before the engine starts, and
// for a run that failed or was aborted; 1 for a completed run (with or
// without errors) or one the user stopped.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
class TRV_PZipOperation;
class TRV_ZipOperation;
struct TRV_HbkReportTexts;

class TRV_HbkZipRunner {
public:
    explicit TRV_HbkZipRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // The report word, messages and report mode of the preview's reports.
    static const TRV_HbkReportTexts kPreviewTexts;

    int CmdCompress();
    int ExecuteCompressCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunCompress(TRV_HbkContext* context, TRV_ZipOperation* operation);
    int LoadCompressionPreviewCommand(TRV_HbkContext* context, TRV_Command* command);
    int ProcessCompressionPreview(TRV_HbkContext* context, TRV_PZipOperation* operation);

private:
    TRV_HbkTool* m_Tool;
};
