// TRV_HashExporterCsv: the CSV file of a hash signatures report - the text
// file's lines as comma-separated fields quoted per RFC 4180: "name,value"
// per "Results" field, then "signature,full name" per record.
#pragma once

#include "integrity/export/TRV_HashExporterText.h"

class TRV_HashExporterCsv : public TRV_HashExporterText {
public:
    explicit TRV_HashExporterCsv(TRV_HashReporter* reporter) : TRV_HashExporterText(reporter, 1) {}
};
