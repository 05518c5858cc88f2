#pragma once

#include "status/Deadline.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace dt::status {

// How the store stands as a whole, from good to bad.
enum class StoreState { Ok, Warning, Late };

// The item of a type that has waited longest for the platform, by its legal deadline.
struct OldestItem {
  QString invoice;
  QDateTime date;  // the day of issue, or the cancellation's or allowance's own date
  BuyerKind buyer = BuyerKind::Consumer;
  QDateTime deadline;
  double hoursLeft = 0;
};

// What one message type of the configured version has on its way to the platform.
struct TypeStatus {
  QString type;         // "C0401" ... or "F0401" ...
  int due = 0;          // records the export would select now
  int refused = 0;      // of those, the ones whose latest invoice-log row is a refusal
  int waiting = 0;      // due less refused
  int written = 0;      // files waiting in SRC
  int unconfirmed = 0;  // of those, the ones the invoice log has no written row for
  int uploadedToday = 0;
  int uploaded7Days = 0;
  std::optional<OldestItem> oldest;
};

// The upload's last finished run and the last FTP error after it began.
struct LastUpload {
  QDateTime time;
  int sent = 0;
  QString error;  // empty when there was none
};

// Everything the status answers, with the state and why.
struct StoreStatus {
  QDateTime now;
  QString mig;  // "3.1" or "4.1"
  std::vector<TypeStatus> types;
  std::optional<LastUpload> lastUpload;
  int failedUploadRuns = 0;  // upload runs in a row that failed to reach the server
  StoreState state = StoreState::Ok;
  QStringList reasons;
};

// "OK", "WARNING" or "LATE".
QString stateWord(StoreState state);

}  // namespace dt::status
