// SPDX-License-Identifier: GPL-3.0-or-later
// The update check at start: "/ver5.txt" on the update host names the
// latest version; a number above ours offers to open the web site.
#pragma once

#include <functional>
#include <string>

namespace web {
class HttpClient;
}

namespace login {

inline constexpr int kOwnVersion = 5;
inline constexpr char kUpdateQuestion[] = "目前有更新版本发布，是否查看最新版本？";
inline constexpr char kUpdateTitle[] = "信息：";

// Opens an address in the user's browser without waiting for it.
using AddressOpener = std::function<void(const std::string& address)>;

// Runs `xdg-open` with the address as its one argument, no shell in
// between, and does not wait for it. A failed start is not reported.
void OpenInBrowser(const std::string& address);

enum class UpdateOutcome {
  kGoOn,        // no newer version, no answer, or the user said No
  kEndProgram,  // the user said Yes: the site has been opened
};

// Asks the update host; when the leading digits of its body exceed our
// version, asks the user and, on Yes, opens `web_site` with `open`.
// Failures of every kind count as version 0.
UpdateOutcome CheckForUpdate(web::HttpClient& http, const std::string& update_host,
                             const std::string& web_site, const AddressOpener& open);

}  // namespace login
