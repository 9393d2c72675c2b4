/*
 * Shows one signature record and the properties of its file in a modal dialog. The constructor
 * does all the work: it sets the signature text, places the widgets and, for a valid record with a
 * path, fills the list through UpdateProperties and AddProperty. The record and path are used only
 * during construction and are not kept.
 */
#include "integrity/TRV_HashSigPropDlg.h"

#include <QLineEdit>
#include <QResizeEvent>
#include <QTreeWidget>

#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileProperties.h"
#include "integrity/TRV_HashReport.h"
#include "integrity/TRV_HashSignature.h"

namespace {

// The date format of the listed times (day, month, year and the time).
constexpr uint32_t kPropertyDateFormat = 3;

}  // namespace

TRV_HashSigPropDlg::TRV_HashSigPropDlg(QWidget* parent, uint32_t signatureType,
                                       const tagTRV_HASH_SIGNATURE* signature, const char* path)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QString("%1 Properties").arg(QString::fromUtf8(TRV_GetSignatureName(signatureType))));

    m_Signature = new QLineEdit(this);
    m_Signature->setReadOnly(true);
    // A null record counts as failed, like one whose status is not 1; both show the disabled error
    // text and leave the list empty.
    const int valid = signature && signature->Status == 1;
    if (valid) {
        char text[260] = {};
        TRV_HashBuildSignatureString(signature, signatureType, text, sizeof(text));
        m_Signature->setText(QString::fromLatin1(text));
        // Puts the cursor at the start so that a long signature shows its beginning.
        m_Signature->setCursorPosition(0);
    } else {
        m_Signature->setText(TRV_HASH_TEXT_ACCESS_ERROR);
        m_Signature->setEnabled(false);
    }

    m_Properties = new QTreeWidget(this);
    m_Properties->setRootIsDecorated(false);
    m_Properties->setUniformRowHeights(true);
    m_Properties->setSortingEnabled(false);
    m_Properties->setItemsExpandable(false);
    m_Properties->setAllColumnsShowFocus(true);
    m_Properties->setColumnCount(2);
    m_Properties->setHeaderLabels({"Property", "Value"});
    m_Properties->setColumnWidth(0, 140);
    m_Properties->setColumnWidth(1, 80);

    m_CloseButton = new TRV_ToolButton(this, "Close", 60);
    connect(m_CloseButton, &QToolButton::clicked, this, &QDialog::accept);

    // A hidden dialog gets its resize event only when it is shown, so the first placement is done
    // directly.
    PlaceWidgets(kWidth, kHeight);
    if (valid && path)
        UpdateProperties(path);
    resize(kWidth, kHeight);
}

TRV_HashSigPropDlg::~TRV_HashSigPropDlg() = default;

// At height 300 the list runs from 44 to 256 and the button from 266 to 290, leaving 10 pixels
// between and below them.
void TRV_HashSigPropDlg::PlaceWidgets(int width, int height)
{
    m_Signature->setGeometry(10, 10, width - 20, 24);
    m_Properties->setGeometry(10, 44, width - 20, height - 88);
    m_CloseButton->setGeometry(width / 2 - 30, height - 34, 60, 24);
}

void TRV_HashSigPropDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceWidgets(event->size().width(), event->size().height());
}

// The constructor ignores the result, so the dialog still opens with an empty list when the file
// cannot be read.
int TRV_HashSigPropDlg::UpdateProperties(const char* path)
{
    TRV_ConfigObj properties("FileProps", nullptr);
    uint32_t error = 0;
    if (!TRV_GetFileProperties(path, kPropertyDateFormat, "-", &properties, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HashSigPropDlg::UpdateProperties: Cannot access file - %s", path);
        return 0;
    }
    for (uint32_t i = 0; i < properties.GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // Nested objects and unnamed fields have no place in a flat name and value list.
        if (!properties.GetFieldByIndex(i, &field) || !field || field->IsConfigObj() || !field->GetName())
            continue;
        // Rows added before a failure stay in the list.
        if (!AddProperty(field->GetName(), field->GetValue() ? field->GetValue() : ""))
            return 0;
    }
    return 1;
}

int TRV_HashSigPropDlg::AddProperty(const char* name, const char* value)
{
    // Passing the tree as parent appends the row and makes the tree its owner.
    auto* item = new (std::nothrow) QTreeWidgetItem(m_Properties);
    if (!item) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HashSigPropDlg::AddProperty: Cannot create QTreeWidgetItem");
        return 0;
    }
    item->setText(0, QString::fromUtf8(name));
    item->setText(1, QString::fromUtf8(value));
    return 1;
}
