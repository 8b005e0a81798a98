// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in end to end: the real start-up, HTTP client and cookie store
// against the practice world's login service and game server over
// loopback, on the real Qt event loop.
#include "login/login_flow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "login/digest.h"
#include "login/saved_accounts.h"
#include "platform/protect.h"
#include "shell/account_settings.h"
#include "platform/pump.h"
#include "raw_server.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace login {
namespace {

using sim::RequestKind;
using test_support::PracticeWorld;
using test_support::RecordingAnswerer;
using test_support::TempDir;
using Clock = std::chrono::steady_clock;

const std::string kQq = std::to_string(sim::kDefaultPlayerQq);

// std::tolower is undefined for negative values other than EOF, and plain char may be signed, so
// the byte goes through unsigned char first.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class LoginFlowTest : public testing::Test {
 protected:
  // A request the game server logged as a violation fails whichever test caused it. A test that
  // left the application running gets it wound down here: the login window is asked to close
  // first, then the main window is destroyed. The reset happens while the whole fixture is still
  // alive, because the window observer writes login_gone_at_ and the log-out hook uses http_ and
  // settings_.
  void TearDown() override {
    for (const auto& v : world_.game().log().Violations())
      ADD_FAILURE() << "violation: " << v.reason;
    if (application_ && !application_->finished()) {
      application_->login_window().RequestClose();
      if (application_->has_game()) application_->game().window.Destroy();
    }
    application_.reset();
  }

  void Start() {
    app::ApplicationHooks hooks;
    hooks.key_folder = keys_.path();
    hooks.log_folder = log_folder_;
    hooks.settings_folder = settings_folder_;
    hooks.log_out = [this] { web::LogOut(http_, settings_.logout_host); };
    application_ = std::make_unique<app::Application>(settings_, hooks, http_);
    application_->Start();
    ASSERT_TRUE(application_->has_game());
    // Record when the login window goes (no backend observes it here).
    window().observer = [this](platform::Window&, platform::Window::WindowChange change) {
      if (change == platform::Window::WindowChange::kDestroyed) login_gone_at_ = Clock::now();
    };
  }

  LoginWindow& window() { return application_->login_window(); }
  LoginFlow& flow() { return application_->login_flow(); }
  shell::SessionState& session() { return application_->game().session; }

  // Fills the boxes with SetText, not key by key, so a test can also put in texts that typing
  // would refuse.
  void Type(const std::string& qq, const std::string& password, const std::string& captcha) {
    window().组合框1.SetText(qq);
    window().编辑框QQ密码.SetText(password);
    window().编辑框3.SetText(captcha);
  }

  // Opens a store of its own on the application's data and key folders, so it reports what was
  // really written there and not what the login window shows.
  std::vector<std::string> SavedIds() {
    platform::SecretProtector protector(keys_.path());
    SavedAccounts accounts(data_.path(), protector);
    EXPECT_TRUE(accounts.Open());
    return accounts.Ids();
  }

  const test_support::ScopedTimeScale scale_{20};
  PracticeWorld world_;
  TempDir data_;
  TempDir keys_;
  shell::Settings settings_ = world_.SettingsFor(data_.path());
  web::HttpClient http_;
  RecordingAnswerer answerer_;
  std::unique_ptr<app::Application> application_;
  Clock::time_point login_gone_at_{};
  std::string log_folder_;       // empty: no account lock
  std::string settings_folder_;  // empty: no settings kept
};

