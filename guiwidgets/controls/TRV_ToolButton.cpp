#include "controls/TRV_ToolButton.h"

#include <QIcon>

TRV_ToolButton::TRV_ToolButton(QWidget* parent, unsigned long minWidth) : QToolButton(parent)
{
    setMinimumWidth(static_cast<int>(minWidth));
    setFixedHeight(24);
}

TRV_ToolButton::TRV_ToolButton(QWidget* parent, const char* caption, unsigned long minWidth)
    : TRV_ToolButton(parent, minWidth)
{
    setText(QString::fromUtf8(caption ? caption : ""));
}

int TRV_ToolButton::SetSmallIcon(const char* path)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setIcon(QIcon(QString::fromUtf8(path ? path : "")));
    return 1;
}
