#include "scheduler/TaskCatalogue.h"

namespace dt::scheduler {

TaskCatalogue SetSelectData() {
  TaskCatalogue c;
  c.s_data[1] = QStringLiteral("基本資料");
  c.s_data[2] = QStringLiteral("顧客資料");
  c.s_data[3] = QStringLiteral("銷售資料");
  c.s_data[4] = QStringLiteral("人員資料");
  c.s_data[5] = QStringLiteral("電子發票");
  c.s_data2[5][1] = QStringLiteral("INVC0401,C0401 開立發票訊息存證");
  c.s_data2[5][2] = QStringLiteral("INVC0501,C0501 作廢發票訊息存證");
  c.s_data2[5][3] = QStringLiteral("INVC0701,C0701 註銷發票訊息存證");
  c.s_data2[5][4] = QStringLiteral("INVD0401,D0401 折讓單訊息存證");
  c.s_data2[5][5] = QStringLiteral("INVD0501,D0501 作廢折讓單訊息存證");
  c.s_data2[5][6] = QStringLiteral("INVUPLOAD,電子發票上傳至加值中心");
  return c;
}

const QStringList& taskCodes() {
  static const QStringList codes = {QStringLiteral("INVC0401"), QStringLiteral("INVC0501"),
                                    QStringLiteral("INVC0701"), QStringLiteral("INVD0401"),
                                    QStringLiteral("INVD0501"), QStringLiteral("INVUPLOAD")};
  return codes;
}

}  // namespace dt::scheduler
