#pragma once

#include <QByteArray>
#include <QString>

namespace dt::test {

// Validates XML documents against an XML Schema with libxml2's xmllint, a validator
// nobody on this project wrote.
class XmlSchemaValidator {
 public:
  struct Result {
    bool ok = false;
    QString messages;  // xmllint's report (stderr and stdout), or why it could not run
  };

  // Runs `xmllint --noout --schema <schemaFile> <documentFile>`.
  static Result validateFile(const QString& schemaFile, const QString& documentFile);
  // Writes the bytes to a temporary file and validates that.
  static Result validate(const QString& schemaFile, const QByteArray& document);
};

}  // namespace dt::test
