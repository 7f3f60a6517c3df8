/*
 * Maps errno values from failed system calls onto the program's German FileError messages and
 * codes; several errno values share one code and text.
 */
#include "common/FileError.h"

#include <cerrno>

namespace varo {

FileError FileError::fromErrno(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
            return FileError(2, "Datei nicht gefunden");
        case ENOTDIR:
        case ENAMETOOLONG:
        case EISDIR:
            return FileError(3, "Ungültiger Dateiname");
        case EMFILE:
        case ENFILE:
            return FileError(4, "Zu viele geöffnete Dateien");
        case EACCES:
        case EPERM:
        case EROFS:
            return FileError(5, "Dateizugriff verweigert");
        case ENOSPC:
        case EDQUOT:
            return FileError(101, "Zu wenig Speicherplatz");
        case EFBIG:
            return FileError(101, "Die Datei ist zu groß");
        default:
            // Unlisted errno values keep their own number as the code.
            return FileError(errnoValue, "E/A-Fehler " + std::to_string(errnoValue));
    }
}

FileError FileError::notRegularFile(const std::string& path) {
    // Shares code 5 with a refused access, so callers tell the two apart by the kind.
    return FileError(5, "'" + path + "' ist keine gewöhnliche Datei", Kind::NotRegularFile);
}

}  // namespace varo
