// A dialog's row of tool buttons, left to right in the order they are
// added, with stretches between groups. The buttons belong to the dialog;
// the row goes to the dialog's layout (addLayout), which then owns it.
// GUI thread only.
#pragma once

#include <QHBoxLayout>

class QWidget;
class TRV_ToolButton;

class TRV_ButtonRow : public QHBoxLayout {
public:
    explicit TRV_ButtonRow(QWidget* owner);

    // A button of the caption and smallest width at the end of the row,
    // with the small icon of the resource path when one is given.
    TRV_ToolButton* Add(const char* caption, unsigned long width, const char* icon = nullptr);

private:
    QWidget* m_Owner;
};
