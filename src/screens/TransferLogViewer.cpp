/*
 * A four-page log dialog in which each page is a QTableView over a DatasetModel. The pages are
 * built once in the constructor and kept in two parallel arrays indexed by Page. The standard page
 * loads at every show made by the program, and the other pages reload when their tab is chosen.
 * Loading, posting and deleting all run inside the guard, so errors are shown instead of thrown.
 * standardLog and standardLogChanged let the re-send dialog edit the standard page's current row
 * and then have the grid refresh.
 */
#include "screens/TransferLogViewer.h"

#include "screens/CentreOnScreen.h"
#include "screens/DialogParts.h"
#include "screens/PasswordDialog.h"
#include "screens/TransferLogViewerDocumentModel.h"
#include "state/AppState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace dt::screens {

namespace {

using Column = DatasetModel::Column;
using Format = DatasetModel::Format;

// The last value of each column is its design width, which sets the column's share of the grid in
// fitColumns.
std::vector<Column> transferColumns() {
  return {{QStringLiteral("傳送時間"), QStringLiteral("trndt"), Format::Text, false, 189},
          {QStringLiteral("傳送項目"), QStringLiteral("itmdsc"), Format::Text, true, 242},
          {QStringLiteral("資料筆數"), QStringLiteral("qty"), Format::Count, false, 71}};
}

std::vector<Column> invoiceColumns() {
  return {{QStringLiteral("傳送時間"), QStringLiteral("entdt"), Format::Text, false, 173},
          {QStringLiteral("發票號碼"), QStringLiteral("invno"), Format::Text, true, 106},
          {QStringLiteral("類型"), QStringLiteral("ssts"), Format::Text, false, 68},
          {QStringLiteral("備註"), QStringLiteral("remak"), Format::Text, false, 168}};
}

}  // namespace

