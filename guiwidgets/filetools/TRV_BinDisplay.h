// One pane of the binary editor (positions, HEX bytes or text): a read-only
// text view whose navigation keys go to its editor first. Owned by the
// editor; GUI thread only.
#pragma once

#include <QTextEdit>

class TRV_BinEditor;

class TRV_BinDisplay : public QTextEdit {
public:
    TRV_BinDisplay(QWidget* parent, TRV_BinEditor* editor);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TRV_BinEditor* m_Editor;
};
