/*
 * Reads and writes settings in the text format of registry export files: a header line, [key]
 * sections and name=value lines whose data is a quoted text, dword:, hex: or hex(N):. parse builds
 * the keys and values in file order and fails as a whole on any line it cannot read; serialise
 * writes them back in that order with CR LF. Names and key paths are looked up through NameIndex,
 * ignoring ASCII case. Text that cannot stay on one quoted line travels as hex(1) UTF-16LE,
 * converted by the UTF helpers in both directions.
 */
#include "platform/RegistryFile.h"

#include <cstdint>
#include <cstdio>

namespace varo {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::uint32_t kTypeString = 1;
constexpr std::uint32_t kTypeDword = 4;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A number of 1 to 8 hex digits, the whole text.
std::optional<std::uint32_t> hexNumber(std::string_view s) {
    // Eight hex digits at most, so the shifts never lose a bit; an empty text is no number.
    if (s.empty() || s.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : s) {
        const int digit = hexDigit(c);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// "00,1a, ff": bytes of one or two hex digits, separated by commas; empty is no bytes.
std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view s) {
    std::vector<std::uint8_t> bytes;
    s = trimmed(s);
    if (s.empty()) return bytes;
    while (true) {
        const std::size_t comma = s.find(',');
        const std::string_view item = trimmed(s.substr(0, comma));
        // Items are trimmed and must be one or two digits long. "00,1a, ff" gives 0x00, 0x1a and
        // 0xff, while "00," ends in an empty item, which fails.
        if (item.size() > 2) return std::nullopt;
        const std::optional<std::uint32_t> byte = hexNumber(item);
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*byte));
        if (comma == std::string_view::npos) return bytes;
        s.remove_prefix(comma + 1);
    }
}

// A quoted text with \\ and \" escapes, starting at s[at]; at moves past the closing quote.
std::optional<std::string> quoted(std::string_view s, std::size_t& at) {
    if (at >= s.size() || s[at] != '"') return std::nullopt;
    ++at;
    std::string text;
    while (at < s.size()) {
        const char c = s[at++];
        if (c == '"') return text;
        if (c == '\\') {
            // Only a backslash before a backslash or a quote is an escape. Any other backslash, or
            // a text without its closing quote, fails.
            if (at >= s.size() || (s[at] != '\\' && s[at] != '"')) return std::nullopt;
            text += s[at++];
        } else {
            text += c;
        }
    }
    return std::nullopt;
}

// Escapes exactly what quoted unescapes, so quoted(quote(t)) gives t back.
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + '"';
}

