#pragma once

namespace dt::demo {

// An item the demo store sells.
struct ItemDef {
  const char* merno;
  const char* name;
  bool taxFree;   // tax class "2"
  double price;   // per piece, or per kilogram when weighed
  double heatax;  // health surcharge per piece (tobacco)
  bool weighed;   // sold by weight: a quantity with decimals
};

// The gift bag is last: it only appears on the zero-total sale.
inline constexpr ItemDef kItems[] = {
    {"A001", "礦泉水 600ml", false, 20, 0, false},
    {"A002", "無糖綠茶 590ml", false, 25, 0, false},
    {"A003", "鮮乳 936ml", false, 89, 0, false},
    {"A004", "鮪魚御飯糰", false, 35, 0, false},
    {"A005", "紅燒牛肉泡麵", false, 39, 0, false},
    {"A006", "洗衣精 2000g", false, 199, 0, false},
    {"A007", "抽取式衛生紙 12包", false, 259, 0, false},
    {"A008", "大杯拿鐵", false, 55, 0, false},
    {"T001", "香菸", false, 125, 20, false},
    {"B001", "白米 3kg", true, 285, 0, false},
    {"B002", "雞蛋 10入", true, 75, 0, false},
    {"B003", "香蕉", true, 60, 0, true},
    {"B004", "高麗菜", true, 45, 0, false},
    {"G001", "贈品 環保購物袋", false, 0, 0, false},
};
inline constexpr int kItemCount = static_cast<int>(sizeof(kItems) / sizeof(kItems[0]));

}  // namespace dt::demo
