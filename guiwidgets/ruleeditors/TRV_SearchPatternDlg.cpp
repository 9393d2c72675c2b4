/*
 * Edits one text pattern through two text fields and two combo boxes. The boxes keep the stored
 * operator and mode values as item data, so FillDialog finds an entry by its value and
 * UpdatePattern reads the value back, independent of the entries' order. Ok only closes the
 * dialog; the caller then calls UpdatePattern, which is where an empty search text is refused.
 */
#include "ruleeditors/TRV_SearchPatternDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "rules/content/TRV_SearchPattern.h"

// Without a FillDialog call the boxes stand on their first entries, so a new pattern starts with
// operator 10 and mode 0. Enter in the search text field works like Ok.
TRV_SearchPatternDlg::TRV_SearchPatternDlg(QWidget* parent, const char* title) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto label = [&](const char* text, int row) {
        auto* widget = new QLabel(text, this);
        widget->setFixedHeight(24);
        // Fixing the first label at 120 keeps the label column at least that wide for the rows
        // below.
        if (row == 0)
            widget->setFixedSize(120, 24);
        grid->addWidget(widget, row, 0);
    };
    label("Search Pattern:", 0);
    m_Text = new QLineEdit(this);
    m_Text->setFixedHeight(24);
    m_Text->setMaxLength(260);
    connect(m_Text, &QLineEdit::returnPressed, this, &QDialog::accept);
    grid->addWidget(m_Text, 0, 1);
    label("Pattern Name:", 1);
    m_Name = new QLineEdit(this);
    m_Name->setFixedHeight(24);
    m_Name->setMaxLength(130);
    grid->addWidget(m_Name, 1, 1);
    label("Search Operator:", 2);
    m_Operator = new QComboBox(this);
    m_Operator->setFixedHeight(24);
    m_Operator->addItem("Contains Search Pattern", QVariant(10));
    m_Operator->addItem("Not Contain Search Pattern", QVariant(11));
    grid->addWidget(m_Operator, 2, 1);
    label("Search Mode:", 3);
    m_Mode = new QComboBox(this);
    m_Mode->setFixedHeight(24);
    m_Mode->addItem("Search Case Sensitive", QVariant(0));
    m_Mode->addItem("Search Case Insensitive", QVariant(1));
    grid->addWidget(m_Mode, 3, 1);
    layout->addLayout(grid);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    TRV_GuiFocusFirstEmpty({m_Text, m_Name}, ok);
    setFixedSize(448, 176);
}

int TRV_SearchPatternDlg::FillDialog(TRV_SearchPattern* pattern)
{
    // findData gives -1 for a value that the box does not offer, which leaves the box with nothing
    // selected.
    m_Operator->setCurrentIndex(m_Operator->findData(QVariant(static_cast<int>(pattern->GetOperator()))));
    m_Mode->setCurrentIndex(m_Mode->findData(QVariant(static_cast<int>(pattern->GetMode()))));
    m_Text->setText(QString::fromUtf8(pattern->GetData()));
    m_Name->setText(QString::fromUtf8(pattern->GetName()));
    return 1;
}

int TRV_SearchPatternDlg::UpdatePattern(TRV_SearchPattern* pattern)
{
    // Stands ahead of the setters so that a refusal changes nothing. Only a truly empty text is
    // refused; a single space counts as a pattern.
    if (m_Text->text().isEmpty())
        return 0;
    pattern->SetOperator(m_Operator->currentIndex() < 0 ? 0 : m_Operator->currentData().toUInt());
    pattern->SetMode(m_Mode->currentIndex() < 0 ? 0 : m_Mode->currentData().toUInt());
    pattern->SetData(m_Text->text().toUtf8().constData());
    // A name of up to 130 characters may need more than the 259 bytes of
    // the pattern's field in UTF-8: it is cut at a character boundary.
    char name[260];
    TRV_GuiCopyUtf8(m_Name->text(), name, sizeof(name));
    pattern->SetName(name);
    return 1;
}
