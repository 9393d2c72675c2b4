#include "controls/TRV_ToolButton.h"

#include <QIcon>
#include <QStyle>

TRV_ToolButton::TRV_ToolButton(QWidget* parent, unsigned long minWidth) : QToolButton(parent)
{
    setMinimumWidth(static_cast<int>(minWidth));
    setFixedHeight(24);
}

TRV_ToolButton::TRV_ToolButton(QWidget* parent, const char* caption, unsigned long minWidth)
    : TRV_ToolButton(parent, minWidth)
{
    setText(QString::fromUtf8(caption ? caption : ""));
    FitCaption();
}

int TRV_ToolButton::SetSmallIcon(const char* path)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setIcon(QIcon(QString::fromUtf8(path ? path : "")));
    FitCaption();
    return 1;
}

void TRV_ToolButton::FitCaption()
{
    // A button without a caption keeps the size it was given.
    if (text().isEmpty() || toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    // The style draws the caption inside the frame, beside the icon and its
    // 4-pixel gap, and elides what does not fit.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const bool beside = toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !icon().isNull();
    const int needed = fontMetrics().horizontalAdvance(text()) + 2 * frame + (beside ? iconSize().width() + 4 : 0) + 4;
    if (needed > minimumWidth())
        setMinimumWidth(needed);
}
