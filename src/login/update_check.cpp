// SPDX-License-Identifier: GPL-3.0-or-later
#include "login/update_check.h"

#include <spawn.h>
#include <sys/types.h>

#include "platform/controls.h"
#include "platform/text.h"
#include "web/http_client.h"

extern char** environ;

namespace login {

void OpenInBrowser(const std::string& address) {
  // The address is one argument of its own, never part of a command line:
  // nothing in it can reach a shell. The child is left to run (the program
  // ends right after Yes); SIGCHLD is not ours to change here, so it stays
  // unreaped until then.
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
}

UpdateOutcome CheckForUpdate(web::HttpClient& http, const std::string& update_host,
                             const std::string& web_site, const AddressOpener& open) {
  const std::string body = http.FetchOnWorker("http://" + update_host + "/ver5.txt");
  if (platform::ToInt64(body) <= kOwnVersion) return UpdateOutcome::kGoOn;
  const platform::MessageAnswer answer =
      platform::ShowMessageBox(kUpdateQuestion, kUpdateTitle, platform::MessageButtons::kYesNo);
  if (answer != platform::MessageAnswer::kYes) return UpdateOutcome::kGoOn;
  if (open) open(web_site);
  return UpdateOutcome::kEndProgram;
}

}  // namespace login
