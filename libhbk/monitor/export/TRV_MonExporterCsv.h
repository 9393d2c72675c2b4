// TRV_MonExporterCsv: the CSV document of a change monitor report: the text
// document's content as fields separated by the user's CSV delimiter and
// quoted per RFC 4180 (see TRV_MonExporterText).
#pragma once

#include "monitor/export/TRV_MonExporterText.h"

class TRV_MonExporterCsv : public TRV_MonExporterText {
public:
    explicit TRV_MonExporterCsv(TRV_MonReporter* reporter) : TRV_MonExporterText(reporter, 1) {}
};
