#pragma once

#include <QString>

namespace dt::upload {

// Moves a sent file out of its waiting directory into the archive directory `day` inside
// `bakDir`. The day's directory is made when missing, one level only: `bakDir` itself must
// exist. A file of the same name already archived is replaced. The file is renamed into the
// archive; where that cannot be (another file system), it is copied and the waiting file is
// deleted only once its copy exists. Throws ArchiveError; the waiting file then stays.
void archiveSentFile(const QString& waitingPath, const QString& bakDir, const QString& day);

}  // namespace dt::upload
