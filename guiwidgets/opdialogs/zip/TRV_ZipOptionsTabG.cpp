#include "opdialogs/zip/TRV_ZipOptionsTabG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_ScanOptionsRows.h"
#include "opdialogs/TRV_SetupRows.h"

namespace {

constexpr int kMoveIndex = 1;

}  // namespace

TRV_ZipOptionsTabG::TRV_ZipOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_ZipOptionsTab(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Layout(new QGridLayout(this)),
      m_Rows(this)
{
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_CopyMode = TRV_NewComboRow(this);
    m_CopyMode->addItem("Copy Files To Compressed Archive");
    m_CopyMode->addItem("Move Files To Compressed Archive");
    const struct {
        const char* Label;
        QWidget* Control;
    } rows[] = {
        {"Compression Level:", m_Rows.GetLevelBox()},
        {"Compression Threads:", m_Rows.GetThreadsBox()},
        {"Dir Scan Threads:", m_Rows.GetScanThreadsBox()},
        {"Performance Mode:", m_Rows.GetPerfModeBox()},
        {"File Copy Mode:", m_CopyMode},
    };
    int row = 0;
    for (const auto& r : rows) {
        QLabel* label = TRV_ScanOptionsRows::AddNarrowRow(this, m_Layout, row, r.Label, r.Control);
        if (row == 0)
            label->setFixedWidth(128);
        ++row;
    }
    m_Layout->setRowStretch(row, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_ZipOptionsTabG::FillTab(TRV_ZipOperation* operation)
{
    m_Rows.Fill(operation);
    if (operation->IsMove())
        m_CopyMode->setCurrentIndex(kMoveIndex);
    return 1;
}

int TRV_ZipOptionsTabG::UpdateOperation(TRV_ZipOperation* operation)
{
    m_Rows.Update(operation);
    operation->SetMove(m_CopyMode->currentIndex() == kMoveIndex ? 1 : 0);
    return 1;
}
