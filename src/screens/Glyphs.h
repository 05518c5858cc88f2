#pragma once

#include <QIcon>

namespace dt::screens {

// The small pictures of the main window, drawn at run time so the program carries no image
// files: the program's icon (marked orange or red for a store that is warned of or late),
// the cross and check of the pause/resume button, the connection
// indicator and the record buttons of the schedule editor. Disabled images come from QIcon.
class Glyphs {
 public:
  enum class Kind {
    Program,
    ProgramWarning,
    ProgramLate,
    Cross,
    Check,
    Connect,
    First,
    Prior,
    Next,
    Last,
    Insert,
    Delete,
    Edit,
    Cancel,
    Post
  };

  static QIcon icon(Kind kind);
};

}  // namespace dt::screens
