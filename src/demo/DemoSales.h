#pragma once

#include "db/Connection.h"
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
};

// The store a demo day belongs to.
struct DemoStoreInfo {
  QString stno;
  QString macid;
};

// Fills a point-of-sale database with one day of a small convenience store: master data
// (store, items, users) and a day of sales with their invoices, payments, cancellations,
// void requests, allowances and returns. The same seed and day give the same rows.
class DemoSales {
 public:
  static constexpr int kInvoices = 300;
  static constexpr int kCancelled = 8;
  static constexpr int kVoidRequests = 4;
  static constexpr int kAllowances = 6;
  static constexpr int kAllowanceCancels = 2;
  static constexpr int kOtherReturns = 3;  // two returns and one unconfirmed allowance

  DemoSales(db::Connection& db, DemoStoreInfo store, QDate day, quint32 seed,
            einvoice::InvoiceKeySettings keys);

  // Store, items and users; the head-office database gets these too.
  void addMasterData();
  // The day's sales, in one transaction. Returns what it wrote.
  DemoCounts addDay();

 private:
  struct Line;
  struct Sale;
  enum class Special { None, Cancelled, VoidRequest, Allowance, BadKey, ZeroTotal };

  std::vector<Special> pickSpecials();
  Sale makeSale(int index, Special special);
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
  QDateTime at(int minuteOfDay) const;
  QString pick(const QStringList& list);

  db::Connection& m_db;
  DemoStoreInfo m_store;
  QDate m_day;
  QRandomGenerator m_random;
  einvoice::InvoiceKeySettings m_keys;
};

}  // namespace dt::demo
