// SPDX-License-Identifier: GPL-3.0-or-later
// One million operations-log lines: time per insert and memory per line
// beyond the line's own text.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "shell/main_window.h"
#include "shell/operations_log.h"

namespace {
std::size_t HeapInUse() { return mallinfo2().uordblks; }
}  // namespace

int main() {
  constexpr int kLines = 1000000;
  shell::MainWindow window;
  shell::OperationsLog log(window.超级列表框4);

  // The texts are made before the clock starts; their bytes are the lines'
  // own text and are not counted against the log.
  std::vector<std::string> texts;
  texts.reserve(kLines);
  std::size_t text_bytes = 0;
  for (int i = 0; i < kLines; ++i) {
    texts.push_back("扫垃圾成功！  经验+10  好友" + std::to_string(100000 + i) +
                    "2026年12月20日9时5分");
    text_bytes += texts.back().size();
  }

  const std::size_t heap_before = HeapInUse();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kLines; ++i) log.Insert(std::move(texts[i]));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The moved-from strings gave their buffers to the log; the vector's own
  // slots were allocated before the measurement began.
  const std::size_t heap_after = HeapInUse();
  const double overhead =
      (static_cast<double>(heap_after) - static_cast<double>(heap_before)) / kLines;

  if (log.LineCount() != kLines || log.Line(0).find("1099999") == std::string::npos) {
    std::printf("log content wrong\n");
    return 2;
  }
  const double ns = seconds * 1e9 / kLines;
  std::printf("text: %.1f bytes/line on average (not counted)\n",
              static_cast<double>(text_bytes) / kLines);
  std::printf("log insert: %.0f ns/line, %.0f bytes/line\n", ns, overhead);
  return (seconds <= 1.0 && overhead <= 200) ? 0 : 1;
}
