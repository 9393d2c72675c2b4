// The receiver of a scan's file tasks on the workers' own threads: an engine
// that can take what the workers find where they find it gives the scanner a
// sink (TRV_FileScanner::SetTaskSink) instead of a ready queue to drain.
// Each worker then fills file tasks of its own and hands them to the sink in
// the order it filled them (a directory's entry task before its files, a
// parent directory's before its subdirectories'), waits for the call to
// return and reuses the tasks. The engine owns the sink; the scanner only
// calls it, from StartProcess (PrepareWorkers, the engine's thread) and from
// the workers (TakeTasks, many at once, each with its own worker number).
#pragma once

#include <cstdint>

class TRV_FileTask;

class TRV_FileTaskSink {
public:
    virtual ~TRV_FileTaskSink() = default;

    // Before the workers start: they are numbered 0 to count - 1. 0 refuses
    // the start (the scan fails to start).
    virtual int PrepareWorkers(uint32_t count) = 0;
    // The filled tasks of one worker, in the order they were filled; they
    // stay the worker's (the sink keeps no pointer to them). 1 to go on, or
    // 0 with the code that ends the worker's current scan task (100123 for
    // a stop).
    virtual int TakeTasks(uint32_t worker, TRV_FileTask** tasks, uint32_t count, uint32_t* code) = 0;
};
