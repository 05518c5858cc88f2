#!/usr/bin/python3
"""A tiny stand-in for SQL Server that speaks just enough TDS 7.4 for the FreeTDS ODBC
driver: pre-login without encryption, LOGIN7 with one accepted password, and a few
canned answers to SQL batches. It lets the ODBC tests drive FreeTDS end to end (text
conversion, several result sets, row counts, server errors, a refused login) without a
database server on the machine. Listens on 127.0.0.1 only; prints its port, then serves
until killed.

Batches it knows (any other batch gets an empty DONE):
  "select echo <text>"  one row, one nvarchar column "echo" holding <text> as received
  "multi"               an insert count of 2, then two result sets with typed values
  "dup"                 the server error 2627 (duplicate key)
  "select db_name()"    the database name the login asked for
  "hang"                no answer at all, until the client gives up (attention)
"""
import datetime
import socketserver
import struct
import sys

PASSWORD = sys.argv[1] if len(sys.argv) > 1 else "right-pw"
COLLATION = bytes([0x09, 0x04, 0xD0, 0x00, 0x34])


def ucs2(text):
    return text.encode("utf-16-le")


def b_varchar(text):
    return bytes([len(text)]) + ucs2(text)


def us_varchar(text):
    return struct.pack("<H", len(text)) + ucs2(text)


def done(status=0x10, count=0, cmd=0xC1):
    return struct.pack("<BHHQ", 0xFD, status, cmd, count)


def error(number, message, klass=14):
    body = struct.pack("<iBB", number, 1, klass) + us_varchar(message)
    body += b_varchar("FAKESQL") + b_varchar("") + struct.pack("<i", 1)
    return struct.pack("<BH", 0xAA, len(body)) + body


def colmetadata(columns):
    out = struct.pack("<BH", 0x81, len(columns))
    for name, kind in columns:
        out += struct.pack("<IH", 0, 0x0001)  # user type, nullable
        if kind == "int":
            out += bytes([0x26, 4])
        elif kind == "float":
            out += bytes([0x6D, 8])
        elif kind == "bit":
            out += bytes([0x68, 1])
        elif kind == "datetime":
            out += bytes([0x6F, 8])
        else:
            out += bytes([0xE7]) + struct.pack("<H", 400) + COLLATION
        out += b_varchar(name)
    return out


def value(kind, v):
    if v is None:
        return struct.pack("<H", 0xFFFF) if kind == "text" else b"\x00"
    if kind == "int":
        return bytes([4]) + struct.pack("<i", v)
    if kind == "float":
        return bytes([8]) + struct.pack("<d", v)
    if kind == "bit":
        return bytes([1, 1 if v else 0])
    if kind == "datetime":
        days = (v.date() - datetime.date(1900, 1, 1)).days
        ms = ((v.hour * 60 + v.minute) * 60 + v.second) * 1000 + v.microsecond // 1000
        return bytes([8]) + struct.pack("<iI", days, ms * 300 // 1000)
    data = ucs2(v)
    return struct.pack("<H", len(data)) + data


def result(columns, rows, status):
    out = colmetadata(columns)
    for row in rows:
        out += b"\xD1" + b"".join(value(kind, v) for (_, kind), v in zip(columns, row))
    return out + done(status, len(rows))


def answer(sql, database):
    text = sql.strip()
    if text.lower() == "select db_name()":
        return result([("db", "text")], [[database]], 0x10)
    if text.lower().startswith("select echo "):
        return result([("echo", "text")], [[text[len("select echo "):]]], 0x10)
    if text == "multi":
        stamp = datetime.datetime(2017, 2, 3, 10, 0, 7, 450000)
        first = [("id", "int"), ("amount", "float"), ("active", "bit"), ("made", "datetime"),
                 ("name", "text")]
        rows = [[1, 12.5, True, stamp, "資料傳輸程式"], [None, None, None, None, None]]
        return (done(0x11, 2, 0xC3) + result(first, rows, 0x11)
                + result([("n", "int")], [[7]], 0x10))
    if text == "dup":
        return error(2627, "Violation of PRIMARY KEY constraint 'PK_item'. "
                     "Cannot insert duplicate key in object 'dbo.item'.") + done(0x02)
    return done(0x00)


def login_database(body):
    offset, length = struct.unpack_from("<HH", body, 68)
    return body[offset:offset + 2 * length].decode("utf-16-le")


def login_reply(body):
    def field(at):
        offset, length = struct.unpack_from("<HH", body, at)
        return body[offset:offset + 2 * length]
    user = field(40).decode("utf-16-le")
    raw = bytes(((b ^ 0xA5) << 4 & 0xF0) | ((b ^ 0xA5) >> 4) for b in field(44))
    if raw.decode("utf-16-le") != PASSWORD:
        return error(18456, "Login failed for user '%s'." % user) + done(0x02)
    database = login_database(body)
    prog = "Microsoft SQL Server"
    ack = bytes([1, 0x74, 0, 0, 4]) + b_varchar(prog) + bytes([16, 0, 0, 0])
    env_db = bytes([1]) + b_varchar(database) + b_varchar("master")
    env_coll = bytes([7, 5]) + COLLATION + bytes([0])
    return (struct.pack("<BH", 0xE3, len(env_db)) + env_db
            + struct.pack("<BH", 0xE3, len(env_coll)) + env_coll
            + struct.pack("<BH", 0xAD, len(ack)) + ack + done(0x00, 0, 0))


PRELOGIN = bytes([0x00, 0, 11, 0, 6, 0x01, 0, 17, 0, 1, 0xFF,
                  16, 0, 0, 0, 0, 0, 0x02])


class Session(socketserver.BaseRequestHandler):
    def read_message(self):
        kind, payload = None, b""
        while True:
            header = self.recv_exact(8)
            if header is None:
                return None, None
            kind, status, length = struct.unpack(">BBH", header[:4])
            payload += self.recv_exact(length - 8) or b""
            if status & 0x01:
                return kind, payload

    def recv_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.request.recv(n - len(data))
            if not chunk:
                return None
            data += chunk
        return data

    def send(self, payload):
        self.request.sendall(struct.pack(">BBHHBB", 0x04, 0x01, len(payload) + 8, 0, 1, 0)
                             + payload)

    def handle(self):
        database = ""
        while True:
            kind, payload = self.read_message()
            if kind is None:
                return
            if kind == 0x12:
                self.send(PRELOGIN)
            elif kind == 0x10:
                database = login_database(payload)
                self.send(login_reply(payload))
            elif kind == 0x01:
                headers = struct.unpack_from("<I", payload)[0]
                sql = payload[headers:].decode("utf-16-le")
                if sql.strip() != "hang":
                    self.send(answer(sql, database))
            elif kind == 0x06:
                self.send(done(0x20))
            else:
                self.send(done(0x00))


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


if __name__ == "__main__":
    with Server(("127.0.0.1", 0), Session) as server:
        print(server.server_address[1], flush=True)
        server.serve_forever()
