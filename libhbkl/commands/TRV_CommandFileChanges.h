// What a run of a saved command does to the files it works on, in words, for
// the question a client asks before it starts one. Decided by the kind's row
// of the operation kinds table and the command's own settings: a copy
// engine's command asks when it moves or its overwrite mode replaces
// existing files; every other kind as its row of the read-only decision
// below says (a duplicates search when it is set to execute removal
// actions, a compression that moves, a result action that runs a program).
// Free functions; thread-safe.
#pragma once

#include <string>
#include <vector>

class TRV_Command;

// The effect, as the end of a sentence naming the command ("deletes, moves or
// changes the files it works on"); empty when the run changes no file.
std::string TRV_CommandFileChanges(const TRV_Command* command);

// What a run of the command with its settings does to files, for the
// server's read-only mode: each operation kind has its row, a function over
// its settings (a compression that moves, a classification that moves,
// links, copies or runs a program, a search, analysis, comparison,
// integrity check or change monitor whose actions run a program of the
// user's, a duplicates search that executes its removal actions; the kinds
// that always change files, a copy that only adds files included). Empty
// when the run changes no file; settings that cannot be read change files.
std::string TRV_CommandChangesFiles(const TRV_Command* command);

// 1 when the type has its row of the decision above (every operation kind).
int TRV_HasFileChangesRow(uint32_t type);

// Where a synchronization command works, in lines for the same question:
// "Source: ...", "Destination: ..." (a secure sync's as host:directory) and
// "Mode: ..." with the mode's name; empty for other kinds or settings that
// cannot be read.
std::vector<std::string> TRV_CommandEnds(TRV_Command* command);
