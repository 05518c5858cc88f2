#pragma once

#include "ScreensTestSupport.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "screens/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

namespace dt::screens::test {

// Runs `action` on the dialog of type T once it is the active modal window, the way an
// operator answers a modal dialog. When no such dialog comes within a few seconds, the test
// fails and whatever modal window is open is rejected, so a test never hangs.
template <class T>
void onModal(std::function<void(T&)> action) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dialog == nullptr && ++*tries < 600) return;
    timer->stop();
    timer->deleteLater();
    if (dialog != nullptr) {
      action(*dialog);
      return;
    }
    ADD_FAILURE() << "the expected modal dialog did not open";
    if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
  });
  timer->start(5);
}

// The main window's state on a fresh embedded store database in a temporary folder, whose
// getdate() is 2017-02-03 10:00:07 (a Friday); the program's own tables are made.
class StoreDbTest : public ::testing::Test {
 protected:
  static QDateTime serverNow() { return QDateTime(QDate(2017, 2, 3), QTime(10, 0, 7)); }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    state::AppState& s = state();
    s.configPath = dir.filePath(QStringLiteral("dt.ini"));
    s.settings.svr2 = QStringLiteral("sqlite");
    s.settings.dbnm2 = QStringLiteral("store.db");
    s.serverClock = [this] { return serverNow().addSecs(clockTick); };
    s.settings.stno = QStringLiteral("001");
    s.settings.setClock = false;
  }
  void openLocal() {
    state().local.setSettings(state().localSettings());
    state().local.open();
    schema::createOrUpgradeTables(state().local);
  }
  state::AppState& state() { return window.state(); }
  QStringList texts(MessageRecorder::Kind kind) const {
    QStringList list;
    for (const auto& m : op.messages) {
      if (m.kind == kind) list << m.text;
    }
    return list;
  }
  // One value of the first row of `sql` on the local connection.
  QVariant scalar(const QString& sql) {
    db::Rowset r = state().local.query(sql);
    r.first();
    return r.isEmpty() ? QVariant(QStringLiteral("<no row>")) : r.value(0);
  }

  // Seconds the server's clock has moved on from serverNow().
  int clockTick = 0;
  QTemporaryDir dir;
  MessageRecorder op;
  MainWindow window{op};
};

}  // namespace dt::screens::test
