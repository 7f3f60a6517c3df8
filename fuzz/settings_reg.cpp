// The settings file: its text through the reader, what the reader gives written and read
// again, the window's settings loaded from it, stored and loaded again, and values of every
// kind written through the writer and read back.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "ScratchFolder.h"
#include "app/SettingsTable.h"
#include "app/TForm1.h"
#include "platform/RegistryFile.h"
#include "platform/RegistryFileStore.h"
#include "support/FakePlatform.h"

namespace {

using namespace varo;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t length = 1;
        std::uint32_t code = lead;
        if (lead >= 0x80) {
            if (lead >= 0xC2 && lead <= 0xDF)
                length = 2, code = lead & 0x1Fu;
            else if (lead >= 0xE0 && lead <= 0xEF)
                length = 3, code = lead & 0x0Fu;
            else if (lead >= 0xF0 && lead <= 0xF4)
                length = 4, code = lead & 0x07u;
            else
                return false;
            if (i + length > s.size()) return false;
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(s[i + k]);
                if ((next & 0xC0) != 0x80) return false;
                code = code << 6 | (next & 0x3Fu);
            }
            if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
        }
        i += length;
    }
    return true;
}

bool hasControl(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// A text a registry string can hold exactly: one that needs no UTF-16 form, or one that is
// proper UTF-8 without NUL.
bool textKeptExactly(std::string_view s) {
    return !hasControl(s) || (validUtf8(s) && s.find('\0') == std::string_view::npos);
}

bool keptExactly(const StoredValue& v) {
    return v.kind != ValueKind::String || textKeptExactly(v.text);
}

void checkSameFile(const RegistryFile& written, const RegistryFile& read) {
    FUZZ_CHECK(read.keys().size() == written.keys().size());
    for (std::size_t k = 0; k < written.keys().size(); ++k) {
        const RegistryKey& a = written.keys()[k];
        const RegistryKey& b = read.keys()[k];
        FUZZ_CHECK(a.path == b.path && a.values.size() == b.values.size());
        for (std::size_t v = 0; v < a.values.size(); ++v) {
            FUZZ_CHECK(a.values[v].first == b.values[v].first);
            if (keptExactly(a.values[v].second))
                FUZZ_CHECK(a.values[v].second == b.values[v].second);
        }
    }
}

// The reader's result written and read again gives the same keys and values; a second round
// changes nothing at all.
bool checkText(std::string_view text) {
    const std::optional<RegistryFile> parsed = RegistryFile::parse(text);
    if (!parsed) return false;
    const std::string written = parsed->serialise();
    const std::optional<RegistryFile> reread = RegistryFile::parse(written);
    FUZZ_CHECK(reread.has_value());
    checkSameFile(*parsed, *reread);
    const std::string rewritten = reread->serialise();
    const std::optional<RegistryFile> third = RegistryFile::parse(rewritten);
    FUZZ_CHECK(third && third->serialise() == rewritten);
    return true;
}

bool sameSetting(const SettingValue& a, const SettingValue& b) {
    if (a.index() != b.index()) return false;
    if (const double* da = std::get_if<double>(&a)) {
        const double db = std::get<double>(b);
        return *da == db || (std::isnan(*da) && std::isnan(db));
    }
    if (const std::string* sa = std::get_if<std::string>(&a))
        return !textKeptExactly(*sa) || *sa == std::get<std::string>(b);
    return a == b;
}

// The window's settings from the file: stored when the window closes, the next start shows
// the same values.
void checkForm(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    folder.clear();
    folder.write("Varo.reg", data, size);
    RegistryFileStore store(folder.path() + "Varo.reg");

    test::FakePlatform platform;
    TForm1 first(platform.services(folder.path(), &store));
    first.FormCreate(kDesignOuterHeight);
    first.FormClose();
    FUZZ_CHECK(!store.damaged());

    TForm1 second(platform.services(folder.path(), &store));
    second.FormCreate(kDesignOuterHeight);
    for (const Setting& setting : settingsTable()) {
        if (!storedInState(setting, first.windowState)) continue;
        FUZZ_CHECK(sameSetting(currentValue(first, setting), currentValue(second, setting)));
    }
}

std::string printable(std::string text) {
    for (char& c : text)
        c = static_cast<char>(0x20 + static_cast<unsigned char>(c) % 0x5F);
    return text;
}

// Values of every kind, as the program writes them, read back unchanged.
void checkWriter(fuzz::FuzzInput& in) {
    RegistryFile file;
    const int keys = 1 + in.byte() % 3;
    for (int k = 0; k < keys; ++k) {
        // A path the program writes: printable, and not one that asks for a deletion.
        std::string path = printable(in.text());
        if (path.empty() || path.front() == '-') path.insert(0, "K");
        RegistryKey& key = file.key(path);
        const int values = in.byte() % 8;
        for (int v = 0; v < values; ++v) {
            const std::string name = printable(in.text());
            StoredValue value;
            switch (in.byte() % 4) {
                case 0:
                    value = StoredValue::ofDword(in.u32());
                    break;
                case 1: {
                    std::string text = in.text();
                    if (!textKeptExactly(text)) text = printable(text);
                    value = StoredValue::ofString(text);
                    break;
                }
                case 2: {
                    const auto b = in.bytes(in.byte());
                    value = StoredValue::ofBinary({b.begin(), b.end()});
                    break;
                }
                default: {
                    value.kind = ValueKind::Other;
                    value.otherType = in.u32();
                    const auto b = in.bytes(in.byte());
                    value.bytes.assign(b.begin(), b.end());
                    // Types 1 and 4 of the right length are read as a string or a number.
                    if (value.otherType == 1 || value.otherType == 4) value.otherType = 3;
                    break;
                }
            }
            key.set(name, value);
        }
    }
    const std::optional<RegistryFile> reread = RegistryFile::parse(file.serialise());
    FUZZ_CHECK(reread.has_value());
    checkSameFile(file, *reread);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The window's round trip is slow (every setting looked up by name): it runs for every
    // file that reads, and for a share of those that do not.
    if (checkText(std::string_view(reinterpret_cast<const char*>(data), size)) || size % 8 == 0)
        checkForm(data, size);
    fuzz::FuzzInput in(data, size);
    checkWriter(in);
    return 0;
}
