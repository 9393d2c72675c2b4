/*
 * Lets the focused widget decide what Enter or Return does, and tells the caller by 1 or 0 whether
 * the key was consumed.
 */
#include "opdialogs/TRV_DialogKeys.h"

#include <QDialog>
#include <QKeyEvent>

int TRV_HandleDialogKey(QDialog* dialog, QKeyEvent* event, QWidget* cancel, QWidget* options,
                        const std::function<void()>& openOptions, const std::function<void()>& accept)
{
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // cancel must not be null, or it would match a dialog without a focus widget.
        if (dialog->focusWidget() == cancel)
            dialog->reject();
        else if (options && dialog->focusWidget() == options)
            openOptions();
        else
            accept();
        return 1;
    case Qt::Key_Escape:
        dialog->reject();
        return 1;
    default:
        event->ignore();
        return 0;
    }
}
