// SPDX-License-Identifier: GPL-3.0-or-later
// A wiped secret leaves no byte of itself in the buffer it lay in: a short
// one inside the string object, a long one on the heap, and the password
// box's text each time it is replaced or emptied.
#include "platform/wipe.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"

namespace {

// Every byte of the `size` bytes at `data` is 0.
bool AllZero(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) return false;
  }
  return true;
}

TEST(WipeTest, EveryByteOfTheBufferIsZeroedWhereItLies) {
  for (const std::string secret : {std::string("practice"), std::string(100, 'p')}) {
    std::string text = secret;
    const char* buffer = text.data();
    const std::size_t capacity = text.capacity();
    platform::Wipe(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text.data(), buffer) << "the buffer moved";
    EXPECT_EQ(text.capacity(), capacity);
    EXPECT_TRUE(AllZero(buffer, capacity)) << secret.size() << " bytes";
  }
}

TEST(WipeTest, APasswordBoxLeavesNoEarlierTextBehind) {
  platform::EditBox box("编辑框QQ密码");
  box.password = true;
  ASSERT_TRUE(box.Type(std::string(40, 'x') + "secret-password"));
  const char* buffer = box.text().data();
  const std::size_t capacity = box.text().capacity();
  // A shorter text typed (a character deleted) goes into the same buffer;
  // what lay beyond it is gone.
  ASSERT_TRUE(box.Type(std::string(40, 'x')));
  ASSERT_EQ(box.text().data(), buffer);
  EXPECT_TRUE(AllZero(buffer + 40, capacity - 40));
  box.WipeText();
  EXPECT_EQ(box.text(), "");
  EXPECT_TRUE(AllZero(buffer, capacity));
}

}  // namespace
