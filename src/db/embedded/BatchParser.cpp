#include "db/embedded/BatchParser.h"

#include "db/DbError.h"
#include "db/embedded/SqlNode.h"
#include "db/embedded/SyntaxError.h"

namespace dt::db::embedded {

namespace {

[[noreturn]] void unsupported(const QString& what) {
  throw DbError(QStringLiteral("unsupported in the embedded engine: %1").arg(what));
}

// Checked for every token of every batch, so it compares in place instead of lowering.
bool startsStatement(const Token& token) {
  static const QLatin1String words[] = {
      QLatin1String("select"),    QLatin1String("insert"),   QLatin1String("update"),
      QLatin1String("delete"),    QLatin1String("declare"),  QLatin1String("set"),
      QLatin1String("if"),        QLatin1String("else"),     QLatin1String("create"),
      QLatin1String("alter"),     QLatin1String("drop"),     QLatin1String("begin"),
      QLatin1String("commit"),    QLatin1String("rollback"), QLatin1String("with"),
      QLatin1String("truncate"),  QLatin1String("exec"),     QLatin1String("execute"),
      QLatin1String("print"),     QLatin1String("return"),   QLatin1String("while"),
      QLatin1String("use"),       QLatin1String("go"),       QLatin1String("merge"),
      QLatin1String("raiserror"), QLatin1String("waitfor"),  QLatin1String("goto")};
  if (token.kind != TokenKind::Word || token.text.size() > 9) return false;
  for (const QLatin1String& word : words) {
    if (word.size() == token.text.size() &&
        QStringView(token.text).compare(word, Qt::CaseInsensitive) == 0) {
      return true;
    }
  }
  return false;
}

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : m_tokens(tokens) {}

  std::vector<BatchStatement> all() {
    std::vector<BatchStatement> statements;
    skipSemicolons();
    while (m_pos < m_tokens.size()) {
      statements.push_back(one());
      skipSemicolons();
    }
    return statements;
  }

 private:
  void skipSemicolons() {
    while (m_pos < m_tokens.size() && m_tokens[m_pos].isSymbol(";")) ++m_pos;
  }
  bool at(const char* word, size_t offset = 0) const {
    return m_pos + offset < m_tokens.size() && m_tokens[m_pos + offset].is(word);
  }

  BatchStatement one() {
    const Token& first = m_tokens[m_pos];
    BatchStatement s;
    s.begin = m_pos;
    if (first.is("select") || first.is("insert") || first.is("update") || first.is("delete")) {
      s.kind = BatchStatement::Kind::Query;
      s.end = scanEnd(m_pos);
    } else if (first.is("declare")) {
      s.kind = BatchStatement::Kind::Declare;
      s.end = scanEnd(m_pos);
    } else if (first.is("set")) {
      if (m_pos + 1 < m_tokens.size() && m_tokens[m_pos + 1].kind == TokenKind::Variable) {
        s.kind = BatchStatement::Kind::Set;
        s.end = scanEnd(m_pos);
      } else if (at("nocount", 1) && (at("on", 2) || at("off", 2))) {
        s.kind = BatchStatement::Kind::NoCount;
        s.end = m_pos + 3;
      } else {
        unsupported(QStringLiteral("SET option"));
      }
    } else if (first.is("if")) {
      return parseIf();
    } else if (first.is("create") || first.is("alter") || first.is("drop")) {
      s.kind = BatchStatement::Kind::Ddl;
      s.end = scanEnd(m_pos);
    } else if (first.is("begin")) {
      if (!at("tran", 1) && !at("transaction", 1))
        unsupported(QStringLiteral("BEGIN ... END block"));
      s.kind = BatchStatement::Kind::Begin;
      s.end = m_pos + 2;
    } else if (first.is("commit") || first.is("rollback")) {
      s.kind = first.is("commit") ? BatchStatement::Kind::Commit : BatchStatement::Kind::Rollback;
      s.end = m_pos + 1;
      if (at("tran", 1) || at("transaction", 1) || at("work", 1)) ++s.end;
    } else if (startsStatement(first)) {
      // A statement of T-SQL that the engine does not run (EXEC, TRUNCATE, ...).
      unsupported(first.text.toUpper());
    } else {
      // A word that starts no statement is a typo ("selct"), as SQL Server reads it.
      throw incorrectSyntaxNear(first);
    }
    m_pos = s.end;
    return s;
  }

  BatchStatement parseIf() {
    // An IF statement holds its statements, so nested and chained IFs recurse here.
    if (++m_ifDepth > kMaxNestingDepth) nestedTooDeeply();
    BatchStatement s;
    s.kind = BatchStatement::Kind::If;
    s.begin = m_pos;
    s.conditionEnd = scanEnd(m_pos);
    if (s.conditionEnd == m_pos + 1)
      throw DbError(QStringLiteral("Incorrect syntax near 'if'."), 102);
    m_pos = s.conditionEnd;
    skipSemicolons();
    if (m_pos >= m_tokens.size() || at("else")) {
      throw DbError(QStringLiteral("Incorrect syntax near the end of the IF statement."), 102);
    }
    s.branches.push_back(one());
    skipSemicolons();
    if (at("else")) {
      ++m_pos;
      if (m_pos >= m_tokens.size())
        throw DbError(QStringLiteral("Incorrect syntax near 'else'."), 102);
      s.branches.push_back(one());
    }
    s.end = m_pos;
    --m_ifDepth;
    return s;
  }

  // The end of the statement starting at `start`.
  size_t scanEnd(size_t start) const {
    const bool insert = m_tokens[start].is("insert");
    const bool update = m_tokens[start].is("update");
    bool sourceSeen = false;
    bool setSeen = false;
    int depth = 0;
    int caseDepth = 0;
    for (size_t i = start + 1; i < m_tokens.size(); ++i) {
      const Token& t = m_tokens[i];
      if (t.isSymbol("("))
        ++depth;
      else if (t.isSymbol(")"))
        --depth;
      else if (t.is("case"))
        ++caseDepth;
      else if (t.is("end") && caseDepth > 0)
        --caseDepth;
      if (depth != 0 || caseDepth != 0) continue;
      if (t.isSymbol(";")) return i;
      if (insert && t.is("values")) sourceSeen = true;
      if (!startsStatement(t)) continue;
      // ALTER TABLE t ALTER COLUMN / DROP COLUMN stays one statement.
      if (m_tokens[start].is("alter") && (t.is("alter") || t.is("drop")) &&
          i + 1 < m_tokens.size() && m_tokens[i + 1].is("column")) {
        continue;
      }
      if (t.is("select")) {
        const Token& previous = m_tokens[i - 1];
        if (previous.is("union") || previous.is("all") || previous.is("except") ||
            previous.is("intersect")) {
          continue;
        }
        if (insert && !sourceSeen) {
          sourceSeen = true;
          continue;
        }
      }
      if (t.is("set") && update && !setSeen) {
        setSeen = true;
        continue;
      }
      return i;
    }
    return m_tokens.size();
  }

  const std::vector<Token>& m_tokens;
  size_t m_pos = 0;
  int m_ifDepth = 0;
};

}  // namespace

std::vector<BatchStatement> BatchParser::parse(const std::vector<Token>& tokens) {
  std::vector<BatchStatement> statements = Parser(tokens).all();
  if (statements.empty()) throw DbError(QStringLiteral("The batch holds no statement"));
  return statements;
}

}  // namespace dt::db::embedded
