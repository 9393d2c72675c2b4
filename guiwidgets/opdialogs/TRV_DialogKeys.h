// The keys of the dialogs that handle Enter themselves: Enter and Return
// press the focused button (the given accept for any other control), so a
// focused Cancel never accepts; Escape cancels. Free function; GUI thread
// only.
#pragma once

#include <functional>

class QDialog;
class QKeyEvent;
class QWidget;

// 1 when the key was one of these and was handled; the event is ignored
// otherwise.
int TRV_HandleDialogKey(QDialog* dialog, QKeyEvent* event, QWidget* cancel, QWidget* options,
                        const std::function<void()>& openOptions, const std::function<void()>& accept);
