#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Writing the message files into a type's SRC directory.
namespace dt::einvoice {

// Whether a seller identifier or invoice number (trimmed) may become part of a file name:
// no path separator, no "..", no "_" (the upload splits the name at "_"), no control
// character and none of : * ? " < > | that Windows refuses in names.
bool fileNameValueAllowed(const QString& value);

// Writes `bytes` as a new file in `dir`, named migFileName(seller, invno, localTime), and
// returns the name. A file of that name is never replaced: when the name is taken (two
// allowances of one invoice in the same second) the time stamp moves on a second at a
// time until the name is free, so the name keeps its pattern. Creation is exclusive, so a
// file made meanwhile by another writer is not replaced either. The file, and then the
// directory with its new name, are flushed to the disk before the name is returned, so what
// is marked as written afterwards survives a power cut. Raises ExportFileError when the file
// cannot be created, written completely or flushed; nothing is left behind then.
QString writeNewMigFile(const QString& dir, const QString& seller, const QString& invno,
                        const QDateTime& localTime, const QByteArray& bytes);

}  // namespace dt::einvoice
