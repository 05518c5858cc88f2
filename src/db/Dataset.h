#pragma once

#include "db/ResultSet.h"
#include "db/Rowset.h"

#include <QSet>

namespace dt::db {

class Connection;

// A Rowset of one table whose current row can be edited, appended, posted and deleted.
// Posting sends one INSERT, UPDATE or DELETE. Rows are addressed by the primary key's
// original values, or by every original column value when the table has no key.
// Identity columns are left to the database.
class Dataset : public Rowset {
 public:
  enum class State { Browse, Edit, Insert };

  Dataset(Connection& connection, TableInfo table, ResultSet data);

  State state() const { return m_state; }
  const TableInfo& table() const { return m_table; }

  void edit();
  void append();
  void setValue(const QString& column, const QVariant& value);
  void post();
  void cancel();
  void remove();

 private:
  void postInsert();
  void postUpdate();
  QString whereOriginal(const QVariantList& original, QVariantList& params) const;

  Connection* m_connection;
  TableInfo m_table;
  State m_state = State::Browse;
  QVariantList m_original;
  QSet<int> m_changed;
};

}  // namespace dt::db
