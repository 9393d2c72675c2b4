#include "opdialogs/TRV_OptionsTab.h"

TRV_OptionsTab::TRV_OptionsTab(QWidget* parent) : QWidget(parent) {}

TRV_OptionsTab::~TRV_OptionsTab() = default;

int TRV_OptionsTab::Validate()
{
    return 1;
}
