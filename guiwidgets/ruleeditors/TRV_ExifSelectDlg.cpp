/*
 * Shows the EXIF tags of the user configuration and, outside select mode, edits them. In the
 * configuration a tag is a field whose name is the tag name and whose value is the ID in decimal;
 * a row keeps the number in column 0 under Qt::UserRole and shows it in hexadecimal. UpdateTagList
 * builds the rows from the fields, and the add, edit and delete slots change the configuration
 * first and the view after it. Cancel therefore does not take back such changes. In select mode
 * the caller reads the picked row through GetData once the dialog is accepted.
 */
#include "ruleeditors/TRV_ExifSelectDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QLineEdit>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"

namespace {

// Upper-case digits without prefix or padding: 271 becomes 10F. The add dialog reads IDs in the
// same base.
QString ExifHex(unsigned long id)
{
    return QString::number(static_cast<qulonglong>(id), 16).toUpper();
}

void ExifNotice(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", text);
}

void ExifWarning(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Warning, "Message", text);
}

}  // namespace

TRV_ExifSelectDlg::TRV_ExifSelectDlg(QWidget* parent, TRV_HbkConfigUser* config, int mode)
    : QDialog(parent), m_Config(config), m_Mode(mode)
{
    setModal(true);
    setWindowTitle(mode == 0 ? "Select EXIF Tag to Search For" : "Customize EXIF Tags");
    auto* layout = new QVBoxLayout(this);
    m_View = new QTreeWidget(this);
    m_View->setColumnCount(3);
    m_View->setHeaderLabels({"", "Tag ID", "Tag Name"});
    m_View->header()->resizeSection(0, 22);
    m_View->header()->resizeSection(1, 80);
    m_View->header()->setSectionsMovable(false);
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    // Without sorting the rows keep the order of the configuration's fields, and a row added later
    // goes to the end.
    m_View->setSortingEnabled(false);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_ExifSelectDlg::ItemClicked);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout();
    // In select mode these three buttons are not created and their pointers stay null.
    if (mode != 0) {
        m_Add = new TRV_ToolButton(this, "Add", 60);
        m_Add->SetSmallIcon(":/images/add_16px.png");
        m_Edit = new TRV_ToolButton(this, "Edit", 60);
        m_Delete = new TRV_ToolButton(this, "Delete", 60);
        // AddTag is overloaded, so qOverload<> is needed to pick the slot without parameters.
        connect(m_Add, &QToolButton::clicked, this, qOverload<>(&TRV_ExifSelectDlg::AddTag));
        connect(m_Edit, &QToolButton::clicked, this, &TRV_ExifSelectDlg::EditTag);
        connect(m_Delete, &QToolButton::clicked, this, &TRV_ExifSelectDlg::DeleteTag);
        buttons->addWidget(m_Add);
        buttons->addWidget(m_Edit);
        buttons->addWidget(m_Delete);
    }
    buttons->addStretch(1);
    m_Ok = new TRV_ToolButton(this, "Ok", 60);
    m_Ok->SetSmallIcon(":/images/ok_16px.png");
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(m_Ok, &QToolButton::clicked, this, &TRV_ExifSelectDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_Ok);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    m_Cancel->setFocus();
    setFixedSize(m_Width, m_Height);
    SetObjectValid(1);
    UpdateTagList();
}

// Null without a user configuration; callers have to check for it before they touch the list.
TRV_ConfigObj* TRV_ExifSelectDlg::Tags() const
{
    return m_Config ? m_Config->GetExifTags() : nullptr;
}

// The current row and the selected row are separate things in Qt: a row can be current without
// being selected, and it then counts as no choice.
QTreeWidgetItem* TRV_ExifSelectDlg::SelectedRow() const
{
    QTreeWidgetItem* current = m_View->currentItem();
    return current && current->isSelected() ? current : nullptr;
}

int TRV_ExifSelectDlg::GetData(unsigned long* id, char* name, unsigned long size) const
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return 0;
    // The ID comes from the stored number, not from the hexadecimal text. Either output may be
    // left out by passing null.
    if (id)
        *id = static_cast<unsigned long>(row->data(0, Qt::UserRole).toULongLong());
    if (name && size) {
        QByteArray text = row->text(2).toUtf8();
        // One byte is kept for the terminator: with a size of 4, "Model" is returned as "Mod".
        size_t length = std::min<size_t>(static_cast<size_t>(text.size()), size - 1);
        std::memcpy(name, text.constData(), length);
        name[length] = '\0';
    }
    return 1;
}

int TRV_ExifSelectDlg::UpdateTagList()
{
    m_View->clear();
    TRV_ConfigObj* tags = Tags();
    if (!tags)
        return 1;
    // A field without a value is listed with ID 0.
    for (TRV_Field* field = tags->GetFieldList()->GetHead(); field; field = field->GetNext())
        AddTag(std::strtoul(field->GetValue() ? field->GetValue() : "0", nullptr, 10), field->GetName());
    return 1;
}

// Adds a row to the view only; the configuration is not touched, so the field has to exist there
// already.
int TRV_ExifSelectDlg::AddTag(unsigned long id, const char* name)
{
    auto* item = new (std::nothrow) QTreeWidgetItem(m_View);
    if (!item)
        return 0;
    item->setIcon(0, QIcon(":/images/file_attr_16px.png"));
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(id));
    item->setText(1, ExifHex(id));
    item->setText(2, QString::fromUtf8(name ? name : ""));
    return 1;
}

