#include "filetools/TRV_DaclDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkSecurityDescr.h"
#include "controls/TRV_ToolButton.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

// POSIX ACLs hold allow entries, without inheritance flags on an access ACL.
constexpr uint32_t kAllowMode = 1;
constexpr uint32_t kDenyMode = 3;

const char* ModeIcon(uint32_t mode)
{
    switch (mode) {
    case 1:
        return ":/images/ok_16px.png";
    case 2:
        return ":/images/select_16px.png";
    case 3:
        return ":/images/file_delete_16px.png";
    case 4:
        return ":/images/lock_center_16px.png";
    default:
        return ":/images/attr_16px.png";
    }
}

}  // namespace

TRV_DaclDlg::TRV_DaclDlg(QWidget* parent, const char* title) : QDialog(parent)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, title);
    layout->addWidget(m_Status);
    m_List = new QTreeWidget(this);
    m_List->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_List, 1);
    m_List->setColumnCount(5);
    m_List->setHeaderLabels({"", "Mode", "User", "Operations", "Inheritance"});
    const int widths[] = {24, 80, 110, 160};
    for (int i = 0; i < 4; ++i)
        m_List->header()->resizeSection(i, widths[i]);
    // The operations (a list of rights) take the width the window gives the
    // list; the whole list is the cell's tool tip.
    m_List->header()->setStretchLastSection(false);
    m_List->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    layout->addWidget(m_List, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    m_Close = new TRV_ToolButton(this, "Close", 60);
    buttons->addStretch(1);
    buttons->addWidget(m_Close);
    layout->addLayout(buttons);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    resize(600, 300);
    setMinimumSize(600, 300);
    m_Close->setFocus();
}

int TRV_DaclDlg::FillDialog(const char* path, const std::vector<tagTRV_ACL_ENTRY>* entries, int isDirectory)
{
    m_List->clear();
    char shortPath[260];
    TRV_BuildShortName(path ? path : "", 48, shortPath, sizeof(shortPath));
    setWindowTitle(QString("%1 Permissions - %2").arg(isDirectory ? "Directory" : "File", QString::fromUtf8(shortPath)));
    const size_t count = entries ? entries->size() : 0;
    m_Status->SetStatusStringEx(3, "%lu Permission%s Defined For - %s", static_cast<unsigned long>(count),
                                count == 1 ? "" : "s", shortPath);
    for (size_t i = 0; i < count; ++i) {
        const tagTRV_ACL_ENTRY& entry = (*entries)[i];
        const uint32_t mode = entry.Allow ? kAllowMode : kDenyMode;
        auto* item = new QTreeWidgetItem(m_List);
        item->setIcon(0, QIcon(ModeIcon(mode)));
        item->setText(1, TRV_GetDaclAccessModeDescription(mode));
        item->setText(2, QString::fromStdString(entry.Trustee));
        item->setToolTip(2, item->text(2));
        char text[260];
        TRV_BuildDaclAccessMaskDescription(entry.AccessMask, isDirectory ? 1 : 0, text, sizeof(text));
        item->setText(3, QString::fromUtf8(text));
        item->setToolTip(3, item->text(3));
        TRV_BuildDaclInheritanceDescription(0, text, sizeof(text));
        item->setText(4, QString::fromUtf8(text));
    }
    TRV_GuiFitColumn(m_List, 2, 110, 200);
    TRV_GuiFitColumn(m_List, 4, 100, 240);
    return 1;
}
