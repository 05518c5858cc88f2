#include "checks/MessageCheck.h"

#include "checks/FieldRules.h"
#include "checks/MessageFields.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <optional>

namespace dt::checks {

namespace {

// The first fault the validator reports; later ones are ignored.
struct FirstFault {
  std::optional<Finding> finding;
};

QString textOf(const xmlChar* text) {
  return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

QString contentOf(xmlNodePtr node) {
  xmlChar* content = xmlNodeGetContent(node);
  const QString text = textOf(content);
  xmlFree(content);
  return text;
}

bool hasElementChildren(xmlNodePtr node) {
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) return true;
  }
  return false;
}

// libxml2's message without its "Element '{namespace}Name': " opening and final blanks.
QString plainMessage(const char* message) {
  static const QRegularExpression opening(QStringLiteral("^Element '[^']*': "));
  return QString::fromUtf8(message).remove(opening).trimmed();
}

void recordFault(void* context, const xmlError* error) {
  auto* first = static_cast<FirstFault*>(context);
  if (first->finding || !error) return;
  Finding f{.rule = QStringLiteral("schema"), .message = plainMessage(error->message)};
  if (auto* node = static_cast<xmlNodePtr>(error->node); node && node->type == XML_ELEMENT_NODE) {
    f.element = textOf(node->name);
    if (!hasElementChildren(node)) f.value = contentOf(node);
  }
  first->finding = f;
}

// libxml2 2.9 passes a non-const error to the handler; later versions a const one.
template <class Error>
void onFault(void* context, Error* error) {
  recordFault(context, error);
}

void ignoreFault(void*, xmlErrorPtr) {}

// The text of an element without element children: its one text node read in place (the
// usual case), anything else through libxml2's copy.
QString leafText(xmlNodePtr node) {
  const xmlNodePtr only = node->children;
  if (only && only->type == XML_TEXT_NODE && !only->next && only->content) {
    return textOf(only->content);
  }
  return contentOf(node);
}

// The messages' element names are ASCII: those are appended without a conversion.
void appendName(QString& path, const xmlChar* name) {
  const char* text = reinterpret_cast<const char*>(name);
  const qsizetype size = static_cast<qsizetype>(std::strlen(text));
  const bool ascii = std::all_of(text, text + size, [](char c) { return (c & 0x80) == 0; });
  if (ascii)
    path.append(QLatin1String(text, size));
  else
    path.append(QString::fromUtf8(text, size));
}

// Adds the text elements below `node`; `path` is the node's own path (empty for the root), one
// buffer grown and cut back while the tree is walked.
void collectFields(xmlNodePtr node, QString& path, MessageFields& fields) {
  const qsizetype nodeLength = path.size();
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (nodeLength > 0) path.append(QLatin1Char('/'));
    appendName(path, child->name);
    if (hasElementChildren(child)) {
      collectFields(child, path, fields);
    } else {
      fields.add(path, leafText(child));
    }
    path.truncate(nodeLength);
  }
}

}  // namespace

QString schemaDirectory() {
  const QString fromEnvironment = qEnvironmentVariable("DT_SCHEMA_DIR");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  const QString installed = QStringLiteral(DT_INSTALLED_SCHEMA_DIR);
  if (QFileInfo(installed).isDir()) return installed;
  return QStringLiteral(DT_PROJECT_SCHEMA_DIR);
}

QString schemaFile(const QString& dir, const QString& typeText) {
  return QDir(dir).filePath(
      (isVersion41Type(typeText) ? QStringLiteral("mig41/v41/") : QStringLiteral("mig31/")) +
      typeText + QStringLiteral(".xsd"));
}

struct MessageCheck::Schema {
  xmlSchemaPtr schema = nullptr;
  xmlSchemaValidCtxtPtr validator = nullptr;

  ~Schema() {
    if (validator) xmlSchemaFreeValidCtxt(validator);
    if (schema) xmlSchemaFree(schema);
  }
};

MessageCheck::MessageCheck(const QString& typeText, const QString& schemaDir)
    : m_typeText(typeText) {
  xmlInitParser();
  const QString path = schemaFile(schemaDir, typeText);
  if (!QFileInfo(path).isFile()) {
    m_loadError = QStringLiteral("找不到%1結構描述檔").arg(typeText);
    return;
  }
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(QFile::encodeName(path).constData());
  xmlSchemaSetParserStructuredErrors(parser, ignoreFault, nullptr);
  auto schema = std::make_unique<Schema>();
  schema->schema = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  if (schema->schema) schema->validator = xmlSchemaNewValidCtxt(schema->schema);
  if (!schema->validator) {
    m_loadError = QStringLiteral("%1結構描述檔無法讀取").arg(typeText);
    return;
  }
  m_schema = std::move(schema);
}

MessageCheck::~MessageCheck() = default;

bool MessageCheck::ready() const { return m_schema != nullptr; }

std::vector<Finding> MessageCheck::check(const QByteArray& document) const {
  if (!m_schema) {
    return {Finding{.rule = QStringLiteral("schema"), .message = m_loadError}};
  }
  xmlDocPtr doc = xmlReadMemory(document.constData(), static_cast<int>(document.size()), nullptr,
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    return {Finding{.rule = QStringLiteral("xml"), .message = QStringLiteral("XML格式錯誤")}};
  }
  FirstFault first;
  xmlSchemaSetValidStructuredErrors(m_schema->validator, onFault, &first);
  const int result = xmlSchemaValidateDoc(m_schema->validator, doc);
  xmlSchemaSetValidStructuredErrors(m_schema->validator, ignoreFault, nullptr);
  std::vector<Finding> findings;
  if (result != 0) {
    findings.push_back(first.finding.value_or(
        Finding{.rule = QStringLiteral("schema"), .message = QStringLiteral("結構描述檢查失敗")}));
  }
  MessageFields fields(m_typeText);
  QString path;
  collectFields(xmlDocGetRootElement(doc), path, fields);
  xmlFreeDoc(doc);
  for (Finding& f : checkFieldRules(fields)) findings.push_back(std::move(f));
  return findings;
}

}  // namespace dt::checks
