#include "scheduler/ScheduleTick.h"

#include "clock/ServerClock.h"
#include "common/TextRules.h"
#include "db/Rowset.h"
#include "db/SqlText.h"
#include "scheduler/ErrorBox.h"
#include "state/AppState.h"

#include <QHash>
#include <exception>
#include <optional>

namespace dt::scheduler {

namespace {

using state::StatusOutput;

// The schedule statement's time-out.
constexpr int kQueryTimeoutSeconds = 600;

// The schedule rows, or nothing when the statement failed (a closed or lost
// local connection fails it too).
std::optional<db::Rowset> readSchedule(state::AppState& state) {
  try {
    db::Rowset rows = state.local.query(
        scheduleStatement(state.settings.macid, state.settings.stno), {}, kQueryTimeoutSeconds);
    state.status.connectionLabel(StatusOutput::Label::Local, QStringLiteral("連線正常"),
                                 StatusOutput::Colour::Green);
    return rows;
  } catch (const std::exception&) {
    state.status.connectionLabel(StatusOutput::Label::Local, QStringLiteral("連線失敗"),
                                 StatusOutput::Colour::Red);
    return std::nullopt;
  }
}

// The error box's name for the faults of schedule rows.
const QString kRowFaultSource = QStringLiteral("schedule-rows");

// A row is known by its task code and its number; rows that share both (the table has no
// key) are told apart by their turn among them in this tick.
QString rowKey(const ScheduleRow& row, QHash<QString, int>& seen) {
  const QString key = common::trim32(row.prgnm) + QLatin1Char('#') + common::trim32(row.seq);
  const int turn = ++seen[key];
  return turn == 1 ? key : key + QStringLiteral("/%1").arg(turn);
}

QString rowFaultText(const ScheduleRow& row, const QString& fault) {
  return QStringLiteral("排程 %1 (序號 %2) 無法讀取，本次略過：%3")
      .arg(common::trim32(row.prgnm), common::trim32(row.seq), fault);
}

// Looks at every row in the order returned and queues the due codes. A row that cannot be
// read or decided on is skipped, its fault added to `faults`; a failing liveness row is
// raised and ends the tick.
void considerRows(state::AppState& state, db::Rowset& rows, const TickContext& tick,
                  ErrorBox::KeyedFaults& faults) {
  QHash<QString, int> seen;
  for (rows.first(); !rows.eof(); rows.next()) {
    state.processPendingEvents();
    ScheduleRow row;
    std::optional<QString> fault;
    try {
      row = scheduleRowAt(rows);
      const QStringList found = rowFaults(row);
      if (!found.isEmpty()) fault = found.join(QStringLiteral("；"));
    } catch (const std::exception& e) {
      fault = ErrorBox::textOf(e);
    }
    bool due = false;
    if (!fault) {
      try {
        due = isDue(row, tick);
      } catch (const std::exception& e) {
        fault = ErrorBox::textOf(e);
      }
    }
    if (fault) {
      faults.append({rowKey(row, seen), rowFaultText(row, *fault)});
    } else if (due) {
      queueTask(state, common::trim32(row.prgnm));
    }
  }
}

}  // namespace

QString scheduleStatement(const QString& macid, const QString& stno) {
  return QStringLiteral(
             "select * from m_sysauto2 where  ((ISNUMERIC(act)=0 and act='*') or ( "
             "ISNUMERIC(act)=1 and cast(act as int)>=1 and cast(act as int)<=12) )  and "
             "macid='%1' and stno='%2'")
      .arg(db::sqlEscape(macid), db::sqlEscape(stno));
}

void recordQueuedTask(state::AppState& state, const QString& taskCode) {
  state.local.execute(QStringLiteral("insert into s_dtLive (stno,chkdt,prgnm,usrid,entdt)  values "
                                     "('%1',getdate(),'%2','app',getdate())")
                          .arg(db::sqlEscape(state.settings.stno), db::sqlEscape(taskCode)));
}

void queueTask(state::AppState& state, const QString& code) {
  state.taskQueue.append(code);
  state.status.taskQueueChanged(state.taskQueue);
  recordQueuedTask(state, code);
}

ScheduleRow scheduleRowAt(const db::Rowset& rows) {
  ScheduleRow row;
  row.prgnm = rows.text(QStringLiteral("prgnm"));
  row.seq = rows.text(QStringLiteral("seq"));
  row.btime = rows.text(QStringLiteral("btime"));
  row.etime = rows.text(QStringLiteral("etime"));
  row.act = rows.text(QStringLiteral("act"));
  for (int d = 0; d < 7; ++d) {
    row.weekDays[static_cast<size_t>(d)] = rows.value(QStringLiteral("w%1").arg(d));
  }
  return row;
}

void scheduleTick(state::AppState& state, ErrorBox& errors) {
  std::optional<db::Rowset> rows = readSchedule(state);
  if (!rows) return;
  TickContext tick;
  tick.weekDay = clock::readServerWeekDay(state.local);
  tick.time = clock::readServerTime(state.local);
  tick.started = state.schedulerStartTime;
  state.lastTickText = tick.time.toString(QStringLiteral("hh:mm"));
  state.status.scheduleTimes(state.schedulerStartText, state.lastTickText);
  tick.period = periodMinutes(state.settings.outTimer);
  state.catchUpEnded = catchUpEnded(state.catchUpEnded, tick.time, tick.started, tick.period);
  tick.catchUpEnded = state.catchUpEnded;
  // The rows' faults are shown once the rows have been looked at, so that an open box
  // holds up no row; a tick ended by an error shows those found so far first.
  ErrorBox::KeyedFaults faults;
  std::exception_ptr ended;
  try {
    considerRows(state, *rows, tick, faults);
  } catch (...) {
    ended = std::current_exception();
  }
  errors.reportEachOnce(kRowFaultSource, faults, !ended);
  if (ended) std::rethrow_exception(ended);
}

}  // namespace dt::scheduler
