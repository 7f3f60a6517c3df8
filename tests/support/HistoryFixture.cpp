/*
 * Builds draw records and history file bytes for tests, and turns hexadecimal text into bytes.
 */
#include "support/HistoryFixture.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace varo::test {

// Bytes 0 to 5 are the six numbers, byte 6 the bonus and byte 7 the Superzahl.
DrawRecord draw(double date, std::array<std::uint8_t, 8> bytes) {
    DrawRecord record;
    record.Datum = date;
    for (std::size_t i = 0; i < 6; ++i)
        record.Zahlen[i] = bytes[i];
    record.Zusatzzahl = bytes[6];
    record.Superzahl = bytes[7];
    return record;
}

std::vector<DrawRecord> weeklyDraws(int count, unsigned seed) {
    std::mt19937 generator(seed);
    std::array<std::uint8_t, 45> numbers{};
    std::iota(numbers.begin(), numbers.end(), std::uint8_t{1});
    std::vector<DrawRecord> draws;
    for (int i = 0; i < count; ++i) {
        // Each week reshuffles 1 to 45 and takes the first seven as numbers and bonus, so all
        // seven differ. The Superzahl is 0 and the dates step seven days from 22933.
        std::shuffle(numbers.begin(), numbers.end(), generator);
        draws.push_back(draw(22933.0 + 7.0 * i, {numbers[0], numbers[1], numbers[2], numbers[3],
                                                 numbers[4], numbers[5], numbers[6], 0}));
    }
    return draws;
}

std::vector<unsigned char> historyBytes(const std::vector<DrawRecord>& draws) {
    // Records lie end to end, kSize bytes each; no draws give no bytes.
    std::vector<unsigned char> bytes(draws.size() * DrawRecord::kSize);
    for (std::size_t i = 0; i < draws.size(); ++i)
        draws[i].toBytes(&bytes[i * DrawRecord::kSize]);
    return bytes;
}

std::vector<unsigned char> hexBytes(const std::string& digits) {
    std::vector<unsigned char> bytes;
    // Reads two digits at a time, so an odd last digit is ignored; a non-hexadecimal pair makes
    // std::stoi throw.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace varo::test
