#pragma once

#include <array>
#include <cstddef>

namespace dt::screens {

// The enabled states of the nine record buttons under the schedule grid, in their order on
// the window: first, prior, next, last, insert, delete, edit, cancel, save.
struct RecordButtons {
  enum Button : std::size_t { First, Prior, Next, Last, Insert, Delete, Edit, Cancel, Post };
  static constexpr std::size_t kCount = 9;

  // The state of the schedule dataset the buttons follow.
  enum class DatasetState { Closed, Browse, Edit, Insert };

  std::array<bool, kCount> enabled{};

  bool operator[](Button b) const { return enabled[b]; }
  bool operator==(const RecordButtons&) const = default;
};

// recordButtonStates: the buttons for a dataset in `state` with `rows` rows, standing on row
// `recNo` (counted from 1). While a row is being edited or inserted the four moving buttons
// keep what they showed before (`previous`).
RecordButtons recordButtonStates(RecordButtons::DatasetState state, int recNo, int rows,
                                 const RecordButtons& previous);

}  // namespace dt::screens
