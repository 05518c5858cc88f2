#include "db/embedded/BatchParseCache.h"

#include "db/embedded/TsqlTokenizer.h"

namespace dt::db::embedded {

namespace {

constexpr qsizetype kLayoutLimit = 256;

// Reads the characters of a T-SQL text the way the tokenizer tells strings, names and
// comments apart. Only strings matter here; everything else is passed over as it stands.
class LiteralScanner {
 public:
  explicit LiteralScanner(const QString& text) : m_text(text.constData()), m_size(text.size()) {}

  bool run(QString& shape, std::vector<QString>& values) {
    shape.reserve(m_size);
    qsizetype copiedTo = 0;
    while (m_pos < m_size) {
      const char16_t c = at(m_pos);
      if (c == u'-' && at(m_pos + 1) == u'-') {
        while (m_pos < m_size && at(m_pos) != u'\n') ++m_pos;
      } else if (c == u'/' && at(m_pos + 1) == u'*') {
        if (!skipBlockComment()) return false;
      } else if (c == u'[' || c == u'"') {
        if (!skipName(c == u'[' ? u']' : u'"')) return false;
      } else if (c == u'\'') {
        // The opening quote stays in the shape, the value does not, the closing quote does.
        shape.append(m_text + copiedTo, m_pos + 1 - copiedTo);
        QString value;
        if (!readString(value)) return false;
        values.push_back(std::move(value));
        copiedTo = m_pos - 1;
      } else {
        ++m_pos;
      }
    }
    shape.append(m_text + copiedTo, m_size - copiedTo);
    return true;
  }

 private:
  char16_t at(qsizetype pos) const { return pos < m_size ? m_text[pos].unicode() : u'\0'; }

  // Block comments nest; at each character an opening mark is looked for before a closing one.
  bool skipBlockComment() {
    int depth = 0;
    while (m_pos < m_size) {
      if (at(m_pos) == u'/' && at(m_pos + 1) == u'*') {
        ++depth;
        m_pos += 2;
      } else if (at(m_pos) == u'*' && at(m_pos + 1) == u'/') {
        m_pos += 2;
        if (--depth == 0) return true;
      } else {
        ++m_pos;
      }
    }
    return false;
  }

  // [name] or "name", a doubled closing character standing for itself.
  bool skipName(char16_t close) {
    ++m_pos;
    while (m_pos < m_size) {
      if (at(m_pos++) != close) continue;
      if (at(m_pos) != close) return true;
      ++m_pos;
    }
    return false;
  }

  // From the opening quote to past the closing one.
  bool readString(QString& value) {
    qsizetype from = ++m_pos;
    while (m_pos < m_size) {
      if (at(m_pos) != u'\'') {
        ++m_pos;
        continue;
      }
      value.append(m_text + from, m_pos - from);
      if (at(m_pos + 1) != u'\'') {
        ++m_pos;
        return true;
      }
      value.append(u'\'');
      m_pos += 2;
      from = m_pos;
    }
    return false;
  }

  const QChar* m_text;
  const qsizetype m_size;
  qsizetype m_pos = 0;
};

void addShapes(const std::vector<BatchStatement>& statements, BatchLayout& layout) {
  for (const BatchStatement& s : statements) {
    if (s.kind == BatchStatement::Kind::Query)
      layout.shapes.insert(s.begin, statementShape(layout.tokens, s.begin, s.end));
    addShapes(s.branches, layout);
  }
}

}  // namespace

StatementShape statementShape(const std::vector<Token>& tokens, size_t begin, size_t end) {
  QString shape;
  shape.reserve(static_cast<qsizetype>(end - begin) * 8);
  for (size_t i = begin; i < end; ++i) {
    const Token& t = tokens[i];
    shape += QChar(u'a' + static_cast<int>(t.kind));
    if (t.kind != TokenKind::String)
      shape += t.text;
    else if (t.national)
      shape += u'N';
    shape += QChar(0x1f);
  }
  return StatementShape(std::move(shape));
}

bool splitLiterals(const QString& sql, QString& shape, std::vector<QString>& values) {
  return LiteralScanner(sql).run(shape, values);
}

ParsedBatch BatchParseCache::parse(const QString& sql) {
  QString shape;
  std::vector<QString> values;
  const bool split = splitLiterals(sql, shape, values);
  if (split) {
    const auto found = m_layouts.constFind(shape);
    if (found != m_layouts.constEnd()) {
      ParsedBatch batch{*found, (*found)->tokens};
      for (size_t i = 0; i < values.size(); ++i)
        batch.tokens[batch.layout->literals[i]].text = std::move(values[i]);
      return batch;
    }
  }
  std::vector<Token> tokens = TsqlTokenizer::tokenize(sql);
  auto layout = std::make_shared<BatchLayout>();
  layout->statements = BatchParser::parse(tokens);
  layout->markersBefore.reserve(tokens.size() + 1);
  int markers = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    layout->markersBefore.push_back(markers);
    if (tokens[i].kind == TokenKind::Param) ++markers;
    if (tokens[i].kind == TokenKind::String) layout->literals.push_back(i);
  }
  layout->markersBefore.push_back(markers);
  layout->tokens = tokens;
  for (const size_t literal : layout->literals) layout->tokens[literal].text.clear();
  addShapes(layout->statements, *layout);
  // Kept only when both readings of the text found the same literals.
  if (split && layout->literals.size() == values.size()) {
    if (m_layouts.size() >= kLayoutLimit) m_layouts.clear();
    m_layouts.insert(shape, layout);
  }
  return {std::move(layout), std::move(tokens)};
}

}  // namespace dt::db::embedded
