#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace varo::server {

// One draw the server can answer with. Dates are whole-day serials (days since 30.12.1899).
struct ServedDraw {
    double date = 0.0;
    std::array<std::uint8_t, 6> numbers{};
    std::uint8_t bonus = 0;

    friend bool operator==(const ServedDraw&, const ServedDraw&) = default;
};

// The first Sunday of the built-in sample history, 02.01.1955.
double firstSampleSunday();

// The sample draw of a Sunday: six different numbers in 1..45 and a different bonus
// number, made from a fixed seed and the date, so a date always gives the same draw.
// Generated, not a real result.
ServedDraw sampleDraw(double sunday);

// The draws the server knows: the built-in sample history (one every Sunday from
// 02.01.1955 on) or the draws of an export file.
class DrawTable {
  public:
    static DrawTable sample();

    // Reads the program's export lines "dd.mm.yyyy,n1,n2,n3,n4,n5,n6,z,s;" (CR LF or LF; a
    // blank line is skipped). On the first malformed line: nothing, and error says which
    // line and why.
    static std::optional<DrawTable> fromExport(std::istream& in, std::string& error);

    bool isSample() const { return sample_; }
    std::size_t fileDrawCount() const { return draws_.size(); }

    // The first draw dated on or after the day and at most six days after it; never a
    // draw dated after today.
    std::optional<ServedDraw> find(double day, double today) const;

  private:
    bool sample_ = false;
    std::vector<ServedDraw> draws_;  // ascending dates, no two alike
};

}  // namespace varo::server
