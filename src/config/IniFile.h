#pragma once

#include "config/IniFileBytes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace dt::config {

// A Windows-style INI file read and written by our own code, so that it behaves the same
// on every platform: section and key names compare without regard to case, the first of
// several equal keys wins (as the Windows profile functions read them), and a key write
// changes one line and leaves every other byte of the file as it was.
//
// Lines end in CR LF, LF or a lone CR; a UTF-8 byte-order mark in front of the first line
// is passed over.
//
// The file is read once when the object is made (a missing or unreadable file reads as
// empty). Every write reads the file from disk again, so a change made meanwhile by hand or
// by another writer is kept, and replaces the file atomically (temporary file in the same
// folder, flushed to disk, then renamed), readable and writable by its owner alone. Writes
// make the file's folder again when it is missing and refuse a folder or file that others
// could change (checkConfigTrusted); reading leaves that check to the caller.
class IniFile {
 public:
  // Larger files are refused for reading and writing.
  static constexpr qsizetype kMaxBytes = kMaxIniFileBytes;

  // Keys and their values, written in this order.
  using KeyValues = QList<std::pair<QString, QString>>;

  // Raises ConfigError naming the path when the file is larger than kMaxBytes or is no
  // UTF-8 text (UTF-16, NUL bytes).
  explicit IniFile(QString path);

  const QString& path() const { return m_path; }

  // The value of `key` in `section`, spaces and tabs around it removed; `defaultValue`
  // when the file, the section or the key is missing.
  QString value(const QString& section, const QString& key,
                const QString& defaultValue = QString()) const;
  bool contains(const QString& section, const QString& key) const;

  // Writes one key: replaces the value of the line that value() reads, or adds the key
  // at the end of its section, or adds the section at the end of the file; creates the
  // file (owner-only permissions) when missing. Raises ConfigError when the file cannot
  // be written, is too large or no UTF-8 text, others could change it or its folder, or a
  // name or value would break the line format.
  void setValue(const QString& section, const QString& key, const QString& value);
  // Writes several keys of `section` as setValue does, one after the other, in one rewrite
  // of the file. Nothing is written when a name or value is refused.
  void setValues(const QString& section, const KeyValues& values);

  // Reads one key from the file at `path`.
  static QString readString(const QString& path, const QString& section, const QString& key,
                            const QString& defaultValue = QString());
  // Writes one key into the file at `path` (see setValue).
  static void writeString(const QString& path, const QString& section, const QString& key,
                          const QString& value);
  // Writes `lines` as the whole file, each ended by CR LF, UTF-8 without a byte-order
  // mark; no lines gives an empty file, readable by its owner alone. Raises ConfigError
  // when it cannot be written.
  static void create(const QString& path, const QStringList& lines);

 private:
  struct Line {
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    qsizetype begin = 0;       // first byte of the line
    qsizetype contentEnd = 0;  // first byte of the line end (or of the next line)
    qsizetype end = 0;         // first byte of the next line
    QString name;              // section or key name
    qsizetype valueBegin = 0;  // the value's bytes, for key lines
    qsizetype valueEnd = 0;
    int section = -1;  // index of the section line above this line, -1 for none
  };

  void parse();
  int findKey(const QString& section, const QString& key) const;
  int findSection(const QString& section) const;
  QByteArray lineEnd() const;
  QByteArray withKey(const QString& section, const QString& key, const QString& value) const;

  QString m_path;
  QByteArray m_data;
  std::vector<Line> m_lines;
};

}  // namespace dt::config
