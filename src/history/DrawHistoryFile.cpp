#include "history/DrawHistoryFile.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "common/FileError.h"
#include "common/SafeFile.h"

namespace varo {

namespace {

constexpr std::size_t kRecordSize = DrawRecord::kSize;

// On little-endian hosts with IEEE doubles the record in memory is byte for byte the
// record on disk, so records are read straight into place instead of decoded one by one.
constexpr bool kStoredLayout =
    std::is_trivially_copyable_v<DrawRecord> && std::endian::native == std::endian::little &&
    std::numeric_limits<double>::is_iec559 && sizeof(DrawRecord) == kRecordSize &&
    offsetof(DrawRecord, Zahlen) == 8 && offsetof(DrawRecord, Zusatzzahl) == 14 &&
    offsetof(DrawRecord, Superzahl) == 15;

constexpr const char* kTooLarge = "Die Ziehungsdatei ist zu groß";

// The size of an open history, refused before any reading when no real history is that big.
std::size_t checkedSize(const ReadableFile& file) {
    if (file.size() > DrawHistoryFile::kMaxFileBytes) throw FileError(EFBIG, kTooLarge);
    return static_cast<std::size_t>(file.size());
}

// Only whole records. Needed only where a record in memory is not the record on disk.
[[maybe_unused]] std::vector<unsigned char> readRecordBytes(const std::string& path) {
    ReadableFile file(path);
    std::vector<unsigned char> bytes(checkedSize(file) / kRecordSize * kRecordSize);
    bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
    file.close();
    return bytes;
}

std::vector<DrawRecord> decode(const std::vector<unsigned char>& bytes) {
    const std::size_t count = bytes.size() / kRecordSize;
    std::vector<DrawRecord> records(count);
    // An empty history has no buffers: memcpy must not see their null pointers.
    if (count == 0) return records;
    if constexpr (kStoredLayout) {
        std::memcpy(records.data(), bytes.data(), count * kRecordSize);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            records[i] = DrawRecord::fromBytes(bytes.data() + i * kRecordSize);
    }
    return records;
}

std::vector<unsigned char> encode(const std::vector<DrawRecord>& records) {
    std::vector<unsigned char> bytes(records.size() * kRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].toBytes(bytes.data() + i * kRecordSize);
    return bytes;
}

// The record goes right after the last whole record, so a trailing incomplete record is
// overwritten rather than shifting every later record out of step. The history never grows
// past the size a reader accepts.
AppendOptions recordAppend() {
    return {kRecordSize, DrawHistoryFile::kMaxFileBytes,
            "Die Ziehungsdatei ist voll, die Ziehung wurde nicht gespeichert",
            "Die Ziehungsdatei wurde während des Einlesens von einem anderen Programm ersetzt "
            "oder gelöscht; die eingelesenen Ziehungen fehlen darin. Bitte aktualisieren Sie "
            "erneut."};
}

}  // namespace

DrawHistoryFile::DrawHistoryFile(std::string home, std::string fileName)
    : home_(std::move(home)), path_(home_ + fileName) {}

std::string DrawHistoryFile::insertTemporaryPath() const {
    return home_ + insertTemporaryName();
}

std::string DrawHistoryFile::removeTemporaryPath() const {
    return home_ + kRemoveTemporaryName;
}

std::string DrawHistoryFile::backupPath() const {
    return path_ + ".bak";
}

bool DrawHistoryFile::exists() const {
    return fileExists(path_);
}

std::vector<DrawRecord> DrawHistoryFile::scan() const {
    if constexpr (!kStoredLayout) return decode(readRecordBytes(path_));

    ReadableFile file(path_);
    std::vector<DrawRecord> records(checkedSize(file) / kRecordSize);
    const std::size_t got = file.readAt(0, records.data(), records.size() * kRecordSize);
    records.resize(got / kRecordSize);
    file.close();
    return records;
}

// Only the last whole record is read; the result is the same as scanning to the end.
DrawRecord DrawHistoryFile::lastRecord() const {
    ReadableFile file(path_);
    const std::size_t size = checkedSize(file);
    DrawRecord last;
    if (size >= kRecordSize) {
        unsigned char bytes[kRecordSize];
        if (file.readAt((size / kRecordSize - 1) * kRecordSize, bytes, kRecordSize) == kRecordSize)
            last = DrawRecord::fromBytes(bytes);
    }
    file.close();
    return last;
}

void DrawHistoryFile::append(const DrawRecord& record) {
    unsigned char bytes[kRecordSize];
    record.toBytes(bytes);
    appendToFile(path_, bytes, recordAppend());
}

HistoryAppender::HistoryAppender(const DrawHistoryFile& history)
    : file_(history.path(), recordAppend()) {}

void HistoryAppender::append(const DrawRecord& record) {
    unsigned char bytes[kRecordSize];
    record.toBytes(bytes);
    file_.append(bytes);
}

void HistoryAppender::syncAndClose() {
    file_.sync();
    file_.close();
}

void DrawHistoryFile::insertOrReplace(const DrawRecord& record) {
    const std::vector<DrawRecord> old = scan();
    std::vector<DrawRecord> result;
    result.reserve(old.size() + 1);
    bool written = false;
    for (const DrawRecord& r : old) {
        if (!written && r.Datum >= record.Datum) {
            result.push_back(record);
            written = true;
        }
        if (!sameDrawDate(r.Datum, record.Datum)) result.push_back(r);
    }
    replaceFile(path_, encode(result), insertTemporaryName());
}

void DrawHistoryFile::removeDate(double date) {
    const std::vector<unsigned char> previous = readWholeFile(path_, kMaxFileBytes, kTooLarge);
    std::vector<DrawRecord> result;
    for (const DrawRecord& r : decode(previous))
        if (!sameDrawDate(r.Datum, date)) result.push_back(r);

    replaceFile(backupPath(), previous);
    replaceFile(path_, encode(result), kRemoveTemporaryName);
}

void DrawHistoryFile::replaceAll(const std::vector<DrawRecord>& records) {
    if (records.size() > kMaxFileBytes / kRecordSize) throw FileError(EFBIG, kTooLarge);
    if (holdsDraws()) replaceFile(backupPath(), readWholeFile(path_, kMaxFileBytes, kTooLarge));
    replaceFile(path_, encode(records), insertTemporaryName());
}

void DrawHistoryFile::create() {
    createFileIfMissing(path_);
}

bool DrawHistoryFile::holdsDraws() const {
    if (!exists()) return false;
    ReadableFile file(path_);
    const bool holds = checkedSize(file) >= kRecordSize;
    file.close();
    return holds;
}

void DrawHistoryFile::remove() {
    if (holdsDraws())
        renameFile(path_, backupPath());
    else if (exists())
        removeFile(path_);
}

std::vector<DrawRecord> DrawHistoryFile::backupDraws() const {
    const DrawHistoryFile backup(home_, fileName() + ".bak");
    return backup.exists() ? backup.scan() : std::vector<DrawRecord>{};
}

void DrawHistoryFile::restoreBackup() {
    const std::vector<unsigned char> bytes = readWholeFile(backupPath(), kMaxFileBytes, kTooLarge);
    replaceFile(path_, bytes, insertTemporaryName());
}

bool sameDrawDate(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace varo
