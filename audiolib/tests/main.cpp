// The components deliver their events through the event loop of the thread they live on: the
// tests run on a thread with a QCoreApplication and pump it while they wait.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
