/*
 * Offers each key press to the editor first and leaves the keys it declines to QTextEdit.
 */
#include "filetools/TRV_BinDisplay.h"

#include <QKeyEvent>

#include "filetools/TRV_BinEditor.h"

TRV_BinDisplay::TRV_BinDisplay(QWidget* parent, TRV_BinEditor* editor) : QTextEdit(parent), m_Editor(editor) {}

void TRV_BinDisplay::keyPressEvent(QKeyEvent* event)
{
    if (!m_Editor->KeyPressEvent(event))
        QTextEdit::keyPressEvent(event);
}
