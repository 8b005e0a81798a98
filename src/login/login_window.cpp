// SPDX-License-Identifier: GPL-3.0-or-later
#include "login/login_window.h"

#include <optional>
#include <string>
#include <vector>

#include "login/banner.h"
#include "login/login_flow.h"
#include "login/saved_accounts.h"

namespace login {

LoginWindow::LoginWindow()
    : platform::Window("LoginWindow", " Ladlewise1.2测试版", kWidth, kHeight) {
  // Rows from top to bottom: banner; QQ number and "清空登陆"; password and
  // "记住密码"; captcha text and its picture; the two buttons; the tip line.
  画板2.SetImage(BannerPicture(kInnerWidth, 84));
  Add(画板2, {0, 0, kInnerWidth, 84});

  标签1.SetText("QQ号码");
  Add(标签1, {40, 99, 56, 20});
  // A QQ number is digits; a captcha letters and digits. Anything else
  // typed would only break the sign-in's address.
  组合框1.digits_only = true;
  Add(组合框1, {100, 96, 160, 24});
  按钮3.SetText("清空登陆");
  Add(按钮3, {272, 96, 76, 24});

  标签2.SetText("QQ密码");
  Add(标签2, {40, 131, 56, 20});
  编辑框QQ密码.password = true;
  Add(编辑框QQ密码, {100, 128, 160, 24});
  选择框1.SetText("记住密码");
  选择框1.SetChecked(false);
  Add(选择框1, {272, 128, 90, 24});

  标签4.SetText("验证码");
  Add(标签4, {40, 165, 56, 20});
  编辑框3.letters_and_digits_only = true;
  Add(编辑框3, {100, 162, 90, 24});
  // The captcha is 80 × 30; the box is wider so that the text shown when
  // none could be loaded stands in two lines of whole phrases.
  Add(画板1, {200, 159, 132, 30});

  按钮1.SetText("登陆");
  Add(按钮1, {100, 196, 76, 28});
  取消按钮.SetText("取消");
  Add(取消按钮, {190, 196, 76, 28});

  标签3.SetText("小提示：如遇软件错误请重新启动软件即可解决。");
  Add(标签3, {12, 229, 353, 24});

  // The keyboard's way through a sign-in; Enter in any box presses 登陆.
  tab_order = {&组合框1, &编辑框QQ密码, &编辑框3, &按钮1};
}

void FillAccountList(LoginWindow& window, const SavedAccounts& accounts) {
  std::vector<std::string> ids = accounts.Ids();
  const std::optional<std::string> last = accounts.LastUsed();
  int chosen = -1;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (chosen < 0 && last && ids[i] == *last) chosen = static_cast<int>(i);
    window.组合框1.AddItem(std::move(ids[i]));
  }
  // As if the user had picked it: its saved digest fills the password box.
  if (chosen >= 0) window.组合框1.Choose(chosen);
}

void ChooseAccount(LoginWindow& window, const SavedAccounts& accounts) {
  // A record another user protected (or a damaged one) cannot be read back;
  // the password box then keeps whatever it holds.
  if (std::optional<std::string> digest = accounts.LookUp(window.组合框1.text())) {
    // A password typed before goes, overwritten, not merely replaced.
    window.编辑框QQ密码.WipeText();
    window.编辑框QQ密码.SetText(std::move(*digest));
  }
}

void BindLoginWindow(LoginWindow& w, LoginFlow& flow, SavedAccounts& accounts,
                     std::function<void()> destroy_main_window) {
  w.按钮1.on_click = [&flow] { flow.Login(); };
  // A click on a button that is off (during the set-up) does nothing.
  const auto press_login = [&w] { w.按钮1.Click(); };
  w.组合框1.on_press_enter = press_login;
  w.编辑框QQ密码.on_press_enter = press_login;
  w.编辑框3.on_press_enter = press_login;
  // A left press on the picture (not the release) loads a new captcha.
  w.画板1.on_press = [&flow] { flow.LoadCaptchaOnWorker(); };
  w.组合框1.on_choose = [&w, &accounts] { ChooseAccount(w, accounts); };
  // A letter typed into the number box is dropped; the tip line says why.
  w.组合框1.on_input_refused = [&w] { w.标签3.SetText(kDigitsOnlyHint); };
  // The list keeps its items until the next start: only the store empties.
  w.按钮3.on_click = [&accounts] { accounts.Clear(); };
  w.取消按钮.on_click = [&w, destroy_main_window] {
    w.Destroy();
    if (destroy_main_window) destroy_main_window();
  };
  w.on_close = [&w, destroy_main_window] {
    if (destroy_main_window) destroy_main_window();
    w.Destroy();
  };
  w.on_destroy = [&accounts] { accounts.Close(); };
}

}  // namespace login
