#include "screens/ParametersDialog.h"

#include "config/ConfigPath.h"
#include "config/ConfigTrust.h"
#include "config/ConfigWriters.h"
#include "config/IniFile.h"
#include "screens/CentreOnScreen.h"
#include "screens/DialogParts.h"
#include "screens/SettingsGrid.h"
#include "state/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <exception>
#include <iterator>

namespace dt::screens {

namespace {

using config::Page;

// The entries of the page list, in their order.
struct PageEntry {
  Page page;
  const char* name;
};
constexpr PageEntry kPages[] = {
    {Page::Parameters, "參數設定"}, {Page::EInvoice, "電子發票"}, {Page::Connection, "連線設定"}};

int entryOf(Page page) {
  for (int entry = 0; entry < static_cast<int>(std::size(kPages)); ++entry) {
    if (kPages[entry].page == page) return entry;
  }
  return 0;
}
Page pageAt(int entry) {
  return entry >= 0 && entry < static_cast<int>(std::size(kPages)) ? kPages[entry].page
                                                                   : Page::Parameters;
}

}  // namespace

ParametersDialog::ParametersDialog(state::AppState& state, Hooks hooks, QWidget* parent)
    : QDialog(parent), m_state(state), m_hooks(std::move(hooks)), m_guard(state.op) {
  setUpFixedDialog(*this, "parametersDialog", QStringLiteral("參數設定"));

  heading = titleBand(QStringLiteral("傳輸參數設定"), this);
  pageList = new QListWidget(this);
  pageList->setObjectName(QStringLiteral("pageList"));
  for (const PageEntry& entry : kPages) pageList->addItem(QString::fromUtf8(entry.name));
  pageList->setFixedWidth(110);
  grid = new SettingsGrid(this);
  okButton = dialogButton(QStringLiteral("確定(&O)"), "okButton", this);
  exitButton = dialogButton(QStringLiteral("離開(&X)"), "exitButton", this);

  auto* body = new QHBoxLayout;
  body->addWidget(pageList);
  body->addWidget(grid, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(body, 1);
  layout->addLayout(buttonRow({okButton, exitButton}));
  setFixedSize(520, 420);

  connect(pageList, &QListWidget::currentRowChanged, this, [this] { pageChosen(); });
  connect(okButton, &QPushButton::clicked, this, [this] { confirm(); });
  connect(exitButton, &QPushButton::clicked, this, [this] { leave(); });
}

void ParametersDialog::selectEntry(Page page) {
  const QSignalBlocker quiet(pageList);
  pageList->setCurrentRow(entryOf(page));
}

void ParametersDialog::choosePage(Page page) { pageList->setCurrentRow(entryOf(page)); }

void ParametersDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  m_firstSetup = false;
  selectEntry(Page::Parameters);
  m_guard.run([this] { loadPage(Page::Parameters); });
  centreOnScreen(*this);
}

void ParametersDialog::loadPage(Page page) {
  const QString& path = m_state.configPath;
  if (!config::configFileExists(path)) {
    // A new installation starts on the message version the platform takes today.
    config::IniFile::create(path, config::newConfigLines());
    m_state.settings.eMIG = config::newConfigMessageVersion();
    m_firstSetup = true;
  }
  if (page == Page::None) return;
  m_page = page;
  config::checkConfigTrusted(path);
  grid->showPage(page, config::IniFile(path));
}

void ParametersDialog::applyTitle() {
  if (!m_hooks.setTitle) return;
  m_hooks.setTitle(m_state.windowTitle());
}

bool ParametersDialog::savePage(Page page) {
  // A new password typed twice differently is not saved, nor anything else of its page.
  if (!grid->mismatchedPassword().isEmpty()) {
    m_state.op.warning(
        QStringLiteral("%1兩次輸入不一致，請重新輸入 !!").arg(grid->mismatchedPassword()));
    return false;
  }
  config::PageSaveResult result = config::PageSaveResult::Saved;
  try {
    result = config::savePage(m_state.configPath, page, grid->pageRows(), m_state.settings);
  } catch (...) {
    // The keys written before a failing one have reached the running settings as well.
    if (page == Page::Parameters) applyTitle();
    throw;
  }
  if (result == config::PageSaveResult::FileCreated) return true;
  if (page == Page::Parameters) applyTitle();
  if (result == config::PageSaveResult::InvTypeEmpty) {
    m_state.op.warning(config::invTypeSaveFailedMessage());
    selectEntry(Page::EInvoice);
    return false;
  }
  return !m_firstSetup || setUpNewDatabase();
}

// The new installation's database: connect with the settings just saved, create the
// program's tables and record the setup in the start log.
bool ParametersDialog::setUpNewDatabase() {
  db::Connection& local = m_state.local;
  try {
    local.close();
    local.setSettings(m_state.localSettings());
    local.open();
    if (m_hooks.createOrUpgradeTables) m_hooks.createOrUpgradeTables(local);
    if (m_hooks.writeStartLog) m_hooks.writeStartLog(m_state, QStringLiteral("首次設參數"));
    if (local.isOpen()) local.close();
  } catch (const std::exception&) {
    m_state.op.warning(QStringLiteral("連線失敗! 請檢查連線參數是否設定正確!"));
    return false;
  }
  return true;
}

void ParametersDialog::pageChosen() {
  const Page shown = m_page;
  if (shown == Page::None) return;
  const Page chosen = pageAt(pageList->currentRow());
  bool done = false;
  m_guard.run([&] {
    if (!savePage(shown)) return;
    loadPage(chosen);
    done = true;
  });
  // A save or load that stopped keeps its page on screen, and the list says so.
  if (!done) selectEntry(m_page);
}

void ParametersDialog::confirm() {
  // Before a page has been shown the list stands on the parameters page, and that is saved.
  const Page page = m_page == Page::None ? Page::Parameters : m_page;
  bool saved = false;
  m_guard.run([&] { saved = savePage(page); });
  if (!saved) {
    selectEntry(m_page);
    return;
  }
  m_state.op.information(QStringLiteral(" 傳輸參數設定完成 !! "));
  accept();
}

void ParametersDialog::leave() { reject(); }

}  // namespace dt::screens
