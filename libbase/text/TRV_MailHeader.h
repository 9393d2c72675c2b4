// The e-mail header form of a text: every subject and recipient list that
// goes to a mail controller passes through it, so that a directory or file
// name holding a line break cannot add header lines (Bcc:, To:) to a
// message. Free function, any thread.
#pragma once

#include <string>

// The text on one line: each run of CR and LF characters becomes one blank;
// every other byte (UTF-8 included) is kept. A null text gives "".
std::string TRV_MailHeaderText(const char* text);
