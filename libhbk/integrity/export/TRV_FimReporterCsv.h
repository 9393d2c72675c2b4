// TRV_FimReporterCsv: the CSV document of an integrity report - the text
// document's lines as comma-separated fields quoted per RFC 4180 (a field
// holding a comma, a quote or a line break is quoted; a leading '=', '+',
// '-' or '@' gets an apostrophe so that a spreadsheet shows it as text):
// "Command Name,<name>" and one "name,value" line per "Results" field, then
// one "file name,description" line per listed change. Into a file (plain
// or ZIP) or a string list, like the text document it shares its walk with.
#pragma once

#include "integrity/export/TRV_FimReporterText.h"

class TRV_FimReporterCsv : public TRV_FimReporterText {
public:
    explicit TRV_FimReporterCsv(TRV_FimReporter* reporter) : TRV_FimReporterText(reporter, 1) {}
};
