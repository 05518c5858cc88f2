/*
 * Builds the schedule editor's catalogue. Groups 1 to 5 get names, and the e-invoice group gets
 * one "code,caption" entry per standard task.
 */
#include "scheduler/TaskCatalogue.h"

#include "scheduler/TaskCodes.h"

namespace dt::scheduler {

TaskCatalogue standardCatalogue() {
  TaskCatalogue c;
  c.groupNames[1] = QStringLiteral("基本資料");
  c.groupNames[2] = QStringLiteral("顧客資料");
  c.groupNames[3] = QStringLiteral("銷售資料");
  c.groupNames[4] = QStringLiteral("人員資料");
  c.groupNames[kInvoiceTaskGroup] = QStringLiteral("電子發票");
  // Starts at 1 because index 0 is unused. The six standard tasks fill places 1 to 6.
  std::size_t place = 1;
  for (const StandardTask& task : kStandardTasks) {
    c.entries[kInvoiceTaskGroup][place++] = task.codeText() + QLatin1Char(',') + task.captionText();
  }
  return c;
}

}  // namespace dt::scheduler
