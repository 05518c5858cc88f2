#pragma once

#include "einvoice/MessageType.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace dt::scheduler {

// One task the program runs under its code: the code the schedule, the runner and dtctl
// name it by, the caption the schedule editor lists it with, and what it runs.
struct StandardTask {
  const char* code;     // as stored in m_sysauto2.prgnm, e.g. "INVC0401"
  const char* caption;  // UTF-8
  // The message the task exports; none for the upload of the waiting messages.
  std::optional<einvoice::MessageType> exports;

  QString codeText() const { return QString::fromLatin1(code); }
  QString captionText() const { return QString::fromUtf8(caption); }
};

// Every task code the program knows, in the order the catalogue lists them and the demo
// store schedules them: the five exports, then the upload.
inline constexpr std::array<StandardTask, 6> kStandardTasks = {{
    {"INVC0401", "C0401 開立發票訊息存證", einvoice::MessageType::C0401},
    {"INVC0501", "C0501 作廢發票訊息存證", einvoice::MessageType::C0501},
    {"INVC0701", "C0701 註銷發票訊息存證", einvoice::MessageType::C0701},
    {"INVD0401", "D0401 折讓單訊息存證", einvoice::MessageType::D0401},
    {"INVD0501", "D0501 作廢折讓單訊息存證", einvoice::MessageType::D0501},
    {"INVUPLOAD", "電子發票上傳至加值中心", std::nullopt},
}};

// The codes of kStandardTasks, in its order.
QStringList standardTaskCodes();

// The task of `code` (exact spelling: case and blanks count); null for any other text.
const StandardTask* findStandardTask(const QString& code);

// The code of the task that exports `type` ("INVC0401" ...; the same under both versions).
QString exportTaskCode(einvoice::MessageType type);

// The message the task of `code` exports; nullopt for the upload and for unknown codes.
std::optional<einvoice::MessageType> exportedMessage(const QString& code);

}  // namespace dt::scheduler
