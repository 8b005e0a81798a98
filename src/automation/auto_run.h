// SPDX-License-Identifier: GPL-3.0-or-later
// "挂机": the automatic mode. 按钮1 starts it and stops its friend scan;
// 时钟1 patrols the own restaurant every 编辑框1 minutes, 时钟2 walks the
// friend list 超级列表框3 visiting every friend, then waits a random number
// of minutes between 编辑框2 and 编辑框3 before the next scan.
//
// Re-entrancy: the scan's 4 s pauses and the starts it runs pump events, so
// the patrol, other replies and the user's clicks (a stop, even a new start)
// run nested inside a scan. Each timer switches itself off at the start of
// its event and re-arms at the end, so neither event runs twice at once.
// Once the main window is gone (its close box, a stop signal) the scan ends
// at its next pause instead of visiting the rest of the list unseen.
#pragma once

#include <cstdint>
#include <functional>

#include "automation/scan_pause.h"
#include "friends/visit.h"
#include "restaurant/own_refresh.h"
#include "shell/context.h"

namespace automation {

inline constexpr const char* kStart = "开始挂机";
inline constexpr const char* kStarted = "已开始";
inline constexpr const char* kStopped = "已停止";

class AutoRun {
 public:
  // The patrol starts `refresh`; the scan starts `visit` for each row of
  // 超级列表框3 made current. Both starts return when their reply has
  // started to arrive or when they give up. `random` draws the scan pauses.
  AutoRun(shell::Context shell, restaurant::OwnRefresh& refresh, friends::Visit& visit,
          RandomSource random);
  AutoRun(const AutoRun&) = delete;
  AutoRun& operator=(const AutoRun&) = delete;

  // The click of 按钮1: starts the mode (arms the patrol, runs the first scan
  // inside this click) or stops the scan (the patrol goes on).
  void Toggle();
  // The event of 时钟1.
  void Patrol();
  // The event of 时钟2, and the start click.
  void Scan();

  // Whether a friend list is on its way (friends::FriendLists::OnTheirWay).
  // A start that finds no friend listed while one is waits for the lists
  // instead of leaving the scan off for the night; when none is, one line
  // says why no scan runs.
  std::function<bool()> lists_on_their_way;
  // Told when a friend list has been shown: a start waiting for the lists
  // scans once they are all in (from 时钟2, as every later scan).
  void ListsShown();

 private:
  shell::Context shell_;
  restaurant::OwnRefresh& refresh_;
  friends::Visit& visit_;
  RandomSource random_;
  // Counts the scans begun. A stop and a new start clicked inside one
  // scan's pause run a new scan nested in it; the outer one then ends at its
  // next check instead of walking the list a second time beside it.
  uint64_t scans_ = 0;
  // A start found no friend while the lists were on their way.
  bool waiting_for_lists_ = false;
};

// The lines of a start that found no friend (the date-time text follows).
inline constexpr const char* kWaitingForLists = "好友列表还在刷新，列表到了就开始扫描好友   ";
inline constexpr const char* kNoFriendToScan =
    "好友列表是空的，不扫描好友（刷新好友后再点开始挂机）   ";
// How soon the scan starts once the lists are in.
inline constexpr int64_t kScanAfterListsMs = 1000;

}  // namespace automation
