/*
 * A DatasetModel for the document log that colours whole rows red when their dir column holds one
 * of the three error codes taken from logs::codeOf. Every other role, and every other row, falls
 * through to the base model unchanged.
 */
#include "screens/TransferLogViewerDocumentModel.h"

#include "logs/LogCodes.h"

#include <QBrush>
#include <QColor>

namespace dt::screens {

namespace {

using Column = DatasetModel::Column;
using Format = DatasetModel::Format;

// The column of dir among the page's columns.
constexpr int kKindColumn = 2;

std::vector<Column> documentColumns() {
  return {{QStringLiteral("時間"), QStringLiteral("trndt"), Format::Text, true, 173},
          {QStringLiteral("單號"), QStringLiteral("sheet"), Format::Text, true, 120},
          {QStringLiteral("類別"), QStringLiteral("dir"), Format::Text, true, 40},
          {QStringLiteral("備註"), QStringLiteral("remark"), Format::Text, true, 182}};
}

}  // namespace

DocumentLogModel::DocumentLogModel(const DialogGuard& guard, QObject* parent)
    : DatasetModel(documentColumns(), guard, parent) {}

bool DocumentLogModel::isErrorRow(int row) const {
  // The base model's value is read on purpose, which avoids calling this class's own data()
  // override again. The text is trimmed so that padded codes still match.
  const QString dir = DatasetModel::data(index(row, kKindColumn)).toString().trimmed();
  return dir == logs::codeOf(logs::DocumentEvent::InvoiceLogFailed) ||
         dir == logs::codeOf(logs::DocumentEvent::UploadProblem) ||
         dir == logs::codeOf(logs::DocumentEvent::Error);
}

QVariant DocumentLogModel::data(const QModelIndex& index, int role) const {
  // The role is checked first, so the row's kind is looked up only for the foreground colour, and
  // an invalid index never reaches isErrorRow.
  if (role == Qt::ForegroundRole && index.isValid() && isErrorRow(index.row())) {
    return QBrush(QColor(255, 0, 0));
  }
  return DatasetModel::data(index, role);
}

}  // namespace dt::screens
