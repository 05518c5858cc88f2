#include "screens/TFrmParm.h"

#include "config/ConfigPath.h"
#include "config/ConfigWriters.h"
#include "config/IniFile.h"
#include "config/StoreConfig.h"
#include "screens/DialogParts.h"
#include "screens/ParmGrid.h"
#include "screens/WorkAreaCenter.h"
#include "startup/Startup.h"
#include "state/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <exception>

namespace dt::screens {

namespace {

const QString kParamName = QStringLiteral("參數設定");
const QString kEInvName = QStringLiteral("電子發票");

// The running values a page writer updates, taken from the state and given back to it.
config::StoreConfig runningOf(const state::AppState& s) {
  config::StoreConfig c;
  c.svr1 = s.svrIP1;
  c.svr2 = s.svrIP2;
  c.dbnm1 = s.dbnm1;
  c.dbnm2 = s.dbnm2;
  c.stno = s.stno;
  c.bstno = s.bstno;
  c.macid = s.macid;
  c.trnochk = s.trnochk;
  c.prmin = s.prmin;
  c.spbyst = s.spbyst;
  c.prhr = s.prhr;
  c.blBAK = s.blBAK;
  c.wCusNo = s.wCusNo;
  c.wHouse = s.wHouse;
  c.eInvPath = s.eInvPath;
  c.eInvType = s.eInvType;
  c.eMIG = s.eMIG;
  c.eFTPIP = s.eFTPIP;
  c.eFTPPath = s.eFTPpath;
  c.eFTPACC = s.eFTPACC;
  c.eFTPPWD = s.eFTPPWD;
  return c;
}

}  // namespace

TFrmParm::TFrmParm(state::AppState& state, Hooks hooks, QWidget* parent)
    : QDialog(parent), m_state(state), m_hooks(std::move(hooks)), m_guard(state.op) {
  setUpFixedDialog(*this, "FrmParm", QStringLiteral("參數設定"));

  Heading = titleBand(QStringLiteral("傳輸參數設定"), this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->addItems({kParamName, kEInvName});
  ListBox1->setFixedWidth(110);
  VGrid = new ParmGrid(this);
  BtnOK = dialogButton(QStringLiteral("確定(&O)"), "BtnOK", this);
  BtnExit = dialogButton(QStringLiteral("離開(&X)"), "BtnExit", this);

  auto* body = new QHBoxLayout;
  body->addWidget(ListBox1);
  body->addWidget(VGrid, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnExit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Heading);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  setFixedSize(520, 420);

  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
}

QString TFrmParm::pageName(int mark) { return mark == kEInvPage ? kEInvName : kParamName; }

void TFrmParm::selectEntry(int mark) {
  const QSignalBlocker quiet(ListBox1);
  ListBox1->setCurrentRow(mark == kEInvPage ? 1 : 0);
}

void TFrmParm::choosePage(const QString& stab) {
  ListBox1->setCurrentRow(stab == kEInvName ? 1 : 0);
}

void TFrmParm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  m_blFirst = false;
  selectEntry(kParamPage);
  m_guard.run([this] { LoadParam(kParamName); });
  centreOnScreen(*this);
}

void TFrmParm::LoadParam(const QString& stab) {
  const QString& path = m_state.configPath;
  if (!config::configFileExists(path)) {
    config::IniFile::create(path, {});
    m_blFirst = true;
  }
  const config::IniFile ini(path);
  if (stab == kParamName) {
    m_page = kParamPage;
    VGrid->showRows(ParmGrid::paramPageRows(), ini);
  } else if (stab == kEInvName) {
    m_page = kEInvPage;
    VGrid->showRows(ParmGrid::einvPageRows(), ini);
  }
}

void TFrmParm::applyTitle() {
  if (!m_hooks.setTitle) return;
  m_hooks.setTitle(m_state.blBAK ? m_state.sTitle + QStringLiteral("(備援模式)") : m_state.sTitle);
}

bool TFrmParm::SaveParm(const QString& stab) {
  const bool paramPage = stab == kParamName;
  config::StoreConfig running = runningOf(m_state);
  config::PageSaveResult result = config::PageSaveResult::Saved;
  try {
    const config::PageRows rows = VGrid->pageRows();
    result = paramPage ? config::saveParamPage(m_state.configPath, rows, running)
                       : config::saveEInvPage(m_state.configPath, rows, running);
  } catch (...) {
    // The keys written before a failing one reach the running program as well.
    paramPage ? startup::applyParamPage(m_state, running)
              : startup::applyEInvPage(m_state, running);
    if (paramPage) applyTitle();
    throw;
  }
  if (result == config::PageSaveResult::FileCreated) return true;
  paramPage ? startup::applyParamPage(m_state, running) : startup::applyEInvPage(m_state, running);
  if (paramPage) applyTitle();
  if (result == config::PageSaveResult::InvTypeEmpty) {
    m_state.op.warning(config::invTypeSaveFailedMessage());
    selectEntry(kEInvPage);
    return false;
  }
  return !m_blFirst || firstTimeSetup();
}

// The new installation's database: connect with the settings just saved, create the
// program's tables and record the setup in the start log.
bool TFrmParm::firstTimeSetup() {
  db::Connection& local = m_state.local;
  try {
    local.close();
    local.setSettings(m_state.localSettings());
    local.open();
    if (m_hooks.chkTable) m_hooks.chkTable(local);
    if (m_hooks.saveFirstLog) m_hooks.saveFirstLog(m_state, QStringLiteral("首次設參數"));
    if (local.isOpen()) local.close();
  } catch (const std::exception&) {
    m_state.op.warning(QStringLiteral("連線失敗! 請檢查連線參數是否設定正確!"));
    return false;
  }
  return true;
}

void TFrmParm::ListBox1Click() {
  const int shown = m_page;
  if (shown != kParamPage && shown != kEInvPage) return;
  const QString chosen = ListBox1->currentRow() == 1 ? kEInvName : kParamName;
  bool done = false;
  m_guard.run([&] {
    if (!SaveParm(pageName(shown))) return;
    LoadParam(chosen);
    done = true;
  });
  // A save or load that stopped keeps its page on screen, and the list says so.
  if (!done) selectEntry(m_page);
}

void TFrmParm::BtnOKClick() {
  bool saved = false;
  m_guard.run([&] { saved = SaveParm(pageName(m_page)); });
  if (!saved) {
    selectEntry(m_page);
    return;
  }
  m_state.op.information(QStringLiteral(" 傳輸參數設定完成 !! "));
  accept();
}

void TFrmParm::BtnExitClick() { reject(); }

}  // namespace dt::screens
