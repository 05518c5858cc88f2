#pragma once

#include "db/Connection.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace dt::db {

// One column of a row to insert and its value; a null QVariant goes in as NULL.
using ColumnValue = std::pair<QString, QVariant>;

// Inserts one row into `table`: the columns in the order given, every value a parameter.
void insertRow(Connection& db, const QString& table, const std::vector<ColumnValue>& values);

}  // namespace dt::db