TEST_F(LoginFlowTest, SetUpLoadsTheCaptchaAndRemovesTheStaleTempFile) {
  { std::ofstream("VBRT3.TMP") << "left over"; }
  Start();
  // F_OK asks only whether the file exists, so a non-zero result means the start-up removed the
  // one written above into the working directory.
  EXPECT_NE(access("VBRT3.TMP", F_OK), 0);
  // The eight bytes are the PNG signature, which shows that a real picture arrived and not some
  // error text.
  EXPECT_EQ(window().画板1.image().substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(world_.login().captcha_requests(), 1);
  EXPECT_TRUE(answerer_.asked.empty());
  EXPECT_TRUE(window().visible());
  EXPECT_FALSE(application_->game().window.visible());
  EXPECT_FALSE(window().选择框1.checked());
}

// The data folder is pointed at a path that does not exist before Start reads the settings. One
// message with an OK button must come up, the account list stays empty, and the captcha and the
// sign-in button work as usual.
TEST_F(LoginFlowTest, AStoreThatCannotBeOpenedIsReportedAndTheStartGoesOn) {
  settings_.data_dir = data_ / "no_such_folder";
  Start();
  ASSERT_EQ(answerer_.asked.size(), 1u);
  EXPECT_EQ(answerer_.asked[0].text, app::kAccountsFailedText);
  EXPECT_EQ(answerer_.asked[0].title, app::kAccountsFailedTitle);
  EXPECT_EQ(answerer_.asked[0].buttons, platform::MessageButtons::kOk);
  EXPECT_TRUE(window().组合框1.items().empty());
  EXPECT_FALSE(window().画板1.image().empty());
  EXPECT_TRUE(window().按钮1.enabled());
}

TEST_F(LoginFlowTest, SuccessHandsOverThenRefreshesThenCloses) {
  Start();
  const std::string code = world_.login().CurrentCaptcha();
  Type(kQq, "practice", Lower(code));
  window().选择框1.SetChecked(true);
  window().按钮1.Click();

  const auto sign_ins = world_.login().SignIns();
  ASSERT_EQ(sign_ins.size(), 1u);
  ASSERT_TRUE(sign_ins[0].accepted) << sign_ins[0].reason;
  // The captcha travels as typed; only the digest saw it upper-cased.
  EXPECT_NE(sign_ins[0].query.find("&verifycode=" + Lower(code) + "&"), std::string::npos);

  EXPECT_EQ(session().加密, sign_ins[0].skey);
  EXPECT_EQ(session().加密.size(), 10u);
  EXPECT_EQ(session().我的求求, kQq);
  EXPECT_TRUE(application_->game().window.visible());
  EXPECT_TRUE(window().destroyed());
  EXPECT_FALSE(window().visible());
  EXPECT_EQ(window().标签3.text(), kHandOverText);
  EXPECT_EQ(window().编辑框QQ密码.text(), "");
  EXPECT_TRUE(answerer_.asked.empty());
  EXPECT_EQ(SavedIds(), (std::vector<std::string>{kQq}));

  // The recipes, then the own restaurant, under the issued session, and
  // both before the login window went.
  const auto requests = world_.game().log().Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, RequestKind::k菜谱);
  EXPECT_EQ(requests[1].kind, RequestKind::k刷自己);
  for (const auto& r : requests) {
    EXPECT_EQ(r.session_key, sign_ins[0].skey);
    EXPECT_EQ(r.qq, sim::kDefaultPlayerQq);
  }
  EXPECT_LT(requests[1].received, login_gone_at_);
  EXPECT_LT(requests[0].received, requests[1].received);

  // Then both friend lists, 校友 first, before the window went; once both
  // replies are in, the list holds the 校友 friends above the 空间 ones.
  const auto pengyou = world_.game().log().Requests(RequestKind::k刷好友1);
  const auto qzone = world_.game().log().Requests(RequestKind::k刷好友2);
  ASSERT_EQ(pengyou.size(), 1u);
  ASSERT_EQ(qzone.size(), 1u);
  EXPECT_LT(requests[1].received, pengyou[0].received);
  EXPECT_LT(pengyou[0].received, qzone[0].received);
  EXPECT_LT(qzone[0].received, login_gone_at_);
  const platform::ListView& list = application_->game().window.超级列表框3;
  ASSERT_TRUE(platform::PumpUntil([&] { return list.RowCount() == 4; }, 20000));
  EXPECT_EQ(list.Cell(0, 7), "校友");
  EXPECT_EQ(list.Cell(1, 7), "校友");
  EXPECT_EQ(list.Cell(2, 7), "空间");
  EXPECT_EQ(list.Cell(3, 7), "空间");
}

// All three boxes get blanks on both sides. The service must see the bare number straight after
// "u=", while the session keeps the text exactly as entered.
TEST_F(LoginFlowTest, BlanksAreTrimmedForTheRequestsButKeptInTheSession) {
  Start();
  Type("  " + kQq + " ", "  practice ", "  " + world_.login().CurrentCaptcha() + " ");
  window().按钮1.Click();  // "记住密码" unticked

  const auto sign_ins = world_.login().SignIns();
  ASSERT_EQ(sign_ins.size(), 1u);
  ASSERT_TRUE(sign_ins[0].accepted) << sign_ins[0].reason;
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(sign_ins[0].query.rfind("u=" + kQq + "&p=", 0), 0u);
  EXPECT_EQ(session().我的求求, "  " + kQq + " ");
  EXPECT_TRUE(window().destroyed());
  EXPECT_TRUE(SavedIds().empty());  // nothing saved without the tick
}

