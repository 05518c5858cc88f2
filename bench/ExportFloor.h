#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Makes the floor's database: the export's tables with their keys and the program's index on
// the invoice log, in write-ahead-log mode, filled by the statements of `fill`.
void prepareFloor(const QString& file, const QStringList& fill);

// Exports every due C0401 invoice of `file` into `root`/C0401/SRC as the program does.
void runFloor(const QString& file, const QString& root);

// The floor's schema check of `document`, in seconds each (the mean of `rounds`).
double floorCheckSeconds(const QByteArray& document, int rounds);
