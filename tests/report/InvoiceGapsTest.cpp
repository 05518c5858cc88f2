#include "report/InvoiceGaps.h"

#include <gtest/gtest.h>

namespace dt::report {
namespace {

QList<IssuedInvoice> onMachine(const QString& machine, const QStringList& numbers) {
  QList<IssuedInvoice> invoices;
  for (const QString& invno : numbers) invoices.append({machine, invno});
  return invoices;
}

TEST(InvoiceGaps, ListsTheNumbersSkippedInEachMachinesRun) {
  const struct {
    const char* name;
    QStringList numbers;
    QStringList gaps;
  } cases[] = {
      {"unbroken run, out of order", {"AB00000003", "AB00000001", "AB00000002"}, {}},
      {"one skipped", {"AB00000001", "AB00000003"}, {"AB00000002"}},
      {"several, in order",
       {"AB00000005", "AB00000001", "AB00000003"},
       {"AB00000002", "AB00000004"}},
      {"a number used twice is no gap", {"AB00000001", "AB00000001", "AB00000002"}, {}},
      {"tracks are runs of their own", {"AB00000009", "AC00000001", "AC00000002"}, {}},
      {"a run across a hundred", {"AB00000099", "AB00000101"}, {"AB00000100"}},
      {"blanks around a number", {" AB00000001", "AB00000003 "}, {"AB00000002"}},
      {"numbers of another form take no part", {"AB00000001", "AB0000005", "ab00000003", ""}, {}},
  };
  for (const auto& c : cases) {
    const QMap<QString, QStringList> gaps = invoiceGaps(onMachine(QStringLiteral("01"), c.numbers));
    if (c.gaps.isEmpty()) {
      EXPECT_TRUE(gaps.isEmpty()) << c.name;
    } else {
      EXPECT_EQ(gaps.value(QStringLiteral("01")), c.gaps) << c.name;
    }
  }
}

TEST(InvoiceGaps, MachinesAreApartAndAMistypedNumberListsNoMoreThanTheLimit) {
  QList<IssuedInvoice> invoices = onMachine(QStringLiteral("01"), {"AB00000001", "AB00000002"});
  invoices += onMachine(QStringLiteral("02"), {"AB00000004", "AB99999999"});
  const QMap<QString, QStringList> gaps = invoiceGaps(invoices);
  EXPECT_FALSE(gaps.contains(QStringLiteral("01")));
  ASSERT_EQ(gaps.value(QStringLiteral("02")).size(), kMaxGapsPerMachine);
  EXPECT_EQ(gaps.value(QStringLiteral("02")).first(), QStringLiteral("AB00000005"));
}

}  // namespace
}  // namespace dt::report
