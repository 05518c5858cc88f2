#include "scheduler/ScheduleTick.h"

#include "clock/ServerClock.h"
#include "common/TextRules.h"
#include "db/Rowset.h"
#include "db/SqlText.h"
#include "state/AppState.h"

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
  row.btime = rows.text(QStringLiteral("btime"));
  row.etime = rows.text(QStringLiteral("etime"));
  row.act = rows.text(QStringLiteral("act"));
  for (int d = 0; d < 7; ++d) {
    row.weekDays[static_cast<size_t>(d)] = rows.value(QStringLiteral("w%1").arg(d));
  }
  return row;
}

void scheduleTick(state::AppState& state) {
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
  for (rows->first(); !rows->eof(); rows->next()) {
    state.processPendingEvents();
    const ScheduleRow row = scheduleRowAt(*rows);
    if (isDue(row, tick)) queueTask(state, common::trim32(row.prgnm));
  }
}

}  // namespace dt::scheduler
