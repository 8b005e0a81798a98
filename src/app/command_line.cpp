// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

// Answers the two informational options before anything else of the program runs.
// AnswerCommandLine gathers the arguments, takes the language from MessagesLocale and hands both
// to ReadCommandLine, which picks one of the texts below. ReadCommandLine neither prints nor reads
// the environment; output and its failures are handled in AnswerCommandLine alone.
constexpr char kHelpLadlewiseEn[] =
    "Usage: ladlewise [--help] [--version]\n"
    "Plays the browser restaurant game for you: signs in with your game account,\n"
    "looks after your restaurant and your friends', and in its automatic mode\n"
    "(挂机) patrols your restaurant and visits every friend on two timers.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Other arguments are ignored. The manual: man ladlewise.\n";

constexpr char kHelpLadlewiseZh[] =
    "用法：ladlewise [--help] [--version]\n"
    "替你玩网页餐厅游戏：用你的游戏帐号登录，照看你的餐厅和好友的餐厅；\n"
    "挂机时按两个定时器巡查自己的餐厅、拜访每一位好友。\n"
    "\n"
    "  --help     显示本帮助并退出\n"
    "  --version  显示版本并退出\n"
    "\n"
    "其他参数一概忽略。使用手册：man ladlewise\n";

// The sign-in names and passwords are repeated in the Chinese text below, so a change to one needs
// the same change in the other.
constexpr char kHelpPracticeEn[] =
    "Usage: ladlewise-practice [--help] [--version]\n"
    "The whole Ladlewise program against a practice world inside it (a game\n"
    "server and a login service on this computer's loopback interface): no\n"
    "account and no network are needed. Sign in as 123456789 with the password\n"
    "practice (or 987654321 with practice2) and the four characters of the\n"
    "captcha picture.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Other arguments are ignored. The manual: man ladlewise-practice.\n";

constexpr char kHelpPracticeZh[] =
    "用法：ladlewise-practice [--help] [--version]\n"
    "内含练习世界的 Ladlewise（游戏服务器和登录服务都在本机回环地址上），\n"
    "不需要帐号，也不需要联网。QQ号码 123456789、密码 practice（或\n"
    "987654321、密码 practice2），验证码为图片中的四个字符。\n"
    "\n"
    "  --help     显示本帮助并退出\n"
    "  --version  显示版本并退出\n"
    "\n"
    "其他参数一概忽略。使用手册：man ladlewise-practice\n";

constexpr char kVersionNotice[] =
    "Copyright 2026 The Ladlewise developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Looks at the first two characters only, so zh_CN.UTF-8 and zh_TW both match. An empty locale is
// fine: substr from position 0 just gives a shorter view, and the answer is English.
bool IsChinese(std::string_view locale) { return locale.substr(0, 2) == "zh"; }

}  // namespace

const char* Version() { return LADLEWISE_VERSION; }

CommandLineAnswer ReadCommandLine(CommandLineProgram program,
                                  const std::vector<std::string_view>& args,
                                  std::string_view messages_locale) {
  const bool practice = program == CommandLineProgram::kPractice;
  for (std::string_view arg : args) {
    if (arg == "--version") {
      // Returning from inside the loop lets the earlier option win: "--help --version" prints the
      // help. The version text is English in every locale.
      return {true, 0,
              std::string(practice ? "ladlewise-practice " : "ladlewise ") + Version() + "\n" +
                  kVersionNotice};
    }
    if (arg == "--help") {
      const bool zh = IsChinese(messages_locale);
      return {true, 0,
              practice ? (zh ? kHelpPracticeZh : kHelpPracticeEn)
                       : (zh ? kHelpLadlewiseZh : kHelpLadlewiseEn)};
    }
  }
  // The default answer has exit false, which tells AnswerCommandLine to let the program start.
  return {};
}

std::string MessagesLocale() {
  // An empty variable counts as unset, as setlocale(3) has it.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

// `code` is written only when the result is true. The views in `args` point into argv, so they
// stay valid for the whole call.
bool AnswerCommandLine(CommandLineProgram program, int argc, char** argv, int& code) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const CommandLineAnswer answer = ReadCommandLine(program, args, MessagesLocale());
  if (!answer.exit) return false;
  // stdout may buffer the text, so a write error can first show at the flush below; ferror also
  // catches one that happened earlier.
  std::fputs(answer.text.c_str(), stdout);
  // A closed or full stdout is a failure the caller should see (as
  // `ladlewise --version > /dev/full` does with GNU tools).
  code = std::fflush(stdout) == 0 && !std::ferror(stdout) ? answer.code : 1;
  // True even when printing failed: the program still ends, with code 1.
  return true;
}

}  // namespace app
