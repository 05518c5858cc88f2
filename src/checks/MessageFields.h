#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace dt::checks {

// The five messages as the field rules tell them apart, whatever the version.
enum class MessageKind { Invoice, Cancellation, Void, Allowance, AllowanceCancellation };

// Whether `typeText` names a MIG 4.1 message (F0401 ... G0501) rather than a 3.1 one.
bool isVersion41Type(const QString& typeText);

// The text elements of one message document, each under its path below the root
// ("Main/Seller/Identifier", "Details/ProductItem/Amount"), in document order. A repeated
// group gives its elements once per repetition.
class MessageFields {
 public:
  // `typeText` is the message's name: C0401 ... D0501 under 3.1, F0401 ... G0501 under 4.1.
  explicit MessageFields(const QString& typeText);

  const QString& typeText() const { return m_typeText; }
  MessageKind kind() const { return m_kind; }

  void add(const QString& path, const QString& value);
  bool has(const QString& path) const;
  // The first value under `path`, empty when there is none.
  QString value(const QString& path) const;
  // Every value under `path`, in document order.
  QStringList values(const QString& path) const;

 private:
  QString m_typeText;
  MessageKind m_kind = MessageKind::Invoice;
  // Every path's values in document order; the rules look up a few dozen paths per document.
  QHash<QString, QStringList> m_fields;
};

}  // namespace dt::checks