// Runs the same entry dialog again after each warning until the input passes or the user cancels.
// The ID is checked before the name, and nothing is stored until both are accepted.
void TRV_ExifSelectDlg::AddTag()
{
    TRV_ConfigObj* tags = Tags();
    if (!tags)
        return;
    TRV_EntryDlg entry(this, "Add EXIF Tag", 0);
    entry.AddEntry("Tag ID (HEX)", "", 130);
    entry.AddEntry("Tag Name", "", 130);
    entry.SetGeometry();
    while (entry.exec() == QDialog::Accepted) {
        char idText[260];
        char name[260];
        entry.GetData(0, idText, sizeof(idText));
        entry.GetData(1, name, sizeof(name));
        if (!idText[0]) {
            ExifWarning(this, "EXIF Tag ID is missing");
            continue;
        }
        char* end = nullptr;
        unsigned long id = std::strtoul(idText, &end, 16);
        // end equal to idText means that no hexadecimal digit was read. 0 is refused too, while
        // "10F" and "0x10F" both give 271.
        if (end == idText || id == 0) {
            ExifWarning(this, "EXIF Tag ID is invalid");
            continue;
        }
        // Any description other than "Unknown" is taken to mean that the ID is already defined.
        if (std::strcmp(m_Config->GetExifTagDescription(static_cast<uint32_t>(id)), "Unknown") != 0) {
            ExifWarning(this, "The specified EXIF Tag ID is already defined");
            continue;
        }
        if (!name[0]) {
            ExifWarning(this, "EXIF Tag name is missing");
            continue;
        }
        // Names have to be unique because EditTag and DeleteTag find their field by name.
        if (tags->GetFieldByName(name, nullptr)) {
            ExifWarning(this, "The specified EXIF Tag name is already in use");
            continue;
        }
        // The row follows only a successful AddField, so the view does not show a tag that the
        // configuration refused.
        if (tags->AddField(name, static_cast<uint32_t>(id), 1))
            AddTag(id, name);
        return;
    }
}

// Renames the selected tag; the ID is shown for reference in a disabled field and is never read
// back.
void TRV_ExifSelectDlg::EditTag()
{
    QTreeWidgetItem* row = SelectedRow();
    TRV_ConfigObj* tags = Tags();
    if (!row || !tags) {
        ExifNotice(this, "Select a tag to edit.");
        return;
    }
    auto id = static_cast<unsigned long>(row->data(0, Qt::UserRole).toULongLong());
    // The old name is kept because it is the key under which the field is found once a new name
    // has been entered.
    QByteArray oldName = row->text(2).toUtf8();
    TRV_EntryDlg entry(this, "Edit EXIF Tag", 0);
    entry.AddEntry("Tag ID (HEX)", ExifHex(id).toUtf8().constData(), 130);
    entry.AddEntry("Tag Name", oldName.constData(), 130);
    entry.GetEdit(0)->setEnabled(false);
    entry.SetGeometry();
    while (entry.exec() == QDialog::Accepted) {
        char name[260];
        entry.GetData(1, name, sizeof(name));
        if (!name[0]) {
            ExifWarning(this, "EXIF Tag name is missing");
            continue;
        }
        TRV_Field* same = nullptr;
        // A match with the same ID is the tag being edited, so confirming an unchanged name is
        // allowed; only a match with another ID is a clash.
        if (tags->GetFieldByName(name, &same) && same &&
            std::strtoul(same->GetValue() ? same->GetValue() : "0", nullptr, 10) != id) {
            ExifWarning(this, "The specified EXIF Tag name is already in use");
            continue;
        }
        TRV_Field* field = nullptr;
        // The row text changes only after SetName succeeded, which keeps it usable as the key for
        // the next edit or delete.
        if (tags->GetFieldByName(oldName.constData(), &field) && field && field->SetName(name))
            row->setText(2, QString::fromUtf8(name));
        return;
    }
}

// Deletes at once, without asking. The view is then rebuilt from the configuration, so it shows
// what is really left there; the rebuild also drops the selection, and the next edit or delete
// needs a new one.
void TRV_ExifSelectDlg::DeleteTag()
{
    QTreeWidgetItem* row = SelectedRow();
    TRV_ConfigObj* tags = Tags();
    if (!row || !tags) {
        ExifNotice(this, "Select a tag to delete.");
        return;
    }
    tags->DeleteField(row->text(2).toUtf8().constData());
    UpdateTagList();
}

// A double-click does the main action of the mode: it renames the tag when customizing and picks
// it when selecting.
void TRV_ExifSelectDlg::ItemClicked(QTreeWidgetItem*, int)
{
    if (m_Mode != 0)
        EditTag();
    else
        Accept();
}

// When customizing, Ok closes without a selection. In select mode a selected row is required, so
// GetData finds one after an accepted run.
void TRV_ExifSelectDlg::Accept()
{
    if (m_Mode != 0 || SelectedRow()) {
        accept();
        return;
    }
    ExifNotice(this, "Select an EXIF Tag to Search For");
}
