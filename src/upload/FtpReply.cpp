/*
 * Drops code and separator, e.g. "226 Done" gives "Done".
 */
#include "upload/FtpReply.h"

namespace dt::upload {

QString FtpReply::lastText() const {
  if (lines.isEmpty()) return {};
  return lines.last().mid(4).trimmed();
}

}  // namespace dt::upload
