// SPDX-License-Identifier: GPL-3.0-or-later
// What the saved accounts and the per-user key refuse: a use.edb that is
// damaged or another program's (refused at open and left as it is), a key
// that is not the user's own and private (refused, as ssh refuses such a
// private key), and two first starts that race to make the key. And what
// the user is told: the store's and the key's refusal at start, a failed
// save after a login.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "login/login_flow.h"
#include "login/saved_accounts.h"
#include "platform/protect.h"
#include "platform/pump.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace login {
namespace {

using test_support::ReadFile;
using test_support::TempDir;

// Used both as the digest saved with an account and as the plain text the key tests seal. The
// checks only need the same string to come back.
const std::string kDigest = "0123456789ABCDEF0123456789ABCDEF";
const std::string kQq = std::to_string(sim::kDefaultPlayerQq);

// The statement is only EXPECTed, so a failure still reaches sqlite3_close and the handle does not
// outlive the helper. A missing file is created, which the foreign-database cases rely on.
void Sql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// A store of ours with enough records to span several pages.
void WriteStore(const std::string& folder, const platform::SecretProtector& protector) {
  SavedAccounts accounts(folder, protector);
  ASSERT_TRUE(accounts.Open());
  // The ids 10000 to 10299 are distinct, so no save can replace an earlier record and the file
  // grows with each.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(accounts.Save(std::to_string(10000 + i), kDigest));
}

TEST(StoreCheckTest, ADamagedOrForeignFileIsRefusedAndLeftAsItIs) {
  // One key serves every case, so a refusal below comes from the state of the file and not from
  // the key.
  TempDir keys;
  const platform::SecretProtector protector(keys.path());
  struct Case {
    const char* what;
    std::function<void(const std::string& file, const std::string& folder)> make;
    // The expected result of both Open and Save. False also turns on the comparison of the file's
    // bytes.
    bool opens;
  };
  const Case cases[] = {
      {"no file yet", [](const std::string&, const std::string&) {}, true},
      {"an empty file", [](const std::string& file, const std::string&) { std::ofstream{file}; },
       true},
      {"ours",
       [&](const std::string&, const std::string& folder) { WriteStore(folder, protector); }, true},
      {"ours with a damaged page",
       [&](const std::string& file, const std::string& folder) {
         WriteStore(folder, protector);
         // Opening for both in and out keeps the existing contents; out alone would truncate the
         // file.
         std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
         // Bytes 12288 to 16383 are overwritten. The SQLite header at the start stays intact, so
         // looking at the header alone would not reveal the damage.
         out.seekp(3 * 4096);
         out << std::string(4096, 'U');
       },
       false},
      {"another program's database",
       [](const std::string& file, const std::string&) {
         // A sound SQLite database without the store's table: only its schema shows that it is not
         // ours.
         Sql(file, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('mine')");
       },
       false},
      {"a table of our name but another shape",
       [](const std::string& file, const std::string&) {
         Sql(file, "CREATE TABLE usedate (id TEXT, pass TEXT)");
       },
       false},
      {"ours with a trigger added",
       [&](const std::string& file, const std::string& folder) {
         WriteStore(folder, protector);
         // The usedate table keeps its right shape, so checking the table alone would miss this.
         // Were the file accepted, the Save below would fire the trigger and delete all 300
         // records.
         Sql(file, "CREATE TRIGGER t AFTER INSERT ON usedate BEGIN DELETE FROM usedate; END");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir data;
    const std::string file = data / kSavedAccountsFile;
    c.make(file, data.path());
    // Taken before the store is opened, because Open may create the file and ReadFile needs one to
    // read.
    const bool existed = std::filesystem::exists(file);
    const std::string before = existed ? ReadFile(file) : "";
    SavedAccounts accounts(data.path(), protector);
    EXPECT_EQ(accounts.Open(), c.opens);
    // After a refused Open, Save must fail too instead of writing to the file.
    EXPECT_EQ(accounts.Save("20002", kDigest), c.opens);
    // Closed before the bytes are compared, so that anything written on closing would count as a
    // change.
    accounts.Close();
    ASSERT_TRUE(std::filesystem::exists(file));  // made when it was missing
    // Accepted files are not compared, since saving 20002 has just changed them.
    if (!c.opens) {
      EXPECT_EQ(ReadFile(file), before);
    }
  }
}

// Makes `path` belong to another user; false where this process may not.
bool GiveAway(const std::string& path) { return chown(path.c_str(), 54321, 54321) == 0; }

TEST(KeyCheckTest, AKeyThatIsNotTheUsersOwnAndPrivateIsRefused) {
  struct Case {
    const char* what;
    std::function<bool(const std::string& folder, const std::string& key)> spoil;
    bool ready;
  };
  const Case cases[] = {
      {"as made", [](const std::string&, const std::string&) { return true; }, true},
      {"a folder others may read",
       [](const std::string& folder, const std::string&) {
         // Readers can list the folder but cannot replace the key in it, so this stays acceptable.
         return chmod(folder.c_str(), 0755) == 0;
       },
       true},
      {"a folder others may write to",
       [](const std::string& folder, const std::string&) {
         // Write permission on the folder lets others swap the key file, however private the file
         // itself is.
         return chmod(folder.c_str(), 0777) == 0;
       },
       false},
      {"a folder of another user",
       [](const std::string& folder, const std::string&) { return GiveAway(folder); }, false},
      {"a key others may read",
       [](const std::string&, const std::string& key) { return chmod(key.c_str(), 0644) == 0; },
       false},
      {"a key of another user",
       [](const std::string&, const std::string& key) { return GiveAway(key); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir home;
    const std::string folder = home / "ladlewise";
    std::optional<std::string> sealed;
    std::string key_path;
    {
      // Scoped so that this object is gone before the spoiling; the second one has to take the key
      // from disk.
      const platform::SecretProtector first(folder);
      ASSERT_TRUE(first.ready());
      sealed = first.Protect(kDigest);
      key_path = first.key_path();
    }
    const std::string key = ReadFile(key_path);
    if (!c.spoil(folder, key_path)) GTEST_SKIP() << "cannot change owners here";
    const platform::SecretProtector again(folder);
    EXPECT_EQ(again.ready(), c.ready);
    EXPECT_EQ(again.problem().empty(), c.ready);
    if (!c.ready) {
      EXPECT_NE(again.problem().find(folder), std::string::npos) << again.problem();
      // Neither direction may work with a refused key: no old secret is opened and no new one
      // sealed.
      EXPECT_EQ(again.Unprotect(*sealed), std::nullopt);
      EXPECT_EQ(again.Protect(kDigest), std::nullopt);
    } else {
      EXPECT_EQ(again.Unprotect(*sealed), kDigest);
    }
    EXPECT_EQ(ReadFile(key_path), key);  // never replaced
  }
}

// Whether the starts collide depends on thread timing, hence eight threads in each of 40 rounds
// with a fresh folder.
TEST(KeyCheckTest, FirstStartsAtOnceAllGetTheOneKeyWhole) {
  for (int round = 0; round < 40; ++round) {
    TempDir home;
    const std::string folder = home / "ladlewise";
    constexpr int kStarts = 8;
    // Sized beforehand, so each thread writes only its own slot and the vector never reallocates
    // under them.
    std::vector<std::unique_ptr<platform::SecretProtector>> made(kStarts);
    std::vector<std::thread> starts;
    for (int i = 0; i < kStarts; ++i) {
      starts.emplace_back(
          [&made, &folder, i] { made[i] = std::make_unique<platform::SecretProtector>(folder); });
    }
    for (std::thread& start : starts) start.join();
    // Sealed by one object and opened by all eight: a start that kept a different key would fail
    // to get the digest back.
    const std::optional<std::string> sealed = made[0]->Protect(kDigest);
    for (const auto& protector : made) {
      ASSERT_TRUE(protector->ready()) << "round " << round;
      EXPECT_EQ(protector->Unprotect(sealed.value_or("")), kDigest) << "round " << round;
    }
    // Only the key itself is left in the folder.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"protect.key"}) << "round " << round;
  }
}

// The program's side: what the user is told.
class StoreMessagesTest : public testing::Test {
 protected:
  // A test may stop at a failed assertion with windows still open, so whichever remain are closed
  // before the application is released.
  void TearDown() override {
    if (application_ && !application_->finished()) {
      application_->login_window().RequestClose();
      if (application_->has_game()) application_->game().window.Destroy();
    }
    application_.reset();
  }
  void Start(const std::string& key_folder) {
    app::ApplicationHooks hooks;
    hooks.key_folder = key_folder;
    application_ =
        std::make_unique<app::Application>(world_.SettingsFor(data_.path()), hooks, http_);
    application_->Start();
  }
  void SignInRemembering() {
    LoginWindow& w = application_->login_window();
    w.组合框1.SetText(kQq);
    w.编辑框QQ密码.SetText("practice");
    w.编辑框3.SetText(world_.login().CurrentCaptcha());
    w.选择框1.SetChecked(true);
    w.按钮1.Click();
    ASSERT_TRUE(w.destroyed());
  }

  // Declared first, so the time scale is set before the other members are built and restored after
  // they are gone.
  const test_support::ScopedTimeScale scale_{20};
  test_support::PracticeWorld world_;
  TempDir data_, keys_;
  web::HttpClient http_;
  test_support::RecordingAnswerer answerer_;
  std::unique_ptr<app::Application> application_;
};

TEST_F(StoreMessagesTest, ARefusedKeyIsToldAtStartAndTheDigestIsNotSaved) {
  const std::string folder = keys_ / "ladlewise";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  Start(folder);
  ASSERT_EQ(answerer_.asked.size(), 1u);
  EXPECT_NE(answerer_.asked[0].text.find(folder), std::string::npos) << answerer_.asked[0].text;
  SignInRemembering();
  // The refused key does not block the login; it only adds this second message, about the save.
  ASSERT_EQ(answerer_.asked.size(), 2u);
  EXPECT_EQ(answerer_.asked[1].text, kSaveFailedText);
  EXPECT_EQ(answerer_.asked[1].title, kSaveFailedTitle);
  EXPECT_FALSE(std::filesystem::exists(folder + "/protect.key"));
  // A usable key from another folder lets the same store be opened, to show that the failed save
  // left no account behind.
  platform::SecretProtector reader(keys_ / "other");
  SavedAccounts accounts(data_.path(), reader);
  ASSERT_TRUE(accounts.Open());
  EXPECT_TRUE(accounts.Ids().empty());
}

TEST_F(StoreMessagesTest, ASaveThatFailsIsToldAfterTheLogin) {
  Start(keys_.path());
  ASSERT_TRUE(answerer_.asked.empty());
  // Another program holds the file locked for the whole sign-in.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data_ / kSavedAccountsFile).c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first read or write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  SignInRemembering();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_EQ(answerer_.asked.size(), 1u);
  EXPECT_EQ(answerer_.asked[0].text, kSaveFailedText);
  // A failed save costs only the remembered account: the game still opens.
  EXPECT_TRUE(application_->game().window.visible());
}

TEST_F(StoreMessagesTest, ADamagedStoreIsToldAtStartAndLeftAsItIs) {
  const std::string file = data_ / kSavedAccountsFile;
  // The same key folder is given to Start below, so the key is good and only the damage can cause
  // the refusal.
  WriteStore(data_.path(), platform::SecretProtector(keys_.path()));
  {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites bytes 8192 to 12287. The enclosing block closes the stream, so the damage is on
    // disk before the file is read back.
    out.seekp(2 * 4096);
    out << std::string(4096, 'U');
  }
  const std::string before = ReadFile(file);
  Start(keys_.path());
  ASSERT_EQ(answerer_.asked.size(), 1u);
  EXPECT_EQ(answerer_.asked[0].text, app::kAccountsFailedText);
  EXPECT_TRUE(application_->login_window().组合框1.items().empty());
  SignInRemembering();
  ASSERT_EQ(answerer_.asked.size(), 2u);
  EXPECT_EQ(answerer_.asked[1].text, kSaveFailedText);
  // Compared after both the start and the failed save, so neither may have repaired, replaced or
  // extended the file.
  EXPECT_EQ(ReadFile(file), before);
}

}  // namespace
}  // namespace login
