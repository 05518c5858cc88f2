#pragma once

#include <QList>
#include <QStringList>
#include <algorithm>
#include <cstdio>

// The machine-readable last lines of a benchmark: "RESULT <name> <value> <goal> <met|missed>",
// the goal written as ">=0.9" or "<=1.1".
enum class Goal { AtLeast, AtMost };

inline void printResult(const char* name, double value, Goal kind, double goal) {
  const bool met = kind == Goal::AtLeast ? value >= goal : value <= goal;
  std::printf("RESULT %s %.3f %s%g %s\n", name, value, kind == Goal::AtLeast ? ">=" : "<=", goal,
              met ? "met" : "missed");
  std::fflush(stdout);
}

// The value after `option` on the command line ("--rounds 30"), or `fallback`.
inline QString optionValue(const QStringList& args, const char* option, const QString& fallback) {
  const qsizetype at = args.indexOf(QString::fromLatin1(option));
  return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

// The middle value (the mean of the two middle ones for an even count); `values` not empty.
inline double median(QList<double> values) {
  std::sort(values.begin(), values.end());
  const qsizetype mid = values.size() / 2;
  return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}
