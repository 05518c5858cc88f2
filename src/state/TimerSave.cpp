#include "state/TimerSave.h"

#include "config/ConfigWriters.h"

namespace dt::state {

bool saveTimer(const QString& path, const QString& fieldText, OperatorChannel& channel) {
  switch (config::saveTimer(path, fieldText)) {
    case config::TimerSave::Empty:
      channel.error(QStringLiteral("計時器數值空白，無法儲存 !"));
      return false;
    case config::TimerSave::NotANumber:
      channel.error(QStringLiteral("計時器數值輸入錯誤 !"));
      return false;
    case config::TimerSave::OutOfRange:
      channel.error(QStringLiteral("計時器數值需為 1 以上的分鐘數 !"));
      return false;
    case config::TimerSave::Saved:
      break;
  }
  channel.information(QStringLiteral("計時器儲存成功! \n\n請重新開啟程式以變更設定值!"));
  return true;
}

}  // namespace dt::state