TEST_F(LoginFlowTest, FailuresShowTheMessageLoadANewCaptchaAndKeepTheWindow) {
  Start();
  struct Attempt {
    const char* name;
    std::string qq, password;
    bool right_captcha;
  };
  const Attempt attempts[] = {
      {"wrong password", kQq, "wrong", true},
      {"wrong captcha", kQq, "practice", false},
      {"unknown number", "10001", "practice", true},
  };
  int captchas = world_.login().captcha_requests();
  for (const Attempt& a : attempts) {
    answerer_.asked.clear();
    const std::string code = world_.login().CurrentCaptcha();
    const std::string picture = window().画板1.image();
    const std::string captcha = a.right_captcha ? code : "ZZZZ";
    Type(a.qq, a.password, captcha);
    window().按钮1.Click();

    ASSERT_EQ(answerer_.asked.size(), 1u) << a.name;
    EXPECT_EQ(answerer_.asked[0].text, kLoginFailedText) << a.name;
    EXPECT_EQ(answerer_.asked[0].title, kLoginFailedTitle) << a.name;
    EXPECT_EQ(world_.login().captcha_requests(), ++captchas) << a.name;
    EXPECT_NE(window().画板1.image(), picture) << a.name;
    EXPECT_FALSE(window().destroyed()) << a.name;
    EXPECT_TRUE(window().visible()) << a.name;
    EXPECT_EQ(window().组合框1.text(), a.qq) << a.name;
    // The password has served once its digest was made.
    EXPECT_EQ(window().编辑框QQ密码.text(), "") << a.name;
    // What was typed read the picture that is gone.
    EXPECT_EQ(window().编辑框3.text(), "") << a.name;
    EXPECT_FALSE(application_->game().window.visible()) << a.name;
    EXPECT_EQ(session().加密, "") << a.name;
    EXPECT_EQ(session().我的求求, "我的") << a.name;
  }
  EXPECT_EQ(world_.game().log().RequestCount(), 0u);

  // The captcha loaded after the failure is the one the next sign-in uses.
  Type(kQq, "practice", world_.login().CurrentCaptcha());
  window().按钮1.Click();
  EXPECT_TRUE(world_.login().SignIns().back().accepted) << world_.login().SignIns().back().reason;
  EXPECT_TRUE(window().destroyed());
}

// Texts the boxes would refuse when typed but may still hold (set by the
// program, or a number saved by an older version): the sign-in goes out
// whole, with what they hold percent-encoded in the local code page.
TEST_F(LoginFlowTest, ASignInWithUntypeableTextsGoesOutWhole) {
  Start();
  struct Case {
    std::string qq, captcha;
    std::string u, verifycode;  // as the service receives them
  };
  // Each character would damage the query if sent raw: "#" starts a fragment and would cut off the
  // rest, and "&p=" would add a second password parameter. The blank must become %20, and 号 is the
  // two bytes BA C5 in GBK. The sign-ins are all refused, which keeps the window open for the next
  // case.
  const Case cases[] = {
      {kQq, "ab#cd", kQq, "ab%23cd"},
      {kQq, "ab cd", kQq, "ab%20cd"},
      {"12345号", "ABCD", "12345%BA%C5", "ABCD"},
      {"1&p=2", "a=b", "1%26p%3D2", "a%3Db"},
  };
  for (const Case& c : cases) {
    const std::size_t before = world_.login().SignIns().size();
    answerer_.asked.clear();
    Type(c.qq, "practice", c.captcha);
    window().按钮1.Click();
    const auto sign_ins = world_.login().SignIns();
    ASSERT_EQ(sign_ins.size(), before + 1) << c.captcha;
    const std::string& query = sign_ins.back().query;
    EXPECT_EQ(query.rfind("u=" + c.u + "&p=", 0), 0u) << query;
    EXPECT_NE(query.find("&verifycode=" + c.verifycode + "&aid=15000102&u1="), std::string::npos)
        << query;
    // The last parameter is still at the end, so nothing after the odd characters was lost.
    EXPECT_TRUE(query.ends_with("&fp=loginerroralert")) << query;
    ASSERT_EQ(answerer_.asked.size(), 1u);
    EXPECT_EQ(answerer_.asked[0].text, kLoginFailedText);
  }
}

