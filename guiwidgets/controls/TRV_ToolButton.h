// The push button of every dialog: a tool button of fixed height 24 and a
// minimum width, with an optional 16-pixel icon beside its text. The minimum
// grows to what its caption and icon need in the system's font (the widths
// the dialogs give are for another font), so that a caption is never cut.
// Owned by its parent widget; GUI thread only.
#pragma once

#include <QToolButton>

class TRV_ToolButton : public QToolButton {
public:
    TRV_ToolButton(QWidget* parent, unsigned long minWidth);
    TRV_ToolButton(QWidget* parent, const char* caption, unsigned long minWidth);

    // Icon from the resource path, 16 x 16, left of the text. 1.
    int SetSmallIcon(const char* path);

private:
    // Raises the minimum width to the caption's room where it is smaller.
    void FitCaption();
};
