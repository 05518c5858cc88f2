#pragma once

#include <QString>

namespace dt::checks {

// How sure a check is that the platform would reject the message: a certain fault always
// refuses the record; a warning refuses it only when the store asks for that (eCheck=block).
enum class Certainty { Certain, Warning };

// One problem found in a message document.
struct Finding {
  QString rule{};     // short name of the rule ("schema" for the schema check)
  QString element{};  // the element that carries the value
  QString value{};    // the offending value as the document holds it
  QString message{};  // what is wrong, in the words of the schema or the rule
  Certainty certainty = Certainty::Certain;
};

}  // namespace dt::checks
