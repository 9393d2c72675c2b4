/*
 * Builds the trigger dialog and swaps the view below the combo box as the mode changes. FillDialog
 * selects the stored mode and sets m_Filled; from then on each mode change deletes the old view,
 * creates the one for the new mode and loads it from the trigger. Accept lets the view check its
 * entries before the dialog closes, and UpdateTrigger hands the writing to that same view.
 * FillDialog has to run before either of them, since no view exists until then.
 */
#include "scheduling/TRV_JobTriggerDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cinttypes>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "jobs/TRV_JobTrigger.h"
#include "scheduling/TRV_JobTriggerViewDaily.h"
#include "scheduling/TRV_JobTriggerViewMonthly.h"
#include "scheduling/TRV_JobTriggerViewPeriodic.h"
#include "scheduling/TRV_JobTriggerViewSingle.h"
#include "scheduling/TRV_JobTriggerViewWeekly.h"

namespace {

// The icons of the modes, in code order (their texts stand beside the
// trigger's own code).
constexpr const char* kModeIcons[] = {":/images/time_16px.png", ":/images/time_16px.png", ":/images/date_16px.png",
                                      ":/images/date_16px.png", ":/images/date_16px.png"};
// The constructor indexes both tables with one counter, so a mode text added without an icon stops
// the build here instead of reading past the icons.
static_assert(std::size(kModeIcons) == std::size(TRV_TRIGGER_MODE_TEXTS));

}  // namespace

TRV_JobTriggerDlg::TRV_JobTriggerDlg(QWidget* parent, TRV_JobTrigger* trigger, int isNew)
    : QDialog(parent), m_Trigger(trigger)
{
    setModal(true);
    setWindowTitle(isNew ? "Add Periodic Job Trigger" : "Edit Periodic Job Trigger");
    m_Layout = new QVBoxLayout(this);
    m_ModeCombo = new QComboBox(this);
    m_ModeCombo->setFixedHeight(24);
    m_ModeCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (uint32_t mode = 0; mode < std::size(TRV_TRIGGER_MODE_TEXTS); ++mode)
        m_ModeCombo->addItem(QIcon(kModeIcons[mode]), TRV_TRIGGER_MODE_TEXTS[mode], mode);
    // Connected once the entries are in, because the first item added to an empty combo box
    // already changes its current index.
    connect(m_ModeCombo, &QComboBox::currentIndexChanged, this, &TRV_JobTriggerDlg::TriggerModeChanged);
    m_Layout->addWidget(m_ModeCombo);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_OkButton = new TRV_ToolButton(this, "Ok", 60);
    connect(m_OkButton, &QToolButton::clicked, this, &TRV_JobTriggerDlg::Accept);
    buttons->addWidget(m_OkButton);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons);
    // At least 284 x 190, and as wide as the longest mode text and view
    // label need, so that none is cut; high enough for a week of days.
    const QMargins margins = m_Layout->contentsMargins();
    const int labels = fontMetrics().horizontalAdvance(TRV_TRIGGER_PERIODIC_LABEL) + 8;
    // The widest of the three decides, then the margins are added: with margins of 9 and no text
    // wider than 284 the dialog is 302 wide.
    const int width = std::max({284, m_ModeCombo->sizeHint().width(), labels}) + margins.left() + margins.right();
    setFixedSize(width, 250);
    m_CancelButton->setFocus();
}

int TRV_JobTriggerDlg::FillDialog()
{
    m_ModeCombo->setCurrentIndex(m_ModeCombo->findData(m_Trigger->GetMode()));
    m_Filled = 1;
    // Called directly because the combo box signals only a change: a stored mode that is already
    // current, such as the first entry, would build no view. As m_Filled is set after the
    // selection, a signal sent by the selection returns early and the view is not built twice.
    TriggerModeChanged(m_ModeCombo->currentIndex());
    return 1;
}

void TRV_JobTriggerDlg::TriggerModeChanged(int)
{
    // A stored mode that no entry stands for leaves the combo empty, which
    // reads as the periodic mode.
    const QVariant data = m_ModeCombo->currentData();
    const uint32_t mode = data.isValid() ? data.toUInt() : TRV_TRIGGER_PERIODIC;
    if (!m_Filled)
        return;
    // Deleting the widget also takes it out of the layout. Entries not yet written to the trigger
    // go with it, as the next view loads from the trigger again. The null pointer matters for an
    // invalid mode, which returns without a view and is then reported by Accept and UpdateTrigger.
    delete m_View;
    m_View = nullptr;
    switch (mode) {
    case TRV_TRIGGER_PERIODIC:
        m_View = new TRV_JobTriggerViewPeriodic(this, m_Trigger);
        break;
    case TRV_TRIGGER_DAILY:
        m_View = new TRV_JobTriggerViewDaily(this, m_Trigger);
        break;
    case TRV_TRIGGER_WEEKLY:
        m_View = new TRV_JobTriggerViewWeekly(this, m_Trigger);
        break;
    case TRV_TRIGGER_MONTHLY:
        m_View = new TRV_JobTriggerViewMonthly(this, m_Trigger);
        break;
    case TRV_TRIGGER_ONE_TIME:
        m_View = new TRV_JobTriggerViewSingle(this, m_Trigger);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobTriggerDlg::TriggerModeChanged: invalid trigger mode - %" PRIu32, mode);
        return;
    }
    m_View->FillView();
    // Index 1 lies between the combo box and the separator line; the stretch of 1 gives the view
    // the spare height.
    m_Layout->insertWidget(1, m_View, 1);
}

int TRV_JobTriggerDlg::UpdateTrigger()
{
    if (!m_View) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobTriggerDlg::UpdateTrigger: trigger view widget is not set");
        return 0;
    }
    if (!m_View->UpdateTrigger()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobTriggerDlg::UpdateTrigger: cannot update job trigger");
        return 0;
    }
    return 1;
}

void TRV_JobTriggerDlg::Accept()
{
    if (!m_View) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobTriggerDlg::Accept: trigger view widget is not set");
        return;
    }
    // A refusal keeps the dialog open with the entries as they are. Accepting hides the dialog but
    // leaves the view alive, so UpdateTrigger can still read its controls.
    if (m_View->Validate())
        accept();
}
