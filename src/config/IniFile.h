#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace dt::config {

// A Windows-style INI file read and written by our own code, so that it behaves the same
// on every platform: section and key names compare without regard to case, the first of
// several equal keys wins (as the Windows profile functions read them), and a key write
// changes one line and leaves every other byte of the file as it was.
//
// The file is read once when the object is made (at most kMaxBytes; a missing or
// unreadable file reads as empty). Every write reads the file from disk again, so a
// change made meanwhile by hand or by another writer is kept, and replaces the file
// atomically (temporary file in the same folder, then rename), keeping its permissions.
class IniFile {
 public:
  // Larger files are read only this far and refused for writing.
  static constexpr qsizetype kMaxBytes = 8 * 1024 * 1024;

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
  // be written, is too large, or a name or value would break the line format.
  void setValue(const QString& section, const QString& key, const QString& value);

  // Reads one key from the file at `path`.
  static QString readString(const QString& path, const QString& section, const QString& key,
                            const QString& defaultValue = QString());
  // Writes one key into the file at `path` (see setValue).
  static void writeString(const QString& path, const QString& section, const QString& key,
                          const QString& value);
  // Writes `lines` as the whole file, each ended by CR LF, UTF-8 without a byte-order
  // mark; no lines gives an empty file. A new file is readable by its owner alone.
  // Raises ConfigError when it cannot be written.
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
