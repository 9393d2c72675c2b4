#include "filetools/TRV_BinSearchDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "filetools/TRV_BinEditDlg.h"
#include "controls/TRV_DialogRows.h"
#include "text/TRV_String.h"

TRV_BinSearchDlg::TRV_BinSearchDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Search Pattern");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_Kind = new QComboBox(this);
    m_Kind->addItems({"HEX Pattern (FF FE FD)", "Text String (ABCD1234)"});
    TRV_FixComboSize(m_Kind, 160, 24);
    m_Pattern = new QLineEdit(this);
    m_Pattern->setFixedHeight(24);
    m_Pattern->setMaxLength(130);
    m_Start = new QLineEdit(this);
    m_Start->setFixedHeight(24);
    m_Start->setMaxLength(64);
    m_Stop = new QLineEdit(this);
    m_Stop->setFixedHeight(24);
    m_Stop->setMaxLength(64);
    auto* startLabel = new QLabel("Start File Position (Decimal):", this);
    startLabel->setFixedHeight(24);
    auto* stopLabel = new QLabel("Stop File Position (Decimal):", this);
    stopLabel->setFixedHeight(24);
    grid->addWidget(m_Kind, 0, 0);
    grid->addWidget(m_Pattern, 0, 1);
    grid->addWidget(startLabel, 1, 0);
    grid->addWidget(m_Start, 1, 1);
    grid->addWidget(stopLabel, 2, 0);
    grid->addWidget(m_Stop, 2, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    m_Search = new TRV_ToolButton(this, "Search", 70);
    m_Search->SetSmallIcon(":/images/search_files_16px.png");
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addStretch(1);
    buttons->addWidget(m_Search);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    connect(m_Pattern, &QLineEdit::returnPressed, this, &TRV_BinSearchDlg::Accept);
    connect(m_Search, &QToolButton::clicked, this, &TRV_BinSearchDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    TRV_FixDialogSize(this, 380, 152);
    m_Pattern->setFocus();
}

int TRV_BinSearchDlg::SetSearchData(uint64_t start, uint64_t fileSize, uint32_t kind, const char* pattern)
{
    m_FileSize = fileSize;
    m_Start->setText(QString::number(start));
    m_Stop->setText(QString::number(fileSize ? fileSize - 1 : 0));
    m_Kind->setCurrentIndex(kind == 1 ? 1 : 0);
    m_Pattern->setText(QString::fromUtf8(pattern ? pattern : ""));
    return 1;
}

int TRV_BinSearchDlg::GetSearchData(uint64_t* start, uint64_t* stop, uint32_t* kind, std::string* pattern) const
{
    *start = TRV_AtoUint64(m_Start->text().toUtf8().constData());
    *stop = TRV_AtoUint64(m_Stop->text().toUtf8().constData());
    *kind = m_Kind->currentIndex() < 0 ? 0 : static_cast<uint32_t>(m_Kind->currentIndex());
    *pattern = m_Pattern->text().toUtf8().toStdString();
    return 1;
}

int TRV_BinSearchDlg::CheckHexPattern() const
{
    unsigned char bytes[260];
    uint32_t count = 0;
    return TRV_BinEditDlg::ParseHexText(m_Pattern->text().toUtf8().constData(), bytes, sizeof(bytes), &count);
}

void TRV_BinSearchDlg::Accept()
{
    uint64_t start = 0, stop = 0;
    uint32_t kind = 0;
    std::string pattern;
    GetSearchData(&start, &stop, &kind, &pattern);
    const uint64_t last = m_FileSize ? m_FileSize - 1 : 0;
    const char* refusal = nullptr;
    if (m_Pattern->text().isEmpty())
        refusal = "Please, enter a pattern to search for.";
    else if (m_Start->text().isEmpty())
        refusal = "Please, enter a start file position.";
    else if (m_Stop->text().isEmpty())
        refusal = "Please, enter a stop file position.";
    else if (start > last)
        refusal = "The specified start position is outside of the file.";
    else if (stop > last)
        refusal = "The specified stop position is outside of the file.";
    else if (start == stop)
        refusal = "The specified start position equals the stop position.";
    else if (stop < start)
        refusal = "The specified start position is greater than the stop position.";
    else if (kind == 0 && !CheckHexPattern())
        refusal = "The specified HEX search pattern is invalid.\n\nA HEX pattern should be specified as a series of "
                  "bytes\nwith each byte represented by two HEX characters\naccording to the following form: FF FE "
                  "FD FC";
    if (refusal) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", refusal);
        return;
    }
    accept();
}
