#pragma once

#include "BenchHistory.h"
#include "app/TForm1.h"
#include "support/FakePlatform.h"

namespace varo::bench {

// A form on the tests' platform fakes over a history of this many weekly draws, as
// after start-up.
struct BenchForm {
    explicit BenchForm(int records) : form{platform.services(writeBenchHistory(records))} {
        form.FormCreate(440);
    }

    test::FakePlatform platform;
    TForm1 form;
};

}  // namespace varo::bench
