#pragma once

#include <optional>
#include <type_traits>

namespace dt::config {

// How the start-up reading turns the text of a key into its value. The file's text comes
// with the blanks and tabs around it already removed; "trimmed" below removes every
// character of code 32 or below (common::trim32). "Blank" means empty after trimming.
enum class Reading {
  AsRead,            // text: as it stands
  Trimmed,           // text: trimmed
  OrDefault,         // text: the default when blank, otherwise as it stands
  TrimmedOrDefault,  // text: the default when blank, otherwise trimmed
  OrStoreNumber,     // text: the store number (STNO, read before it) when blank
  MessageVersion,    // text: as TrimmedOrDefault, then 3.1 or 4.1, anything else ConfigError
  CheckMode,         // text: as TrimmedOrDefault in lower case, then warn or block, anything
                     // else ConfigError
  TimerMinutes,      // text: as read; when not blank, a whole number of minutes in its range
  // Numbers: the default when blank, otherwise a whole number in the rule's range
  // (numberRange); anything else is a ConfigError naming the key.
  PortNumber,    // a TCP port
  Seconds,       // a time-out in seconds
  MinuteOfHour,  // minutes of a lead time below an hour
  HourOfDay,     // hours of a lead time below a day
  ExactlyY,      // switch: on for exactly "Y"
  YesAnyCase,    // switch: on for "Y" in any case, trimmed
  UnlessNo,      // switch: off for "N" in any case, trimmed; on for anything else
};

// The whole numbers a reading rule accepts, both ends included.
struct NumberRange {
  int lowest = 0;
  int highest = 0;
};

constexpr std::optional<NumberRange> numberRange(Reading reading) {
  switch (reading) {
    case Reading::PortNumber:
      return NumberRange{1, 65535};
    case Reading::Seconds:
      return NumberRange{1, 3600};
    case Reading::MinuteOfHour:
      return NumberRange{0, 59};
    case Reading::HourOfDay:
      return NumberRange{0, 23};
    case Reading::TimerMinutes:
      // At least a minute between two ticks, at most what the timer holds in milliseconds.
      return NumberRange{1, 35791};
    default:
      return std::nullopt;
  }
}

// How the parameters dialog writes a key from the trimmed text of its row, and what the
// running program then holds.
enum class Writing {
  None,         // no row in the dialog
  Text,         // the row text, and runs as written
  Flag,         // the row text; runs on for exactly "Y"
  Number,       // the row text; runs as its number, 0 for an empty row; a row that is no
                // whole number is written, then raises ConfigError; a number outside the
                // reading's range raises ConfigError before anything is written
  TypeCode,     // the text before the row's first colon; without a colon the empty text is
                // written, the running value stays and the rest of the page is not saved
  Version,      // an empty row writes the default; 3.1 and 4.1 are written; anything else
                // raises ConfigError before anything is written
  Checked,      // the row text, when the start-up can read it: a number that is no whole number
                // or lies outside its range raises ConfigError before anything is written; runs
                // as the start-up reads it (an empty row as the default)
  Folder,       // the row text, runs as written; a folder that does not exist raises ConfigError
                // before anything is written (an empty row is written: no folder set)
  NewPassword,  // an empty row leaves the key and its running value alone; otherwise the
                // row text, and runs as written
};

// The page of the parameters dialog a key is edited on.
enum class Page {
  None,        // not in the dialog
  Parameters,  // 參數設定
  EInvoice,    // 電子發票
  Connection,  // 連線設定
};

// The editor of a dialog row.
enum class Editor {
  Text,         // one-line text
  YesNo,        // drop-down "Y", "N"; other text can be typed
  Number,       // whole number 0 to 99, shown with two digits ("00")
  InvType,      // drop-down of the two e-invoice types, typed text allowed
  MigVersion,   // drop-down of the message versions
  Password,     // text shown masked until the operator asks to see it
  WholeNumber,  // whole number as written, digits only
  NewPassword,  // two masked fields, empty at first: the new text and the same again
};

// The row of a key in the parameters dialog.
struct PageRow {
  Page page = Page::None;
  int shownAt = 0;  // place on the page, from 1
  int savedAt = 0;  // place in the page's save, from 1 (the order keys are written in)
  Editor editor = Editor::Text;
  const char* caption = "";
};

// Whether a rule fits the type of the value it fills (checked for every setting when the
// table is compiled).
template <typename T>
constexpr bool readingFits(Reading reading) {
  switch (reading) {
    case Reading::PortNumber:
    case Reading::Seconds:
    case Reading::MinuteOfHour:
    case Reading::HourOfDay:
      return std::is_same_v<T, int>;
    case Reading::ExactlyY:
    case Reading::YesAnyCase:
    case Reading::UnlessNo:
      return std::is_same_v<T, bool>;
    default:
      return !std::is_same_v<T, int> && !std::is_same_v<T, bool>;
  }
}

template <typename T>
constexpr bool writingFits(Writing writing) {
  switch (writing) {
    case Writing::None:
    case Writing::Checked:
      return true;
    case Writing::Number:
      return std::is_same_v<T, int>;
    case Writing::Flag:
      return std::is_same_v<T, bool>;
    default:
      return !std::is_same_v<T, int> && !std::is_same_v<T, bool>;
  }
}

}  // namespace dt::config
