/*
 * Draws a bar without text, in a private style on unthemed desktops; setStyle takes no ownership,
 * so the destructor deletes that style.
 */
#include "controls/TRV_ProgressBar.h"

#include <QStyle>
#include <QStyleFactory>

#include "common/TRV_GuiStyle.h"

TRV_ProgressBar::TRV_ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    if (!TRV_IsGuiThemed()) {
        m_Style = QStyleFactory::create("Fusion");
        if (m_Style)
            setStyle(m_Style);
    }
}

TRV_ProgressBar::~TRV_ProgressBar()
{
    delete m_Style;
}
