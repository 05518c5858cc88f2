#include "einvoice/MigDocument.h"

#include "einvoice/MigValues.h"

#include <stdexcept>

namespace dt::einvoice {

namespace {

const char* const kCrLf = "\r\n";

// Whether the character can go into the document as it is: allowed by XML 1.0, no markup,
// not part of a surrogate pair (those take the careful path).
bool isPlain(char16_t c, bool attribute) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  if (c == '&' || c == '<' || c == '>') return false;
  if (c == '"') return !attribute;
  return c < 0xD800;
}

// Appends the value as UTF-8, escaped as XML requires, without the characters XML 1.0 does
// not allow. Almost every value is plain text and is converted in one go; a document of a
// few kilobytes is written per record, so this is on the export's hot path.
void appendEscaped(QByteArray& out, const QString& value, bool attribute) {
  bool plain = true;
  for (QChar c : value) {
    if (!isPlain(c.unicode(), attribute)) {
      plain = false;
      break;
    }
  }
  if (plain) {
    out += value.toUtf8();
    return;
  }
  QString text;
  const QString clean = dropNonXmlChars(value);
  text.reserve(clean.size() + 16);
  for (QChar c : clean) {
    switch (c.unicode()) {
      case '&':
        text += QLatin1String("&amp;");
        break;
      case '<':
        text += QLatin1String("&lt;");
        break;
      case '>':
        text += QLatin1String("&gt;");
        break;
      case '"':
        text += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
        break;
      default:
        text += c;
    }
  }
  out += text.toUtf8();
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

void MigDocument::addElement(Node parent, const QString& name, const QString& value) {
  append(parent, name, value);
}

void MigDocument::writeElement(QByteArray& out, int index, int depth) const {
  const Element& e = m_elements[static_cast<size_t>(index)];
  const QByteArray name = e.name.toUtf8();
  out.append(2 * depth, ' ').append('<').append(name);
  if (index == 0) {
    out.append(" xmlns=\"");
    appendEscaped(out, namespaceUri(m_type, m_version), true);
    out.append("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"");
    appendEscaped(out, schemaLocationValue(m_type, m_version), true);
    out.append('"');
  }
  out.append('>');
  if (e.children.empty()) {
    appendEscaped(out, e.text, false);
    out.append("</").append(name).append('>').append(kCrLf);
    return;
  }
  out.append(kCrLf);
  for (int child : e.children) writeElement(out, child, depth + 1);
  out.append(2 * depth, ' ').append("</").append(name).append('>').append(kCrLf);
}

QByteArray MigDocument::toBytes() const {
  QByteArray out;
  // 64 bytes an element is plenty for the messages: one allocation instead of many.
  out.reserve(static_cast<qsizetype>(m_elements.size()) * 64 + 256);
  out.append("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
  writeElement(out, 0, 0);
  return out;
}

}  // namespace dt::einvoice
