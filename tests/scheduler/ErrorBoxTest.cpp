#include "scheduler/ErrorBox.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace dt::scheduler {
namespace {

using dt::test::OperatorRecorder;

TEST(ErrorBox, ErrorsArrivingWhileABoxIsOpenWaitInsteadOfStacking) {
  OperatorRecorder op;
  ErrorBox box(op);
  int opened = 0;
  op.duringMessage = [&](const OperatorRecorder::Message& m) {
    EXPECT_TRUE(box.isOpen());
    if (opened++ > 0) return;
    // Timers firing under the first box.
    box.report(m.text);  // the same error again: counted into the open box
    box.report(QStringLiteral("第二個錯誤"));
    box.report(QStringLiteral("第二個錯誤"));
    box.report(QStringLiteral("第三個錯誤"));
  };
  box.report(QStringLiteral("第一個錯誤"));
  EXPECT_EQ(op.errors(), (QStringList{QStringLiteral("第一個錯誤"), QStringLiteral("第二個錯誤"),
                                      QStringLiteral("第三個錯誤")}));
  EXPECT_EQ(op.maxDepth, 1);
  EXPECT_EQ(box.repeats(), 2);
  EXPECT_FALSE(box.isOpen());
  // Closed: the next error gets its own box.
  box.report(QStringLiteral("第一個錯誤"));
  EXPECT_EQ(op.errors().size(), 4);
}

TEST(ErrorBox, GuardedShowsWhatEscapesAHandlerAndKeepsTheProgramRunning) {
  OperatorRecorder op;
  ErrorBox box(op);
  box.guarded([] { throw std::runtime_error("「800」不是有效的時間"); });
  box.guarded([] { throw 42; });
  bool ran = false;
  box.guarded([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(op.errors(), (QStringList{QStringLiteral("「800」不是有效的時間"),
                                      QStringLiteral("發生未知的錯誤")}));
}

TEST(ErrorBox, ReportOnceWithholdsARecurringErrorUntilItsSourceRanCleanly) {
  OperatorRecorder op;
  ErrorBox box(op);
  box.reportOnce(QStringLiteral("runner"), QStringLiteral("A"));
  box.reportOnce(QStringLiteral("runner"), QStringLiteral("A"));
  box.reportOnce(QStringLiteral("other"), QStringLiteral("A"));  // sources are apart
  box.reportOnce(QStringLiteral("runner"), QStringLiteral("B"));
  box.reportOnce(QStringLiteral("runner"), QStringLiteral("A"));  // changed back: news again
  box.resolved(QStringLiteral("runner"));
  box.reportOnce(QStringLiteral("runner"), QStringLiteral("A"));
  EXPECT_EQ(op.errors(), (QStringList{"A", "A", "B", "A", "A"}));
  EXPECT_EQ(box.repeats(), 1);
}

// Several keyed faults of one source: a complete pass forgets the keys it did not find
// faulty, a pass that ended early forgets nothing, and other sources are left alone.
TEST(ErrorBox, ReportEachOnceForgetsOnlyTheKeysACompletePassFoundClean) {
  OperatorRecorder op;
  ErrorBox box(op);
  using F = ErrorBox::KeyedFaults;
  box.reportOnce(QStringLiteral("runner"), QStringLiteral("R"));
  box.reportEachOnce(QStringLiteral("rows"), F{{"1", "A"}, {"2", "B"}}, true);
  box.reportEachOnce(QStringLiteral("rows"), F{{"1", "A"}, {"2", "B"}}, true);  // withheld
  box.reportEachOnce(QStringLiteral("rows"), F{{"2", "B"}}, false);  // ended early: 1 kept
  box.reportEachOnce(QStringLiteral("rows"), F{{"1", "A"}, {"2", "C"}}, true);  // 2 changed
  box.reportEachOnce(QStringLiteral("rows"), F{{"2", "C"}}, true);              // 1 clean
  box.reportEachOnce(QStringLiteral("rows"), F{{"1", "A"}, {"2", "C"}}, true);  // 1 is back
  box.reportOnce(QStringLiteral("runner"), QStringLiteral("R"));                // still withheld
  EXPECT_EQ(op.errors(), (QStringList{"R", "A", "B", "C", "A"}));
}

}  // namespace
}  // namespace dt::scheduler
