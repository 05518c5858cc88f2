#pragma once

#include "screens/DatasetModel.h"

namespace dt::screens {

// The document log's page of the log viewer: its rows read-only, the rows of the error kinds
// (dir 7, 8 and 9) marked in red.
class DocumentLogModel : public DatasetModel {
  Q_OBJECT

 public:
  DocumentLogModel(const DialogGuard& guard, QObject* parent = nullptr);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Whether `row` is of an error kind.
  bool isErrorRow(int row) const;
};

}  // namespace dt::screens
