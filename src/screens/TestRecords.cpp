#include "screens/TestRecords.h"

#include "common/TextRules.h"
#include "db/SqlText.h"
#include "screens/LoginDialog.h"
#include "screens/MainWindow.h"

#include <QComboBox>
#include <QLineEdit>

namespace dt::screens {

namespace {

const QString kVoid = QStringLiteral("INVC0701");
const QString kAllowance = QStringLiteral("INVD0401");
const QString kCancelAllowance = QStringLiteral("INVD0501");

// The allowance made from the invoice's sale: header, its first line, then the header's
// amounts from that line. The pieces are joined with nothing between them.
QString allowanceBatch(const QString& inv) {
  return QStringLiteral(
             "insert into m_retsh (           retno ,retdt ,retp ,dctp ,bizno ,stno ,salno ,ordno "
             ",invno ,retstk ,           subam  ,usrid ,entdt,iscal,confm,confm2 ) select "
             "'SB'+SUBSTRING(salno,3,10),CONVERT(varchar(10), GETDATE(),111),1,2           , "
             "bizno, stno , salno , ordno , invno , recstk ,subam  ,usrid ,getdate(),0,1,1      "
             "     from  p_salsth where invno ='") +
         inv +
         QStringLiteral(
             "'insert into m_retsd (              retno ,seq ,stno ,macid ,salno ,invno ,salseq "
             ",merno ,NOQTY ,qty ,              price ,acamt,saltax,total ,remark ,usrid ,entdt ) "
             "select top 1     'SB'+SUBSTRING(a.salno,3,10),a.seq ,a.stno ,a.macid ,a.salno , "
             "b.invno ,a.seq ,a.merno ,a.qty ,a.qty              ,a.price,a.total ,a.saltax "
             ",a.total ,a.remark ,a.usrid ,getdate()               from  p_salstd a left join "
             "p_salsth b on a.salno = b.salno where b.invno ='") +
         inv + QStringLiteral("'") + QString(89, QLatin1Char(' ')) +
         QStringLiteral(
             "update a set a.acamt = b.acamt ,a.saltax = b.saltax ,a.total = b.total ,a.toamt = "
             "b.total  ") +
         QStringLiteral(
             "      from  m_retsh a left join m_retsd b on a.salno = b.salno where "
             "a.invno=") +
         QStringLiteral("'") + inv + QStringLiteral("'");
}

}  // namespace

TestRecords::TestRecords(MainWindow& window, QStringList arguments)
    : QObject(&window),
      m_window(window),
      m_arguments(std::move(arguments)),
      m_guard(window.state().op),
      m_runLogin([](LoginDialog& login) { login.exec(); }) {
  connect(window.panels().testInvoiceField, &QLineEdit::textChanged, this,
          [this] { testInvoiceChanged(); });
}

void TestRecords::setErrorBox(std::function<void(const QString&)> box) {
  m_box = box;
  m_guard.setErrorBox(std::move(box));
}

QString TestRecords::statementFor(const QString& code, const QString& invno) {
  // The invoice number is typed by the operator: quoted, it stays data.
  const QString inv = db::sqlEscape(invno);
  if (code == kVoid) {
    return QStringLiteral("update p_invdtl set ReupDT=getdate() where invno='") + inv +
           QStringLiteral("'");
  }
  if (code == kAllowance) return allowanceBatch(inv);
  if (code == kCancelAllowance) {
    return QStringLiteral(
               "update m_retsh set caldt=getdate() ,confm=1 ,confm2=1 ,iscal=1 ,CalRmk = "
               "'已折讓作廢' where invno='") +
           inv + QStringLiteral("'");
  }
  return QString();
}

QString TestRecords::messageFor(const QString& code) {
  if (code == kVoid) return QStringLiteral("測試發票用：產生註銷發票");
  if (code == kAllowance) return QStringLiteral("測試發票用：產生發票折讓");
  if (code == kCancelAllowance) return QStringLiteral("測試發票用：產生發票折讓作廢");
  return QString();
}

void TestRecords::testInvoiceChanged() {
  state::AppState& state = m_window.state();
  // A fresh login for every change: one login covers one test action.
  LoginDialog login(state, m_arguments, &m_window);
  if (m_box) login.setErrorBox(m_box);
  m_runLogin(login);
  if (login.status() == QStringLiteral("False")) return;
  if (m_window.panels().dataItemBox->currentIndex() == 0) return;
  const QString invno = common::trim32(m_window.panels().testInvoiceField->text());
  if (invno.isEmpty()) return;
  const QString code = m_window.chosenDataItem();
  const QString sql = statementFor(code, invno);
  if (sql.isEmpty()) return;
  m_guard.run([&] {
    if (code == kAllowance) {
      state.local.executeBatch(sql);
    } else {
      state.local.execute(sql);
    }
    state.op.information(messageFor(code));
  });
}

}  // namespace dt::screens
