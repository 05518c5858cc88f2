/*
 * Renders a DailyReport three ways: a fixed-width text table, CSV sections and a single JSON line.
 * The table and the CSV both take their columns from kCountHeaders and their cells from
 * countCells, so they stay in the same order. The JSON builds one object per type through
 * jsonCounts, which leaves out the difference.
 */
#include "report/ReportFormats.h"

namespace dt::report {

namespace {

QString dayText(const DailyReport& report) {
  return report.day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString jsonString(const QString& text) {
  QString quoted = QStringLiteral("\"");
  for (const QChar c : text) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\') + c;
    } else if (c.unicode() < 0x20) {
      quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    } else {
      quoted += c;
    }
  }
  return quoted + QLatin1Char('"');
}

QString jsonList(const QStringList& values) {
  QStringList quoted;
  for (const QString& value : values) quoted << jsonString(value);
  return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString jsonCounts(const TypeCounts& c) {
  return QStringLiteral(
             "{\"pos\": %1, \"written\": %2, \"uploaded\": %3, \"refused\": %4, "
             "\"waiting\": %5}")
      .arg(c.pos)
      .arg(c.written)
      .arg(c.uploaded)
      .arg(c.refused)
      .arg(c.waiting);
}

// The first cell is padded on the right to 8 characters and each other cell on the left to 11.
// Longer text is not cut, so it shifts the columns after it. At least one cell is needed, because
// first() is read unconditionally.
QString tableRow(const QStringList& cells) {
  QString row = cells.first().leftJustified(8);
  for (qsizetype i = 1; i < cells.size(); ++i) row += cells.at(i).rightJustified(11);
  return row + QLatin1Char('\n');
}

// These are the seven cells in the order of kCountHeaders, the last one from
// TypeCounts::difference().
QStringList countCells(const TypeCounts& c) {
  return {c.type,
          QString::number(c.pos),
          QString::number(c.written),
          QString::number(c.uploaded),
          QString::number(c.refused),
          QString::number(c.waiting),
          QString::number(c.difference())};
}

const QStringList kCountHeaders = {QStringLiteral("type"),      QStringLiteral("pos"),
                                   QStringLiteral("written"),   QStringLiteral("uploaded"),
                                   QStringLiteral("refused"),   QStringLiteral("waiting"),
                                   QStringLiteral("difference")};

}  // namespace

QString reportTable(const DailyReport& report) {
  QString text = QStringLiteral("Reconciliation of ") + dayText(report) + QStringLiteral("\n\n");
  QStringList headers;
  // Only the first letter is capitalised, so "written" is shown as "Written".
  for (const QString& header : kCountHeaders) headers << header.at(0).toUpper() + header.mid(1);
  text += tableRow(headers);
  for (const TypeCounts& c : report.types) text += tableRow(countCells(c));
  text += QStringLiteral("\nDuplicate invoice numbers: ") +
          (report.duplicates.isEmpty() ? QStringLiteral("none")
                                       : report.duplicates.join(QLatin1Char(' '))) +
          QLatin1Char('\n');
  // With no gaps a single "none" line is written; otherwise the loop writes one line per machine,
  // its numbers joined by spaces.
  if (report.gaps.isEmpty()) text += QStringLiteral("Gaps: none\n");
  for (auto it = report.gaps.cbegin(); it != report.gaps.cend(); ++it) {
    text += QStringLiteral("Gaps of machine %1: %2\n").arg(it.key(), it.value().join(' '));
  }
  return text;
}

QString reportCsv(const DailyReport& report) {
  // Each data row repeats the day in front of the seven count cells, matching the "day," header
  // prefix.
  QString text = QStringLiteral("day,") + kCountHeaders.join(QLatin1Char(',')) + '\n';
  for (const TypeCounts& c : report.types) {
    text += dayText(report) + QLatin1Char(',') + countCells(c).join(QLatin1Char(',')) + '\n';
  }
  text += QStringLiteral("\nduplicate\n");
  for (const QString& invno : report.duplicates) text += invno + QLatin1Char('\n');
  text += QStringLiteral("\nmachine,gap\n");
  // Each gap number gets its own row, so a machine with three missing numbers gives three rows.
  for (auto it = report.gaps.cbegin(); it != report.gaps.cend(); ++it) {
    for (const QString& invno : it.value()) text += it.key() + QLatin1Char(',') + invno + '\n';
  }
  return text;
}

QString reportJson(const DailyReport& report) {
  QStringList types;
  for (const TypeCounts& c : report.types) types << jsonString(c.type) + ": " + jsonCounts(c);
  QStringList gaps;
  for (auto it = report.gaps.cbegin(); it != report.gaps.cend(); ++it) {
    gaps << jsonString(it.key()) + ": " + jsonList(it.value());
  }
  // The multi-argument arg fills all four places in one pass, so a "%1" inside a type name or a
  // gap number is not substituted again. Empty types or gaps give {}, and empty duplicates give
  // [].
  return QStringLiteral("{\"day\": %1, \"types\": {%2}, \"duplicates\": %3, \"gaps\": {%4}}\n")
      .arg(jsonString(dayText(report)), types.join(QStringLiteral(", ")),
           jsonList(report.duplicates), gaps.join(QStringLiteral(", ")));
}

}  // namespace dt::report
