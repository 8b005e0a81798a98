// SPDX-License-Identifier: GPL-3.0-or-later
#include "friends/friend_lists.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pump.h"

namespace friends {

FriendLists::FriendLists(protocol::RequestChannel& pengyou, protocol::RequestChannel& qzone,
                         shell::Context shell)
    : pengyou_(pengyou), qzone_(qzone), shell_(shell) {
  // A 校友 reply carries the moment its request was built, to tell whether
  // the 空间 rows shown are newer than it.
  protocol::Bind<uint64_t>(
      pengyou_, [] { return RequestBody(); }, [this] { return ++moments_; },
      [this](const std::string& json_text, const uint64_t& built) {
        Show(Site::k校友, ParseFriendList(json_text, shell_.session.我的求求, Site::k校友), built);
      });
  protocol::Bind(
      qzone_, [] { return RequestBody(); },
      [this](const std::string& json_text) {
        Show(Site::k空间, ParseFriendList(json_text, shell_.session.我的求求, Site::k空间));
      });
}

void FriendLists::RefreshBoth() {
  platform::Button& button = shell_.window.按钮11;
  button.SetEnabled(false);
  RefreshPengyou();
  platform::PumpWait(300000);
  RefreshQzone();
  // The button comes back when the second start returns, which may be before either list's rows
  // have been replaced.
  button.SetEnabled(true);
}

void FriendLists::RefreshPengyou() { Refresh(Site::k校友, pengyou_); }

void FriendLists::RefreshQzone() { Refresh(Site::k空间, qzone_); }

void FriendLists::Refresh(Site site, protocol::RequestChannel& channel) {
  bool& awaited = awaited_[site == Site::k校友 ? 0 : 1];
  awaited = true;
  channel.StartRequest();
  // Without a first chunk the start has given up (or the body was refused,
  // or the session ended): no list comes. A reply that has begun is shown
  // when it is complete, which may have happened inside the start already.
  if (*channel.binding().flag != protocol::kDone) awaited = false;
}

protocol::Body FriendLists::RequestBody() {
  return protocol::BodyWriter()
      .Number("num", 0)
      .Number("series", 1)
      .Number("ff", 1)
      .Number("id", 1)
      .Number("start", 0)
      .Finish();
}

void FriendLists::Show(Site site, FriendList list, uint64_t pengyou_request) {
  shell_.log.InsertStamped(
      std::string(site == Site::k校友 ? "共刷新出校友好友" : "共刷新出空间好友") + list.total +
      "人   ");

  platform::ListView& view = shell_.window.超级列表框3;
  // Only this class fills the list, 校友 rows first: where they end is
  // found by halving, not by reading thousands of rows.
  const std::string_view pengyou = SiteName(Site::k校友);
  int pengyou_end = 0;
  for (int past = view.RowCount(); pengyou_end < past;) {
    const int middle = pengyou_end + (past - pengyou_end) / 2;
    if (view.Cell(middle, 7) == pengyou) {
      pengyou_end = middle + 1;
    } else {
      past = middle;
    }
  }
  const int pengyou_rows = pengyou_end;
  // Each row's texts move into the storage of a row they replace: a refresh
  // of thousands of friends to as many allocates nothing per row.
  const auto fill = [&list](int i, std::vector<std::string>& cells) {
    FriendColumns& columns = list.rows[static_cast<std::size_t>(i)];
    cells.resize(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) cells[c] = std::move(columns[c]);
  };
  const int new_rows = static_cast<int>(list.rows.size());
  if (site == Site::k校友) {
    const bool keep_qzone = qzone_shown_at_ > pengyou_request;
    view.RefillRows(0, keep_qzone ? pengyou_rows : view.RowCount(), new_rows, fill);
  } else {
    view.RefillRows(pengyou_rows, view.RowCount() - pengyou_rows, new_rows, fill);
    qzone_shown_at_ = ++moments_;
  }
  awaited_[site == Site::k校友 ? 0 : 1] = false;
  if (on_shown) on_shown();
}

}  // namespace friends
