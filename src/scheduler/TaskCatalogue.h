#pragma once

#include <QString>
#include <array>

namespace dt::scheduler {

// The task catalogue of the schedule editor: the names of the task groups, groupNames[1..10],
// and for each group up to 30 entries, entries[group][1..30], each "code,caption". Index 0
// is unused so that the numbers read as the schedule rows store them (idx_tp, idx_da);
// empty texts are unused places.
struct TaskCatalogue {
  std::array<QString, 11> groupNames;
  std::array<std::array<QString, 31>, 11> entries;
};

// The group of the e-invoice tasks, whose entries are the standard tasks in their order.
inline constexpr int kInvoiceTaskGroup = 5;

// The catalogue the program lists: four groups without entries of their own and the
// e-invoice group with the standard tasks (see TaskCodes.h).
TaskCatalogue standardCatalogue();

}  // namespace dt::scheduler
