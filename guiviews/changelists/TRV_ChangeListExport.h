// What the change-list windows say of a count: the plural suffix of
// "Change" in their status lines and export messages. GUI thread only.
#pragma once

// The plural suffix of a count: "s", empty for 1.
const char* TRV_PluralSuffix(unsigned long count);
