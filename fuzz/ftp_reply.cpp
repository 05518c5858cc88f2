// The FTP reply parser on arbitrary server bytes arriving in arbitrary chunks, cut into lines
// as the control connection cuts them: at LF, line ends removed, read as UTF-8, a line
// longer than the connection accepts dropped. A line the parser refuses raises FtpError
// (Protocol) and the connection starts over; every reply it returns is well formed.

#include "upload/FtpError.h"
#include "upload/FtpReplyParser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace dt::upload;

namespace {

constexpr qsizetype kMaxLineBytes = 64 * 1024;  // as the control connection

[[noreturn]] void fail(const char* what, const FtpReply& reply) {
  std::fprintf(stderr, "%s: code %d, %lld lines, first \"%s\"\n", what, reply.code,
               static_cast<long long>(reply.lines.size()),
               reply.lines.isEmpty() ? "" : reply.lines.front().toUtf8().constData());
  std::abort();
}

void check(const FtpReply& reply) {
  if (reply.code < 100 || reply.code > 599) fail("code out of range", reply);
  if (reply.lines.isEmpty()) fail("reply without lines", reply);
  const QString code = QString::number(reply.code);
  const QString& first = reply.lines.front();
  const QString& last = reply.lines.back();
  if (!first.startsWith(code) || !last.startsWith(code)) fail("line without the code", reply);
  if (last.size() > 3 && last[3] != u' ') fail("last line does not end the reply", reply);
  if (reply.lines.size() > 1 && first[3] != u'-') fail("several lines without '-'", reply);
  reply.lastText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  FtpReplyParser parser;
  QByteArray pending;
  while (input.remaining_bytes() > 0) {
    const size_t chunk = input.ConsumeIntegralInRange<size_t>(1, 300);
    pending += QByteArray::fromStdString(input.ConsumeBytesAsString(chunk));
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
      QByteArray line = pending.left(end + 1);
      pending.remove(0, end + 1);
      while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
      try {
        if (std::optional<FtpReply> reply = parser.feed(QString::fromUtf8(line))) check(*reply);
      } catch (const FtpError& error) {
        if (error.kind() != FtpErrorKind::Protocol) std::abort();
        parser.reset();
      }
    }
    if (pending.size() > kMaxLineBytes) {
      pending.clear();
      parser.reset();
    }
  }
  return 0;
}
