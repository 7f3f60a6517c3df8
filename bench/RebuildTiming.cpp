// Times the rebuild of the whole history in the shown window against its floor: the same
// requests in a plain libcurl loop over one kept connection. Both ask the same results server
// (in this process, sample draws) for every week from 14.10.1962 to a fixed today. Prints
// the medians of a few runs of each and their ratio; scripts/rebuild-timing.sh runs it.
#include <QApplication>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "common/DateSerial.h"
#include "gui/Application.h"
#include "gui/DrawEntryDialog.h"
#include "gui/MainWindow.h"
#include "history/DrawHistoryFile.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/qt/QtUi.h"
#include "retrieval/ResultsRequest.h"
#include "server/DrawTable.h"
#include "server/ResultsServer.h"
#include "support/FakePlatform.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

namespace {

using namespace varo;
using Clock = std::chrono::steady_clock;

const double kToday = dateFromCivil(2026, 12, 10);
const double kFirstWeek = dateFromCivil(1962, 10, 14);

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// The floor: one easy handle, one kept connection, one request per week as the update asks
// it (the day before the week's date), the body thrown away.
double bareLoop(const std::string& server, int& weeks) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const auto start = Clock::now();
    weeks = 0;
    for (double week = kFirstWeek + 7; week <= kToday; week += 7, ++weeks) {
        const std::string url = resultsUrl(week - 1, server);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_perform(curl);
    }
    const double took = seconds(start);
    curl_easy_cleanup(curl);
    return took;
}

// The program's client in the same loop: what the client adds to the floor.
double clientLoop(const std::string& server) {
    CurlHttpClient http;
    const auto start = Clock::now();
    for (double week = kFirstWeek + 7; week <= kToday; week += 7)
        http.get(resultsRequest(week - 1, "", 0, server));
    return seconds(start);
}

// The rebuild's update in the program's window, shown, from a history of the first draw.
// The window opens on that draw's day, so its start-up update has nothing to ask.
double shownWindow(const std::string& server, std::size_t& stored) {
    const test::TempDir folder;
    folder.writeFile("varo.dat",
                     test::historyBytes({test::draw(kFirstWeek, {1, 2, 3, 4, 5, 6, 7, 0})}));
    test::FakePlatform fakes{kFirstWeek};
    QtUi ui;
    CurlHttpClient http;
    DrawEntryDialogView drawEntry;
    FormServices services{ui, fakes.shell, fakes.clock, fakes.sound, folder.path()};
    services.http = &http;
    services.drawEntry = &drawEntry;
    TForm1 form(services);
    MainWindow window(form);
    attachUi(ui, drawEntry, window);
    form.setServerForThisRun(server);
    window.runFormCreate();
    window.show();
    QApplication::processEvents();

    fakes.clock.setToday(kToday);
    const auto start = Clock::now();
    form.AustiaBitBtn1();
    const double took = seconds(start);
    stored = DrawHistoryFile(folder.path()).scan().size();
    return took;
}

// The same update with the fakes' user interface: the form and the client without a window.
double withoutWindow(const std::string& server) {
    const test::TempDir folder;
    folder.writeFile("varo.dat",
                     test::historyBytes({test::draw(kFirstWeek, {1, 2, 3, 4, 5, 6, 7, 0})}));
    test::FakePlatform fakes{kFirstWeek};
    CurlHttpClient http;
    fakes.network.target = &http;
    TForm1 form(fakes.services(folder.path()));
    form.setServerForThisRun(server);
    form.FormCreate(466);
    fakes.clock.setToday(kToday);
    const auto start = Clock::now();
    form.AustiaBitBtn1();
    return seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication(app);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    const server::DrawTable draws = server::DrawTable::sample();
    server::ResultsServer results{draws, [] { return kToday; }, [](const std::string&) {}};
    std::string error;
    if (!results.start("127.0.0.1", 0, error)) {
        std::fprintf(stderr, "results server: %s\n", error.c_str());
        return 1;
    }
    const std::string server = "http://127.0.0.1:" + std::to_string(results.port());

    std::vector<double> bare, shown, fake, client;
    int weeks = 0;
    std::size_t stored = 0;
    for (int run = 0; run < runs; ++run) {
        bare.push_back(bareLoop(server, weeks));
        shown.push_back(shownWindow(server, stored));
        fake.push_back(withoutWindow(server));
        client.push_back(clientLoop(server));
    }
    std::printf("weeks asked: %d, draws stored by the window: %zu\n", weeks, stored);
    std::printf("bare libcurl loop: median %.3f s (%d runs)\n", median(bare), runs);
    std::printf("shown window:      median %.3f s (%d runs)\n", median(shown), runs);
    std::printf("no window (fakes):  median %.3f s (%d runs)\n", median(fake), runs);
    std::printf("program's client:   median %.3f s (%d runs)\n", median(client), runs);
    std::printf("ratio window / bare: %.2f, no window / bare: %.2f\n", median(shown) / median(bare),
                median(fake) / median(bare));
    return stored > 0 ? 0 : 1;
}