TEST_F(LoginFlowTest, AnAcceptedSignInIsNotEnoughWithoutTheWordOnTheLandingPage) {
  // The landing page comes from a social site that knows no session.
  sim::World elsewhere;
  sim::LoginService other_site(elsewhere);
  other_site.Start(0);
  // Only the landing page moves to the other site. The sign-in itself still goes to the practice
  // world's service and is accepted there, so the failure message can come only from the landing
  // page check.
  settings_.social_site_host = other_site.host();
  Start();
  Type(kQq, "practice", world_.login().CurrentCaptcha());
  window().按钮1.Click();
  ASSERT_TRUE(world_.login().SignIns().back().accepted);
  EXPECT_EQ(other_site.landing_requests(), 1);
  ASSERT_EQ(answerer_.asked.size(), 1u);
  EXPECT_EQ(answerer_.asked[0].text, kLoginFailedText);
  EXPECT_FALSE(window().destroyed());
}

// The session key is the login service's own "skey", however the web side
// around it behaves: a landing page that redirects, a cookie whose name
// contains "skey", a second host (the update check's) that tries to plant
// one for the login service's address.
TEST_F(LoginFlowTest, TheSessionKeyIsTheServicesOwnSkey) {
  sim::World elsewhere;
  sim::LoginService second_host(elsewhere);
  second_host.Start(0, "127.1.0.1");
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"landing page redirects", [this] { world_.login().SetRedirectLanding(true); }},
      {"p_skey beside skey", [this] { world_.login().SetOverlappingCookieNames(true); }},
      {"skey planted by the update host",
       [this, &second_host] {
         second_host.SetPlantedCookies({"skey=@PLANTED00; Domain=0.1; Path=/"});
         settings_.update_host = second_host.host();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before Start, since the last case changes settings_, which the application is
    // built from.
    c.arrange();
    // The game server's log runs on through all cases. This count marks where the current run
    // begins, so that its requests are not compared with the session key of an earlier run.
    const std::size_t earlier_requests = world_.game().log().Requests().size();
    Start();
    Type(kQq, "practice", world_.login().CurrentCaptcha());
    window().按钮1.Click();
    const auto sign_ins = world_.login().SignIns();
    ASSERT_FALSE(sign_ins.empty());
    ASSERT_TRUE(sign_ins.back().accepted) << sign_ins.back().reason;
    EXPECT_TRUE(answerer_.asked.empty());
    EXPECT_TRUE(window().destroyed());
    EXPECT_EQ(session().加密, sign_ins.back().skey);
    // Nothing another host set is among the login service's cookies.
    EXPECT_EQ(http_.GetCookieValue(settings_.login_service_host, "").find("PLANTED"),
              std::string::npos);
    const auto requests = world_.game().log().Requests();
    ASSERT_GT(requests.size(), earlier_requests);
    for (std::size_t i = earlier_requests; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].session_key, session().加密);
    }
    application_->game().window.RequestClose();
    ASSERT_TRUE(application_->finished());
    application_.reset();
    world_.login().SetRedirectLanding(false);
    world_.login().SetOverlappingCookieNames(false);
    // Put back only after the application is gone, because closing it runs the log-out hook, which
    // reads settings_.
    settings_ = world_.SettingsFor(data_.path());
  }
  // Proves that the update host was really asked. Otherwise the planted cookie might never have
  // been offered and the last case would pass without testing anything.
  EXPECT_GE(second_host.version_requests(), 1);
}

// The service sends the browser on after a sign-in (ptredirect=1). A
// redirect to another host takes nothing of the sign-in there: no Referer
// naming the sign-in's URL (its query holds the login digest and the
// captcha, enough to guess the password offline), no cookie of the
// service's. The sign-in itself still counts.
TEST_F(LoginFlowTest, ASignInRedirectedToAnotherHostTakesNeitherTheDigestNorTheCookies) {
  web_test::RawServer elsewhere(web_test::RawServer::Mode::kAnswer,
                                "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok",
                                50, "127.1.0.1");
  world_.login().SetSignInRedirect(elsewhere.url("/landing?from=login"));
  Start();
  const std::string code = world_.login().CurrentCaptcha();
  Type(kQq, "practice", code);
  window().按钮1.Click();
  const auto sign_ins = world_.login().SignIns();
  ASSERT_EQ(sign_ins.size(), 1u);
  ASSERT_TRUE(sign_ins[0].accepted) << sign_ins[0].reason;
  EXPECT_TRUE(window().destroyed());

  const std::vector<std::string> received = elsewhere.requests();
  ASSERT_EQ(received.size(), 1u);
  const std::string& request = received[0];
  EXPECT_TRUE(request.starts_with("GET /landing?from=login HTTP/1.1\r\n")) << request;
  const std::string lower = Lower(request);
  for (const std::string& absent : {std::string("\r\nreferer:"), std::string("\r\ncookie:"),
                                    std::string("verifycode"), Lower(code), Lower(sign_ins[0].skey),
                                    std::string("p=")}) {
    EXPECT_EQ(lower.find(absent), std::string::npos) << absent << " in\n" << request;
  }
}

