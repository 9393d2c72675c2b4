// The stand-alone report viewer (hbkgui -vdr <report file>): loads the
// client's configurations and shows the native report file in the result
// window of its type (TRV_ResultWindowOpener) as the only top-level window. Runs on the GUI thread and
// owns what it loads until the window closes.
#pragma once

class TRV_ConfigObj;

class TRV_ClientReportViewer {
public:
    // 0 after the window closed, 1 (with the reason on stderr) when the
    // configuration or the report cannot be loaded or the report is of a
    // kind the viewer has no window for.
    static int Run(TRV_ConfigObj* params, const char* fileName);
};
