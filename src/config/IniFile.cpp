#include "config/IniFile.h"

#include "config/ConfigError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

namespace dt::config {
namespace {

constexpr QFile::Permissions kOwnerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The file's first IniFile::kMaxBytes bytes; nothing when it is missing or unreadable.
QByteArray readCapped(const QString& path) {
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
  return file.read(IniFile::kMaxBytes);
}

QByteArray readForWriting(const QString& path) {
  if (!QFileInfo::exists(path)) return {};
  // A folder, a pipe or a device of that name is not ours to rewrite (and a pipe would
  // block the program).
  if (!QFileInfo(path).isFile()) {
    throw ConfigError(QStringLiteral("設定檔不是一般檔案: %1").arg(path));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ConfigError(QStringLiteral("無法讀取設定檔 %1: %2").arg(path, file.errorString()));
  }
  if (file.size() > IniFile::kMaxBytes) {
    throw ConfigError(QStringLiteral("設定檔過大，無法寫入: %1").arg(path));
  }
  QByteArray data = file.read(IniFile::kMaxBytes);
  if (!file.atEnd() && !file.read(1).isEmpty()) {
    throw ConfigError(QStringLiteral("設定檔過大，無法寫入: %1").arg(path));
  }
  return data;
}

// Replaces the file in one step. A file we make ourselves is made owner-only before any
// byte goes in (it holds the FTP password); the atomic save copies the permissions of the
// file it replaces.
void writeAtomically(const QString& path, const QByteArray& data) {
  bool madeHere = false;
  if (!QFileInfo::exists(path)) {
    QFile fresh(path);
    if (!fresh.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
      throw ConfigError(QStringLiteral("無法建立設定檔 %1: %2").arg(path, fresh.errorString()));
    }
    fresh.close();
    madeHere = true;
  }
  QSaveFile save(path);
  const bool ok =
      save.open(QIODevice::WriteOnly) && save.write(data) == data.size() && save.commit();
  if (!ok) {
    const QString reason = save.errorString();
    if (madeHere) QFile::remove(path);
    throw ConfigError(QStringLiteral("無法寫入設定檔 %1: %2").arg(path, reason));
  }
}

// Names that would read back as something else (another line, another section, a
// comment) are refused rather than written.
void checkName(const QString& name, bool isKey, const QString& path) {
  bool bad = name.isEmpty() || name != name.trimmed() || name.contains(QLatin1Char('\r')) ||
             name.contains(QLatin1Char('\n'));
  if (isKey) {
    bad = bad || name.contains(QLatin1Char('=')) || name.startsWith(QLatin1Char('[')) ||
          name.startsWith(QLatin1Char(';'));
  } else {
    bad = bad || name.contains(QLatin1Char(']'));
  }
  if (bad) throw ConfigError(QStringLiteral("設定檔 %1 的名稱不正確: %2").arg(path, name));
}

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {
  m_data = readCapped(m_path);
  parse();
}

void IniFile::parse() {
  m_lines.clear();
  const qsizetype size = m_data.size();
  const char* d = m_data.constData();
  int section = -1;
  qsizetype pos = 0;
  while (pos < size) {
    Line line;
    line.begin = pos;
    const char* nl = static_cast<const char*>(memchr(d + pos, '\n', size_t(size - pos)));
    line.end = nl ? (nl - d) + 1 : size;
    line.contentEnd = nl ? (nl - d) : size;
    if (nl && line.contentEnd > pos && d[line.contentEnd - 1] == '\r') --line.contentEnd;
    qsizetype s = pos;
    // A byte-order mark that an editor put in front of the first line is not part of it.
    if (pos == 0 && m_data.startsWith("\xEF\xBB\xBF")) s = qMin<qsizetype>(3, line.contentEnd);
    while (s < line.contentEnd && isBlank(d[s])) ++s;
    const char* eq = static_cast<const char*>(memchr(d + s, '=', size_t(line.contentEnd - s)));
    if (s < line.contentEnd && d[s] == '[') {
      const char* close = static_cast<const char*>(memchr(d + s, ']', size_t(line.contentEnd - s)));
      qsizetype nameBegin = s + 1;
      qsizetype nameEnd = close ? close - d : line.contentEnd;
      while (nameBegin < nameEnd && isBlank(d[nameBegin])) ++nameBegin;
      while (nameEnd > nameBegin && isBlank(d[nameEnd - 1])) --nameEnd;
      line.kind = Line::Kind::Section;
      line.name = QString::fromUtf8(d + nameBegin, nameEnd - nameBegin);
      section = static_cast<int>(m_lines.size());
    } else if (s < line.contentEnd && d[s] != ';' && eq) {
      qsizetype nameEnd = eq - d;
      while (nameEnd > s && isBlank(d[nameEnd - 1])) --nameEnd;
      line.kind = Line::Kind::Key;
      line.name = QString::fromUtf8(d + s, nameEnd - s);
      line.valueBegin = (eq - d) + 1;
      while (line.valueBegin < line.contentEnd && isBlank(d[line.valueBegin])) ++line.valueBegin;
      line.valueEnd = line.contentEnd;
      while (line.valueEnd > line.valueBegin && isBlank(d[line.valueEnd - 1])) --line.valueEnd;
    }
    line.section = line.kind == Line::Kind::Section ? -1 : section;
    m_lines.push_back(std::move(line));
    pos = m_lines.back().end;
  }
}

int IniFile::findSection(const QString& section) const {
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].kind == Line::Kind::Section && sameName(m_lines[i].name, section)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int IniFile::findKey(const QString& section, const QString& key) const {
  for (size_t i = 0; i < m_lines.size(); ++i) {
    const Line& line = m_lines[i];
    if (line.kind != Line::Kind::Key || line.section < 0) continue;
    if (sameName(line.name, key) && sameName(m_lines[size_t(line.section)].name, section)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const {
  const int i = findKey(section, key);
  if (i < 0) return defaultValue;
  const Line& line = m_lines[size_t(i)];
  return QString::fromUtf8(m_data.constData() + line.valueBegin, line.valueEnd - line.valueBegin);
}

bool IniFile::contains(const QString& section, const QString& key) const {
  return findKey(section, key) >= 0;
}

// New lines follow the line ends the file already has; CR LF for a new file and on a tie.
QByteArray IniFile::lineEnd() const {
  int crlf = 0;
  int lf = 0;
  for (const Line& line : m_lines) {
    if (line.end - line.contentEnd == 2) ++crlf;
    if (line.end - line.contentEnd == 1) ++lf;
  }
  return lf > crlf ? QByteArray("\n") : QByteArray("\r\n");
}

QByteArray IniFile::withKey(const QString& section, const QString& key,
                            const QString& value) const {
  const QByteArray eol = lineEnd();
  if (const int i = findKey(section, key); i >= 0) {
    const Line& line = m_lines[size_t(i)];
    QByteArray out = m_data;
    return out.replace(line.valueBegin, line.contentEnd - line.valueBegin, value.toUtf8());
  }
  const QByteArray keyLine = key.toUtf8() + '=' + value.toUtf8() + eol;
  if (const int s = findSection(section); s >= 0) {
    // After the last line of the section that holds something, so that blank lines
    // between sections stay where they are.
    size_t last = size_t(s);
    for (size_t i = size_t(s) + 1; i < m_lines.size() && m_lines[i].section == s; ++i) {
      const Line& line = m_lines[i];
      bool blank = true;
      for (qsizetype b = line.begin; b < line.contentEnd && blank; ++b) {
        blank = static_cast<unsigned char>(m_data.at(b)) <= 32;
      }
      if (!blank) last = i;
    }
    const Line& after = m_lines[last];
    const QByteArray gap = after.end == after.contentEnd ? eol : QByteArray();
    return m_data.left(after.end) + gap + keyLine + m_data.mid(after.end);
  }
  QByteArray out = m_data;
  if (!out.isEmpty() && !out.endsWith('\n')) out += eol;
  return out + '[' + section.toUtf8() + ']' + eol + keyLine;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  checkName(section, false, m_path);
  checkName(key, true, m_path);
  if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) {
    throw ConfigError(QStringLiteral("設定值不可包含換行: %1").arg(key));
  }
  m_data = readForWriting(m_path);
  parse();
  const QByteArray updated = withKey(section, key, value);
  writeAtomically(m_path, updated);
  m_data = updated;
  parse();
}

QString IniFile::readString(const QString& path, const QString& section, const QString& key,
                            const QString& defaultValue) {
  return IniFile(path).value(section, key, defaultValue);
}

void IniFile::writeString(const QString& path, const QString& section, const QString& key,
                          const QString& value) {
  IniFile(path).setValue(section, key, value);
}

void IniFile::create(const QString& path, const QStringList& lines) {
  QByteArray data;
  for (const QString& line : lines) data += line.toUtf8() + "\r\n";
  writeAtomically(path, data);
}

}  // namespace dt::config