// A second press on the picture while the first load is out: its load runs
// nested in the first one's wait and returns first. Whichever reply comes
// later, the picture left on screen is the one whose cookie the sign-in
// carries.
TEST_F(LoginFlowTest, TwoCaptchaLoadsInFlightLeaveAPictureThatSignsIn) {
  struct Case {
    const char* what;
    std::vector<int> delays_ms;  // of the first and the second reply
  };
  // The second press comes soon after the first, well before the first reply is due. A second
  // delay of 500 against 200 therefore ends last, while a second delay of 0 is over long before
  // the first reply's 500.
  const Case cases[] = {
      {"the second reply comes later", {200, 500}},
      {"the first reply comes later", {500, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    // Set after Start, whose own captcha load would otherwise use up the first delay.
    world_.login().DelayCaptchas(c.delays_ms);
    bool pressed_again = false;
    const int timer = platform::Loop().StartTimer(50, [&] {
      if (pressed_again) return;
      // Set before the press, not after it: the nested load waits on the same event loop, so the
      // timer can fire again during that wait and would press a third time.
      pressed_again = true;
      window().画板1.on_press();
    });
    // Returns when the first load ends. The timer fires inside this wait, which is what puts two
    // loads in flight, and the assertion below confirms that it did.
    window().画板1.on_press();
    platform::Loop().StopTimer(timer);
    ASSERT_TRUE(pressed_again);

    // The code is looked up from the picture on screen, as a user would read it. Asking for the
    // service's current code would not show whether picture and cookie belong together.
    const std::string code = world_.login().CodeOfPicture(window().画板1.image());
    ASSERT_FALSE(code.empty());
    Type(kQq, "practice", code);
    window().按钮1.Click();
    ASSERT_TRUE(world_.login().SignIns().back().accepted) << world_.login().SignIns().back().reason;
    EXPECT_TRUE(window().destroyed());
    application_->game().window.RequestClose();
    ASSERT_TRUE(application_->finished());
    application_.reset();
  }
}

TEST_F(LoginFlowTest, AChosenSavedAccountSignsInWithItsDigestUnhashed) {
  {
    platform::SecretProtector protector(keys_.path());
    SavedAccounts accounts(data_.path(), protector);
    ASSERT_TRUE(accounts.Open());
    ASSERT_TRUE(accounts.Save(kQq, PasswordDigest("practice")));
  }
  Start();
  ASSERT_EQ(window().组合框1.items(), (std::vector<std::string>{kQq}));
  window().组合框1.Choose(0);
  // The box now holds the 32-character digest instead of the eight-letter password. The sign-in
  // below is accepted only if that digest is used as it is, since hashing it again would give a
  // different value.
  ASSERT_EQ(window().编辑框QQ密码.text().size(), 32u);
  window().编辑框3.SetText(world_.login().CurrentCaptcha());
  window().按钮1.Click();
  EXPECT_TRUE(world_.login().SignIns().back().accepted) << world_.login().SignIns().back().reason;
  EXPECT_TRUE(window().destroyed());
}

TEST_F(LoginFlowTest, ClosingTheMainWindowAfterALoginLogsOutOnceAndEnds) {
  Start();
  Type(kQq, "practice", world_.login().CurrentCaptcha());
  window().按钮1.Click();
  ASSERT_TRUE(window().destroyed());
  // The login window going away does not end the application. It runs until the main window is
  // closed, and that close sends the single log-out.
  EXPECT_FALSE(application_->finished());
  application_->game().window.RequestClose();
  EXPECT_EQ(world_.login().logout_requests(), 1);
  EXPECT_TRUE(application_->finished());
}

// The main window already exists, hidden, while the login window is up. Cancelling must take it
// down too, or the application would never finish, and the log-out is sent even though nobody
// signed in.
TEST_F(LoginFlowTest, ClosingTheLoginWindowBeforeALoginEndsWithOneLogout) {
  Start();
  window().取消按钮.Click();
  EXPECT_TRUE(application_->game().window.destroyed());
  EXPECT_EQ(world_.login().logout_requests(), 1);
  EXPECT_TRUE(application_->finished());
  EXPECT_TRUE(world_.login().SignIns().empty());
}

TEST_F(LoginFlowTest, TheSavedAccountLastUsedIsChosenAtStart) {
  const std::string digest = PasswordDigest("practice");
  {
    platform::SecretProtector protector(keys_.path());
    SavedAccounts accounts(data_.path(), protector);
    ASSERT_TRUE(accounts.Open());
    // The three accounts have different 32-character values, so the password box shows whether the
    // right entry was chosen along with its number.
    ASSERT_TRUE(accounts.Save("10001", std::string(32, 'A')));
    ASSERT_TRUE(accounts.Save(kQq, digest));
    ASSERT_TRUE(accounts.Save("30003", std::string(32, 'C')));
  }
  // The save made last is the one last used.
  Start();
  EXPECT_EQ(window().组合框1.current(), 2);
  EXPECT_EQ(window().组合框1.text(), "30003");
  EXPECT_EQ(window().编辑框QQ密码.text(), std::string(32, 'C'));

  // A sign-in with a saved account, not saved again, makes it the last used.
  window().组合框1.Choose(1);
  window().编辑框3.SetText(world_.login().CurrentCaptcha());
  ASSERT_FALSE(window().选择框1.checked());
  window().按钮1.Click();
  ASSERT_TRUE(window().destroyed());
  application_->game().window.RequestClose();
  ASSERT_TRUE(application_->finished());

  // A fresh application on the same folders. The order of the list is unchanged and only the
  // choice has moved, from row 2 to row 1, so the last use is remembered apart from the order of
  // saving.
  Start();
  EXPECT_EQ(window().组合框1.items(), (std::vector<std::string>{"10001", kQq, "30003"}));
  EXPECT_EQ(window().组合框1.current(), 1);
  EXPECT_EQ(window().组合框1.text(), kQq);
  EXPECT_EQ(window().编辑框QQ密码.text(), digest);
}

TEST_F(LoginFlowTest, ACaptchaThatCannotBeLoadedSaysSoAndAPressTriesAgain) {
  Start();
  ASSERT_TRUE(CaptchaPicture(window().画板1.image()));
  EXPECT_EQ(window().画板1.text(), "");
  const uint16_t port = world_.login().port();
  world_.login().Stop();
  window().画板1.on_press();
  EXPECT_TRUE(window().画板1.image().empty());
  EXPECT_EQ(window().画板1.text(), kCaptchaFailedText);

  world_.login().Start(port);
  window().画板1.on_press();
  EXPECT_TRUE(CaptchaPicture(window().画板1.image()));
  EXPECT_EQ(window().画板1.text(), "");

  // Bytes that are no captcha say so too: an error page, a header cut
  // short, a picture declaring more than a captcha has (its 66 bytes would
  // have a reader allocate 256 MiB).
  const auto png = [](uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const uint32_t v : {width, height}) {
      for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
    }
    return bytes + std::string(42, '\0');
  };
  EXPECT_TRUE(CaptchaPicture(png(kCaptchaMaxWidth, kCaptchaMaxHeight)));
  for (const std::string& bytes : {std::string(), std::string("<html>502</html>"),
                                   std::string("\x89PNG"), std::string("BM"), png(8192, 8192),
                                   png(kCaptchaMaxWidth + 1, 30), png(80, kCaptchaMaxHeight + 1)}) {
    EXPECT_FALSE(CaptchaPicture(bytes)) << bytes.size() << " bytes";
  }
}

// A box left empty (or blank) is named, and nothing goes out for it: no
// sign-in, no captcha spent.
TEST_F(LoginFlowTest, EmptyBoxesAreNamedAndNothingIsSent) {
  Start();
  struct Case {
    std::string qq, password, captcha, said;
  };
  const Case cases[] = {
      {"", "", "", "请输入QQ号码、QQ密码、验证码"},
      {"  ", "practice", "ABCD", "请输入QQ号码"},
      {kQq, " ", "ABCD", "请输入QQ密码"},
      {kQq, "practice", "", "请输入验证码"},
      {"", "practice", " ", "请输入QQ号码、验证码"},
  };
  const int captchas = world_.login().captcha_requests();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    answerer_.asked.clear();
    Type(c.qq, c.password, c.captcha);
    EXPECT_FALSE(flow().Login());
    ASSERT_EQ(answerer_.asked.size(), 1u);
    EXPECT_EQ(answerer_.asked[0].text, c.said);
    EXPECT_EQ(answerer_.asked[0].title, kLoginFailedTitle);
    EXPECT_EQ(window().编辑框3.text(), c.captcha);  // the picture stays, and its text
  }
  EXPECT_TRUE(world_.login().SignIns().empty());
  EXPECT_EQ(world_.login().captcha_requests(), captchas);
  EXPECT_FALSE(window().destroyed());
}

