#include "cli/BuildInfo.h"
#include "cli/CliContext.h"
#include "cli/Command.h"
#include "config/SettingsTable.h"
#include "demo/DemoCalendar.h"
#include "demo/DemoStore.h"

#include <QDir>
#include <QFileInfo>

namespace dt::cli {

namespace {

struct DemoArgs {
  demo::DemoOptions options;
  bool help = false;
};

// Reads the value after an option; an error text when it is missing or not accepted.
QString takeValue(const QStringList& args, qsizetype& i, QString& value) {
  if (i + 1 >= args.size()) return QStringLiteral("demo: %1 needs a value").arg(args.at(i));
  value = args.at(++i);
  return {};
}

QString parseOption(const QStringList& args, qsizetype& i, demo::DemoOptions& o) {
  const QString& a = args.at(i);
  QString value;
  if (a == QLatin1String("--force")) {
    o.force = true;
    return {};
  }
  if (a != QLatin1String("--ftp-port") && a != QLatin1String("--seed") &&
      a != QLatin1String("--date") && a != QLatin1String("--mig")) {
    return QStringLiteral("demo: unexpected argument: ") + a;
  }
  QString problem = takeValue(args, i, value);
  if (!problem.isEmpty()) return problem;
  bool ok = true;
  if (a == QLatin1String("--ftp-port")) {
    o.ftpPort = value.toInt(&ok);
    ok = ok && o.ftpPort > 0 && o.ftpPort < 65536;
  } else if (a == QLatin1String("--seed")) {
    o.seed = value.toUInt(&ok);
  } else if (a == QLatin1String("--date")) {
    o.day = QDate::fromString(value, Qt::ISODate);
    ok = o.day.isValid();
  } else {
    o.mig = value;
    ok = config::messageVersions().contains(value);
  }
  return ok ? QString() : QStringLiteral("demo: bad value for %1: %2").arg(a, value);
}

QString parse(const QStringList& args, DemoArgs& d) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      d.help = true;
    } else if (a.startsWith(QLatin1String("--"))) {
      const QString problem = parseOption(args, i, d.options);
      if (!problem.isEmpty()) return problem;
    } else if (d.options.dir.isEmpty()) {
      d.options.dir = a;
    } else {
      return QStringLiteral("demo: unexpected argument: ") + a;
    }
  }
  if (!d.help && d.options.dir.isEmpty()) return QStringLiteral("demo: give the folder DIR");
  return {};
}

// The two sales the export refuses, and what their deadlines come to on the last day.
QString refusedSales(const demo::DemoResult& r) {
  using demo::DemoSales;
  const demo::DemoCalendar calendar(r.day);
  const QString last = r.day.toString(Qt::ISODate);
  return QStringLiteral(
             "%1 of %2, past its deadline on %3; %4 of %5, cancelled, due by the end "
             "of %3")
      .arg(DemoSales::invoiceNumber(DemoSales::kPastDeadlineSale),
           calendar.pastDeadlineSale().date().toString(Qt::ISODate), last,
           DemoSales::invoiceNumber(DemoSales::kNearDeadlineSale),
           calendar.nearDeadlineSale().date().toString(Qt::ISODate));
}

// The sales that break a field rule on purpose: one line each, with what the export does.
void reportFlawed(QTextStream& out, const demo::DemoCounts& c) {
  out << "  rule breakers   " << c.flawed.size() << " (the checks before writing: dtctl check)\n";
  for (const demo::FlawedInvoice& f : c.flawed) {
    out << "    " << f.invno << "  " << QString::fromLatin1(f.def->rule).leftJustified(16)
        << (f.def->refused ? "refused  " : "warning  ") << QString::fromLatin1(f.def->what) << "\n";
  }
}

