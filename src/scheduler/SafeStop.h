#pragma once

#include <QObject>
#include <functional>

namespace dt::state {
class AppState;
}

namespace dt::scheduler {

// Ends the headless program between two pieces of work. A stop can be asked for at any
// moment (a signal, the end of `serve --for`), also while a routine is letting pending events
// run in the middle of its work; quitting the event loop then would leave the routine's
// files and rows half done. So the request stops the schedule tick and the start-up step at
// once, which never cuts anything, and quits only when the event loop is back at its top
// level: no timer handler, no routine, no runner tick is on the stack any more.
//
// It counts nested event processing by taking over AppState::eventPump: every place of the
// core that lets pending events run goes through AppState::processPendingEvents, so an event
// delivered while the count is zero comes from the main event loop itself.
class SafeStop {
 public:
  // `quit` ends the event loop (QCoreApplication::quit in dtctl).
  SafeStop(state::AppState& state, std::function<void()> quit);
  ~SafeStop();
  SafeStop(const SafeStop&) = delete;
  SafeStop& operator=(const SafeStop&) = delete;

  // Asks for the stop; further requests change nothing.
  void request();
  bool requested() const { return m_requested; }
  // True once `quit` has been called.
  bool stopped() const { return m_stopped; }
  // Levels of nested event processing at this moment; 0 at the top of the event loop.
  int nesting() const { return m_nesting; }

 private:
  void pump();
  void checkLater();
  void check();

  state::AppState& m_state;
  std::function<void()> m_quit;
  std::function<void()> m_previousPump;
  int m_nesting = 0;
  bool m_requested = false;
  bool m_checkPosted = false;
  bool m_stopped = false;
  QObject m_context;  // owns the posted checks, so none outlives this object
};

}  // namespace dt::scheduler
