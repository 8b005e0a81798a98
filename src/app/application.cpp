// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <unistd.h>

#include "app/about.h"
#include "app/bindings.h"
#include "platform/pump.h"
#include "restaurant/dish_table.h"
#include "shell/tray.h"
#include "web/http_client.h"

namespace app {

void MarkTitle(platform::Window& window, const std::string& mark) {
  if (!mark.empty()) window.SetTitle(window.title() + " " + mark);
}

Application::Application(shell::Settings settings, ApplicationHooks hooks, web::HttpClient& http)
    : settings_(std::move(settings)), hooks_(std::move(hooks)), http_(http) {
  // A new session: an earlier one's stop (in the same process) is over.
  platform::ClearStop();
}

Application::~Application() {
  ExitCleanUp();
  // The game goes before the log file: a line its going writes must not
  // reach its connection state.
  if (log_file_) {
    log_file_->on_failing = nullptr;
    log_file_->on_recovered = nullptr;
  }
  // The stop belonged to this session (the tests make sessions one after
  // another in one process).
  platform::ClearStop();
}

void Application::Start() {
  instance_slot_ = shell::TakeInstanceSlot(hooks_.instance_folder, instance_lock_);
  login_window_ = std::make_unique<login::LoginWindow>();
  login_window_->place_offset = PlaceOffset();
  MarkTitle(*login_window_, hooks_.title_mark);
  login_window_->on_destroyed = [this] { WindowGone(); };
  if (hooks_.window_created) hooks_.window_created(*login_window_);
  // The hand-over needs the main window, which the set-up makes last; the
  // set-up's waits handle clicks, so "登陆" stays off until then.
  login_window_->按钮1.SetEnabled(false);
  login_window_->Show();
  // The window goes up before the key file is read and use.edb opened: one
  // pass of the pending events maps and paints it. The user has had no
  // chance to act on it yet, so nothing is missed before the bindings.
  if (platform::HasEventLoop()) platform::Loop().ProcessPending();

  protector_ = std::make_unique<platform::SecretProtector>(hooks_.key_folder);
  accounts_ = std::make_unique<login::SavedAccounts>(login::SavedAccountsFolder(settings_.data_dir),
                                                     *protector_);
  login_flow_ = std::make_unique<login::LoginFlow>(*login_window_, http_, settings_, *accounts_,
                                                   MakeHandOver());
  // Closing the login window before a login ends the program: the main
  // window goes too (and makes its logout request).
  login::BindLoginWindow(*login_window_, *login_flow_, *accounts_, [this] {
    if (game_) game_->window.Destroy();
  });
  SetUpLoginWindow();
}

void Application::SetUpLoginWindow() {
  login::LoginWindow& w = *login_window_;
  unlink(kStaleTempFile);

  if (accounts_->Open()) {
    login::FillAccountList(w, *accounts_);
  } else {
    platform::ShowMessageBox(kAccountsFailedText, kAccountsFailedTitle);
  }
  // A key someone else could have read or swapped is not used; the user is
  // told why the saved passwords do not fill in and none is saved.
  if (!w.destroyed() && !protector_->problem().empty()) {
    platform::ShowMessageBox(protector_->problem(), kAccountsFailedTitle);
  }
  // Each step below waits with the event loop running: the user may close
  // the window meanwhile, and the set-up then ends where it stands.
  if (w.destroyed()) return;
  login_flow_->LoadCaptchaOnWorker();
  if (w.destroyed()) return;
  if (login::CheckForUpdate(http_, settings_.update_host, settings_.web_site,
                            hooks_.open_address) == login::UpdateOutcome::kEndProgram) {
    w.Destroy();  // no main window yet: the program ends here
    return;
  }
  if (w.destroyed()) return;
  CreateMainWindow();
  w.按钮1.SetEnabled(true);
}

int Application::PlaceOffset() const {
  return instance_slot_ < 0 ? 0 : instance_slot_ % kSlotCycle * kSlotOffset;
}

login::HandOver Application::MakeHandOver() {
  login::HandOver h;
  h.account_lock_path = [this](const std::string& qq) -> std::string {
    const std::string name = shell::LogFile::AccountName(qq);
    if (hooks_.log_folder.empty() || name == shell::LogFile::kNoAccount) return "";
    return hooks_.log_folder + "/" + name + "/" + kAccountLockFile;
  };
  h.open_account = [this](const std::string& qq) {
    kept_settings_->Open(shell::AccountSettingsPath(hooks_.settings_folder, qq));
  };
  h.show_main_window = [this] { game_->window.Show(); };
  h.start_session = [this](const std::string& session_key, const std::string& qq) {
    game_->session.加密 = session_key;
    game_->session.我的求求 = qq;
    // The title and the tray tip name the account from here on.
    game_->connection.Refresh();
    // From here on the log's lines go into this account's own files.
    if (log_file_) log_file_->SetAccount(qq);
  };
  h.refresh_recipes = [this] { operations_->recipes.Refresh(); };
  h.refresh_own_restaurant = [this] { operations_->own_refresh.Start(); };
  h.refresh_friend_lists = [this] { operations_->friend_lists.RefreshBoth(); };
  return h;
}

void Application::CreateMainWindow() {
  game_ = std::make_unique<Game>(settings_);
  if (!hooks_.log_folder.empty()) {
    log_file_ = std::make_unique<shell::LogFile>(hooks_.log_folder);
    game_->log.KeepOnDisk(log_file_.get());
    // A folder that stops taking lines is shown as a failing request is:
    // a line, the title, the tray; and its recovery once.
    shell::ShowFailuresOf(*log_file_, game_->connection);
  }
  operations_ = std::make_unique<Operations>(*game_);
  operations_->buy_window.window_created = hooks_.window_created;
  Game& game = *game_;
  game.window.place_offset = PlaceOffset();
  kept_settings_ = std::make_unique<shell::KeptSettings>(game.window);
  game.connection.SetTitleMark(hooks_.title_mark);

  // Creation handler.
  game.session.server_host = settings_.server_host;
  restaurant::BuildDishTable(game.session);
  BindMainWindow(game, *operations_);
  shell::BindTray(game.window, game.session, &game.connection);
  game.window.关于.on_click = [this] { ShowAboutBox(); };
  game.window.托盘菜单.items.push_back({"关于", [this] { ShowAboutBox(); }});
  sign_in_again_ =
      std::make_unique<SignInAgain>(game, http_, settings_, *accounts_, hooks_.window_created);
  // Only a session that was signed in can have died.
  game.connection.on_change = [this](shell::ConnectionState::State from,
                                     shell::ConnectionState::State to) {
    if (login_window_->destroyed()) sign_in_again_->OnConnectionChange(from, to);
  };
  game.window.on_destroy = [this, &game] {
    // The session ends: nothing new starts from here on, and the pauses
    // of a visit's steps or a hand-over below this handler end at once.
    platform::RequestStop();
    // The window's timers and requests end with it, before the logout pumps
    // events: no tick can start a request any more, and a start still
    // waiting or retrying (nested anywhere below this handler) returns, so
    // the message loop can end.
    game.window.时钟1.SetPeriod(0);
    game.window.时钟2.SetPeriod(0);
    game.channels.EndAll();
    operations_->End();
    sign_in_again_->End();
    kept_settings_->Flush();
    if (hooks_.log_out) hooks_.log_out();
  };
  game.window.on_destroyed = [this] { WindowGone(); };
  if (hooks_.window_created) hooks_.window_created(game.window);
}

void Application::ShowAboutBox() const {
  AboutFacts facts;
  facts.mark = hooks_.title_mark;
  facts.accounts_file = accounts_->path();
  facts.key_file = protector_->key_path();
  facts.settings_folder = hooks_.settings_folder;
  if (log_file_) {
    facts.log_folder =
        log_file_->AccountFolder().empty() ? log_file_->folder() : log_file_->AccountFolder();
  }
  ShowAbout(facts, hooks_.open_address);
}

void Application::WindowGone() {
  const bool login_gone = !login_window_ || login_window_->destroyed();
  const bool main_gone = !game_ || game_->window.destroyed();
  if (login_gone && main_gone && !finished_) {
    finished_ = true;
    if (platform::HasEventLoop()) platform::Loop().Quit();
  }
}

void Application::ExitCleanUp() {
  if (cleaned_up_) return;
  cleaned_up_ = true;
  if (accounts_) accounts_->Close();
  if (game_) game_->session.ReleaseProgramValues();
}

}  // namespace app
