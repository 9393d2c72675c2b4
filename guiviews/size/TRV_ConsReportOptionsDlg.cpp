/*
 * Small modal form for a report title and a category limit, closed with Ok or Cancel. It keeps no
 * result apart from its two widgets: the caller fills them before exec and reads them afterwards.
 * Cancel does not restore the old values, so the caller has to check the result of exec before
 * using them.
 */
#include "size/TRV_ConsReportOptionsDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"

TRV_ConsReportOptionsDlg::TRV_ConsReportOptionsDlg(QWidget* parent)
    : QDialog(parent), m_Title(new QLineEdit(this)), m_MaxCategories(new QSpinBox(this))
{
    setModal(true);
    setWindowTitle("Report Options");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto* titleLabel = new QLabel("Report Title:", this);
    titleLabel->setFixedSize(100, 24);
    m_Title->setFixedHeight(24);
    m_Title->setMaxLength(130);
    grid->addWidget(titleLabel, 0, 0);
    grid->addWidget(m_Title, 0, 1);
    auto* maxLabel = new QLabel("Max Categories:", this);
    maxLabel->setFixedHeight(24);
    m_MaxCategories->setFixedHeight(24);
    // The range also applies to values set from code: 2 becomes 3.
    m_MaxCategories->setRange(3, 1000000);
    m_MaxCategories->setValue(45);
    grid->addWidget(maxLabel, 1, 0);
    grid->addWidget(m_MaxCategories, 1, 1);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setFixedSize(360, 120);
    cancel->setFocus(Qt::OtherFocusReason);
}
