/*
 * Edits the global extraction options as plain values, without contacting the server. FillDialog
 * loads the controls and remembers the raw time-out and pending count; GetData reads the controls
 * back and uses those remembered numbers to tell an untouched box from a changed one. FillDialog
 * therefore has to run before the dialog is shown and GetData after it was accepted. Time-outs are
 * milliseconds outside and whole seconds in the box.
 */
#include "tika/TRV_TikaOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ButtonRow.h"
#include "controls/TRV_ToolButton.h"

namespace {

QLabel* OptionsCaption(const char* text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(24);
    return label;
}

}  // namespace

TRV_TikaOptionsDlg::TRV_TikaOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Tika Options");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    QLabel* first = OptionsCaption("Tika Servers Mode:", this);
    first->setFixedSize(140, 24);
    m_Mode = new QComboBox(this);
    // The item data, not the row index, is the mode value that FillDialog looks up and GetData
    // returns.
    m_Mode->addItem("Tika Servers Disabled", 0);
    m_Mode->addItem("Tika Servers Enabled", 1);
    m_Mode->addItem("Tika Servers Optional", 2);
    m_Timeout = new QSpinBox(this);
    // The limits 3 to 60 here and 128 to 512 below are repeated in GetData, which works out what
    // the box showed after filling. Change both places together.
    m_Timeout->setRange(3, 60);
    m_Timeout->setSuffix(" Seconds");
    m_Timeout->setValue(10);
    m_Pending = new QSpinBox(this);
    m_Pending->setRange(128, 512);
    m_Pending->setValue(128);
    m_JavaOptions = new QLineEdit(this);
    m_JavaOptions->setMaxLength(259);
    m_Extensions = new QLineEdit(this);
    m_Extensions->setMaxLength(519);
    // Controls and captions are parallel arrays indexed by row; the null caption belongs to row 0,
    // whose label was made above with a fixed width.
    QWidget* controls[] = {m_Mode, m_Timeout, m_Pending, m_JavaOptions, m_Extensions};
    const char* captions[] = {nullptr, "Tika Server Timeout:", "Max Pending Requests:", "Java Custom Options:",
                              "Process File Extensions:"};
    for (int row = 0; row < 5; ++row) {
        grid->addWidget(row == 0 ? first : OptionsCaption(captions[row], this), row, 0);
        controls[row]->setFixedHeight(24);
        grid->addWidget(controls[row], row, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* bottom = new TRV_ButtonRow(this);
    m_ParseErrors = new QCheckBox("Show Tika Parse Errors", this);
    bottom->addWidget(m_ParseErrors);
    bottom->addStretch(1);
    TRV_ToolButton* ok = bottom->Add("Ok", 60);
    TRV_ToolButton* cancel = bottom->Add("Cancel", 60);
    layout->addLayout(bottom);
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(420, 208);
    cancel->setFocus();
}

int TRV_TikaOptionsDlg::FillDialog(unsigned long mode, unsigned long timeout, unsigned long pendingRequests,
                                   const char* javaOptions, const char* fileExtensions, int showParseErrors)
{
    // The variants compare by number although the items were added as int. Mode 7, for example, is
    // not found, so a fourth item is appended and selected at index 3; filling again with 7 finds
    // that item.
    int index = m_Mode->findData(static_cast<qulonglong>(mode));
    if (index < 0) {
        // A mode this client does not know stays what it is.
        m_Mode->addItem(QString("Tika Servers Mode %1").arg(mode), static_cast<qulonglong>(mode));
        index = m_Mode->count() - 1;
    }
    m_Mode->setCurrentIndex(index);
    // Kept unrounded and unclamped for GetData.
    m_FilledTimeout = timeout;
    m_FilledPending = pendingRequests;
    // Integer division drops part seconds and the box then clamps: 4500 shows as 4, 90000 as 60
    // and 0 as 3.
    m_Timeout->setValue(static_cast<int>(timeout / 1000));
    m_Pending->setValue(static_cast<int>(pendingRequests));
    m_JavaOptions->setText(QString::fromUtf8(javaOptions ? javaOptions : ""));
    m_Extensions->setText(QString::fromUtf8(fileExtensions ? fileExtensions : ""));
    m_ParseErrors->setChecked(showParseErrors != 0);
    return 1;
}

int TRV_TikaOptionsDlg::GetData(unsigned long* mode, unsigned long* timeout, unsigned long* pendingRequests,
                                char* javaOptions, uint32_t javaOptionsSize, char* fileExtensions,
                                uint32_t fileExtensionsSize, int* showParseErrors) const
{
    *mode = m_Mode->currentIndex() < 0 ? 0 : m_Mode->currentData().toULongLong();
    // A spin box clamps what it shows: a value it could not show is kept
    // while the box still shows what filling it gave.
    const int shownTimeout = std::max(3, std::min(60, static_cast<int>(m_FilledTimeout / 1000)));
    *timeout = m_Timeout->value() == shownTimeout && m_FilledTimeout
                   ? m_FilledTimeout
                   : static_cast<unsigned long>(m_Timeout->value()) * 1000;
    // Works like the time-out: a filled count of 1000 shows as 512, and 512 in the box returns
    // 1000, while 300 returns 300. A filled 0 is not kept, so the 128 on display is returned.
    const int shownPending = std::max(128, std::min(512, static_cast<int>(m_FilledPending)));
    *pendingRequests = m_Pending->value() == shownPending && m_FilledPending
                           ? m_FilledPending
                           : static_cast<unsigned long>(m_Pending->value());
    TRV_GuiCopyUtf8(m_JavaOptions->text(), javaOptions, javaOptionsSize);
    TRV_GuiCopyUtf8(m_Extensions->text(), fileExtensions, fileExtensionsSize);
    *showParseErrors = m_ParseErrors->isChecked() ? 1 : 0;
    return 1;
}
