/*
 * Looks tasks up in kStandardTasks with linear scans, matching the code text exactly or the
 * exported message type. Each lookup returns the first match in the array's order.
 */
#include "scheduler/TaskCodes.h"

namespace dt::scheduler {

QStringList standardTaskCodes() {
  QStringList codes;
  for (const StandardTask& task : kStandardTasks) codes << task.codeText();
  return codes;
}

const StandardTask* findStandardTask(const QString& code) {
  for (const StandardTask& task : kStandardTasks) {
    if (task.codeText() == code) return &task;
  }
  return nullptr;
}

QString exportTaskCode(einvoice::MessageType type) {
  for (const StandardTask& task : kStandardTasks) {
    if (task.exports == type) return task.codeText();
  }
  // No task exports this type, so the result is an empty string.
  return QString();
}

std::optional<einvoice::MessageType> exportedMessage(const QString& code) {
  const StandardTask* task = findStandardTask(code);
  // An unknown code gives nullopt here, and the upload gives nullopt through its own exports
  // field.
  return task ? task->exports : std::nullopt;
}

}  // namespace dt::scheduler