void report(QTextStream& out, const demo::DemoResult& r) {
  const demo::DemoCounts& c = r.counts;
  const demo::DemoCalendar calendar(r.day);
  out << "demo store made in " << QFileInfo(r.configPath).absolutePath() << "\n"
      << "  configuration   " << r.configPath << "\n"
      << "  local database  " << r.localDatabase << "\n"
      << "  head office     " << r.remoteDatabase << "\n"
      << "  e-invoice root  " << r.eInvPath << "\n"
      << "  sales days      " << calendar.firstDay().toString(Qt::ISODate) << " to "
      << r.day.toString(Qt::ISODate) << "\n"
      << "  invoices        " << c.invoices << " (" << c.consumer << " consumers, " << c.business
      << " businesses; " << c.carrier << " on a carrier, " << c.donated << " donated; "
      << c.taxFreeOnly << " tax-free, " << c.mixedTax << " mixed, " << c.zeroTotal
      << " with total 0)\n"
      << "  sale lines      " << c.saleLines << "\n"
      << "  cancelled       " << c.cancelled << "\n"
      << "  void requests   " << c.voidRequests << "\n"
      << "  allowances      " << c.allowances << " (" << c.allowanceCancels << " cancelled later), "
      << c.otherReturns << " other return documents\n"
      << "  failing key     " << c.badKeys << " (" << refusedSales(r) << ")\n";
  reportFlawed(out, c);
  out << "  schedule rows   " << r.scheduleRows << "\n"
      << "Use it with: dtctl --config " << r.configPath
      << " sql -Q \"select count(*) from P_INVDTL\"\n";
}

int runDemo(CliContext& context, const QStringList& args) {
  DemoArgs d;
  const QString problem = parse(args, d);
  if (auto done = context.answerCommandLine(demoCommand(), problem, d.help)) return *done;
  return context.guarded([&] { report(context.out(), demo::DemoStore(d.options).create()); });
}

}  // namespace

Command demoCommand() {
  return {QStringLiteral("demo"),
          QStringLiteral("create a demo store (configuration, databases, three days of sales)"),
          QStringLiteral(
              "Usage: dtctl demo [--force] [--ftp-port N] [--seed N] [--date YYYY-MM-DD]\n"
              "                  [--mig 3.1|4.1] DIR\n"
              "\n"
              "Creates a complete store in DIR that runs on this machine alone:\n"
              "  dt.ini          configuration; both databases on the embedded engine, the\n"
              "                  computer's clock left alone, an FTP account on 127.0.0.1\n"
              "                  (user demo, password demo, base directory einvoice)\n"
              "  store.db        the store's database: the program's tables, the point-of-sale\n"
              "                  tables and the sales of the last three days (300 invoices to\n"
              "                  consumers and businesses, carriers, donations, tax-free and\n"
              "                  mixed items, a zero total, cancellations, void requests,\n"
              "                  allowances and their cancellations), and a schedule row for\n"
              "                  each of the six tasks\n"
              "\n"
              "Two consumer invoices have a key that fails the test, so the exports refuse\n"
              "them: one issued three days before the last day, past its deadline, and one\n"
              "issued two days before and cancelled, due by the end of the last day. Once the\n"
              "tasks have run, dtctl status shows one item late and one near its deadline.\n"
              "The last four sales each break a field rule of the platform: a business\n"
              "buyer's tax ID that fails the checksum (refused: 資料不合法), and a printed\n"
              "invoice on a carrier, a line amount that is not quantity x price, a bad mobile\n"
              "barcode (written, with a warning row in the document log). dtctl check shows\n"
              "them before the exports run.\n"
              "  head-office.db  the head office's database with the point-of-sale tables\n"
              "  einvoice/       the e-invoice root, empty\n"
              "\n"
              "  --force         replace a demo store already in DIR (refused otherwise)\n"
              "  --ftp-port N    port of the demo FTP server (default 2121)\n"
              "  --seed N        the same seed and date give the same data (default 1)\n"
              "  --date DATE     the last day of sales (default today)\n"
              "  --mig VERSION   message version, 4.1 (default) or 3.1\n"
              "\n"
              "The global --config option plays no part here.\n"
              "\n"
              "The demo FTP server (Debian package python3-pyftpdlib):\n"
              "  python3 ") +
              QString::fromUtf8(kDemoFtpServerPath) +
              QStringLiteral(
                  " \\\n"
                  "    --config DIR/dt.ini --root DIR/ftp\n"
                  "Then the tasks on the demo store, and the window on it (dt looks for its\n"
                  "configuration in $TMPDIR/dt/dt.ini):\n"
                  "  dtctl --config DIR/dt.ini run INVC0401    (and the other tasks)\n"
                  "  mkdir -p DIR/tmp && ln -sfn .. DIR/tmp/dt\n"
                  "  TMPDIR=DIR/tmp dt\n"),
          runDemo};
}

}  // namespace dt::cli
