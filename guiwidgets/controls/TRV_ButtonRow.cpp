/*
 * Creates tool buttons as children of the owner widget and appends them to the row in call order.
 */
#include "controls/TRV_ButtonRow.h"

#include "controls/TRV_ToolButton.h"

TRV_ButtonRow::TRV_ButtonRow(QWidget* owner) : m_Owner(owner) {}

TRV_ToolButton* TRV_ButtonRow::Add(const char* caption, unsigned long width, const char* icon)
{
    auto* button = new TRV_ToolButton(m_Owner, caption, width);
    if (icon)
        button->SetSmallIcon(icon);
    addWidget(button);
    return button;
}