void appendUtf8(std::string& out, std::uint32_t code) {
    // Callers pass at most 0x10FFFF, so four bytes are the longest form needed.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16LE up to the first NUL as UTF-8; unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // An odd last byte is ignored.
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) {
        return static_cast<std::uint32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unit(i);
        if (u == 0) break;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) <= 0xDFFF) {
            // A high and a low surrogate form one code point: D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += kReplacement;
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// The next code point of UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
std::uint32_t nextCodePoint(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    // A cut-off or broken sequence advances by one byte only, so the bytes after the lead are read
    // again as leads of their own.
    if (at + static_cast<std::size_t>(length) > s.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(at + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong three- and four-byte forms, code points above 0x10FFFF and surrogates can only be
    // told once the whole sequence is decoded.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return 0xFFFD;
    }
    at += static_cast<std::size_t>(length);
    return code;
}

// UTF-8 text as UTF-16LE with the terminating NUL, as a registry string is stored.
std::vector<std::uint8_t> utf16FromUtf8(std::string_view s) {
    std::vector<std::uint8_t> bytes;
    auto put = [&](std::uint32_t u) {
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    std::size_t at = 0;
    while (at < s.size()) {
        const std::uint32_t code = nextCodePoint(s, at);
        // 0x1F600 becomes D83D DE00, the inverse of utf8FromUtf16.
        if (code >= 0x10000) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
    }
    put(0);
    return bytes;
}

// Control characters, CR and LF among them, would break a quoted line as splitLines reads it, so
// text holding them goes out as hex(1).
bool fitsOnOneLine(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::string hexList(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Two lower-case digits and the NUL fit in four chars.
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        if (i > 0) out += ',';
        out += digits;
    }
    return out;
}

std::string hexTypeName(std::uint32_t type) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%x", type);
    return "hex(" + std::string(digits) + "):";
}

std::string dataText(const StoredValue& value) {
    switch (value.kind) {
        case ValueKind::Dword: {
            char digits[16];
            // Eight zero-padded hex digits: 42 gives dword:0000002a.
            std::snprintf(digits, sizeof digits, "dword:%08x", value.dword);
            return digits;
        }
        case ValueKind::String:
            if (fitsOnOneLine(value.text)) return quote(value.text);
            // The UTF-16LE bytes end in a NUL. When the line is read back through typedValue,
            // utf8FromUtf16 stops at that NUL.
            return hexTypeName(kTypeString) + hexList(utf16FromUtf8(value.text));
        case ValueKind::Binary:
            return "hex:" + hexList(value.bytes);
        case ValueKind::Other:
            return hexTypeName(value.otherType) + hexList(value.bytes);
    }
    return {};
}

// The value of a hex(N) line, typed where the program reads that type.
StoredValue typedValue(std::uint32_t type, std::vector<std::uint8_t> bytes) {
    // A hex(1) value with an odd byte count, or a hex(4) value without exactly four bytes, stays
    // Other with its raw bytes. A dword is read little-endian.
    if (type == kTypeString && bytes.size() % 2 == 0)
        return StoredValue::ofString(utf8FromUtf16(bytes));
    if (type == kTypeDword && bytes.size() == 4) {
        return StoredValue::ofDword(
            static_cast<std::uint32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                       (static_cast<std::uint32_t>(bytes[3]) << 24)));
    }
    StoredValue other;
    other.kind = ValueKind::Other;
    other.otherType = type;
    other.bytes = std::move(bytes);
    return other;
}

// The data after "=": a quoted text, dword:, hex: or hex(N):.
std::optional<StoredValue> parseData(std::string_view data) {
    data = trimmed(data);
    if (!data.empty() && data.front() == '"') {
        std::size_t at = 0;
        std::optional<std::string> text = quoted(data, at);
        // The quoted text must be all of the data; anything after its closing quote fails.
        if (!text || !trimmed(data.substr(at)).empty()) return std::nullopt;
        return StoredValue::ofString(std::move(*text));
    }
    const std::size_t colon = data.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view type = data.substr(0, colon);
    const std::string_view rest = data.substr(colon + 1);
    if (equalIgnoringCase(type, "dword")) {
        const std::optional<std::uint32_t> number = hexNumber(trimmed(rest));
        if (!number) return std::nullopt;
        return StoredValue::ofDword(*number);
    }
    std::optional<std::vector<std::uint8_t>> bytes = hexBytes(rest);
    if (!bytes) return std::nullopt;
    if (equalIgnoringCase(type, "hex")) return StoredValue::ofBinary(std::move(*bytes));
    // More than five characters leaves at least one digit between "hex(" and ")", so "hex(7)"
    // gives type 7.
    if (type.size() > 5 && equalIgnoringCase(type.substr(0, 4), "hex(") && type.back() == ')') {
        const std::optional<std::uint32_t> number = hexNumber(type.substr(4, type.size() - 5));
        if (!number) return std::nullopt;
        return typedValue(*number, std::move(*bytes));
    }
    return std::nullopt;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // A final line feed adds no empty line, because the loop ends once text is empty; a CR before
    // each LF is dropped.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

std::optional<std::size_t> NameIndex::find(std::string_view name) const {
    // Only ASCII letters are lower-cased, so other letters must match exactly.
    std::string lower(name);
    for (char& c : lower)
        c = lowerAscii(c);
    const auto found = positions_.find(lower);
    if (found == positions_.end()) return std::nullopt;
    return found->second;
}

void NameIndex::add(std::string_view name, std::size_t position) {
    std::string lower(name);
    for (char& c : lower)
        c = lowerAscii(c);
    // The first of equal names stays the one found, as a search from the front finds it.
    positions_.emplace(std::move(lower), position);
}

const NameIndex& RegistryKey::index() const {
    // Only values appended since the last call are indexed, counted by indexed_. The index stays
    // right as long as values is only appended to, as set does.
    for (; indexed_ < values.size(); ++indexed_)
        index_.add(values[indexed_].first, indexed_);
    return index_;
}

const StoredValue* RegistryKey::find(std::string_view name) const {
    const std::optional<std::size_t> at = index().find(name);
    return at ? &values[*at].second : nullptr;
}

void RegistryKey::set(const std::string& name, StoredValue value) {
    // An existing name, in any ASCII case, keeps its position and its stored spelling and takes
    // the new value. So in a parsed file the last of repeated names wins.
    if (const std::optional<std::size_t> at = index().find(name)) {
        values[*at].second = std::move(value);
        return;
    }
    values.emplace_back(name, std::move(value));
}

std::optional<RegistryFile> RegistryFile::parse(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string_view> lines = splitLines(text);
    // The header must be the first line, blanks around it aside, after an optional UTF-8 byte
    // order mark.
    if (lines.empty() || trimmed(lines[0]) != kHeader) return std::nullopt;

    RegistryFile file;
    RegistryKey* current = nullptr;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = trimmed(lines[n]);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // "[-key]" would delete a key: not something a store of settings holds.
            if (line.back() != ']' || line.size() < 3 || line[1] == '-') return std::nullopt;
            // A repeated path reopens the key already read, found ignoring ASCII case.
            current = &file.key(std::string(line.substr(1, line.size() - 2)));
            continue;
        }
        // A value line before any key line fails the parse.
        if (!current) return std::nullopt;

        std::string name;
        std::size_t at = 0;
        // The default value has an empty name, which serialise writes as @; it does the same for a
        // quoted empty name.
        if (line.front() == '@') {
            at = 1;  // the key's unnamed default value
        } else {
            std::optional<std::string> quotedName = quoted(line, at);
            if (!quotedName) return std::nullopt;
            name = std::move(*quotedName);
        }
        std::string_view rest = trimmed(line.substr(at));
        if (rest.empty() || rest.front() != '=') return std::nullopt;
        // This is a std::string because continuation lines are appended to it.
        std::string data(trimmed(rest.substr(1)));
        // Long hex values go on over lines that end with a backslash.
        if (equalIgnoringCase(std::string_view(data).substr(0, 3), "hex")) {
            while (!data.empty() && data.back() == '\\') {
                if (++n >= lines.size()) return std::nullopt;
                data.pop_back();
                data += trimmed(lines[n]);
            }
        }
        std::optional<StoredValue> value = parseData(data);
        if (!value) return std::nullopt;
        current->set(name, std::move(*value));
    }
    return file;
}

std::string RegistryFile::serialise() const {
    std::string out(kHeader);
    // A blank line follows the header and each key, and every line ends in CR LF.
    out += "\r\n\r\n";
    for (const RegistryKey& key : keys_) {
        out += "[" + key.path + "]\r\n";
        for (const auto& [name, value] : key.values) {
            out += name.empty() ? std::string("@") : quote(name);
            out += '=';
            out += dataText(value);
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

const RegistryKey* RegistryFile::findKey(std::string_view path) const {
    const std::optional<std::size_t> at = keyIndex_.find(path);
    return at ? &keys_[*at] : nullptr;
}

RegistryKey& RegistryFile::key(const std::string& path) {
    if (const std::optional<std::size_t> at = keyIndex_.find(path)) return keys_[*at];
    // The path is indexed at once with its new position, so findKey finds a key as soon as it is
    // added.
    keyIndex_.add(path, keys_.size());
    RegistryKey added;
    added.path = path;
    keys_.push_back(std::move(added));
    return keys_.back();
}

}  // namespace varo
