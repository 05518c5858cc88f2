#include "config/IniFile.h"

#include "config/ConfigError.h"
#include "config/IniFileBytes.h"

#include <cstring>
#include <tuple>
#include <utility>

namespace dt::config {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Where the line starting at `pos` ends: its content ends at the first CR or LF, and the
// line end is CR LF, a lone LF or a lone CR (old Mac files); the last line may have none.
std::pair<qsizetype, qsizetype> lineBounds(const QByteArray& data, qsizetype pos) {
  const qsizetype size = data.size();
  qsizetype contentEnd = pos;
  while (contentEnd < size && data[contentEnd] != '\r' && data[contentEnd] != '\n') ++contentEnd;
  qsizetype end = contentEnd;
  if (end < size && data[end] == '\r') ++end;
  if (end < size && data[end] == '\n') ++end;
  return {contentEnd, end};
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
  m_data = readIniFileBytes(m_path, ReadPurpose::Reading);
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
    std::tie(line.contentEnd, line.end) = lineBounds(m_data, pos);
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

// New lines follow the line ends the file mostly has; CR LF for a new file and on a tie.
QByteArray IniFile::lineEnd() const {
  int crlf = 0;
  int lf = 0;
  int cr = 0;
  for (const Line& line : m_lines) {
    if (line.end - line.contentEnd == 2) ++crlf;
    if (line.end - line.contentEnd == 1) ++(m_data[line.contentEnd] == '\n' ? lf : cr);
  }
  if (lf > crlf && lf >= cr) return QByteArray("\n");
  if (cr > crlf && cr > lf) return QByteArray("\r");
  return QByteArray("\r\n");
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
  if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r')) out += eol;
  return out + '[' + section.toUtf8() + ']' + eol + keyLine;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  setValues(section, {{key, value}});
}

void IniFile::setValues(const QString& section, const KeyValues& values) {
  checkName(section, false, m_path);
  for (const auto& [key, value] : values) {
    checkName(key, true, m_path);
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) {
      throw ConfigError(QStringLiteral("設定值不可包含換行: %1").arg(key));
    }
  }
  prepareIniFileWrite(m_path);
  // Every key goes into the file as it is on disk now, then the file is replaced once.
  IniFile updated(*this);
  updated.m_data = readIniFileBytes(m_path, ReadPurpose::Writing);
  updated.parse();
  for (const auto& [key, value] : values) {
    updated.m_data = updated.withKey(section, key, value);
    updated.parse();
  }
  replaceIniFile(m_path, updated.m_data);
  *this = std::move(updated);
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
  prepareIniFileWrite(path);
  replaceIniFile(path, data);
}

}  // namespace dt::config
