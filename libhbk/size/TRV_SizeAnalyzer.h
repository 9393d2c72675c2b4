// TRV_SizeAnalyzer: chooses, when a disk space analysis ends, the
// directories each size action of the settings applies to, and lets the
// size tree test the action's condition there; each directory that meets it
// becomes a pending TRV_SizeActionResult of the report. Holds no state: any
// thread may use its own analyzer over a report no other thread changes.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class TRV_SizeAction;
class TRV_SizeOperation;
class TRV_SizeReport;
class TRV_SizeTree;

class TRV_SizeAnalyzer : public TRV_Object {
public:
    TRV_SizeAnalyzer();
    TRV_SizeAnalyzer(const TRV_SizeAnalyzer& other);
    TRV_SizeAnalyzer& operator=(const TRV_SizeAnalyzer& other);
    ~TRV_SizeAnalyzer() override;

    // For each size action of the operation, in list order, by its
    // condition mode: 0 every input directory of the list (items named by
    // path), 1 each directory directly under the condition directory, 2 the
    // condition directory itself. A directory missing from the report's tree
    // is skipped. 1, or 0 at the first failure (an invalid condition mode,
    // a failing evaluation).
    int AnalyzeSizeReport(TRV_List<uint32_t>* inputDirs, TRV_SizeOperation* operation, TRV_SizeReport* report);

protected:
    int EvaluateSizeActions(TRV_List<uint32_t>* inputDirs, const TRV_SizeAction* action, TRV_SizeReport* report);
    // The node of a path in the report's tree (normalised first); null when
    // it is not there.
    TRV_SizeTree* FindDirectory(TRV_SizeReport* report, const char* path);
};
