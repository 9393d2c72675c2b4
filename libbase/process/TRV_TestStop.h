// The steps of a deletion or replacement at which a test stops the program
// from outside (HARBROOK_TEST_STOP_AT="<step>" or "<step>:<n>", the n-th
// time the step is met, first by default): there the process stops itself
// (SIGSTOP), so that the test sends its signal (SIGKILL, SIGTERM, SIGHUP)
// at exactly that step and lets it go on (SIGCONT). Nothing happens without
// the variable. Any thread.
#pragma once

// The steps named: "aside" (recorded, before the rename aside), "exchange"
// (recorded, before the exchange), "last-look" (renamed aside or
// exchanged, before the check),
// "unlink" (checked, before the removal), "crew" (a file of a tree set
// aside removed), "commit" (a copy's temporary written, before its rename).
void TRV_TestStopAt(const char* step);