// A login service that gives no answer, or an HTTP error, is said to be
// out of reach; only a refused sign-in blames the input.
TEST_F(LoginFlowTest, AServiceOutOfReachIsToldApartFromARefusal) {
  const test_support::ScopedTimeScale fast(200);  // the time-out's 18 s
  web_test::RawServer failing(web_test::RawServer::Mode::kAnswer,
                              "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 11\r\n"
                              "Connection: close\r\n\r\nBad Gateway");
  web_test::RawServer silent(web_test::RawServer::Mode::kSilent);
  struct Case {
    const char* what;
    std::function<void()> arrange;  // before the start
    std::function<void()> break_it;  // after it
  };
  const uint16_t port = world_.login().port();
  const Case cases[] = {
      {"no connection", [] {}, [this] { world_.login().Stop(); }},
      {"HTTP failure", [&] { settings_.login_service_host = failing.host(); }, [] {}},
      {"time-out", [&] { settings_.login_service_host = silent.host(); }, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    Start();
    c.break_it();
    answerer_.asked.clear();
    Type(kQq, "practice", "ABCD");
    EXPECT_FALSE(flow().Login());
    ASSERT_FALSE(answerer_.asked.empty());
    EXPECT_EQ(answerer_.asked[0].text, kServiceUnreachableText);
    EXPECT_EQ(answerer_.asked[0].title, kLoginFailedTitle);
    EXPECT_FALSE(window().destroyed());
    // The new captcha did not come either, and says so.
    EXPECT_EQ(window().画板1.text(), kCaptchaFailedText);
    EXPECT_EQ(window().编辑框3.text(), "");
    application_->login_window().RequestClose();
    ASSERT_TRUE(application_->finished());
    application_.reset();
    if (!world_.login().port()) world_.login().Start(port);
    settings_ = world_.SettingsFor(data_.path());
  }
  EXPECT_FALSE(failing.requests().empty());
}

// The account's hold is a lock on a file in its log folder: while another
// process has it, a sign-in with that account is refused before anything
// is sent; once that process is killed (SIGKILL, no clean-up of its own)
// the same sign-in goes through.
TEST_F(LoginFlowTest, AnAccountAnotherProcessHoldsIsRefusedUntilThatProcessDies) {
  log_folder_ = data_ / "log";
  const std::string lock_path = log_folder_ + "/" + kQq + "/" + app::kAccountLockFile;
  std::filesystem::create_directories(log_folder_ + "/" + kQq);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Only system calls here: the parent has threads.
    const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT, 0600);
    const char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
    (void)!write(ready[1], &ok, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, '1');

  Start();
  const int captchas = world_.login().captcha_requests();
  Type(kQq, "practice", world_.login().CurrentCaptcha());
  EXPECT_FALSE(flow().Login());
  ASSERT_EQ(answerer_.asked.size(), 1u);
  EXPECT_EQ(answerer_.asked[0].text, kAccountInUseText);
  EXPECT_TRUE(world_.login().SignIns().empty());
  EXPECT_EQ(world_.login().captcha_requests(), captchas);
  EXPECT_FALSE(flow().account_lock().held());

  // The second account is nobody's: it may sign in meanwhile (and is let go
  // again when its sign-in fails).
  Type(std::to_string(sim::kSecondPlayerQq), "wrong", world_.login().CurrentCaptcha());
  EXPECT_FALSE(flow().Login());
  ASSERT_EQ(world_.login().SignIns().size(), 1u);
  EXPECT_FALSE(flow().account_lock().held());

  ASSERT_EQ(kill(holder, SIGKILL), 0);
  ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
  answerer_.asked.clear();
  Type(kQq, "practice", world_.login().CurrentCaptcha());
  ASSERT_TRUE(flow().Login()) << (answerer_.asked.empty() ? "" : answerer_.asked[0].text);
  EXPECT_TRUE(flow().account_lock().held());
  EXPECT_EQ(flow().account_lock().path(), lock_path);

  // Held now by this process: another hold of it (as a second instance's
  // would be) is refused.
  shell::FileLock second;
  EXPECT_EQ(second.Take(lock_path), shell::FileLock::Outcome::kHeldElsewhere);
}

