/*
 * Turns a dataset state, the current record number and the row count into the enabled flags of the
 * nine record buttons.
 */
#include "screens/RecordButtons.h"

namespace dt::screens {

RecordButtons recordButtonStates(RecordButtons::DatasetState state, int recNo, int rows,
                                 const RecordButtons& previous) {
  using State = RecordButtons::DatasetState;
  RecordButtons b;
  switch (state) {
    case State::Closed:
      // A value-initialised array, so every button is disabled.
      return b;
    case State::Edit:
    case State::Insert:
      // Copying `previous` is what keeps First, Prior, Next and Last as they were while a row is
      // pending.
      b = previous;
      b.enabled[RecordButtons::Insert] = false;
      b.enabled[RecordButtons::Delete] = false;
      b.enabled[RecordButtons::Edit] = false;
      b.enabled[RecordButtons::Cancel] = true;
      b.enabled[RecordButtons::Post] = true;
      return b;
    case State::Browse:
      break;
  }
  // Example with 3 rows: on record 1, First and Prior are off and Next and Last are on; on record
  // 3, First and Prior are on and Next and Last are off. An empty list (record 0) disables all
  // four moves but keeps Insert, Delete and Edit. Cancel and Post stay off while browsing.
  const bool several = rows > 1;
  b.enabled[RecordButtons::First] = recNo > 1;
  b.enabled[RecordButtons::Prior] = several && recNo != 1;
  b.enabled[RecordButtons::Next] = several && recNo != rows;
  b.enabled[RecordButtons::Last] = rows > 0 && recNo != rows;
  b.enabled[RecordButtons::Insert] = true;
  b.enabled[RecordButtons::Delete] = true;
  b.enabled[RecordButtons::Edit] = true;
  return b;
}

}  // namespace dt::screens
