#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "support/FakePlatform.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

namespace varo::test {

// A form on fake platform services, with its program folder in a fresh temporary folder.
class FormFixture : public ::testing::Test {
  public:
    static constexpr double kToday = test::kToday;
    static constexpr double kFirstSunday = 22933.0;  // 14.10.1962

  protected:
    FormFixture() : form(platform.services(folder.path())) {
        form.setChangeListener([this](FormPart part) { changes.push_back(part); });
    }

    void writeHistory(const std::vector<DrawRecord>& draws) {
        folder.writeFile("varo.dat", historyBytes(draws));
    }
    // Types the six numbers into the cells of a tip, as the user does.
    void typeTip(int tip, std::array<const char*, 6> numbers) {
        for (int p = 1; p <= 6; ++p)
            form.Edit1Change(tip, p, numbers[static_cast<std::size_t>(p - 1)]);
    }
    // A file of the program folder as text, byte for byte.
    std::string fileText(const std::string& name) const {
        const auto bytes = folder.readFile(name);
        return {bytes.begin(), bytes.end()};
    }

    TempDir folder;
    FakePlatform platform;
    FakeUi& ui = platform.ui;
    FakeShell& shell = platform.shell;
    FixedClock& clock = platform.clock;
    FakeSound& sound = platform.sound;
    TForm1 form;
    std::vector<FormPart> changes;
};

}  // namespace varo::test
