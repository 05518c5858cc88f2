#pragma once

#include "checks/Finding.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace dt::checks {

// The folder of the message schemas: DT_SCHEMA_DIR from the environment when set, otherwise
// the installed copy when it exists, otherwise the project's own copy (programs run from the
// build tree). Under it, mig31/<type>.xsd and mig41/v41/<type>.xsd.
QString schemaDirectory();
// The schema file of a message type (C0401 ... D0501, F0401 ... G0501) under `dir`.
QString schemaFile(const QString& dir, const QString& typeText);

// Checks the documents of one message type: first against the message's schema, then against
// the platform's field rules. The schema is read once, when the check is made; documents
// are checked in memory, nothing is written. One check is used by one thread at a time.
class MessageCheck {
 public:
  MessageCheck(const QString& typeText, const QString& schemaDir);
  ~MessageCheck();
  MessageCheck(const MessageCheck&) = delete;
  MessageCheck& operator=(const MessageCheck&) = delete;

  // False when the schema could not be read; loadError() then says why.
  bool ready() const;
  const QString& loadError() const { return m_loadError; }

  // The problems of one document: a schema fault first (rule "schema", the first element
  // the schema refuses and its message), then every field rule it breaks. A document that
  // is no XML at all gives the single finding "xml". Not ready: a single "schema" finding.
  std::vector<Finding> check(const QByteArray& document) const;

 private:
  struct Schema;
  QString m_typeText;
  QString m_loadError;
  std::unique_ptr<Schema> m_schema;
};

}  // namespace dt::checks
