// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "platform/pump.h"
#include "platform/wipe.h"

namespace platform {

// Text equal to the current one returns before Notify, so a listener that sets the same text back
// causes no second round of notices.
void Control::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Notify(Change::kText);
}

void Control::WipeText() {
  const bool had_text = !text_.empty();
  Wipe(text_);
  if (had_text) Notify(Change::kText);
}

void Control::SetTextWiping(const std::string& text) {
  if (text == text_) return;
  Wipe(text_);
  // Into the wiped buffer when it is large enough; a larger text moves to a
  // new one and the wiped one is freed.
  text_.assign(text);
  Notify(Change::kText);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Notify(Change::kEnabled);
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Notify(Change::kVisible);
}

namespace {
// ASCII only: the C locale's classes, whatever the process's locale.
bool AllDigits(const std::string& text) {
  // all_of is true for an empty string, so clearing a box passes both filters.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool AllLettersOrDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}
}  // namespace

bool EditBox::Type(const std::string& text) {
  if (digits_only && !AllDigits(text)) return false;
  if (letters_and_digits_only && !AllLettersOrDigits(text)) return false;
  if (password) {
    SetTextWiping(text);
  } else {
    SetText(text);
  }
  if (on_changed) on_changed();
  return true;
}

bool ComboBox::Type(const std::string& text) {
  if (digits_only && !AllDigits(text)) {
    if (on_input_refused) on_input_refused();
    return false;
  }
  SetText(text);
  return true;
}

void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Notify(Change::kChecked);
}

void ComboBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
  Notify(Change::kItems);
}

// Only the list and the choice are reset; the text in the box stays.
void ComboBox::ClearItems() {
  items_.clear();
  current_ = -1;
  Notify(Change::kItems);
}

// An index outside the list counts as no choice: with three items, 3 and -5 both become -1, which
// keeps the text. There is no early return for the same index, so choosing an item again puts its
// text back over typed text.
void ComboBox::SetCurrent(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  current_ = index;
  if (index >= 0) SetText(items_[index]);
  Notify(Change::kCurrent);
}

// on_choose runs even when the index was out of range, so a handler must be ready for a current
// index of -1.
void ComboBox::Choose(int index) {
  SetCurrent(index);
  if (on_choose) on_choose();
}

void PictureBox::SetImage(std::string bytes) {
  image_ = std::move(bytes);
  Notify(Change::kImage);
}

// Unlike the combo box, a page out of range is ignored and the old page stays; Choose still runs
// on_choose then.
void TabControl::SetCurrent(int page) {
  if (page < 0 || page >= static_cast<int>(pages.size()) || page == current_) return;
  current_ = page;
  Notify(Change::kCurrent);
}

void TabControl::Choose(int page) {
  SetCurrent(page);
  if (on_choose) on_choose();
}

void Chart::SetData(std::vector<std::string> categories, std::vector<Series> series,
                    std::vector<std::string> titles) {
  categories_ = std::move(categories);
  titles_ = std::move(titles);
  series_ = std::move(series);
  Notify(Change::kSeries);
}

namespace {
// Cell returns a reference, so its empty answer needs a string that outlives the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}
}  // namespace

// Rows are numbered from the top as shown. With newest_first_ the store runs the other way: of
// five rows, row 0 is rows_[4] and row 4 is rows_[0]. The pointer holds only until rows are added
// or removed.
const std::vector<std::string>* ListView::FindRow(int row) const {
  if (row < 0 || row >= RowCount()) return nullptr;
  const std::size_t index = newest_first_ ? rows_.size() - 1 - row : row;
  return &rows_[index];
}

// Has no range check of its own; the caller checks `row` first, as SetCell does.
std::vector<std::string>& ListView::StoredRow(int row) {
  const std::size_t index = newest_first_ ? rows_.size() - 1 - row : row;
  return rows_[index];
}

const std::string& ListView::Cell(int row, int column) const {
  const auto* cells = FindRow(row);
  if (!cells || column < 0 || column >= static_cast<int>(cells->size())) return EmptyText();
  return (*cells)[column];
}

void ListView::SetCell(int row, int column, std::string text) {
  if (row < 0 || row >= RowCount() || column < 0) return;
  auto& cells = StoredRow(row);
  // A short row grows to reach the column: writing column 3 of a one-cell row makes four cells,
  // with 1 and 2 empty.
  if (column >= static_cast<int>(cells.size())) cells.resize(column + 1);
  cells[column] = std::move(text);
  Notify(Change::kCell, row, column);
}

int ListView::AddRow(std::string first) {
  if (newest_first_) {
    // Below the oldest row is the front of the store: linear, but the log
    // only ever inserts at the top.
    const int row = RowCount();
    // The two notices bracket the change: at the first one RowCount() is still the old count, at
    // the second the row is in place.
    Notify(Change::kRowsAboutToInsert, row);
    rows_.insert(rows_.begin(), std::vector<std::string>{std::move(first)});
    Notify(Change::kRowsInserted, row);
    return row;
  }
  const int row = RowCount();
  Notify(Change::kRowsAboutToInsert, row);
  rows_.push_back({std::move(first)});
  Notify(Change::kRowsInserted, row);
  return row;
}

