// End-to-end tests drive the real executables as child processes and, where
// the program runs in the test itself, its real widgets on Qt's offscreen
// platform (set by CTest; also the default here).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/qt/runtime.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  testing::InitGoogleTest(&argc, argv);
  platform::qt::Runtime runtime(argc, argv, /*gui=*/true);
  return RUN_ALL_TESTS();
}
