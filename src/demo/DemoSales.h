#pragma once

#include "db/Connection.h"
#include "demo/DemoFlaws.h"
#include "einvoice/InvoiceKey.h"

#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <utility>
#include <vector>

namespace dt::demo {

// What a demo day holds, by kind of record. The fixed numbers are constants of the builder
// (see DemoSales); the shares of consumers, carriers and tax classes follow from the seed.
struct DemoCounts {
  int invoices = 0;          // P_INVDTL rows, one per sale
  int saleLines = 0;         // p_salstd and p_salded rows
  int business = 0;          // invoices with a buyer's tax identifier
  int consumer = 0;          // invoices without one
  int carrier = 0;           // consumer invoices on a carrier (mobile barcode, certificate)
  int donated = 0;           // consumer invoices donated to a charity
  int taxFreeOnly = 0;       // only tax-free lines
  int mixedTax = 0;          // taxable and tax-free lines
  int zeroTotal = 0;         // total amount 0
  int cancelled = 0;         // void = 1, lines in p_salded, header in p_saldeh
  int voidRequests = 0;      // ReupDT set: to be voided and issued again
  int allowances = 0;        // confirmed allowances (m_retsh dctp 2) with their lines
  int allowanceCancels = 0;  // of those, cancelled afterwards (iscal 1)
  int otherReturns = 0;      // return documents the exports leave alone
  int badKeys = 0;           // invoices whose key does not decrypt to their number
  std::vector<FlawedInvoice> flawed;  // the last sales, each breaking one field rule
};

// The store a demo day belongs to.
struct DemoStoreInfo {
  QString stno;
  QString macid;
};

// Fills a point-of-sale database with the last days of a small convenience store: master
// data (store, items, users) and the sales with their invoices, payments, cancellations, void
// requests, allowances and returns, dated by DemoCalendar from the last day. The first two
// sales are the ones the export refuses: the one past its deadline, then the cancelled one
// whose deadline is near. The last few each break one field rule (see DemoFlaws). The same
// seed and day give the same rows.
class DemoSales {
 public:
  static constexpr int kInvoices = 300;  // the two refused ones included
  static constexpr int kPastDeadlineSale = 0;
  static constexpr int kNearDeadlineSale = 1;
  static constexpr int kRefusedSales = 2;
  static constexpr int kCancelled = 8;  // the refused near-deadline one included
  static constexpr int kVoidRequests = 4;
  static constexpr int kAllowances = 6;
  static constexpr int kAllowanceCancels = 2;
  static constexpr int kOtherReturns = 3;  // two returns and one unconfirmed allowance
  static constexpr int kFirstFlawed = kInvoices - kDemoFlawCount;  // the rule breakers

  // `lastDay`: the last day of sales.
  DemoSales(db::Connection& db, DemoStoreInfo store, QDate lastDay, quint32 seed,
            einvoice::InvoiceKeySettings keys);

  // The invoice number of sale `index` (0 to kInvoices - 1).
  static QString invoiceNumber(int index);

  // Store, items and users; the head-office database gets these too.
  void addMasterData();
  // The sales of all days, in one transaction. Returns what it wrote.
  DemoCounts addDays();

 private:
  struct Line;
  struct Sale;
  // BadKey is the sale past its deadline, BadKeyCancelled the one near it.
  enum class Special {
    None,
    Cancelled,
    VoidRequest,
    Allowance,
    BadKey,
    BadKeyCancelled,
    ZeroTotal
  };

  static bool isCancelled(Special special);
  static bool hasBadKey(Special special);
  std::vector<Special> pickSpecials();
  Sale makeSale(int index, Special special);
  static void applyFlaw(Sale& sale);
  QDateTime saleTime(int index);
  std::vector<Line> makeLines(bool zeroTotal);
  void chooseBuyer(Sale& sale);
  void writeSale(const Sale& sale, DemoCounts& counts);
  void writeInvoice(const Sale& sale);
  void writeCancellation(const Sale& sale);
  void writeAllowance(const Sale& sale, int number, bool cancelled);
  void writeOtherReturns(const std::vector<Sale>& sales);
  // The document a return line belongs to, its place in it and the time it was entered.
  struct ReturnLineRef {
    QString retno;
    int seq;
    QDateTime entdt;
  };
  void writeReturnLine(const ReturnLineRef& ref, const Sale& sale, const Line& line, double qty,
                       double total, double tax);
  void count(const Sale& sale, DemoCounts& counts) const;
  QString pick(const QStringList& list);

  db::Connection& m_db;
  DemoStoreInfo m_store;
  QDate m_lastDay;
  QRandomGenerator m_random;
  einvoice::InvoiceKeySettings m_keys;
};

}  // namespace dt::demo