void ListView::InsertTop(std::string first) {
  Notify(Change::kRowsAboutToInsert, 0);
  if (newest_first_) {
    rows_.emplace_back();
    rows_.back().push_back(std::move(first));
  } else {
    rows_.insert(rows_.begin(), std::vector<std::string>{std::move(first)});
  }
  // The selected row moved down by one, so its index follows it; -1 stays -1.
  if (current_row_ >= 0) ++current_row_;
  Notify(Change::kRowsInserted, 0);
}

void ListView::DeleteAllRows() {
  Notify(Change::kRowsAboutToReset);
  rows_.clear();
  current_row_ = -1;
  Notify(Change::kRowsReset);
}

// Does nothing on a newest-first list. The range is cut to what exists: with ten rows, first 8 and
// count 5 replace two rows. `rows` may be longer or shorter than the range.
void ListView::ReplaceRows(int first, int count, std::vector<std::vector<std::string>> rows) {
  if (newest_first_) return;
  first = std::clamp(first, 0, RowCount());
  count = std::clamp(count, 0, RowCount() - first);
  Notify(Change::kRowsAboutToReset);
  const auto begin = rows_.begin() + first;
  rows_.erase(begin, begin + count);
  // The erase invalidated `begin`, so the position is worked out again.
  rows_.insert(rows_.begin() + first, std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  // Rows before `first` keep their index; from there on they may have shifted or gone, so the
  // selection is dropped.
  if (current_row_ >= first) current_row_ = -1;
  Notify(Change::kRowsReset);
  // The reset clears what the backend shows as selected.
  if (current_row_ >= 0) Notify(Change::kCurrent, current_row_);
}

// Like ReplaceRows, but the rows that stay are reused. `fill` gets the offset from `first` and a
// row still holding its old cells, which it must overwrite or clear. With first 2, count 3 and
// new_count 5, two empty rows go in before old row 5, and offsets 0 to 4 fill rows 2 to 6.
void ListView::RefillRows(int first, int count, int new_count,
                          const std::function<void(int, std::vector<std::string>&)>& fill) {
  if (newest_first_) return;
  first = std::clamp(first, 0, RowCount());
  count = std::clamp(count, 0, RowCount() - first);
  new_count = std::max(new_count, 0);
  Notify(Change::kRowsAboutToReset);
  const auto begin = rows_.begin() + first;
  if (new_count < count) {
    rows_.erase(begin + new_count, begin + count);
  } else if (new_count > count) {
    rows_.insert(begin + count, static_cast<std::size_t>(new_count - count), {});
  }
  // `fill` holds a reference into rows_, so it must not add or remove rows of this list.
  for (int i = 0; i < new_count; ++i) fill(i, rows_[static_cast<std::size_t>(first + i)]);
  if (current_row_ >= first) current_row_ = -1;
  Notify(Change::kRowsReset);
  // The reset clears what the backend shows as selected.
  if (current_row_ >= 0) Notify(Change::kCurrent, current_row_);
}

void ListView::SetCurrentRow(int row) {
  // Turned into -1 before the comparison, so a bad row with nothing selected sends no notice.
  if (row < -1 || row >= RowCount()) row = -1;
  if (row == current_row_) return;
  current_row_ = row;
  Notify(Change::kCurrent, row);
}

void PopupMenu::Popup() {
  ++popup_count_;
  if (backend) backend(*this);
}

Timer::~Timer() {
  // The callback captures `this`, so it must be stopped before the object goes; a timer that
  // outlives the event loop has nothing to stop.
  if (id_ != 0 && HasEventLoop()) Loop().StopTimer(id_);
}

// The old timer is stopped first, so setting the same period starts the wait afresh. Zero or less
// leaves the timer stopped.
void Timer::SetPeriod(int64_t period_ms) {
  if (id_ != 0) {
    Loop().StopTimer(id_);
    id_ = 0;
  }
  period_ = period_ms < 0 ? 0 : period_ms;
  if (period_ > 0) {
    id_ = Loop().StartTimer(ScaledMs(period_), [this] {
      if (on_tick) on_tick();
    });
  }
}

void TrayIcon::Show(std::string tip) {
  tip_ = std::move(tip);
  visible_ = true;
  ++show_count_;
  if (observer) observer(*this);
}

namespace {
std::function<bool()>& TrayHostProbe() {
  static std::function<bool()> probe;
  return probe;
}
}  // namespace

// With no probe installed, a host is taken to be there.
bool TrayHostAvailable() { return !TrayHostProbe() || TrayHostProbe()(); }

// Hands back the previous probe, so a caller can restore it.
std::function<bool()> SetTrayHostProbe(std::function<bool()> probe) {
  std::function<bool()> old = std::move(TrayHostProbe());
  TrayHostProbe() = std::move(probe);
  return old;
}

void TrayIcon::Notify(std::string title, std::string text) {
  notice_title_ = std::move(title);
  notice_text_ = std::move(text);
  ++notify_count_;
  if (observer) observer(*this);
}

void TrayIcon::Remove() {
  // Makes a second removal silent, so Window::Destroy can call this whether or not the icon was
  // shown.
  if (!visible_) return;
  visible_ = false;
  if (observer) observer(*this);
}

Geometry Control::GeometryAt(int extra_width, int extra_height) const {
  // Each edge rounds on its own, so that two controls that meet at the
  // least size (one's stretch.y the other's stretch.y + stretch.height)
  // still meet, whatever the extra.
  const auto share = [](double part, int extra) {
    return static_cast<int>(std::lround(part * extra));
  };
  const int left = geometry.x + share(stretch.x, extra_width);
  const int top = geometry.y + share(stretch.y, extra_height);
  const int right = geometry.x + geometry.width + share(stretch.x + stretch.width, extra_width);
  const int bottom =
      geometry.y + geometry.height + share(stretch.y + stretch.height, extra_height);
  return {left, top, right - left, bottom - top};
}

void Window::SetTitle(std::string title) {
  title_ = std::move(title);
  NotifyWindow(WindowChange::kTitle);
}

// Keeps a bare pointer: the control must live as long as the window uses it. Find searches in the
// order of adding, so the first of two equal names wins.
void Window::Add(Control& control, Geometry geometry, TabControl* tab, int page) {
  control.geometry = geometry;
  control.tab = tab;
  control.page = page;
  controls_.push_back(&control);
}

Control* Window::Find(const std::string& name) const {
  for (Control* control : controls_) {
    if (control->name() == name) return control;
  }
  return nullptr;
}

void Window::Show() {
  if (destroyed_ || visible_) return;
  visible_ = true;
  NotifyWindow(WindowChange::kVisible);
}

void Window::Hide() {
  if (destroyed_ || !visible_) return;
  visible_ = false;
  NotifyWindow(WindowChange::kVisible);
}

// Centring goes through every time; another position equal to the present one does nothing.
void Window::SetPosition(int position) {
  if (destroyed_) return;
  if (position == kCentred) {
    ++centre_count;
  } else if (position == position_) {
    return;
  }
  position_ = position;
  NotifyWindow(WindowChange::kPosition);
  // A centred window reads back as normal.
  if (position_ == kCentred) position_ = kNormal;
  // Runs after the reset, so this handler reads kNormal where the kPosition notice still saw
  // kCentred.
  if (on_position_changed) on_position_changed();
}

void Window::Resize(int width, int height) {
  if (destroyed_ || !resizable) return;
  width = std::max(width, width_);
  height = std::max(height, height_);
  if (width == shown_width_ && height == shown_height_) return;
  shown_width_ = width;
  shown_height_ = height;
  NotifyWindow(WindowChange::kSize);
  if (on_resized) on_resized();
}

Geometry Window::PlaceOf(const Control& control) const {
  const int extra_width = shown_width_ - width_;
  const int extra_height = shown_height_ - height_;
  if (control.tab == nullptr) return control.GeometryAt(extra_width, extra_height);
  // A page grows as its tab control does.
  const Geometry tab_now = control.tab->GeometryAt(extra_width, extra_height);
  return control.GeometryAt(tab_now.width - control.tab->geometry.width,
                            tab_now.height - control.tab->geometry.height);
}

void Window::MoveTo(int x, int y) {
  if (destroyed_) return;
  screen_x = x;
  screen_y = y;
  placed_ = true;
  NotifyWindow(WindowChange::kPlace);
  if (on_moved) on_moved();
}

void Window::Destroy() {
  if (destroyed_) return;
  // Marked first: a handler that runs nested inside on_destroy (the logout
  // pumps events) must not start a second destruction.
  destroyed_ = true;
  if (on_destroy) on_destroy();
  tray.Remove();
  // Set directly, because Hide() returns early once destroyed_ is set.
  visible_ = false;
  NotifyWindow(WindowChange::kDestroyed);
  if (on_destroyed) on_destroyed();
}

// With a handler set, the window stays unless the handler itself hides or destroys it.
void Window::RequestClose() {
  if (on_close) {
    on_close();
  } else {
    Destroy();
  }
}

// Returns once the window is hidden or destroyed. The object must outlive the pump, since modal_
// is written afterwards.
void Window::RunModal() {
  if (destroyed_) return;
  modal_ = true;
  Show();
  PumpForever([this] { return destroyed_ || !visible_; });
  modal_ = false;
}

namespace {
MessageBoxAnswerer* g_answerer = nullptr;
}

void SetMessageBoxAnswerer(MessageBoxAnswerer* answerer) { g_answerer = answerer; }

MessageAnswer ShowMessageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons) {
  if (g_answerer) return g_answerer->Ask(text, title, buttons);
  return buttons == MessageButtons::kYesNo ? MessageAnswer::kNo : MessageAnswer::kOk;
}

}  // namespace platform
