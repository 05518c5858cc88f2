#include "config/ConfigError.h"
#include "config/IniFile.h"
#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace dt::config {
namespace {

using test::readBytes;
using test::writeBytes;

class IniFileTest : public ::testing::Test {
 protected:
  QString file(const QByteArray& bytes) {
    const QString path = m_dir.filePath(QStringLiteral("dt.ini"));
    writeBytes(path, bytes);
    return path;
  }
  QString path() const { return m_dir.filePath(QStringLiteral("dt.ini")); }

  QTemporaryDir m_dir;
};

struct ReadCase {
  const char* name;
  QByteArray content;
  const char* section;
  const char* key;
  const char* expected;  // with the default "<none>" for an absent key
};

TEST_F(IniFileTest, ReadsKeysAsTheProfileFunctionsDo) {
  const ReadCase cases[] = {
      {"plain CRLF", "[DT]\r\nSTNO=001\r\n", "DT", "STNO", "001"},
      {"section and key case", "[dt]\nstno=5\n", "DT", "STNO", "5"},
      {"capitalised by hand", "[DT]\r\nEFTPPATH=a\\b\r\n", "DT", "eFTPPath", "a\\b"},
      {"first duplicate wins", "[DT]\nA=1\nA=2\n", "DT", "A", "1"},
      {"key outside a section", "A=0\n[DT]\nB=1\n", "DT", "A", "<none>"},
      {"key of another section", "[X]\nA=1\n[DT]\n", "DT", "A", "<none>"},
      {"line without equals", "[DT]\ngarbage\nA=1\n", "DT", "A", "1"},
      {"odd spacing", "  [ DT ]  \n\t A \t=  v x \t\n", "DT", "A", "v x"},
      {"no trailing newline", "[DT]\nA=1", "DT", "A", "1"},
      {"equals inside the value", "[DT]\nA=x=y\n", "DT", "A", "x=y"},
      {"comment line", "[DT]\n;A=1\nA=2\n", "DT", "A", "2"},
      {"byte-order mark", "\xEF\xBB\xBF[DT]\r\nA=1\r\n", "DT", "A", "1"},
      {"UTF-8 value", "[DT]\nA=\xE5\xB8\xB3\xE8\x99\x9F\n", "DT", "A", "帳號"},
      {"empty value", "[DT]\nA=\n", "DT", "A", ""},
      {"section without closing bracket", "[DT\nA=1\n", "DT", "A", "1"},
      {"later section of the same name", "[DT]\nB=1\n[X]\nA=9\n[dt]\nA=2\n", "DT", "A", "2"},
      {"empty file", "", "DT", "A", "<none>"},
      {"lone CR at the end of the file", "[DT]\r\nA=1\r", "DT", "A", "1"},
      {"CR-only line ends", "[DT]\rA=1\rB=2\r", "DT", "B", "2"},
      {"CR-only without a last line end", "[DT]\rA=1\rB=2", "DT", "B", "2"},
      {"mixed CR, LF and CR LF", "[DT]\r\nA=1\rB=2\nC=3\r\n", "DT", "B", "2"},
      {"byte-order mark and CR-only lines", "\xEF\xBB\xBF[DT]\rA=1\r", "DT", "A", "1"},
      {"blank before a lone CR", "[DT]\rA=1 \r", "DT", "A", "1"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const IniFile ini(file(c.content));
    EXPECT_EQ(
        ini.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<none>")),
        QString::fromUtf8(c.expected));
  }
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
  const IniFile ini(m_dir.filePath(QStringLiteral("absent.ini")));
  EXPECT_EQ(ini.value(QStringLiteral("DT"), QStringLiteral("A"), QStringLiteral("d")),
            QStringLiteral("d"));
  EXPECT_FALSE(ini.contains(QStringLiteral("DT"), QStringLiteral("A")));
}

struct WriteCase {
  const char* name;
  QByteArray before;
  const char* key;
  const char* value;
  QByteArray after;
};

// Every write leaves every line but one as it was, byte for byte.
TEST_F(IniFileTest, WriteChangesOneLineAndKeepsEveryOtherByte) {
  const WriteCase cases[] = {
      {"replace, comments and odd spacing kept",
       "; store settings\r\n\r\n[DT]\r\n  STNO = 001  \r\nMACID=01\r\n",  //
       "STNO", "002", "; store settings\r\n\r\n[DT]\r\n  STNO = 002\r\nMACID=01\r\n"},
      {"replace keeps the key's own spelling", "[dt]\nstno=1\n", "STNO", "2", "[dt]\nstno=2\n"},
      {"mixed line ends stay as they were", "[DT]\nA=1\r\nB=2\nC=3\r\n", "B", "x",
       "[DT]\nA=1\r\nB=x\nC=3\r\n"},
      {"only the first duplicate changes", "[DT]\r\nA=1\r\nA=2\r\n", "A", "9",
       "[DT]\r\nA=9\r\nA=2\r\n"},
      {"replace on a last line without newline", "[DT]\nA=1", "A", "22", "[DT]\nA=22"},
      {"add at the end of the section, before blank lines", "[DT]\r\nA=1\r\n\r\n[X]\r\nB=2\r\n",
       "C", "3", "[DT]\r\nA=1\r\nC=3\r\n\r\n[X]\r\nB=2\r\n"},
      {"add after a last line without newline", "[DT]\r\nA=1", "B", "2", "[DT]\r\nA=1\r\nB=2\r\n"},
      {"add to a section with nothing in it", "[DT]\n[X]\nA=1\n", "B", "2",
       "[DT]\nB=2\n[X]\nA=1\n"},
      {"add the section, LF file", "[X]\nA=1\nB=2\n", "OUTimer", "5",
       "[X]\nA=1\nB=2\n[DT]\nOUTimer=5\n"},
      {"add the section after a line without newline", "junk", "A", "1", "junk\r\n[DT]\r\nA=1\r\n"},
      {"empty file", "", "SVR1", "host", "[DT]\r\nSVR1=host\r\n"},
      {"empty value", "[DT]\r\nA=1\r\n", "A", "", "[DT]\r\nA=\r\n"},
      {"UTF-8 value", "[DT]\r\n", "eFTPACC", "帳號",
       "[DT]\r\neFTPACC=\xE5\xB8\xB3\xE8\x99\x9F\r\n"},
      {"key outside a section is not the key", "A=0\n[DT]\nB=1\n", "A", "7",
       "A=0\n[DT]\nB=1\nA=7\n"},
      {"replace before a lone CR at the end", "[DT]\nA=1\r", "A", "22", "[DT]\nA=22\r"},
      {"add to a CR-only file", "[DT]\rA=1\r", "B", "2", "[DT]\rA=1\rB=2\r"},
      {"replace in a CR-only file", "[DT]\rA=1\rB=2\r", "A", "x", "[DT]\rA=x\rB=2\r"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString p = file(c.before);
    IniFile::writeString(p, QStringLiteral("DT"), QString::fromUtf8(c.key),
                         QString::fromUtf8(c.value));
    EXPECT_EQ(readBytes(p), c.after);
    EXPECT_EQ(IniFile::readString(p, QStringLiteral("DT"), QString::fromUtf8(c.key)),
              QString::fromUtf8(c.value));
  }
}

TEST_F(IniFileTest, ObjectSeesItsOwnWritesAndChangesMadeMeanwhile) {
  const QString p = file("[DT]\r\nA=1\r\n");
  IniFile ini(p);
  writeBytes(p, "[DT]\r\nA=1\r\nB=by hand\r\n");
  ini.setValue(QStringLiteral("DT"), QStringLiteral("A"), QStringLiteral("2"));
  EXPECT_EQ(readBytes(p), QByteArray("[DT]\r\nA=2\r\nB=by hand\r\n"));
  EXPECT_EQ(ini.value(QStringLiteral("DT"), QStringLiteral("B")), QStringLiteral("by hand"));
}

TEST_F(IniFileTest, CreateWritesTheLinesWithCrLfAndNothingElse) {
  IniFile::create(path(), {QStringLiteral("[DT]"), QStringLiteral("OUTimer=帳")});
  EXPECT_EQ(readBytes(path()), QByteArray("[DT]\r\nOUTimer=\xE5\xB8\xB3\r\n"));
  IniFile::create(m_dir.filePath(QStringLiteral("empty.ini")), {});
  EXPECT_EQ(QFileInfo(m_dir.filePath(QStringLiteral("empty.ini"))).size(), 0);
}

TEST_F(IniFileTest, BinaryContentWithoutNulReadsWithoutHarmAndWritesKeepIt) {
  QByteArray junk(64 * 1024, '\0');
  QRandomGenerator rng(42);
  for (char& b : junk) {
    b = static_cast<char>(rng.bounded(1, 256));  // no NUL: that marks a file as no text
    if (b == '[') b = 'x';                       // no section header can appear by chance
  }
  junk[0] = 'x';  // no byte-order mark of UTF-16 by chance
  const QString p = file(junk);
  EXPECT_EQ(IniFile::readString(p, QStringLiteral("DT"), QStringLiteral("STNO")), QString());
  IniFile::writeString(p, QStringLiteral("DT"), QStringLiteral("STNO"), QStringLiteral("001"));
  const QByteArray after = readBytes(p);
  EXPECT_TRUE(after.startsWith(junk));
  EXPECT_EQ(IniFile::readString(p, QStringLiteral("DT"), QStringLiteral("STNO")),
            QStringLiteral("001"));
}

// A file that is no UTF-8 text or is too large is refused, by name, for reading and for
// writing; the file stays as it was.
TEST_F(IniFileTest, Utf16NulBytesAndHugeFilesAreRefused) {
  struct Case {
    const char* name;
    QByteArray content;
    const char* reason;  // a word of the error
  };
  QByteArray huge("[DT]\nSTNO=001\n");
  huge += QByteArray(IniFile::kMaxBytes, 'x');
  const Case cases[] = {
      {"UTF-16 little endian", QByteArray("\xFF\xFE[\0D\0T\0]\0", 10), "UTF-16"},
      {"UTF-16 big endian", QByteArray("\xFE\xFF\0[\0D\0T\0]", 10), "UTF-16"},
      {"UTF-16 without a byte-order mark", QByteArray("[\0D\0T\0]\0\r\0\n\0", 12), "NUL"},
      {"one NUL byte", QByteArray("[DT]\nSTNO=0\0\n", 14), "NUL"},
      {"over 1 MB", huge, "1 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString p = file(c.content);
    try {
      const IniFile ini(p);
      ADD_FAILURE() << "read without an error";
    } catch (const ConfigError& e) {
      EXPECT_TRUE(e.message().contains(p)) << e.what();
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.what();
    }
    EXPECT_THROW(
        IniFile::writeString(p, QStringLiteral("DT"), QStringLiteral("STNO"), QStringLiteral("2")),
        ConfigError);
    EXPECT_EQ(readBytes(p), c.content);
  }
  // Exactly the largest size is still read.
  QByteArray largest("[DT]\nSTNO=001\n");
  largest += QByteArray(IniFile::kMaxBytes - largest.size(), 'x');
  EXPECT_EQ(IniFile::readString(file(largest), QStringLiteral("DT"), QStringLiteral("STNO")),
            QStringLiteral("001"));
  EXPECT_EQ(IniFile::kMaxBytes, 1024 * 1024);
}

TEST_F(IniFileTest, FailedWritesRaiseAndLeaveTheFileAlone) {
  // A folder that cannot be made: a plain file stands in its place.
  writeBytes(m_dir.filePath(QStringLiteral("plain")), "x");
  EXPECT_THROW(IniFile::writeString(m_dir.filePath(QStringLiteral("plain/dir/dt.ini")),
                                    QStringLiteral("DT"), QStringLiteral("A"), QStringLiteral("1")),
               ConfigError);
  EXPECT_THROW(IniFile::create(m_dir.filePath(QStringLiteral("plain/dt.ini")), {}), ConfigError);
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.ini")));
  EXPECT_THROW(IniFile::writeString(m_dir.filePath(QStringLiteral("folder.ini")),
                                    QStringLiteral("DT"), QStringLiteral("A"), QStringLiteral("1")),
               ConfigError);

  const QString fifo = m_dir.filePath(QStringLiteral("pipe.ini"));
  if (mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0) {
    EXPECT_EQ(IniFile::readString(fifo, QStringLiteral("DT"), QStringLiteral("A")), QString());
    EXPECT_THROW(
        IniFile::writeString(fifo, QStringLiteral("DT"), QStringLiteral("A"), QStringLiteral("1")),
        ConfigError);
  }

  // A value or name that would turn into other lines is refused before anything is written.
  const QByteArray before("[DT]\r\nA=1\r\n");
  const QString p = file(before);
  for (const auto& [key, value] : {std::pair{"A", "x\r\nB=injected"}, std::pair{"A\nB", "1"},
                                   std::pair{"A=B", "1"}, std::pair{"", "1"}}) {
    EXPECT_THROW(IniFile::writeString(p, QStringLiteral("DT"), QString::fromUtf8(key),
                                      QString::fromUtf8(value)),
                 ConfigError);
  }
  EXPECT_EQ(readBytes(p), before);
}

TEST_F(IniFileTest, NewAndRewrittenFilesAreOwnerOnly) {
  constexpr QFile::Permissions ownerRw = QFile::ReadOwner | QFile::WriteOwner;
  constexpr QFile::Permissions ownerMask = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  const QString created = m_dir.filePath(QStringLiteral("created.ini"));
  IniFile::create(created, {QStringLiteral("[DT]")});
  EXPECT_EQ(QFile::permissions(created) & ownerMask, ownerRw);

  const QString written = m_dir.filePath(QStringLiteral("written.ini"));
  IniFile::writeString(written, QStringLiteral("DT"), QStringLiteral("eFTPPWD"),
                       QStringLiteral("secret"));
  EXPECT_EQ(QFile::permissions(written) & ownerMask, ownerRw);

  // A file made wider by hand is owner-only again after the program rewrote it.
  const QString shared = file("[DT]\nA=1\n");
  ASSERT_TRUE(QFile::setPermissions(shared, ownerRw | QFile::ReadGroup | QFile::ReadOther));
  IniFile::writeString(shared, QStringLiteral("DT"), QStringLiteral("A"), QStringLiteral("2"));
  EXPECT_EQ(QFile::permissions(shared) & ownerMask, ownerRw);
  // Nothing of the temporary file is left beside it.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 3);  // no temporary file left
}

}  // namespace
}  // namespace dt::config
