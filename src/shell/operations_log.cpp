#include "shell/operations_log.h"

#include "platform/text.h"

namespace shell {

void OperationsLog::Insert(std::string text) {
  if (file_) file_->Append(text, platform::EpochSecondsNow());
  list_.InsertTop(std::move(text));
}

void OperationsLog::InsertStamped(const std::string& text) {
  Insert(text + platform::DateTimeText(platform::EpochSecondsNow()));
}

}  // namespace shell
