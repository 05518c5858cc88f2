#include "screens/DialogGuard.h"

#include "config/ConfigError.h"
#include "db/DbError.h"

#include <exception>

namespace dt::screens {

bool DialogGuard::run(const std::function<void()>& handler) const {
  QString message;
  try {
    handler();
    return true;
  } catch (const db::DbError& e) {
    message = e.message();
  } catch (const config::ConfigError& e) {
    message = e.message();
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  }
  if (m_box) {
    m_box(message);
  } else {
    m_op->error(message);
  }
  return false;
}

}  // namespace dt::screens