TransferLogViewer::TransferLogViewer(state::AppState& state, PasswordDialog& password,
                                     QWidget* parent)
    : QDialog(parent), m_state(state), m_password(password), m_guard(state.op) {
  setObjectName(QStringLiteral("transferLogViewer"));
  setWindowTitle(QStringLiteral("視窗"));
  setModal(true);
  title = titleBand(QStringLiteral("傳輸紀錄"), this);
  pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("pages"));
  buildPage(StandardPage, QStringLiteral(" 標準紀錄 "),
            new DatasetModel(transferColumns(), m_guard, this));
  buildPage(HistoryPage, QStringLiteral(" 流水紀錄"),
            new DatasetModel(transferColumns(), m_guard, this));
  buildPage(InvoicePage, QStringLiteral("發票紀錄"),
            new DatasetModel(invoiceColumns(), m_guard, this));
  buildPage(DocumentPage, QStringLiteral("單據紀錄"), new DocumentLogModel(m_guard, this));

  resendButton = dialogButton(QStringLiteral("重 傳(&R)"), "resendButton", this);
  resendButton->hide();
  deleteButton = dialogButton(QStringLiteral("刪 除(&D)"), "deleteButton", this);
  closeButton = dialogButton(QStringLiteral("離 開(&X)"), "closeButton", this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(resendButton);
  buttons->addStretch(1);
  buttons->addWidget(deleteButton);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(pages, 1);
  layout->addLayout(buttons);
  resize(580, 420);

  connect(pages, &QTabWidget::currentChanged, this, [this] { pageChanged(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { deleteCurrentRow(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { leave(); });
  connect(resendButton, &QPushButton::clicked, this, [this] { resend(); });
}

// The model and view are stored in the arrays before fitColumns, which reads both. addTab gives
// the view its parent.
void TransferLogViewer::buildPage(Page page, const QString& caption, DatasetModel* model) {
  auto* view = new QTableView;
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  view->verticalHeader()->setDefaultSectionSize(25);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setFixedWidth(20);
  view->horizontalHeader()->setFixedHeight(23);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Resizes of each viewport reach eventFilter, which fits that page's columns again.
  view->viewport()->installEventFilter(this);
  // An edited row is written back as soon as the grid moves to another row.
  connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, model] { m_guard.run([model] { model->postPending(); }); });
  m_models.at(page) = model;
  m_grids.at(page) = view;
  pages->addTab(view, caption);
  fitColumns(page);
}

// The columns share the grid's width in the proportions of their design widths.
void TransferLogViewer::fitColumns(Page page) {
  QTableView* view = m_grids.at(page);
  const auto& columns = m_models.at(page)->columns();
  int total = 0;
  for (const Column& c : columns) total += c.width;
  const int room = view->viewport()->width();
  int used = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    const bool last = i + 1 == columns.size();
    // Each column gets its share rounded down, and the last column takes the remainder so the
    // widths add up to the viewport. For example, widths 189, 242 and 71 (total 502) on a
    // 500-pixel viewport give 188, 241 and 71.
    const int width = last ? room - used : room * columns[i].width / total;
    // The minimum of 10 covers a viewport that is still tiny before layout. used adds the
    // unclamped width, so the last column's remainder is still computed from the real room.
    view->setColumnWidth(static_cast<int>(i), std::max(width, 10));
    used += width;
  }
}

bool TransferLogViewer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    // Pages are matched by their viewport, so only the page that was resized is fitted again.
    for (int page = StandardPage; page <= DocumentPage; ++page) {
      if (m_grids.at(page)->viewport() == watched) fitColumns(static_cast<Page>(page));
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TransferLogViewer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  centreOnScreen(*this);
  m_guard.run([this] { loadStandardLog(); });
  // Cleared at every showing, so the password is asked again the next time the dialog is opened.
  m_deleteAllowed = false;
}

void TransferLogViewer::load(Page page, const QString& table, const QString& sql) {
  DatasetModel& model = *m_models.at(page);
  model.clear();
  model.reset(m_state.local.openDataset(table, sql));
  // Selecting the first row gives currentRow, standardLog and deleting a definite row right after
  // loading.
  if (model.rowCount() > 0) m_grids.at(page)->setCurrentIndex(model.index(0, 0));
}

void TransferLogViewer::loadStandardLog() {
  load(StandardPage, QStringLiteral("s_dtlog"),
       QStringLiteral("select * from s_dtlog  where  len(item) >= 7 order by item"));
}

void TransferLogViewer::pageChanged() {
  // Delete is switched on first for every page and switched off below for pages 3 and 4.
  deleteButton->setEnabled(true);
  const int page = pages->currentIndex();
  m_guard.run([this, page] {
    // The standard page is not reloaded by choosing its tab; it loads only when the dialog is
    // shown.
    if (page == HistoryPage) {
      load(HistoryPage, QStringLiteral("s_dtlog2"),
           QStringLiteral("select top 500 * from s_dtlog2 order by serial desc "));
    } else if (page == InvoicePage) {
      load(InvoicePage, QStringLiteral("s_invuplog"),
           QStringLiteral("select * from s_invuplog where "
                          "entdt>=DATEADD(M,-1,CONVERT(VARCHAR(10),GETDATE(),111)) order by "
                          "invno,serial "));
      deleteButton->setEnabled(false);
    } else if (page == DocumentPage) {
      load(DocumentPage, QStringLiteral("s_dtlog3"),
           QStringLiteral("select top 500 * from s_dtlog3 order by serial desc "));
    }
  });
  // The invoice and document logs are never deleted from here, also when their rows could not
  // be read.
  if (page == InvoicePage || page == DocumentPage) deleteButton->setEnabled(false);
}

int TransferLogViewer::currentRow(Page page) const {
  const int row = m_grids.at(page)->currentIndex().row();
  // With no current index, row 0 is used, so callers check the row count before acting on it.
  return row < 0 ? 0 : row;
}

void TransferLogViewer::deleteCurrentRow() {
  if (!m_deleteAllowed) {
    // A failed or cancelled password leaves delete locked until it succeeds.
    if (!passwordGiven(m_password, m_state)) return;
    m_deleteAllowed = true;
  }
  const int page = pages->currentIndex();
  if (page != StandardPage && page != HistoryPage) return;
  const Page shown = static_cast<Page>(page);
  m_guard.run([this, shown] {
    DatasetModel& model = *m_models.at(shown);
    // Removes the grid's current row, or row 0 when no row is current, and only when the model has
    // rows.
    if (model.rowCount() >= 1) model.removeRow(currentRow(shown));
  });
}

void TransferLogViewer::leave() { close(); }

void TransferLogViewer::resend() {
  // With no handler set, the button does nothing.
  if (m_resend) m_guard.run(m_resend);
}

db::Dataset* TransferLogViewer::standardLog() {
  // When the grid has no current row, row 0 of the standard model is used.
  return m_models.at(StandardPage)->dataset(currentRow(StandardPage));
}

void TransferLogViewer::standardLogChanged() {
  // The row is read before refresh, which may change the grid's current index. It is restored only
  // if that row still exists after the refresh.
  const int row = m_grids.at(StandardPage)->currentIndex().row();
  m_models.at(StandardPage)->refresh();
  if (row >= 0 && row < m_models.at(StandardPage)->rowCount()) {
    m_grids.at(StandardPage)->setCurrentIndex(m_models.at(StandardPage)->index(row, 0));
  }
}

}  // namespace dt::screens
