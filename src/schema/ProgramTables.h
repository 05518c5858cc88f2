#pragma once

#include "db/Connection.h"

namespace dt::schema {

// Makes sure the program's own tables exist with the columns of this version: creates each
// missing table, adds each missing column, widens m_sysauto2.macid when it is too narrow,
// adds the invoice log's index on the invoice number when it is missing, and creates the
// runners' lease table s_dtLease last.
// Never drops or fills anything, so it may run any number of times. A closed connection
// gets nothing sent; any database error ends the run at that point and is raised as it
// came (what earlier steps created stays).
void createOrUpgradeTables(db::Connection& local);

}  // namespace dt::schema
