/*
 * Builds one destination row and turns its button clicks into signals. Browsing changes only the
 * row's own entry, while adding and removing rows is left to whoever receives the signals.
 */
#include "opdialogs/sync/TRV_CopyDestDirCtrl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "opdialogs/TRV_OpDlgSupport.h"

TRV_CopyDestDirCtrl::TRV_CopyDestDirCtrl(QWidget* parent, int firstRow, int rowId)
    : QWidget(parent), m_FirstRow(firstRow), m_RowId(rowId)
{
    m_Layout = new QHBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel("Destination:", this);
    label->setFixedHeight(24);
    m_Edit = new QLineEdit(this);
    m_Edit->setFixedHeight(24);
    m_Edit->setMaxLength(2048);
    m_BrowseButton = TRV_NewBrowseButton(this, nullptr, 1);
    // The firstRow flag decides the icon, the tip and, below, the slot together, so a row can
    // either add or delete but not both.
    m_RowButton = TRV_NewBrowseButton(this, firstRow ? ":/images/plus_16px.png" : ":/images/minus_16px.png", 1);
    m_RowButton->setToolTip(firstRow ? "Add Destination Directory" : "Delete Destination Directory");
    m_Layout->addWidget(label);
    m_Layout->addWidget(m_Edit, 1);
    m_Layout->addWidget(m_BrowseButton);
    m_Layout->addWidget(m_RowButton);
    connect(m_BrowseButton, &QToolButton::clicked, this, &TRV_CopyDestDirCtrl::BrowseDirectory);
    if (firstRow)
        connect(m_RowButton, &QToolButton::clicked, this, &TRV_CopyDestDirCtrl::AddDestDirectory);
    else
        connect(m_RowButton, &QToolButton::clicked, this, &TRV_CopyDestDirCtrl::DelDestDirectory);
}

void TRV_CopyDestDirCtrl::BrowseDirectory()
{
    QString chosen = TRV_GuiPrompt::Current()->GetExistingDirectory(this, "Select Destination Directory", "/");
    // An empty result means that no directory was chosen, and the entry keeps its text.
    if (chosen.isEmpty())
        return;
    char normal[TRV_MAX_PATH];
    // If the path cannot be normalised, it is shown as it was chosen.
    m_Edit->setText(TRV_NormalizePath(chosen.toUtf8().constData(), normal, sizeof(normal), 1)
                        ? QString::fromUtf8(normal)
                        : chosen);
}

void TRV_CopyDestDirCtrl::AddDestDirectory()
{
    emit AddDestControl();
}

void TRV_CopyDestDirCtrl::DelDestDirectory()
{
    // The row does not remove itself; it sends the ID given at construction, which stays the same
    // when other rows come or go.
    emit DeleteDestControl(m_RowId);
}
