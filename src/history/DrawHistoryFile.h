#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/SafeFile.h"
#include "history/DrawRecord.h"

namespace varo {

// The dates of two records name the same draw: compared exactly, and a NaN date of a damaged
// record matches a NaN date, so that such a record can be deleted by its own date.
bool sameDrawDate(double a, double b);

// The file name of the history inside the program's folder.
inline constexpr const char* kZahlenFile = "varo.dat";
// The lock beside the history that the window holds while it runs, and the command line
// while it writes: one program at a time works on a history.
inline constexpr const char* kHistoryLockFile = "varo.lock";

// The draw history: a flat file of 16-byte records in ascending date order, no header.
// Every operation opens the file, works and closes it again. Failures throw FileError.
//
// Rewrites (insertOrReplace, removeDate) go to a temporary file in the same folder that is
// flushed to disk and then replaces the history with one rename, so a failure at any point
// leaves the previous history in place. A rewrite keeps the history's permissions, and a
// history that is a link stays one, with its target rewritten. Before a draw is deleted or the
// history is thrown away, the previous file is kept as "<history>.bak".
class DrawHistoryFile {
  public:
    // Larger files are refused before anything is read: 64 MiB hold four million draws,
    // far beyond any real history.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;

    // home: the program's folder with a trailing '/'; the file is home + fileName.
    explicit DrawHistoryFile(std::string home, std::string fileName = kZahlenFile);

    const std::string& path() const { return path_; }
    std::string insertTemporaryPath() const;  // path + "~"
    std::string removeTemporaryPath() const;  // home + "Zahlen.da~"
    std::string backupPath() const;           // path + ".bak"

    bool exists() const;

    // The history exists and holds at least one whole record; reads no record.
    bool holdsDraws() const;

    // Every whole record in file order, read with one buffered read; a trailing incomplete
    // record is never read.
    std::vector<DrawRecord> scan() const;

    // The last whole record; an all-zero record (date 0) for an empty file.
    DrawRecord lastRecord() const;

    // Writes one record after the last whole record and flushes it. On failure the file is
    // left as it was; a history that holds kMaxFileBytes takes no more records.
    void append(const DrawRecord& record);

    // Inserts the record before the first record whose date is equal to or later than its
    // date, dropping every record with exactly its date. When no record is that late the
    // record is not written at all.
    void insertOrReplace(const DrawRecord& record);

    // Rewrites the file without the records of exactly this date.
    void removeDate(double date);

    // Writes the history anew with these records, in one step: it is the old history or
    // the new one, never a mix. A history that held a draw is kept as the backup first.
    void replaceAll(const std::vector<DrawRecord>& records);
    // Creates an empty history when none exists.
    void create();

    // Removes the history. One that holds a draw is kept as the backup, replacing an older
    // one; an empty one is deleted and the backup stays as it was: a backup is never replaced
    // by an empty history.
    void remove();

    // The draws of the backup; none when there is no backup.
    std::vector<DrawRecord> backupDraws() const;

    // Puts the backup's draws back as the history; the backup stays.
    void restoreBackup();

  private:
    std::string fileName() const { return path_.substr(home_.size()); }
    // The temporary files beside the history while it is rewritten: the insertion's and the
    // replacement's, and the deletion's, which keeps its own name.
    std::string insertTemporaryName() const { return fileName() + "~"; }
    static constexpr const char* kRemoveTemporaryName = "Zahlen.da~";

    std::string home_;
    std::string path_;
};

// The history held open for the appends of one update, so that a week costs one write: each
// record goes after the last whole record as with DrawHistoryFile::append, whole or not at
// all, and syncAndClose() flushes them all at the end. Nothing else may write the history
// meanwhile; a history that another program replaced or deleted in the meantime is reported
// by syncAndClose(), since the appended records are then not in it.
class HistoryAppender {
  public:
    explicit HistoryAppender(const DrawHistoryFile& history);

    void append(const DrawRecord& record);
    // Flushes the appended records to disk and closes the history.
    void syncAndClose();

  private:
    AppendingFile file_;
};

}  // namespace varo
