#pragma once

#include "BenchHistory.h"
#include "app/TForm1.h"
#include "support/FakePlatform.h"

namespace varo::bench {

// A form on the tests' platform fakes over a history of this many weekly draws, as
// after start-up.
struct BenchForm {
    explicit BenchForm(int records) : form{{ui, shell, clock, sound, writeBenchHistory(records)}} {
        form.FormCreate(440);
    }

    test::FakeUi ui;
    test::FakeShell shell;
    test::FixedClock clock{46366.0};
    test::FakeSound sound;
    TForm1 form;
};

}  // namespace varo::bench
