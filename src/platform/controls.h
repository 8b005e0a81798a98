// SPDX-License-Identifier: GPL-3.0-or-later
// The control model: windows and their controls as plain C++ objects that
// hold their state and expose their events as slots. Logic reads and writes
// controls; a backend (src/platform/qt) observes the model, mirrors it as
// widgets and forwards user input to the same slots. Tests drive the slots
// directly, with no widget at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Window;
class TabControl;

enum class ControlKind {
  kLabel,
  kButton,
  kEditBox,
  kCheckBox,
  kComboBox,
  kPictureBox,
  kListView,
  kGroupBox,
  kTabControl,
  kChart,
};

// What changed on a control, for the backend's observer.
enum class Change {
  kText,
  kEnabled,
  kVisible,
  kChecked,
  kItems,    // combo box items
  kCurrent,  // combo box current item, list view current row, tab page
  kImage,
  kRowsAboutToInsert,  // list view: `row` is where the new row goes
  kRowsInserted,
  kRowsAboutToReset,  // list view: all rows are about to be deleted
  kRowsReset,
  kCell,  // list view: `row`, `column`
  kSeries,  // chart: categories or series replaced
};

struct Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class Control {
 public:
  Control(ControlKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Empties the text, its bytes first overwritten where they lie (a
  // password once its digest is made).
  void WipeText();

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  bool visible() const { return visible_; }
  void SetVisible(bool visible);

  // The control's place at the window's least size (on a page: in the
  // page's area).
  Geometry geometry;
  // How it follows a window made larger than its least size: the shares of
  // the extra width and height added to its place and its size (on a page:
  // of the extra the page got). 0 stays, 1 follows the right or the bottom
  // edge; two lists side by side may take half each.
  struct Stretch {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
  };
  Stretch stretch;
  // The place in an area `extra_width` × `extra_height` larger than at the
  // least size.
  Geometry GeometryAt(int extra_width, int extra_height) const;
  // The tab page the control sits on, or none (a direct child of the window).
  TabControl* tab = nullptr;
  int page = -1;

  // The backend's observer; called after every change of the model (and,
  // for the "about to" changes of a list, before it).
  std::function<void(Control&, Change, int row, int column)> observer;

 protected:
  void Notify(Change change, int row = -1, int column = -1) {
    if (observer) observer(*this, change, row, column);
  }
  // SetText, the old text's bytes overwritten first.
  void SetTextWiping(const std::string& text);

 private:
  ControlKind kind_;
  std::string name_;
  std::string text_;
  bool enabled_ = true;
  bool visible_ = true;
};

class Label : public Control {
 public:
  explicit Label(std::string name) : Control(ControlKind::kLabel, std::move(name)) {}
  std::function<void()> on_click;
};

class Button : public Control {
 public:
  explicit Button(std::string name) : Control(ControlKind::kButton, std::move(name)) {}
  std::function<void()> on_click;
  // What a click does: the slot, if the button is enabled.
  void Click() {
    if (enabled() && on_click) on_click();
  }
};

class EditBox : public Control {
 public:
  explicit EditBox(std::string name) : Control(ControlKind::kEditBox, std::move(name)) {}
  // Accepts decimal digits only (typed input; SetText is not filtered).
  bool digits_only = false;
  // Accepts ASCII letters and decimal digits only (typed input).
  bool letters_and_digits_only = false;
  // Shows bullets instead of the text. Each typed text replaces the last
  // with its bytes overwritten, so no earlier form of a password is left
  // in freed memory.
  bool password = false;
  // Typed input: filtered by digits_only and letters_and_digits_only, then
  // stored and on_changed called. Returns false when the input was refused.
  bool Type(const std::string& text);
  std::function<void()> on_changed;
  std::function<void()> on_press_enter;
};

class CheckBox : public Control {
 public:
  explicit CheckBox(std::string name) : Control(ControlKind::kCheckBox, std::move(name)) {}
  bool checked() const { return checked_; }
  void SetChecked(bool checked);
  std::function<void()> on_toggled;

 private:
  bool checked_ = false;
};

class ComboBox : public Control {
 public:
  explicit ComboBox(std::string name) : Control(ControlKind::kComboBox, std::move(name)) {}
  // The edit part accepts decimal digits only (typed input; SetText and the
  // items are not filtered).
  bool digits_only = false;
  // Typed into the edit part: filtered by digits_only, then stored. Returns
  // false when the input was refused.
  bool Type(const std::string& text);
  const std::vector<std::string>& items() const { return items_; }
  void AddItem(std::string item);
  void ClearItems();
  int current() const { return current_; }
  // Selects an item (-1 for none) and shows its text in the edit part.
  void SetCurrent(int index);
  // The user picks an item: SetCurrent, then on_choose.
  void Choose(int index);
  std::function<void()> on_choose;
  // Enter pressed in the edit part.
  std::function<void()> on_press_enter;
  // Typed input was refused (a letter in a digits-only box), by Type or by
  // the backend's own filter, so that the window can say why.
  std::function<void()> on_input_refused;

 private:
  std::vector<std::string> items_;
  int current_ = -1;
};

class PictureBox : public Control {
 public:
  explicit PictureBox(std::string name) : Control(ControlKind::kPictureBox, std::move(name)) {}
  // Encoded picture bytes (PNG, JPEG, ...); empty shows nothing. Whenever
  // no picture can be shown (none, or bytes that are no picture), the
  // control's text is shown in its place.
  const std::string& image() const { return image_; }
  void SetImage(std::string bytes);
  std::function<void()> on_click;
  // A left mouse button pressed over the picture (before its release).
  std::function<void()> on_press;

 private:
  std::string image_;
};

class GroupBox : public Control {
 public:
  explicit GroupBox(std::string name) : Control(ControlKind::kGroupBox, std::move(name)) {}
};

class TabControl : public Control {
 public:
  explicit TabControl(std::string name) : Control(ControlKind::kTabControl, std::move(name)) {}
  std::vector<std::string> pages;
  int current() const { return current_; }
  void SetCurrent(int page);
  // The user picks a page: SetCurrent, then on_choose.
  void Choose(int page);
  std::function<void()> on_choose;

 private:
  int current_ = 0;
};

// A chart over named categories (hours, days): bar series share the left
// axis, line series the right one, so counts of different sizes can stand
// side by side. The text is the chart's title.
class Chart : public Control {
 public:
  enum class Style { kBars, kLine };
  struct Series {
    std::string name;
    Style style = Style::kBars;
    // One per category; NaN where there is no figure (an hour not yet
    // come), which is left empty rather than drawn as 0.
    std::vector<double> values;
    // Its place in the chart's palette, so that one series keeps its
    // colour on every chart of a page; -1: by its place in the chart.
    int colour = -1;
  };
  explicit Chart(std::string name) : Control(ControlKind::kChart, std::move(name)) {}
  // The names under the axis ("9"), and the longer ones a pointer over a
  // category shows ("9时"); without those, the short ones.
  const std::vector<std::string>& categories() const { return categories_; }
  const std::vector<std::string>& titles() const { return titles_.empty() ? categories_ : titles_; }
  const std::vector<Series>& series() const { return series_; }
  // Replaces what the chart shows, in one change.
  void SetData(std::vector<std::string> categories, std::vector<Series> series,
               std::vector<std::string> titles = {});

 private:
  std::vector<std::string> categories_;
  std::vector<std::string> titles_;
  std::vector<Series> series_;
};

// A report-view list with a heading row. Rows may be kept newest-first at
// constant cost: with `newest_first` the rows are stored in append order and
// InsertTop appends, while Row/Cell index from the newest.
class ListView : public Control {
 public:
  struct Column {
    std::string heading;
    int width = 0;  // 0: holds data but is not shown
  };

  explicit ListView(std::string name, bool newest_first = false)
      : Control(ControlKind::kListView, std::move(name)), newest_first_(newest_first) {}

  std::vector<Column> columns;
  // The last shown column takes the width the list gains beyond its least
  // size (the operations log's one column: its lines are long).
  bool last_column_takes_room = false;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // Cell text; an empty text for a row or column that does not exist.
  const std::string& Cell(int row, int column) const;
  void SetCell(int row, int column, std::string text);
  // Appends a row whose column 0 is `first`; returns its index.
  int AddRow(std::string first);
  // Inserts a row at the top (index 0).
  void InsertTop(std::string first);
  void DeleteAllRows();
  // Replaces the `count` rows from `first` on (clamped to the rows there
  // are) by `rows`, in one change: the backend resets once, however many
  // rows come and go. A current row above `first` stays, any other is
  // left. Not for a newest-first list.
  void ReplaceRows(int first, int count, std::vector<std::vector<std::string>> rows);
  // The same change, the `new_count` rows written by `fill(i, cells)` in
  // order: into the storage of the row they replace where there is one
  // (`cells` then holds that row's old texts, all to be overwritten), so that
  // thousands of rows replaced by as many allocate and free nothing per row.
  // `fill` must not touch the list.
  void RefillRows(int first, int count, int new_count,
                  const std::function<void(int, std::vector<std::string>&)>& fill);

  // Current (selected) row, -1 for none. Only the program (SetCurrentRow)
  // and the user's mouse on a row change it: the backend never lets the
  // focus or the keyboard choose a row, and shows selected exactly this one.
  int current_row() const { return current_row_; }
  void SetCurrentRow(int row);

  // Input slots; the backend sets the current row to the row under the
  // pointer (or -1) before it calls them.
  std::function<void()> on_left_click;
  std::function<void()> on_right_click;
  std::function<void()> on_double_click;

  bool newest_first() const { return newest_first_; }

 private:
  std::vector<std::string>& StoredRow(int row);
  const std::vector<std::string>* FindRow(int row) const;

  bool newest_first_;
  std::vector<std::vector<std::string>> rows_;
  int current_row_ = -1;
};

class PopupMenu {
 public:
  struct Item {
    std::string text;
    std::function<void()> on_click;
  };
  explicit PopupMenu(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  std::vector<Item> items;
  // Pops the menu up at the pointer. The backend shows it and calls the
  // chosen item's slot; without a backend only the count goes up.
  void Popup();
  int popup_count() const { return popup_count_; }
  std::function<void(PopupMenu&)> backend;
  // Runs an item as if chosen.
  void Choose(std::size_t index) {
    if (index < items.size() && items[index].on_click) items[index].on_click();
  }

 private:
  std::string name_;
  int popup_count_ = 0;
};

// A window timer: a period in milliseconds (0 = off) and a tick slot.
class Timer {
 public:
  explicit Timer(std::string name) : name_(std::move(name)) {}
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  const std::string& name() const { return name_; }
  int64_t period() const { return period_; }
  // Arms the timer with the period (scaled by the time scale), or stops it for
  // 0. Needs the event loop.
  void SetPeriod(int64_t period_ms);
  std::function<void()> on_tick;

 private:
  std::string name_;
  int64_t period_ = 0;
  int id_ = 0;
};

// The notification-area icon of a window. At most one per window: Show
// again updates the tip in place.
class TrayIcon {
 public:
  bool visible() const { return visible_; }
  const std::string& tip() const { return tip_; }
  void Show(std::string tip);
  void Remove();
  // A notification from the icon, where the platform shows them (the icon
  // must be in the notification area).
  void Notify(std::string title, std::string text);
  const std::string& notice_title() const { return notice_title_; }
  const std::string& notice_text() const { return notice_text_; }
  int notify_count() const { return notify_count_; }
  // Tray event codes: 1 = left button released, 2 = left double-click,
  // 3 = right button released.
  std::function<void(int code)> on_event;
  // The desktop's notification area went away while the icon was shown:
  // nothing shows the icon any more, so nobody can double-click it.
  std::function<void()> on_host_lost;
  std::function<void(TrayIcon&)> observer;
  int show_count() const { return show_count_; }
  // The icon's context menu (the desktop's right click on it); set before
  // the window is rendered. The icon does not own it.
  PopupMenu* menu = nullptr;

 private:
  bool visible_ = false;
  std::string tip_;
  int show_count_ = 0;
  std::string notice_title_;
  std::string notice_text_;
  int notify_count_ = 0;
};

// Whether the desktop has a notification area that can hold the icon. Many
// desktops have none by default; a window hidden behind an icon there is
// lost. The backend installs its probe; with none, the answer is yes.
bool TrayHostAvailable();
// Installs `probe` (empty: none) and returns the one it replaces, so that a
// test can stand in for the desktop and put the backend's back afterwards.
std::function<bool()> SetTrayHostProbe(std::function<bool()> probe);

// Window positions as read and written: 0 normal, 1 centred (write only:
// restore, then centre keeping the size), 2 minimised, 3 maximised.
enum WindowPosition { kNormal = 0, kCentred = 1, kMinimised = 2, kMaximised = 3 };

// Window sizes are outer sizes, frame and caption included, as on the
// platform the windows were laid out for, whose themed frame is 3 px on each
// side with a caption of 35 px above: the area inside, where the controls
// lie, is the size less these.
inline constexpr int kFrameWidth = 6;
inline constexpr int kFrameHeight = 41;

class Window {
 public:
  Window(std::string name, std::string title, int width, int height)
      : name_(std::move(name)), title_(std::move(title)), width_(width), height_(height) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window() = default;

  const std::string& name() const { return name_; }
  const std::string& title() const { return title_; }
  void SetTitle(std::string title);
  // The size the window is laid out for: its size unless it is resizable,
  // and then the least size it may be given.
  int width() const { return width_; }
  int height() const { return height_; }
  // The area inside the frame, which the controls fill.
  int inner_width() const { return width_ - kFrameWidth; }
  int inner_height() const { return height_ - kFrameHeight; }

  // Whether the user may make the window larger (set before it is
  // rendered); the controls then follow their Stretch rules.
  bool resizable = false;
  // The size it has now, outer as width() and height(): at least those.
  int shown_width() const { return shown_width_; }
  int shown_height() const { return shown_height_; }
  // Gives a resizable window a new size (kept to the least size; a fixed
  // window keeps its own). Written by logic (a saved size) and by the
  // backend when the user resizes; on_resized follows every change.
  void Resize(int width, int height);
  // Where `control` stands at the size the window has now.
  Geometry PlaceOf(const Control& control) const;

  // Controls in creation order; the window does not own them.
  const std::vector<Control*>& controls() const { return controls_; }
  void Add(Control& control, Geometry geometry, TabControl* tab = nullptr, int page = -1);
  Control* Find(const std::string& name) const;
  template <typename T>
  T* FindAs(const std::string& name) const {
    return dynamic_cast<T*>(Find(name));
  }

  bool visible() const { return visible_; }
  void Show();
  void Hide();

  // 2 for minimised, 3 for maximised, 0 otherwise.
  int position() const { return position_ == kCentred ? kNormal : position_; }
  // Written by logic (1 centres) and by the backend when the user minimises,
  // maximises or restores; on_position_changed follows every change.
  void SetPosition(int position);
  // Screen place of the top left corner, kept by the backend.
  int screen_x = 0;
  int screen_y = 0;
  int centre_count = 0;  // how often the window was centred
  // Moves the top left corner there. A window given a place before it first
  // shows opens there instead of in the middle of the screen; a place no
  // screen shows is taken as none.
  void MoveTo(int x, int y);
  bool placed() const { return placed_; }
  // Pixels right and down from the middle of the screen where this window
  // opens and is centred: a second instance of the program sets it, so that
  // its windows never lie exactly over the first one's.
  int place_offset = 0;
  // The window was moved (by the user, the desktop or MoveTo); screen_x and
  // screen_y hold the new place.
  std::function<void()> on_moved;
  // Esc closes the window, as its close box would.
  bool closes_on_escape = false;

  TrayIcon tray;

  // The controls the Tab key visits first, in this order; the others follow
  // in creation order. Set before the window is rendered.
  std::vector<Control*> tab_order;

  // The window's pop-up menus, so that a backend can show them; the window
  // does not own them.
  const std::vector<PopupMenu*>& menus() const { return menus_; }
  void AddMenu(PopupMenu& menu) { menus_.push_back(&menu); }

  // Destroys the window: on_destroy runs first ("about to be destroyed"),
  // then the window is gone for good. A second call does nothing.
  void Destroy();
  bool destroyed() const { return destroyed_; }

  // Runs the window modally: shows it and handles events until it is hidden
  // or destroyed.
  void RunModal();
  bool modal() const { return modal_; }

  std::function<void()> on_position_changed;
  std::function<void()> on_resized;
  // About to be destroyed.
  std::function<void()> on_destroy;
  // Destroyed: the backend has been told; for the program's bookkeeping.
  std::function<void()> on_destroyed;
  // The user asked to close (close box). Default: Destroy().
  std::function<void()> on_close;
  void RequestClose();

  enum class WindowChange { kVisible, kTitle, kPosition, kDestroyed, kPlace, kSize };
  // The backend's observer (one per window; logic uses the on_ slots).
  std::function<void(Window&, WindowChange)> observer;

 private:
  void NotifyWindow(WindowChange change) {
    if (observer) observer(*this, change);
  }

  std::string name_;
  std::string title_;
  int width_;
  int height_;
  int shown_width_ = width_;
  int shown_height_ = height_;
  bool placed_ = false;
  std::vector<Control*> controls_;
  std::vector<PopupMenu*> menus_;
  bool visible_ = false;
  int position_ = kNormal;
  bool destroyed_ = false;
  bool modal_ = false;
};

// Message boxes go through an answerer: the Qt backend shows real dialogs;
// tests install one that records the text and answers. kOkOpenFolder is the
// About box: the program's icon, text that can be selected and copied, OK
// and "打开日志文件夹" (answered kOpenFolder).
enum class MessageButtons { kOk, kYesNo, kOkOpenFolder };
enum class MessageAnswer { kOk, kYes, kNo, kOpenFolder };

class MessageBoxAnswerer {
 public:
  virtual ~MessageBoxAnswerer() = default;
  virtual MessageAnswer Ask(const std::string& text, const std::string& title,
                            MessageButtons buttons) = 0;
};

void SetMessageBoxAnswerer(MessageBoxAnswerer* answerer);
// Shows a message box; without an answerer it answers kOk (kNo for Yes/No).
MessageAnswer ShowMessageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons = MessageButtons::kOk);

}  // namespace platform
