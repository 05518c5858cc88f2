// The configuration file reader on arbitrary bytes: the bytes become the file and a few keys
// are read; for some inputs one key is then written and must read back as written. A file
// that is no UTF-8 text or too large is refused with ConfigError, as may be a write; nothing
// else may come out.

#include "config/ConfigError.h"
#include "config/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace dt::config;

namespace {

struct Key {
  const char* section;
  const char* key;
  const char* value;
};

// Keys as the program writes them: the usual section, another case, a section to be made.
const Key kKeys[] = {
    {"DT", "STNO", "A001"},
    {"dt", "eFTPPWD", "p@ss=word;#1"},
    {"Other Section", "key", "a value"},
};

// The file every input is written to, in memory when the system has a place for it.
const QString& filePath() {
  static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                               ? QStringLiteral("/dev/shm/dt-fuzz-ini-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/dt-fuzz-ini-XXXXXX"));
  static const QString path = dir.filePath(QStringLiteral("dt.ini"));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString& path = filePath();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  const Key& chosen = kKeys[size / 8 % std::size(kKeys)];
  const QString section = QString::fromLatin1(chosen.section);
  const QString key = QString::fromLatin1(chosen.key);
  const QString value = QString::fromLatin1(chosen.value);
  try {
    IniFile ini(path);
    for (const Key& k : kKeys) {
      ini.value(QString::fromLatin1(k.section), QString::fromLatin1(k.key));
      ini.contains(QString::fromLatin1(k.section), QString::fromLatin1(k.key));
    }
    // A write replaces the file on disk and costs many reads' time: one input in eight.
    if (size % 8 != 0) return 0;
    ini.setValue(section, key, value);
  } catch (const ConfigError&) {
    return 0;
  }
  const QString readBack = IniFile(path).value(section, key);
  if (readBack != value) {
    std::fprintf(stderr, "[%s] %s written as \"%s\" reads back as \"%s\"\n", chosen.section,
                 chosen.key, chosen.value, readBack.toUtf8().constData());
    std::abort();
  }
  return 0;
}
