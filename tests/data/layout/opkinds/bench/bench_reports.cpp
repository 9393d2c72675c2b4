// A benchmark that hands a report type number to the analyser.
#include "reportstore/TRV_SqlAnalyzer.h"

int Run(TRV_SqlAnalyzer& analyzer)
{
    return analyzer.AnalyzeHosts(202);
}
