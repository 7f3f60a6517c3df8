// The settings file at its largest: a file shared with 80,000 keys of other programs,
// read when the program starts and written back when it closes.
#include <benchmark/benchmark.h>

#include <string>

#include "app/TForm1.h"
#include "platform/RegistryFile.h"
#include "platform/RegistryFileStore.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

namespace {

using namespace varo;

// About 0.96 MB: 80,000 keys of other programs beside the program's own key.
std::string crowdedSettingsText() {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
    for (int key = 0; key < 80000; ++key)
        text += "[K" + std::to_string(key) + "]\r\n";
    return text;
}

void BM_SettingsFileParseAndWrite(benchmark::State& state) {
    const std::string text = crowdedSettingsText();
    for (auto _ : state) {
        std::optional<RegistryFile> file = RegistryFile::parse(text);
        file->key("HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo")
            .set("Land", StoredValue::ofDword(1));
        benchmark::DoNotOptimize(file->serialise());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SettingsFileParseAndWrite)->Unit(benchmark::kMillisecond);

// The program's start and close over that file: every setting read and written.
void BM_SettingsStartAndClose(benchmark::State& state) {
    const test::TempDir folder;
    const std::string path = folder.path() + "Varo.reg";
    const std::string text = crowdedSettingsText();
    for (auto _ : state) {
        state.PauseTiming();
        folder.writeFile("Varo.reg", std::vector<unsigned char>(text.begin(), text.end()));
        state.ResumeTiming();
        RegistryFileStore store(path);
        test::FakePlatform platform;
        TForm1 form(platform.services(folder.path(), &store));
        form.FormCreate(kDesignOuterHeight);
        form.FormClose();
    }
}
BENCHMARK(BM_SettingsStartAndClose)->Unit(benchmark::kMillisecond);

}  // namespace
