// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI screen tests' fixture: the operation tests' session (SessionTest)
// with the game's main window rendered by the real Qt backend, shown, and
// read as the user sees it.
#pragma once

#include <QLabel>
#include <QString>
#include <QTableView>
#include <memory>

#include "support/rendered_window.h"
#include "support/session_test.h"

namespace test_support {

class SessionScreenTest : public SessionTest {
 protected:
  // Renders the signed-in session's main window and shows it (after
  // StartSession()); false when it did not come on screen.
  bool ShowScreen() {
    screen_ = std::make_unique<RenderedWindowFixture>(game_->window);
    return screen_->Show();
  }

  // The rendering goes before the session it shows.
  void TearDown() override {
    screen_.reset();
    SessionTest::TearDown();
  }

  // What the label or the list's cell shows.
  QString Shown(const char* label) { return screen_->widget<QLabel>(label)->text(); }
  QString CellShown(const char* list, int row, int column) {
    QTableView* view = screen_->widget<QTableView>(list);
    return view->model()->index(row, column).data().toString();
  }

  std::unique_ptr<RenderedWindowFixture> screen_;
};

}  // namespace test_support