// A save that fails is told once the session's first requests are out,
// not before them: the box waits for the user, and the requests do not.
TEST_F(LoginFlowTest, AFailedSaveIsToldAfterTheHandOversRequestsStarted) {
  Start();
  application_->saved_accounts().Close();  // every save now fails
  std::size_t requests_when_told = 0;
  answerer_.on_ask = [&] { requests_when_told = world_.game().log().Requests().size(); };
  Type(kQq, "practice", world_.login().CurrentCaptcha());
  window().选择框1.SetChecked(true);
  ASSERT_TRUE(flow().Login());
  ASSERT_EQ(answerer_.asked.size(), 1u);
  EXPECT_EQ(answerer_.asked[0].text, kSaveFailedText);
  EXPECT_EQ(answerer_.asked[0].title, kSaveFailedTitle);
  // The recipes, the own restaurant and both friend lists had gone out.
  EXPECT_GE(requests_when_told, 4u);
  EXPECT_EQ(world_.game().log().Requests(RequestKind::k刷好友2).size(), 1u);
}

// The page "挂机设置" and the window's place, changed in one run, are the
// account's again after its next sign-in; another account starts from the
// window's first state.
TEST_F(LoginFlowTest, AnAccountsSettingsComeBackWithItsNextSignIn) {
  settings_folder_ = data_ / "accounts";
  const auto sign_in = [this](const std::string& qq, const char* password) {
    Start();
    Type(qq, password, world_.login().CurrentCaptcha());
    ASSERT_TRUE(flow().Login());
  };
  const auto end = [this] {
    application_->game().window.RequestClose();
    ASSERT_TRUE(application_->finished());
    application_.reset();
  };

  sign_in(kQq, "practice");
  shell::MainWindow& first = application_->game().window;
  EXPECT_FALSE(first.placed());  // nothing kept yet: it opens in the middle
  ASSERT_TRUE(first.编辑框1.Type("45"));
  first.选择框2.SetChecked(false);
  first.选择框2.on_toggled();
  first.MoveTo(120, 90);  // as the backend reports a move
  first.Resize(800, 700);  // and the user's resize
  end();  // the move and the size, still settling, are saved as the window goes

  sign_in(kQq, "practice");
  shell::MainWindow& again = application_->game().window;
  EXPECT_EQ(again.编辑框1.text(), "45");
  EXPECT_FALSE(again.选择框2.checked());
  EXPECT_TRUE(again.选择框1.checked());
  EXPECT_TRUE(again.placed());
  EXPECT_EQ(again.screen_x, 120);
  EXPECT_EQ(again.screen_y, 90);
  EXPECT_EQ(again.shown_width(), 800);
  EXPECT_EQ(again.shown_height(), 700);
  end();

  sign_in(std::to_string(sim::kSecondPlayerQq), sim::kSecondPracticePassword);
  shell::MainWindow& other = application_->game().window;
  EXPECT_EQ(other.编辑框1.text(), "30");
  EXPECT_EQ(other.编辑框2.text(), "80");
  EXPECT_EQ(other.编辑框3.text(), "120");
  for (const platform::CheckBox* box : {&other.选择框1, &other.选择框2, &other.自动补充,
                                        &other.自动加食材}) {
    EXPECT_TRUE(box->checked()) << box->name();
  }
  EXPECT_FALSE(other.placed());
  EXPECT_EQ(other.shown_width(), shell::MainWindow::kWidth);
  EXPECT_EQ(other.shown_height(), shell::MainWindow::kHeight);
  end();
  EXPECT_EQ(shell::LoadAccountSettings(shell::AccountSettingsPath(settings_folder_, kQq))
                .patrol_minutes,
            "45");
}

}  // namespace
}  // namespace login
