// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/session_state.h"

namespace shell {

// Swapping with an empty temporary hands the old buffer to that temporary, which frees it as the
// statement ends; clear() may keep the capacity.
void SessionState::ReleaseProgramValues() {
  std::string().swap(server_host);
  std::string().swap(purchase_dish_id);
  std::vector<std::string>().swap(DishTable);
  std::string().swap(refresh_reply);
  std::string().swap(visit_reply);
  std::string().swap(pengyou_list_reply);
  std::string().swap(qzone_list_reply);
}

}  // namespace shell
