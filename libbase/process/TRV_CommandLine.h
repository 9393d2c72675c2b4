// Command lines as argument vectors. A configured command line is split
// once into its words the way a POSIX shell splits words, but nothing is
// expanded or interpreted: no variables, no command substitution, no
// globbing, no "~", and ";", "|", "&", "<", ">" are ordinary characters.
// The words are then handed to the child-process runner (TRV_Process) as
// they are, without a shell. Plain functions; thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Splits commandLine into words:
// - blanks (space, tab, CR, LF) separate words;
// - '...' keeps everything up to the next ' literally;
// - "..." keeps everything up to the next unescaped " literally, where a
//   backslash escapes only $ ` " \ and a line end (removed);
// - outside quotes a backslash takes the next character literally
//   (a backslash before a line end removes both);
// - quotes join with the text around them ("a"'b'c is the word abc), and
//   "" or '' alone is an empty word.
// Gives 1 with the words in *words (replaced); 0 for an unterminated quote
// or a backslash at the very end, with the reason in the error buffer when
// one is given. An empty or blank line gives 1 with no words.
int TRV_SplitCommandLine(const char* commandLine, std::vector<std::string>* words, char* errorText = nullptr,
                         uint32_t capacity = 0);

// Writes the words as one line that TRV_SplitCommandLine reads back into
// the same words: a word made only of safe characters (letters, digits and
// "%+,-./:=@_") stays as it is, any other is put in single quotes (a quote
// inside becomes '\''). For messages and for storing an argument vector.
std::string TRV_JoinCommandLine(const std::vector<std::string>& words);

// A program's own argument vector: the value words of the named options
// ("-name" and the words after it up to the next word that starts with
// "-") are overwritten in place with "x", so that the process list no
// longer shows them. 1 when one of the options was given, else 0.
int TRV_WipeArgumentValues(int argc, char** argv, const std::vector<std::string>& names);
