// The desktop client's command line into the options object "Params": each
// "-name" becomes a text field (empty without a value), the words after it
// its value joined by single spaces; an option given again has its words
// added. A password is never taken from the command line: "-password" and
// its words are dropped.
#pragma once

#include <string>

class TRV_ConfigObj;

// Longest option value (the joined words), in bytes; longer values are cut
// at a character boundary.
constexpr unsigned TRV_CLIENT_PARAM_MAX = 1039;

// 1 when every argument after the program name was taken, 0 when parsing
// stopped (a word before any option, or an option that cannot be stored).
int ParseParams(TRV_ConfigObj* params, int argc, char** argv);

// 1 when the command line holds "-password": its words are overwritten in
// place (the process list shows them no longer) and the client must not
// start, since the value is never used. 0 otherwise.
int WipeCommandLinePassword(int argc, char** argv);

// 1 when an argument is "-help" or "--help": the client prints
// TRV_ClientUsage() and starts nothing.
int IsClientHelpRequest(int argc, char** argv);

// How to start the client, with its options ("-help").
const char* TRV_ClientUsage();

// 1 when every option is one the client reads, given once, with its value
// where it takes one (a port a number to 65535), and no word comes before
// the first option; else 0 with the refusal's text (one line) in *refusal.
// Run on the arguments Qt has left (its own options taken away).
int CheckClientParams(int argc, char** argv, std::string* refusal);
