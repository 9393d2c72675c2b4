/*
 * Draws a view's title bar and turns a choice in its menu into a mode change of the view.
 * ViewSelected hands the chosen mode to the view and leaves the bar itself untouched; SetViewMode
 * is what changes the icon and title. Both the menu and the bar take their texts and icons from
 * one table through ModeTitle and ModeIcon.
 */
#include "sidebar/TRV_MultiViewHeader.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <iterator>

#include "sidebar/TRV_MultiView.h"

namespace {

struct ViewModeRow {
    const char* Title;
    const char* Icon;
};

// Indexed by view mode: 6 is the IOPS monitor and 7 the transfer rate. A new mode goes at the end,
// or the existing numbers shift.
constexpr ViewModeRow kViewModes[] = {
    {"Process Status", ":/images/options_16px.png"},
    {"Disk Space Monitor", ":/images/chart_16px.png"},
    {"Tasks", ":/images/harbrook_16px.png"},
    {"System Status Monitor", ":/images/performance_16px.png"},
    {"Disks and Network Shares", ":/images/hard_disk_16px.png"},
    {"Disk Activity Monitor", ":/images/disk_activity_16px.png"},
    {"Disk IOPS Monitor", ":/images/disk_iops_16px.png"},
    {"Disk Transfer Rate", ":/images/disk_transfer_16px.png"},
};

// The modes of the header menu, in its order (mode 2 is not offered).
constexpr uint32_t kMenuModes[] = {0, 1, 3, 4, 5, 7, 6};

}  // namespace

// Modes 0 to 7 have a row; from 8 on the fallback text is returned, so an unknown number does not
// read past the table.
const char* TRV_MultiViewHeader::ModeTitle(uint32_t mode)
{
    return mode < std::size(kViewModes) ? kViewModes[mode].Title : "INV View Mode";
}

const char* TRV_MultiViewHeader::ModeIcon(uint32_t mode)
{
    return mode < std::size(kViewModes) ? kViewModes[mode].Icon : ":/images/minus_16px.png";
}

TRV_MultiViewHeader::TRV_MultiViewHeader(TRV_MultiView* view) : QFrame(view), m_View(view)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFixedHeight(26);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QFrame(this);
    inner->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    outer->addWidget(inner);
    auto* layout = new QHBoxLayout(inner);
    layout->setContentsMargins(0, 0, 3, 0);
    layout->setSpacing(1);
    m_Icon = new QLabel(inner);
    m_Icon->setFixedWidth(20);
    m_Icon->setAlignment(Qt::AlignCenter);
    m_Title = new QLabel(inner);
    m_Title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_Button = new QToolButton(inner);
    m_Button->setFixedSize(20, 15);
    m_Button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_Button->setIcon(QIcon(":/images/menu_down_12px.png"));
    m_Button->setIconSize(QSize(16, 12));
    m_Button->setToolTip("Select View Type");
    // The menu opens on a plain click; the button has no action of its own.
    m_Button->setPopupMode(QToolButton::InstantPopup);
    m_Button->setStyleSheet(
        "QToolButton { border: 1px solid #88A4B8; border-radius: 2px; background-color: qlineargradient(x1: 0, "
        "y1: 0, x2: 0, y2: 1, stop: 0.0 #f8fdff, stop: 0.3 #d8dddf, stop: 0.7 #d8dddf, stop: 1.0 #f8fdff); } "
        "QToolButton:hover { background-color: #f4f8fd; } QToolButton::menu-indicator { background: none; }");
    auto* menu = new QMenu(m_Button);
    for (uint32_t mode : kMenuModes) {
        QAction* action = menu->addAction(QIcon(ModeIcon(mode)), ModeTitle(mode));
        // The mode travels with the action because menu position and mode differ: the sixth entry
        // is mode 7, the seventh mode 6.
        action->setData(mode);
    }
    // One connection on the menu serves its entries, so a mode added to kMenuModes needs no
    // further wiring.
    connect(menu, &QMenu::triggered, this, &TRV_MultiViewHeader::ViewSelected);
    m_Button->setMenu(menu);
    layout->addWidget(m_Icon);
    layout->addWidget(m_Title, 1);
    layout->addWidget(m_Button);
}

// Changes what the bar shows and does not call back into the view, so the view can call it without
// starting a loop.
int TRV_MultiViewHeader::SetViewMode(uint32_t mode)
{
    m_Icon->setPixmap(QPixmap(ModeIcon(mode)));
    m_Title->setText(ModeTitle(mode));
    return 1;
}

void TRV_MultiViewHeader::ViewSelected(QAction* action)
{
    m_View->SetViewMode(action->data().toUInt(), nullptr);
}
