#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

    // The draws of a draw file in any layout the program imports (its export, CSV, ...).
    // On the first rejected line, or a draw without its bonus number: nothing, and error
    // says which line and why.
    static std::optional<DrawTable> fromText(std::string_view text, std::string& error);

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
