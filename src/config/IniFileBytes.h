#pragma once

#include <QByteArray>
#include <QString>

namespace dt::config {

// The largest configuration file the program reads or writes (1 MB); a larger one is no
// configuration anyone wrote by hand.
inline constexpr qsizetype kMaxIniFileBytes = 1024 * 1024;

// Reading for display and start-up, or for a rewrite of the file.
enum class ReadPurpose { Reading, Writing };

// The whole file at `path`; empty when it is missing. Raises ConfigError naming the path
// when the file is larger than kMaxIniFileBytes or is no UTF-8 text (a UTF-16 byte-order
// mark, a NUL byte). A folder, a pipe or a device of that name and a file that cannot be
// opened read as empty, and raise ConfigError when the purpose is a rewrite.
QByteArray readIniFileBytes(const QString& path, ReadPurpose purpose);

// Before a write: makes the file's folder again (private to the user) when it is missing,
// for the temporary folder that holds it may have been cleaned meanwhile, then refuses a
// folder or file that others could change (checkConfigTrusted).
void prepareIniFileWrite(const QString& path);

// Replaces the file at `path` by `data` in one step: a temporary file in the same folder,
// readable and writable by its owner alone, flushed to disk, then renamed over the old one,
// so a crash leaves either the old file or the new one. Raises ConfigError when it cannot.
void replaceIniFile(const QString& path, const QByteArray& data);

}  // namespace dt::config
