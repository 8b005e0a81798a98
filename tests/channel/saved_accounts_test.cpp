// SPDX-License-Identifier: GPL-3.0-or-later
// The saved accounts on a real SQLite file in a temporary folder, their
// protection under a per-user key, and the login window's use of them.
#include "login/saved_accounts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "login/login_flow.h"
#include "login/login_window.h"
#include "platform/protect.h"
#include "shell/settings.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/temp_dir.h"
#include "web/http_client.h"

namespace login {
namespace {

using test_support::ReadFile;
using test_support::TempDir;

// Two distinct digests, so a lookup shows which Save its answer came from.
const std::string kDigestA = "0123456789ABCDEF0123456789ABCDEF";
const std::string kDigestB = "FEDCBA9876543210FEDCBA9876543210";

class SavedAccountsTest : public testing::Test {
 protected:
  // Nothing in the fixture creates this subfolder, so the protector has to make it, and the
  // permission test can check the mode it was given.
  std::string KeyFolder() const { return keys_ / "ladlewise"; }
  TempDir data_;
  TempDir keys_;
  // Must stay below keys_: members are built in declaration order, and this initialiser calls
  // KeyFolder(), which reads keys_.
  platform::SecretProtector protector_{KeyFolder()};
};

TEST_F(SavedAccountsTest, OneRecordPerNumberInTheOrderAddedAcrossReopening) {
  {
    // The inner scope destroys this store before the next one opens, so the later answers can come
    // only from the file.
    SavedAccounts accounts(data_.path(), protector_);
    ASSERT_TRUE(accounts.Open());
    // The padding is dropped before storing: this record is listed as "10001", and the third Save
    // finds it under that number.
    EXPECT_TRUE(accounts.Save("  10001 ", kDigestA));
    EXPECT_TRUE(accounts.Save("20002", kDigestA));
    EXPECT_TRUE(accounts.Save("10001", kDigestB));  // replaces, keeps its place
    EXPECT_TRUE(accounts.Save("30003", kDigestB));
  }
  SavedAccounts reopened(data_.path(), protector_);
  ASSERT_TRUE(reopened.Open());
  // A replacement done as delete and insert would give 20002, 30003, 10001 here.
  EXPECT_EQ(reopened.Ids(), (std::vector<std::string>{"10001", "20002", "30003"}));
  EXPECT_EQ(reopened.LookUp("10001"), kDigestB);
  EXPECT_EQ(reopened.LookUp(" 20002  "), kDigestA);
  EXPECT_EQ(reopened.LookUp("40004"), std::nullopt);
}

TEST_F(SavedAccountsTest, NumbersAreValuesNotSql) {
  SavedAccounts accounts(data_.path(), protector_);
  ASSERT_TRUE(accounts.Open());
  ASSERT_TRUE(accounts.Save("10001", kDigestA));
  // Pasted between quotes in a WHERE clause, this would read id = '1' OR '1'='1', match each row
  // and return the digest of 10001.
  const std::string hostile = "1' OR '1'='1";
  EXPECT_EQ(accounts.LookUp(hostile), std::nullopt);
  ASSERT_TRUE(accounts.Save(hostile, kDigestB));
  // If this ran as SQL, the table would be gone and the lookups and the count of three below would
  // fail.
  ASSERT_TRUE(accounts.Save("x'); DROP TABLE usedate; --", kDigestB));
  EXPECT_EQ(accounts.LookUp("10001"), kDigestA);
  EXPECT_EQ(accounts.LookUp(hostile), kDigestB);
  EXPECT_EQ(accounts.Ids().size(), 3u);
}

TEST_F(SavedAccountsTest, TheFileHoldsNoDigestInTheClear) {
  {
    SavedAccounts accounts(data_.path(), protector_);
    ASSERT_TRUE(accounts.Open());
    ASSERT_TRUE(accounts.Save("10001", kDigestA));
    // Overwriting puts two digests through the store; neither the replaced one nor the current one
    // may be readable in the file.
    ASSERT_TRUE(accounts.Save("10001", kDigestB));
  }
  const std::string file = ReadFile(data_ / kSavedAccountsFile);
  ASSERT_NE(file.find("10001"), std::string::npos);  // the file is the one written
  EXPECT_EQ(file.find(kDigestA), std::string::npos);
  EXPECT_EQ(file.find(kDigestB), std::string::npos);
  EXPECT_EQ(file.find("0123456789abcdef"), std::string::npos);
}

// The store is its owner's alone wherever it lies, under any umask, and a
// store an earlier version left open to others is closed to them.
TEST_F(SavedAccountsTest, TheStoreIsTheOwnersAlone) {
  const mode_t umask_before = ::umask(022);
  const std::string path = data_ / kSavedAccountsFile;
  const auto mode = [](const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 0777 : 01000u;
  };
  {
    SavedAccounts accounts(data_.path(), protector_);
    ASSERT_TRUE(accounts.Open());
    EXPECT_EQ(mode(path), 0600u);
    ASSERT_TRUE(accounts.Save("10001", kDigestA));
    EXPECT_EQ(mode(path), 0600u);
  }
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  SavedAccounts reopened(data_.path(), protector_);
  ASSERT_TRUE(reopened.Open());
  EXPECT_EQ(mode(path), 0600u);
  EXPECT_EQ(reopened.LookUp("10001"), kDigestA);
  ::umask(umask_before);
}

TEST_F(SavedAccountsTest, KeyFileIsPrivateAndBlobsAreSealed) {
  // The keyword struct is needed because the function stat has the same name.
  struct stat folder {
  }, key{};
  ASSERT_TRUE(protector_.ready());
  ASSERT_EQ(stat(KeyFolder().c_str(), &folder), 0);
  ASSERT_EQ(stat(protector_.key_path().c_str(), &key), 0);
  // The mask drops the file type bits, leaving the permissions to compare.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(key.st_mode & 0777, 0600u);
  EXPECT_EQ(key.st_size, 32);

  const std::optional<std::string> one = protector_.Protect(kDigestA);
  const std::optional<std::string> two = protector_.Protect(kDigestA);
  ASSERT_TRUE(one && two);
  EXPECT_NE(*one, *two);  // a fresh nonce each time
  EXPECT_EQ(protector_.Unprotect(*one), kDigestA);
  std::string tampered = *one;
  // One flipped bit must make the whole blob invalid, not yield a slightly different digest.
  tampered.back() ^= 1;
  EXPECT_EQ(protector_.Unprotect(tampered), std::nullopt);
  // Thirty bytes are fewer than the 32 characters sealed, so a cut blob must give nothing, not a
  // partial digest.
  EXPECT_EQ(protector_.Unprotect(one->substr(0, 30)), std::nullopt);

  // The same folder gives the same key back; a damaged key file gives none.
  platform::SecretProtector again(KeyFolder());
  EXPECT_EQ(again.Unprotect(*one), kDigestA);
  { std::ofstream(protector_.key_path(), std::ios::trunc) << "short"; }
  // The temporary stream closed at the end of its statement, so this protector finds five bytes
  // where 32 belong.
  platform::SecretProtector damaged(KeyFolder());
  EXPECT_FALSE(damaged.ready());
  EXPECT_EQ(damaged.Protect(kDigestA), std::nullopt);
}

TEST_F(SavedAccountsTest, StoresThatCannotBeOpenedDoNothing) {
  std::filesystem::create_directory(data_ / "dir_named_use_edb");
  // A directory stands where the database file should be, so the path exists but cannot be opened
  // as one.
  std::filesystem::create_directory(data_ / "dir_named_use_edb/use.edb");
  std::filesystem::create_directory(data_ / "garbage");
  const std::string garbage = std::string(4096, 'x') + "not a database";
  { std::ofstream(data_ / "garbage/use.edb", std::ios::binary) << garbage; }

  for (const std::string& folder :
       {data_ / "missing_folder", data_ / "dir_named_use_edb", data_ / "garbage"}) {
    SavedAccounts accounts(folder, protector_);
    EXPECT_FALSE(accounts.Open()) << folder;
    EXPECT_FALSE(accounts.is_open());
    EXPECT_FALSE(accounts.Save("10001", kDigestA));
    EXPECT_TRUE(accounts.Ids().empty());
    EXPECT_EQ(accounts.LookUp("10001"), std::nullopt);
    EXPECT_FALSE(accounts.Clear());
  }
  // Neither the failed Open nor the calls after it may overwrite or recreate a file that is not a
  // database.
  EXPECT_EQ(ReadFile(data_ / "garbage/use.edb"), garbage);
}

// The login window's side: choosing, clearing, another user's record.
class LoginWindowAccountsTest : public SavedAccountsTest {
 protected:
  // The record is sealed with the fixture's key, so the folder passed to OpenWindow decides
  // whether the window can read it.
  void SetUp() override {
    SavedAccounts writer(data_.path(), protector_);
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Save("10001", kDigestA));
  }

