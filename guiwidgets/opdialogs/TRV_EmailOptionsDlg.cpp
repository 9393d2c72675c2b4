/*
 * Edits one options object through a combo box, a subject line and a check list. The object's
 * supported formats and flags are bit masks that filter the fixed tables, so an entry that is not
 * supported gets no row. Offered entries carry their value as item data, and GetOptions reads the
 * choice back from there, whatever the row order. FillDialog has to run before GetOptions: until
 * then the flag list is empty, and writing it back would clear the flags.
 */
#include "opdialogs/TRV_EmailOptionsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_DialogRows.h"
#include "options/TRV_EmailOptions.h"

namespace {

// Code is the value stored in the options and Bit its place in the supported mask, 1 shifted left
// by Code: 6 gives 0x40. A mask of 0x41 thus offers PDF and HTML.
struct EmailFormatRow {
    const char* Text;
    uint32_t Code;
    uint32_t Bit;
    const char* Icon;
};

// PDF first although its code is the highest.
constexpr EmailFormatRow kEmailFormats[] = {
    {"PDF Format", 6, 0x40, ":/images/file_pdf_16px.png"},
    {"HTML Format", 0, 0x01, ":/images/file_html_16px.png"},
    {"Text Format", 1, 0x02, ":/images/file_text_16px.png"},
};

struct EmailFlagRow {
    const char* Text;
    unsigned long Bit;
};

constexpr EmailFlagRow kEmailFlags[] = {
    {"Include Summary", 1},
    {"Include Error List", 2},
    {"Include History Statistics", 4},
};

// The edit counts UTF-16 units but the field counts bytes, terminator included. 200 letters "é"
// fit the edit, yet take 400 bytes in UTF-8 and are cut by GetOptions.
constexpr int kEmailSubjectCharacters = 260;
constexpr uint32_t kEmailSubjectField = 260;

}  // namespace

TRV_EmailOptionsDlg::TRV_EmailOptionsDlg(QWidget* parent, const char* title, TRV_EmailOptions* options)
    : QDialog(parent), m_Options(options)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    m_FormatLabel = TRV_NewRowLabel(this, "E-Mail Format:", 92);
    m_FormatBox = new QComboBox(this);
    m_FormatBox->setFixedHeight(24);
    uint32_t supported = options->GetSupportedFormats();
    for (const EmailFormatRow& row : kEmailFormats) {
        if (supported & row.Bit)
            m_FormatBox->addItem(QIcon(row.Icon), row.Text, row.Code);
    }
    m_SubjectLabel = TRV_NewRowLabel(this, "E-Mail Subject:", 92);
    m_SubjectEdit = new QLineEdit(this);
    m_SubjectEdit->setFixedHeight(24);
    m_SubjectEdit->setMaxLength(kEmailSubjectCharacters);
    grid->addWidget(m_FormatLabel, 0, 0);
    grid->addWidget(m_FormatBox, 0, 1);
    grid->addWidget(m_SubjectLabel, 1, 0);
    grid->addWidget(m_SubjectEdit, 1, 1);
    layout->addLayout(grid);

    m_FlagList = new QTreeWidget(this);
    m_FlagList->setColumnCount(2);
    m_FlagList->setHeaderLabels({QString(), QString()});
    m_FlagList->header()->hide();
    m_FlagList->setColumnWidth(0, 22);
    m_FlagList->setColumnWidth(1, 200);
    TRV_GuiSetupList(m_FlagList, 0);
    layout->addWidget(m_FlagList, 1);
    TRV_AddOkCancelRow(this, layout, 1, &m_OkButton, &m_CancelButton);
    TRV_FixDialogSize(this, 400, 220);
}

int TRV_EmailOptionsDlg::FillDialog()
{
    // A stored format that is not offered gives -1, which leaves the box without a choice instead
    // of on its first entry.
    int index = m_FormatBox->findData(m_Options->GetFormat());
    m_FormatBox->setCurrentIndex(index);
    m_SubjectEdit->setText(QString::fromUtf8(m_Options->GetSubject()));
    UpdateFlagList(m_Options->GetSupportedFlags(), m_Options->GetFlags());
    return 1;
}

int TRV_EmailOptionsDlg::GetOptions()
{
    m_Options->SetFormat(TRV_ComboCode(m_FormatBox));
    char subject[kEmailSubjectField];
    TRV_GuiCopyUtf8(m_SubjectEdit->text(), subject, sizeof(subject));
    m_Options->SetSubject(subject);
    m_Options->SetFlags(static_cast<uint32_t>(GetSelectedFlags()));
    return 1;
}

int TRV_EmailOptionsDlg::UpdateFlagList(unsigned long supported, unsigned long current)
{
    m_FlagList->clear();
    for (const EmailFlagRow& row : kEmailFlags) {
        if (supported & row.Bit)
            AddFlag(row.Text, row.Bit, current);
    }
    return 1;
}

int TRV_EmailOptionsDlg::AddFlag(const char* text, unsigned long flag, unsigned long current)
{
    auto* item = new QTreeWidgetItem(m_FlagList);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so unchecked rows need one
    // too.
    item->setCheckState(0, (current & flag) ? Qt::Checked : Qt::Unchecked);
    item->setText(1, QString::fromUtf8(text));
    // The bit travels with the row for GetSelectedFlags. The cast is needed because QVariant has
    // no constructor for unsigned long.
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(flag));
    return 1;
}

// Only shown rows count: with current flags 7 and supported flags 3, the rows are 1 and 2, and the
// untouched list returns 3.
unsigned long TRV_EmailOptionsDlg::GetSelectedFlags() const
{
    unsigned long flags = 0;
    for (int i = 0; i < m_FlagList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_FlagList->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            flags |= item->data(0, Qt::UserRole).toULongLong();
    }
    return flags;
}
