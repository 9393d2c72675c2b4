/*
 * Configures a change-list dialog before it is shown, because setWindowFlags hides a window that
 * is already visible and replaces the flags it had.
 */
#include "changelists/TRV_ChangeListWindow.h"

#include <QDialog>

void TRV_SetupChangeListWindow(QDialog* dialog, const char* title)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::WindowMaximizeButtonHint;
    if (!dialog->parentWidget())
        flags |= Qt::WindowMinimizeButtonHint;
    dialog->setWindowFlags(flags);
    dialog->setModal(true);
    dialog->setSizeGripEnabled(true);
    dialog->setWindowTitle(title);
}
