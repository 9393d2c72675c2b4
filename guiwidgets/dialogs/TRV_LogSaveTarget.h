// The file a dialog saves to: asked with the save-file chooser (through
// TRV_GuiPrompt) and normalised; the user's directory (the system disk when
// it is unknown) as the place to start. GUI thread only.
#pragma once

#include <string>

class QWidget;

// The user's directory, else "/".
std::string TRV_GuiUserDir();
// The chosen path, empty when the chooser was cancelled.
std::string TRV_AskSavePath(QWidget* parent, const char* caption, const std::string& proposed, const char* filter);
// The same starting in the user's directory.
std::string TRV_AskLogSavePath(QWidget* parent, const char* caption, const char* filter);
