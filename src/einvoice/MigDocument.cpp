#include "einvoice/MigDocument.h"

#include "einvoice/MigValues.h"

#include <stdexcept>

namespace dt::einvoice {

namespace {

const char* const kCrLf = "\r\n";

QByteArray escaped(const QString& value, bool attribute) {
  QString out;
  const QString clean = dropNonXmlChars(value);
  out.reserve(clean.size());
  for (QChar c : clean) {
    switch (c.unicode()) {
      case '&':
        out += QLatin1String("&amp;");
        break;
      case '<':
        out += QLatin1String("&lt;");
        break;
      case '>':
        out += QLatin1String("&gt;");
        break;
      case '"':
        out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
        break;
      default:
        out += c;
    }
  }
  return out.toUtf8();
}

}  // namespace

MigDocument::MigDocument(MessageType type, MigVersion version) : m_type(type), m_version(version) {
  m_elements.push_back(Element{rootElementName(type), QString(), {}});
}

int MigDocument::append(Node parent, const QString& name, const QString& text) {
  if (parent.index < 0 || parent.index >= static_cast<int>(m_elements.size())) {
    throw std::out_of_range("MigDocument: parent element does not belong to this document");
  }
  const int index = static_cast<int>(m_elements.size());
  m_elements.push_back(Element{name, text, {}});
  m_elements[static_cast<size_t>(parent.index)].children.push_back(index);
  return index;
}

MigDocument::Node MigDocument::addGroup(Node parent, const QString& name) {
  return Node{append(parent, name, QString())};
}

void MigDocument::AddXMLNode(Node parent, const QString& sNodeName, const QString& sNodeValue) {
  append(parent, sNodeName, sNodeValue);
}

void MigDocument::writeElement(QByteArray& out, int index, int depth) const {
  const Element& e = m_elements[static_cast<size_t>(index)];
  const QByteArray indent(2 * depth, ' ');
  const QByteArray name = e.name.toUtf8();
  out += indent + '<' + name;
  if (index == 0) {
    out += " xmlns=\"" + escaped(namespaceUri(m_type, m_version), true) + '"';
    out += " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    out += " xsi:schemaLocation=\"" + escaped(schemaLocationValue(m_type, m_version), true) + '"';
  }
  out += '>';
  if (e.children.empty()) {
    out += escaped(e.text, false) + "</" + name + '>' + kCrLf;
    return;
  }
  out += kCrLf;
  for (int child : e.children) writeElement(out, child, depth + 1);
  out += indent + "</" + name + '>' + kCrLf;
}

QByteArray MigDocument::toBytes() const {
  QByteArray out = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
  writeElement(out, 0, 0);
  return out;
}

}  // namespace dt::einvoice
