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

// hcCreateADOQuery2's statement time-out.
constexpr int kQueryTimeoutSeconds = 600;

// Steps 1 and 2: the schedule rows, or nothing when the statement failed (a closed or lost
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

void LivedChk(state::AppState& state, const QString& sACT) {
  state.local.execute(QStringLiteral("insert into s_dtLive (stno,chkdt,prgnm,usrid,entdt)  values "
                                     "('%1',getdate(),'%2','app',getdate())")
                          .arg(db::sqlEscape(state.settings.stno), db::sqlEscape(sACT)));
}

void queueTask(state::AppState& state, const QString& code) {
  state.taskQueue.append(code);
  state.status.taskQueueChanged(state.taskQueue);
  LivedChk(state, code);
}

ScheduleRow scheduleRowAt(const db::Rowset& rows) {
  ScheduleRow row;
  row.prgnm = rows.text(QStringLiteral("prgnm"));
  row.btime = rows.text(QStringLiteral("btime"));
  row.etime = rows.text(QStringLiteral("etime"));
  row.act = rows.text(QStringLiteral("act"));
  for (int d = 0; d < 7; ++d) {
    row.w[static_cast<size_t>(d)] = rows.value(QStringLiteral("w%1").arg(d));
  }
  return row;
}

void OUTTimerTimer(state::AppState& state) {
  std::optional<db::Rowset> rows = readSchedule(state);
  if (!rows) return;
  TickContext tick;
  tick.W = clock::hcGetWeek(state.local);
  tick.T = clock::hcGetDBTime(state.local);
  tick.S = state.schedulerStartTime;
  state.lastTickText = tick.T.toString(QStringLiteral("hh:mm"));
  state.status.scheduleTimes(state.schedulerStartText, state.lastTickText);
  tick.N = periodMinutes(state.settings.outTimer);
  state.catchUpOver = catchUpOver(state.catchUpOver, tick.T, tick.S, tick.N);
  tick.blOverTm = state.catchUpOver;
  for (rows->first(); !rows->eof(); rows->next()) {
    state.processPendingEvents();
    const ScheduleRow row = scheduleRowAt(*rows);
    if (isDue(row, tick)) queueTask(state, common::trim32(row.prgnm));
  }
}

}  // namespace dt::scheduler
