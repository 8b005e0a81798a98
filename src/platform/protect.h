// SPDX-License-Identifier: GPL-3.0-or-later
// Per-user protection of small secrets (the saved password digests): what a
// user's protected blob holds can be read back only with that user's key.
//
// The key is 32 random bytes in a file of the user's own configuration
// folder ($XDG_CONFIG_HOME/ladlewise/, else ~/.config/ladlewise/), made on
// first use with mode 0600 in a folder of mode 0700, written whole before it
// appears under its name. An existing folder or key that is not the user's
// own and private is refused (see problem()). A blob is a random
// 24-byte nonce followed by the libsodium secretbox of the secret, so the
// same secret never gives the same blob twice and a changed blob is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SecretProtector {
 public:
  // `key_folder` empty: the user's configuration folder (see above). Tests
  // give a folder of their own. The key is read (or made) here, once.
  explicit SecretProtector(std::string key_folder = "");
  ~SecretProtector();
  SecretProtector(const SecretProtector&) = delete;
  SecretProtector& operator=(const SecretProtector&) = delete;

  // False when no key could be read or made: Protect and Unprotect then
  // always fail.
  bool ready() const { return ready_; }
  // Why the key was refused, for the user, when it was found unsafe: its
  // folder or file owned by another user, the folder writable by others,
  // or the file open to them. "" otherwise (ready, or the key could not be
  // read or made at all).
  const std::string& problem() const { return problem_; }
  const std::string& key_path() const { return key_path_; }

  // The protected form of `secret`; nothing on failure.
  std::optional<std::string> Protect(std::string_view secret) const;
  // The secret back; nothing when the blob is damaged, too short, or was
  // protected under another key.
  std::optional<std::string> Unprotect(std::string_view blob) const;

 private:
  bool LoadOrMakeKey(const std::string& folder);

  bool ready_ = false;
  std::string problem_;
  std::string key_path_;
  unsigned char key_[32] = {};
};

// The folder the key lives in by default: $XDG_CONFIG_HOME/ladlewise when
// that is an absolute path, else $HOME/.config/ladlewise; "" when neither
// can be found.
std::string DefaultKeyFolder();

}  // namespace platform