  // A window bound to a store opened with the key in `key_folder`.
  void OpenWindow(const std::string& key_folder) {
    reader_protector_ = std::make_unique<platform::SecretProtector>(key_folder);
    accounts_ = std::make_unique<SavedAccounts>(data_.path(), *reader_protector_);
    ASSERT_TRUE(accounts_->Open());
    flow_ = std::make_unique<LoginFlow>(window_, http_, settings_, *accounts_, HandOver{});
    BindLoginWindow(window_, *flow_, *accounts_, [this] { ++main_window_destroyed_; });
    FillAccountList(window_, *accounts_);
    // A marker set after binding and filling: if it is still there after a choice, the handler
    // left the box alone.
    window_.编辑框QQ密码.SetText("typed");
  }

  LoginWindow window_;
  web::HttpClient http_;
  shell::Settings settings_ = shell::Settings::Defaults();
  // These three are destroyed in reverse order, so the flow goes before the store, and the store
  // before its protector.
  std::unique_ptr<platform::SecretProtector> reader_protector_;
  std::unique_ptr<SavedAccounts> accounts_;
  std::unique_ptr<LoginFlow> flow_;
  int main_window_destroyed_ = 0;
};

TEST_F(LoginWindowAccountsTest, ChoosingASavedNumberFillsItsDigest) {
  OpenWindow(KeyFolder());
  ASSERT_EQ(window_.组合框1.items(), (std::vector<std::string>{"10001"}));
  window_.组合框1.Choose(0);
  EXPECT_EQ(window_.组合框1.text(), "10001");
  EXPECT_EQ(window_.编辑框QQ密码.text(), kDigestA);
}

TEST_F(LoginWindowAccountsTest, ARecordOfAnotherKeyLeavesThePasswordBoxAlone) {
  // An empty folder leads to a different key. The number itself is stored in the clear, so row 0
  // can still be chosen, but its digest cannot be unsealed.
  TempDir other_user;
  OpenWindow(other_user.path());
  window_.组合框1.Choose(0);
  EXPECT_EQ(window_.编辑框QQ密码.text(), "typed");
}

TEST_F(LoginWindowAccountsTest, ClearingEmptiesTheStoreButNotTheList) {
  OpenWindow(KeyFolder());
  window_.按钮3.Click();
  EXPECT_EQ(window_.组合框1.items(), (std::vector<std::string>{"10001"}));
  // The row outlived its record, so the lookup finds nothing and the typed text stays.
  window_.组合框1.Choose(0);
  EXPECT_EQ(window_.编辑框QQ密码.text(), "typed");
  EXPECT_TRUE(accounts_->Ids().empty());
  // A second store on the same folder shows that the clearing reached the file, not just the open
  // object.
  SavedAccounts reopened(data_.path(), protector_);
  ASSERT_TRUE(reopened.Open());
  EXPECT_TRUE(reopened.Ids().empty());
}

TEST_F(LoginWindowAccountsTest, ClosingTheWindowClosesTheStoreAndTheMainWindow) {
  OpenWindow(KeyFolder());
  window_.RequestClose();
  EXPECT_TRUE(window_.destroyed());
  EXPECT_EQ(main_window_destroyed_, 1);
  // The store object outlives the window here; only its database is closed, so asking it is still
  // valid.
  EXPECT_FALSE(accounts_->is_open());
}

}  // namespace
}  // namespace login
