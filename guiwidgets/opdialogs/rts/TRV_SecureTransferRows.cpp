#include "opdialogs/rts/TRV_SecureTransferRows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"
#include "opdialogs/TRV_SetupRows.h"

namespace {

constexpr TRV_ComboItem kCompressionLevels[] = {
    {"Maximum Speed", nullptr, 1},
    {"Normal Compression", nullptr, 6},
    {"Maximum Compression", nullptr, 9},
};

}  // namespace

int TRV_AddSecureRows(QWidget* page, QGridLayout* grid, const TRV_SecureRow* rows, size_t count)
{
    int row = 0;
    for (size_t i = 0; i < count; ++i, ++row) {
        grid->addWidget(TRV_NewRowLabel(page, rows[i].Label, row == 0 ? 124 : 0), row, 0);
        grid->addWidget(rows[i].Control, row, 1);
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return 1;
}

QComboBox* TRV_NewCompressionLevelBox(QWidget* parent)
{
    QComboBox* box = TRV_NewComboRow(parent);
    TRV_FillCombo(box, kCompressionLevels);
    return box;
}

QComboBox* TRV_NewPerfModeBox(QWidget* parent)
{
    QComboBox* box = TRV_NewComboRow(parent);
    for (const char* mode : {"Full Speed", "Medium Speed", "Low Speed"})
        box->addItem(mode);
    TRV_BindCombo(box, TRV_PROCESS_PERF_MODE);
    return box;
}

void TRV_ShowComboCode(QComboBox* combo, uint32_t code)
{
    combo->setCurrentIndex(TRV_FindComboCode(combo, code));
}

uint32_t TRV_ReadComboCode(const QComboBox* combo, uint32_t stored)
{
    return combo->currentIndex() < 0 ? stored : TRV_ComboCode(combo);
}
