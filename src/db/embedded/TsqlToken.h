#pragma once

#include <QString>

namespace dt::db::embedded {

enum class TokenKind {
  Word,      // identifier or keyword as written
  Quoted,    // [name] or "name"; text holds the name
  String,    // '..' or N'..'; text holds the value with quotes undone
  Number,    // 12, 1.5, 1e3
  Variable,  // @name; text holds "@name"
  Param,     // ?
  Symbol     // operators and punctuation
};

// One lexical unit of a T-SQL text.
struct Token {
  TokenKind kind = TokenKind::Symbol;
  QString text;
  bool national = false;

  bool is(const char* keyword) const {
    return kind == TokenKind::Word &&
           text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
  }
  bool isSymbol(const char* symbol) const {
    return kind == TokenKind::Symbol && text == QLatin1String(symbol);
  }
  bool isName() const { return kind == TokenKind::Word || kind == TokenKind::Quoted; }
};

}  // namespace dt::db::embedded
