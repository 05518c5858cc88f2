#include "screens/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>

namespace dt::screens {

void ElidedLabel::setFullText(const QString& text) {
  m_fullText = text;
  elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  if (event->size().width() != event->oldSize().width()) elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) elide();
}

void ElidedLabel::elide() {
  const QString shown =
      fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, contentsRect().width());
  if (text() != shown) setText(shown);
  setToolTip(shown == m_fullText ? QString() : m_fullText);
}

}  // namespace dt::screens
