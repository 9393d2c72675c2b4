// The file a log dialog saves to: asked with the save-file chooser (through
// TRV_GuiPrompt) starting in the user's directory (the system disk when it
// is unknown), normalised. GUI thread only.
#pragma once

#include <string>

class QWidget;

// The chosen path, empty when the chooser was cancelled.
std::string TRV_AskLogSavePath(QWidget* parent, const char* caption, const char* filter);
