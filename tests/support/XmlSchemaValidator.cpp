#include "support/XmlSchemaValidator.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace dt::test {

XmlSchemaValidator::Result XmlSchemaValidator::validateFile(const QString& schemaFile,
                                                            const QString& documentFile) {
  if (!QFileInfo::exists(schemaFile)) return {false, QStringLiteral("no schema ") + schemaFile};
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("xmllint"),
          {QStringLiteral("--noout"), QStringLiteral("--schema"), schemaFile, documentFile});
  if (!p.waitForStarted(30000)) return {false, QStringLiteral("xmllint did not start")};
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return {false, QStringLiteral("xmllint did not finish")};
  }
  const QString report = QString::fromUtf8(p.readAll());
  const bool ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  return {ok, report};
}

XmlSchemaValidator::Result XmlSchemaValidator::validate(const QString& schemaFile,
                                                        const QByteArray& document) {
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/mig-XXXXXX.xml"));
  if (!file.open() || file.write(document) != document.size() || !file.flush()) {
    return {false, QStringLiteral("cannot write the document to a temporary file")};
  }
  return validateFile(schemaFile, file.fileName());
}

}  // namespace dt::test
