#include "db/embedded/TsqlTokenizer.h"

#include "db/DbError.h"

namespace dt::db::embedded {

namespace {

// Statements are mostly ASCII: those characters are told apart without Unicode's tables.
bool isAsciiLetter(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool isWordStart(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return isAsciiLetter(u) || u == u'_' || u == u'#';
  return c.isLetter();
}
bool isWordPart(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return isAsciiLetter(u) || isAsciiDigit(u) || u == u'_' || u == u'#' || u == u'$';
  return c.isLetterOrNumber();
}
bool isSpace(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return u == u' ' || (u >= u'\t' && u <= u'\r');
  return c.isSpace();
}

// The one-character symbols, each text made once and shared by every token of it.
const QString* singleSymbol(QChar c) {
  static const QString kSymbols = QStringLiteral("(),.;=<>+-*/%&|^~");
  static const std::vector<QString> kTexts = [] {
    std::vector<QString> texts;
    for (QChar symbol : kSymbols) texts.emplace_back(symbol);
    return texts;
  }();
  const qsizetype at = kSymbols.indexOf(c);
  return at < 0 ? nullptr : &kTexts[static_cast<size_t>(at)];
}

class Scanner {
 public:
  explicit Scanner(const QString& text) : m_text(text), m_size(text.size()) {
    m_tokens.reserve(static_cast<size_t>(m_size / 4 + 4));
  }

  std::vector<Token> run() {
    while (m_pos < m_size) {
      const QChar c = m_text.at(m_pos);
      if (isSpace(c)) {
        ++m_pos;
      } else if (startsWith("--")) {
        skipLineComment();
      } else if (startsWith("/*")) {
        skipBlockComment();
      } else if (c == u'\'') {
        readString(false);
      } else if ((c == u'N' || c == u'n') && peek(1) == u'\'') {
        ++m_pos;
        readString(true);
      } else if (c == u'[') {
        readDelimited(u']');
      } else if (c == u'"') {
        readDelimited(u'"');
      } else if (c == u'@') {
        readVariable();
      } else if (c.isDigit() || (c == u'.' && peek(1).isDigit())) {
        readNumber();
      } else if (isWordStart(c)) {
        readWord();
      } else {
        readSymbol();
      }
    }
    return std::move(m_tokens);
  }

 private:
  QChar peek(int ahead) const {
    return m_pos + ahead < m_size ? m_text.at(m_pos + ahead) : QChar();
  }
  bool startsWith(const char* s) const {
    return QStringView(m_text).mid(m_pos).startsWith(QLatin1String(s));
  }
  void push(TokenKind kind, QString text, bool national = false) {
    m_tokens.push_back(Token{kind, std::move(text), national});
  }

  void skipLineComment() {
    while (m_pos < m_size && m_text.at(m_pos) != u'\n') ++m_pos;
  }

  void skipBlockComment() {
    // T-SQL block comments nest.
    int depth = 0;
    while (m_pos < m_size) {
      if (startsWith("/*")) {
        ++depth;
        m_pos += 2;
      } else if (startsWith("*/")) {
        m_pos += 2;
        if (--depth == 0) return;
      } else {
        ++m_pos;
      }
    }
    throw DbError(QStringLiteral("Missing end comment mark '*/'."), 113);
  }

  // The error of a string or name whose closing quote is missing. It names where the quote
  // stands and shows only the first few characters after it: the rest of the batch may hold
  // data or a password.
  [[noreturn]] void unclosed(int quote) const {
    constexpr int kShown = 6;
    QString shown;
    int p = quote + 1;
    while (p < m_size && shown.size() < kShown && m_text.at(p) != u'\n' && m_text.at(p) != u'\r') {
      shown += m_text.at(p++);
    }
    if (!shown.isEmpty() && shown.back().isHighSurrogate()) shown.chop(1);
    if (p < m_size) shown += QLatin1String("...");
    const int line = static_cast<int>(QStringView(m_text).left(quote).count(u'\n')) + 1;
    const int column = quote - static_cast<int>(m_text.lastIndexOf(u'\n', quote));
    throw DbError(QStringLiteral("Unclosed quotation mark after the character string '%1' (line "
                                 "%2, character %3).")
                      .arg(shown, QString::number(line), QString::number(column)),
                  105);
  }

  void readString(bool national) {
    const int start = m_pos++;
    // Most literals hold no doubled quote: their value is the text between the quotes.
    const qsizetype close = m_text.indexOf(u'\'', m_pos);
    if (close >= 0 && (close + 1 >= m_size || m_text.at(close + 1) != u'\'')) {
      push(TokenKind::String, m_text.mid(m_pos, close - m_pos), national);
      m_pos = static_cast<int>(close) + 1;
      return;
    }
    QString value;
    while (true) {
      if (m_pos >= m_size) unclosed(start);
      const QChar c = m_text.at(m_pos++);
      if (c == u'\'') {
        if (m_pos < m_size && m_text.at(m_pos) == u'\'') {
          value += c;
          ++m_pos;
          continue;
        }
        break;
      }
      value += c;
    }
    push(TokenKind::String, value, national);
  }

  void readDelimited(QChar close) {
    const int start = m_pos++;
    QString name;
    while (true) {
      if (m_pos >= m_size) unclosed(start);
      const QChar c = m_text.at(m_pos++);
      if (c == close) {
        if (m_pos < m_size && m_text.at(m_pos) == close) {
          name += c;
          ++m_pos;
          continue;
        }
        break;
      }
      name += c;
    }
    push(TokenKind::Quoted, name);
  }

  void readVariable() {
    const int start = m_pos++;
    if (m_pos < m_size && m_text.at(m_pos) == u'@') ++m_pos;
    while (m_pos < m_size && isWordPart(m_text.at(m_pos))) ++m_pos;
    if (m_pos - start < 2 || m_text.at(m_pos - 1) == u'@') {
      throw DbError(QStringLiteral("Incorrect syntax near '@'."), 102);
    }
    push(TokenKind::Variable, m_text.mid(start, m_pos - start));
  }

  void readNumber() {
    const int start = m_pos;
    while (m_pos < m_size && m_text.at(m_pos).isDigit()) ++m_pos;
    if (m_pos < m_size && m_text.at(m_pos) == u'.') {
      ++m_pos;
      while (m_pos < m_size && m_text.at(m_pos).isDigit()) ++m_pos;
    }
    if (m_pos < m_size && (m_text.at(m_pos) == u'e' || m_text.at(m_pos) == u'E')) {
      int p = m_pos + 1;
      if (p < m_size && (m_text.at(p) == u'+' || m_text.at(p) == u'-')) ++p;
      if (p < m_size && m_text.at(p).isDigit()) {
        m_pos = p;
        while (m_pos < m_size && m_text.at(m_pos).isDigit()) ++m_pos;
      }
    }
    push(TokenKind::Number, m_text.mid(start, m_pos - start));
  }

  void readWord() {
    const int start = m_pos;
    while (m_pos < m_size && isWordPart(m_text.at(m_pos))) ++m_pos;
    push(TokenKind::Word, m_text.mid(start, m_pos - start));
  }

  void readSymbol() {
    static const char* const twoChar[] = {"<=", ">=", "<>", "!=", "!<", "!>"};
    for (const char* s : twoChar) {
      if (startsWith(s)) {
        push(TokenKind::Symbol, QString::fromLatin1(s));
        m_pos += 2;
        return;
      }
    }
    const QChar c = m_text.at(m_pos);
    if (c == u'?') {
      ++m_pos;
      push(TokenKind::Param, QStringLiteral("?"));
      return;
    }
    if (const QString* text = singleSymbol(c)) {
      ++m_pos;
      push(TokenKind::Symbol, *text);
      return;
    }
    throw DbError(QStringLiteral("Incorrect syntax near '%1'.").arg(c), 102);
  }

  const QString& m_text;
  const int m_size;
  int m_pos = 0;
  std::vector<Token> m_tokens;
};

}  // namespace

std::vector<Token> TsqlTokenizer::tokenize(const QString& text) { return Scanner(text).run(); }

}  // namespace dt::db::embedded
