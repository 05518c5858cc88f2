/*
 * Sends errors to the operator channel one at a time. report shows a text, or, while one is being
 * shown, counts repeats and queues new texts for after it. reportOnce and reportEachOnce filter
 * recurring texts per source through m_persisting before calling report.
 */
#include "scheduler/ErrorBox.h"

#include <QSet>

namespace dt::scheduler {

ErrorBox::ErrorBox(state::OperatorChannel& op) : m_op(op) {}

void ErrorBox::report(const QString& text) {
  // This branch is reached when op.error lets another handler run and report again; the outer
  // call's loop shows the queued text.
  if (m_open) {
    if (text == m_current || m_waiting.contains(text)) {
      ++m_repeats;
    } else {
      m_waiting.append(text);
    }
    return;
  }
  m_open = true;
  // The open state is cleared even if op.error throws, so later reports are not held back forever.
  struct Closer {
    ErrorBox& box;
    ~Closer() {
      box.m_open = false;
      box.m_current.clear();
    }
  } closer{*this};
  m_current = text;
  m_op.error(m_current);
  while (!m_waiting.isEmpty()) {
    m_current = m_waiting.takeFirst();
    m_op.error(m_current);
  }
}

void ErrorBox::reportOnce(const QString& source, const QString& text) {
  auto it = m_persisting.find(source);
  if (it != m_persisting.end() && it.value() == text) {
    ++m_repeats;
    return;
  }
  m_persisting.insert(source, text);
  report(text);
}

void ErrorBox::resolved(const QString& source) { m_persisting.remove(source); }

void ErrorBox::reportEachOnce(const QString& source, const KeyedFaults& faults, bool complete) {
  // Each key is kept as a source of its own, named after `source` and the key.
  const QString prefix = source + QChar(0x1f);
  if (complete) {
    QSet<QString> faulty;
    for (const auto& [key, text] : faults) faulty.insert(prefix + key);
    for (auto it = m_persisting.begin(); it != m_persisting.end();) {
      if (it.key().startsWith(prefix) && !faulty.contains(it.key())) {
        it = m_persisting.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const auto& [key, text] : faults) reportOnce(prefix + key, text);
}

void ErrorBox::guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    report(textOf(e));
  } catch (...) {
    report(QStringLiteral("發生未知的錯誤"));
  }
}

QString ErrorBox::textOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace dt::scheduler
