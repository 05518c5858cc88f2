#include "screens/TFrmDTlog.h"

#include "screens/DialogParts.h"
#include "screens/TFrmPwd.h"
#include "screens/WorkAreaCenter.h"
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

TFrmDTlog::TFrmDTlog(state::AppState& state, TFrmPwd& password, QWidget* parent)
    : QDialog(parent), m_state(state), m_password(password), m_guard(state.op) {
  setObjectName(QStringLiteral("FrmDTlog"));
  setWindowTitle(QStringLiteral("視窗"));
  setModal(true);
  TitleBand = titleBand(QStringLiteral("傳輸紀錄"), this);
  cxPageControl1 = new QTabWidget(this);
  cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
  buildPage(StandardPage, QStringLiteral(" 標準紀錄 "), transferColumns());
  buildPage(HistoryPage, QStringLiteral(" 流水紀錄"), transferColumns());
  buildPage(InvoicePage, QStringLiteral("發票紀錄"), invoiceColumns());

  Btn = dialogButton(QStringLiteral("重 傳(&R)"), "Btn", this);
  Btn->hide();
  BtnEdit = dialogButton(QStringLiteral("刪 除(&D)"), "BtnEdit", this);
  cxButton2 = dialogButton(QStringLiteral("離 開(&X)"), "cxButton2", this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Btn);
  buttons->addStretch(1);
  buttons->addWidget(BtnEdit);
  buttons->addWidget(cxButton2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TitleBand);
  layout->addWidget(cxPageControl1, 1);
  layout->addLayout(buttons);
  resize(580, 420);

  connect(cxPageControl1, &QTabWidget::currentChanged, this, [this] { cxPageControl1Change(); });
  connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
  connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });
  connect(Btn, &QPushButton::clicked, this, [this] { BtnClick(); });
}

void TFrmDTlog::buildPage(Page page, const QString& caption, std::vector<Column> columns) {
  auto* model = new DatasetModel(std::move(columns), m_guard, this);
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
  view->viewport()->installEventFilter(this);
  // An edited row is written back as soon as the grid moves to another row.
  connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, model] { m_guard.run([model] { model->postPending(); }); });
  m_models.at(page) = model;
  m_grids.at(page) = view;
  cxPageControl1->addTab(view, caption);
  fitColumns(page);
}

// The columns share the grid's width in the proportions of their design widths.
void TFrmDTlog::fitColumns(Page page) {
  QTableView* view = m_grids.at(page);
  const auto& columns = m_models.at(page)->columns();
  int total = 0;
  for (const Column& c : columns) total += c.width;
  const int room = view->viewport()->width();
  int used = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    const bool last = i + 1 == columns.size();
    const int width = last ? room - used : room * columns[i].width / total;
    view->setColumnWidth(static_cast<int>(i), std::max(width, 10));
    used += width;
  }
}

bool TFrmDTlog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    for (int page = StandardPage; page <= InvoicePage; ++page) {
      if (m_grids.at(page)->viewport() == watched) fitColumns(static_cast<Page>(page));
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFrmDTlog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  workareacenter(*this);
  m_guard.run([this] { loadStandardLog(); });
  m_bdel = false;
}

void TFrmDTlog::load(Page page, const QString& table, const QString& sql) {
  DatasetModel& model = *m_models.at(page);
  model.clear();
  model.reset(m_state.local.openDataset(table, sql));
  if (model.rowCount() > 0) m_grids.at(page)->setCurrentIndex(model.index(0, 0));
}

void TFrmDTlog::loadStandardLog() {
  load(StandardPage, QStringLiteral("s_dtlog"),
       QStringLiteral("select * from s_dtlog  where  len(item) >= 7 order by item"));
}

void TFrmDTlog::cxPageControl1Change() {
  BtnEdit->setEnabled(true);
  const int page = cxPageControl1->currentIndex();
  m_guard.run([this, page] {
    if (page == HistoryPage) {
      load(HistoryPage, QStringLiteral("s_dtlog2"),
           QStringLiteral("select top 500 * from s_dtlog2 order by serial desc "));
    } else if (page == InvoicePage) {
      load(InvoicePage, QStringLiteral("s_invuplog"),
           QStringLiteral("select * from s_invuplog where "
                          "entdt>=DATEADD(M,-1,CONVERT(VARCHAR(10),GETDATE(),111)) order by "
                          "invno,serial "));
      BtnEdit->setEnabled(false);
    }
  });
  // The invoice log is never deleted from here, also when its rows could not be read.
  if (page == InvoicePage) BtnEdit->setEnabled(false);
}

int TFrmDTlog::currentRow(Page page) const {
  const int row = m_grids.at(page)->currentIndex().row();
  return row < 0 ? 0 : row;
}

void TFrmDTlog::BtnEditClick() {
  if (!m_bdel) {
    if (!passwordGiven(m_password, m_state)) return;
    m_bdel = true;
  }
  const int page = cxPageControl1->currentIndex();
  if (page != StandardPage && page != HistoryPage) return;
  const Page shown = static_cast<Page>(page);
  m_guard.run([this, shown] {
    DatasetModel& model = *m_models.at(shown);
    if (model.rowCount() >= 1) model.removeRow(currentRow(shown));
  });
}

void TFrmDTlog::cxButton2Click() { close(); }

void TFrmDTlog::BtnClick() {
  if (m_resend) m_guard.run(m_resend);
}

db::Dataset* TFrmDTlog::standardLog() {
  return m_models.at(StandardPage)->dataset(currentRow(StandardPage));
}

void TFrmDTlog::standardLogChanged() {
  const int row = m_grids.at(StandardPage)->currentIndex().row();
  m_models.at(StandardPage)->refresh();
  if (row >= 0 && row < m_models.at(StandardPage)->rowCount()) {
    m_grids.at(StandardPage)->setCurrentIndex(m_models.at(StandardPage)->index(row, 0));
  }
}

}  // namespace dt::screens
