#pragma once

#include "einvoice/MessageType.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace dt::einvoice {

// One message document as the service centre expects its bytes: the declaration
// <?xml version="1.0" encoding="utf-8"?> on a line of its own, the root in the message's
// default namespace with xmlns, xmlns:xsi and xsi:schemaLocation in that order, two blanks
// of indentation per level below the root, CRLF after every line (the last one included),
// no byte-order mark. An element with text sits on one line; an element with empty text is
// written as <X></X>; a group's end tag has its own line at the group's indentation.
// Characters that XML 1.0 does not allow are dropped from text.
class MigDocument {
 public:
  // A handle of an element of this document.
  struct Node {
    int index = 0;
  };

  MigDocument(MessageType type, MigVersion version);

  Node root() const { return Node{0}; }

  // Appends a group element (one that gets child elements) to `parent`.
  Node addGroup(Node parent, const QString& name);

  // Appends to `parent` a child element `name` with the text `value`. The element
  // is written whatever the value, the empty text included; callers decide beforehand
  // whether an element belongs in the document at all.
  void addElement(Node parent, const QString& name, const QString& value);

  // The document's bytes (UTF-8).
  QByteArray toBytes() const;

 private:
  struct Element {
    QString name;
    QString text;
    std::vector<int> children;
  };

  int append(Node parent, const QString& name, const QString& text);
  void writeElement(QByteArray& out, int index, int depth) const;

  MessageType m_type;
  MigVersion m_version;
  std::vector<Element> m_elements;
};

}  // namespace dt::einvoice
