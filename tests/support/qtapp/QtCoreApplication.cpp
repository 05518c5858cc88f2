#include <gtest/gtest.h>
#include <QCoreApplication>

#include <memory>

namespace {

// The scheduler's timers need an application object on the test thread.
class QtApp : public ::testing::Environment {
 public:
  void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
  void TearDown() override { m_app.reset(); }

 private:
  int m_argc = 1;
  char m_name[16] = "dt_tests";
  char* m_argv[2] = {m_name, nullptr};
  std::unique_ptr<QCoreApplication> m_app;
};

const auto* const kQtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

}  // namespace
