#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace dt::scheduler {

// The task catalogue of the main window: task-type names s_data[1..10] and, for each type,
// up to 30 entries s_data2[type][1..30], each "code,description". Index 0 is unused so
// that the numbers read as the program counts them; empty texts are unused entries.
struct TaskCatalogue {
  std::array<QString, 11> s_data;
  std::array<std::array<QString, 31>, 11> s_data2;
};

// The catalogue as the program fills it at start-up.
TaskCatalogue SetSelectData();

// The task codes the dispatch knows, in the order it compares them.
const QStringList& taskCodes();

}  // namespace dt::scheduler
