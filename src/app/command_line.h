// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' command line: `--help` and `--version` answer on standard
// output and end the program before the GUI exists, so they work without a
// display; every other argument is ignored, as it always was (Qt's own
// options, such as -platform, still reach Qt).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The version of the programs, as the project states it.
const char* Version();

enum class CommandLineProgram { kLadlewise, kPractice };

struct CommandLineAnswer {
  bool exit = false;  // the program ends here with `code`, having printed `text`
  int code = 0;
  std::string text;
};

// Reads `args` (argv without argv[0]). The first of --help and --version
// found decides; the help is in Chinese when `messages_locale` is a Chinese
// one (see MessagesLocale), else in English.
CommandLineAnswer ReadCommandLine(CommandLineProgram program,
                                  const std::vector<std::string_view>& args,
                                  std::string_view messages_locale);

// The locale of messages, by POSIX's order: LC_ALL, else LC_MESSAGES, else
// LANG; empty when none is set.
std::string MessagesLocale();

// For a main: reads the process's command line and, when it answers,
// prints the answer and returns true (the main returns `code`).
bool AnswerCommandLine(CommandLineProgram program, int argc, char** argv, int& code);

}  // namespace app
