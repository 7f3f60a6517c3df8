/*
 * Tests the form's update, which asks a results server week by week for draws after the newest
 * stored one and appends each readable draw to varo.dat. A fake platform supplies the dialogs and
 * a fixed clock. The network target is a routing client that sends requests meant for
 * kResultsServer through the real libcurl client to a local server. That server is a scripted
 * httplib server in TForm1UpdateTest, a raw socket server in HostileServerTest and the project's
 * own results server in the speed test. The tests check which dates are asked for, what is stored,
 * what the status panels and message boxes say, the stop button, and that the form returns to idle
 * however the update ends.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "app/TForm1.h"
#include "common/DateSerial.h"
#include "common/FileError.h"
#include "evaluation/DrawLine.h"
#include "platform/curl/CurlHttpClient.h"
#include "retrieval/LoopbackServer.h"
#include "retrieval/RawServer.h"
#include "retrieval/ResultsRequest.h"
#include "server/ResultsServer.h"
#include "support/FakePlatform.h"
#include "support/HistoryFixture.h"
#include "support/ImmediateHttpClient.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using namespace std::chrono_literals;
using test::draw;

// Sundays one week apart. Request dates below are written yyyymmdd, and each week is first asked
// for by the Saturday before its Sunday.
const double k30Oct2022 = dateFromCivil(2022, 10, 30);  // a Sunday
const double k06Nov2022 = dateFromCivil(2022, 11, 6);
const double k13Nov2022 = dateFromCivil(2022, 11, 13);
const double k20Nov2022 = dateFromCivil(2022, 11, 20);

// The defaults, status 500 with no body, answer every date missing from the script.
struct Scripted {
    int status = 500;
    std::string body;
};

// A form on fake dialogs and a fixed clock whose update talks through the real libcurl
// client to a scripted server on a loopback port.
class TForm1UpdateTest : public ::testing::Test {
  protected:
    // A 1 ms repeat pause keeps retry waits from slowing tests that do not measure them. Recording
    // status panel 0 at each event lets text that shows only during the update be checked
    // afterwards.
    TForm1UpdateTest() {
        form.FormCreate(466);
        ui.messages.clear();
        platform.network.target = &client;
        form.updateRepeatPause = 1ms;
        ui.onProcessEvents = [this] { panelsAtEvents.push_back(form.statusPanels[0]); };
    }

    void writeHistory(const std::vector<DrawRecord>& draws) {
        folder.writeFile("varo.dat", test::historyBytes(draws));
    }
    // Reads varo.dat back from disk, so expectations see what was actually written.
    std::vector<DrawRecord> storedDraws() const { return DrawHistoryFile(folder.path()).scan(); }
    // Takes the mutex the request handler holds while it reads the script, so answers can change
    // while the server runs.
    void answer(const std::string& datum, int status, const std::string& body = "") {
        const std::lock_guard<std::mutex> lock(mutex);
        script[datum] = {status, body};
    }
    // The form's state once the update has ended, whatever way.
    void expectIdle() {
        EXPECT_TRUE(form.BitBtn1Enabled);
        EXPECT_TRUE(form.SpeedButton10Enabled);
        EXPECT_FALSE(form.SpeedButton8Visible);
        EXPECT_EQ(ui.busyDepth, 0);
        // refuseWhileUpdating throws FileError during an update, as the rewrite test shows, so no
        // throw here means the update has ended.
        EXPECT_NO_THROW(form.refuseWhileUpdating());
    }

    test::TempDir folder;
    test::FakePlatform platform{dateFromCivil(2022, 11, 21)};
    test::FakeUi& ui = platform.ui;
    test::FixedClock& clock = platform.clock;
    TForm1 form{platform.services(folder.path())};

    std::mutex mutex;
    std::map<std::string, Scripted> script;  // by Datum; anything else is answered 500
    std::vector<std::string> proxyVia;       // the Via header of every request
    // Each request records its Via header and gets a copy, made under the lock, of the script
    // entry for its Datum parameter.
    test::LoopbackServer server{[this](httplib::Server& s) {
        s.Get("/zahlen/lotto_neu.asp", [this](const httplib::Request& req, httplib::Response& res) {
            const std::lock_guard<std::mutex> lock(mutex);
            proxyVia.push_back(req.get_header_value("Via"));
            const auto it = script.find(req.get_param_value("Datum"));
            const Scripted reply = it == script.end() ? Scripted{} : it->second;
            res.status = reply.status;
            res.set_content(reply.body, "text/plain");
        });
    }};
    CurlHttpClient curl;
    // Sends requests for kResultsServer to the loopback server. Its urls, dates(), disconnects and
    // cancels record what the update did.
    test::RoutingClient client{curl, kResultsServer, server.base()};
    std::vector<std::string> panelsAtEvents;  // status panel 0 whenever events are processed
};

// Today is 14 November. For the week of 6 November the Saturday request fails with 500, and the
// retry with the Sunday itself succeeds. That draw is stored under 6 November although the reply's
// date field is only x. The week of 13 November is answered on its Saturday, and the week of 20
// November lies after today, so three requests are made.
TEST_F(TForm1UpdateTest, TheRetryWithTheWeekItselfStoresTheDrawUnderTheWeek) {
    clock.setToday(dateFromCivil(2022, 11, 14));
    writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 10})});
    answer("20221105", 500);
    answer("20221106", 200, "x,4,11,19,26,38,42,7;");
    answer("20221112", 200, "13.11.2022,45,1,9,2,33,8,17;\r\n");

    form.AustiaBitBtn1();

    EXPECT_EQ(client.dates(), (std::vector<std::string>{"20221105", "20221106", "20221112"}));
    EXPECT_EQ(client.urls[0],
              "http://localhost:8045/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221105");
    // The numbers in the order received; the eighth byte carried over from the last record.
    EXPECT_EQ(storedDraws(), (std::vector<DrawRecord>{
                                 draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 10}),
                                 draw(k06Nov2022, {4, 11, 19, 26, 38, 42, 7, 10}),
                                 draw(k13Nov2022, {45, 1, 9, 2, 33, 8, 17, 10}),
                             }));
    // The count is the size of the last reply: 28 characters of draw plus CRLF make 30.
    EXPECT_EQ(form.statusPanels[0], "Received 30 bytes");
    EXPECT_EQ(form.statusPanels[1], "Keine Gewähr für die Richtigkeit der Zahlen!");
    // The latest draw is selected and checked; the check date lies on it.
    EXPECT_EQ(form.Label35, "So 13.11.22    45  1  9  2  33  8 Z:17");
    EXPECT_EQ(form.Label29, form.Label35);
    // 45+1+9+2+33+8 = 98. The bonus number 17 is not added.
    EXPECT_EQ(form.Label13, "Quersumme: 98");
    EXPECT_EQ(form.current.Datum1, k13Nov2022);
    EXPECT_EQ(form.DateTimePicker1.date, k13Nov2022);
    EXPECT_EQ(form.Memo1, "13.11.2022,45,1,9,2,33,8,17;\r\n");
    EXPECT_EQ(client.disconnects, 1);
    expectIdle();
}

// For each failure status both requests for the week of 6 November fail, yet the update goes on to
// 13 and 20 November. The week of 27 November lies after today, 21 November. Script entries carry
// over between cases, and each case overwrites the four it uses.
TEST_F(TForm1UpdateTest, AWeekWithoutADrawIsPassedOverForTheWeekAfterIt) {
    struct Case {
        int status;
        const char* text;
    };
    for (const Case& c :
         {Case{500, "06.11.2022 noch nicht da!"}, Case{404, "Failed : 404 Not Found"},
          Case{503, "Failed : 503 Service Unavailable"}}) {
        SCOPED_TRACE(c.status);
        writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})});
        client.urls.clear();
        panelsAtEvents.clear();
        answer("20221105", c.status);
        answer("20221106", c.status);
        answer("20221112", 200, "x,1,2,3,4,5,6,7;");
        answer("20221119", 200, "x,8,9,10,11,12,13,14;");

        form.AustiaBitBtn1();

        // The week after the failed week is asked for: a summer break loses no draw.
        EXPECT_EQ(client.dates(),
                  (std::vector<std::string>{"20221105", "20221106", "20221112", "20221119"}));
        ASSERT_FALSE(panelsAtEvents.empty());
        // The failure text shows only while the update runs, so it is looked for among the panels
        // recorded at events.
        EXPECT_NE(std::find(panelsAtEvents.begin(), panelsAtEvents.end(), c.text),
                  panelsAtEvents.end());
        EXPECT_EQ(storedDraws(), (std::vector<DrawRecord>{
                                     draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0}),
                                     draw(k13Nov2022, {1, 2, 3, 4, 5, 6, 7, 0}),
                                     draw(k20Nov2022, {8, 9, 10, 11, 12, 13, 14, 0}),
                                 }));
        expectIdle();
    }
}

// With today at 14 November, 13 November is the newest week. When both of its requests get the
// default 500 the update ends there, and the draw of 6 November stays selected.
TEST_F(TForm1UpdateTest, TheNewestWeekNotYetThereEndsTheUpdate) {
    clock.setToday(dateFromCivil(2022, 11, 14));
    writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})});
    answer("20221105", 200, "x,1,2,3,4,5,6,7;");

    form.AustiaBitBtn1();

    EXPECT_EQ(client.dates(), (std::vector<std::string>{"20221105", "20221112", "20221113"}));
    EXPECT_EQ(form.statusPanels[0], "13.11.2022 noch nicht da!");
    EXPECT_EQ(storedDraws().size(), 2u);
    EXPECT_EQ(form.current.Datum1, k06Nov2022);
}

// Each unreadable body answers the Saturday request with status 200. The update repeats that same
// request twice more, never tries the Sunday or the next week, and stores nothing.
TEST_F(TForm1UpdateTest, AReplyThatCannotBeReadIsAskedForThreeTimesThenTheUpdateEnds) {
    for (const char* body : {
             "x,4,11,19,26,38,42,7",            // no semicolon
             "x,4,11,19,26,38,46,7;",           // a number outside 1..45
             "x,4,11,a,26,38,42,7;",            // no number
             "x,0,11,19,26,38,42,7;",           // zero
             "x,4,11,19,26,38,42,300;",         // a bonus number outside 1..45
             "x,5,5,5,5,5,5,5;",                // the same number six times
             "x,4,11,19,26,38,42,42;",          // the bonus number among the six
             "01.01.1970,4,11,19,26,38,42,7;",  // the draw of another week
             "<!DOCTYPE html><html><body><form action=\"/login\">Anmelden</form></body></html>",
         }) {
        SCOPED_TRACE(body);
        writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})});
        client.urls.clear();
        answer("20221105", 200, body);
        answer("20221112", 200, "x,1,2,3,4,5,6,7;");
        form.updateRepeatPause = 20ms;
        const auto start = std::chrono::steady_clock::now();

        form.AustiaBitBtn1();

        // The same week three times, no later week.
        EXPECT_EQ(client.dates(), (std::vector<std::string>{"20221105", "20221105", "20221105"}));
        // Not hammered: a pause before each repetition.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
        EXPECT_EQ(form.statusPanels[0], "Antwort für 06.11.2022 nicht lesbar");
        EXPECT_EQ(form.statusPanels[1].rfind("Unerwartete Antwort von localhost:8045: ", 0), 0u)
            << form.statusPanels[1];
        EXPECT_EQ(storedDraws().size(), 1u);
        // The update ended as any update does: the newest stored draw is selected.
        EXPECT_EQ(form.current.Datum1, k30Oct2022);
        EXPECT_EQ(form.DateTimePicker1.date, k30Oct2022);
        // The reason goes to the status bar and not to a message box.
        EXPECT_TRUE(ui.messages.empty());
        expectIdle();
    }
}

// No history is written here, so the update starts from the picker's date. From Monday 31 October
// the first request is for Sunday 6 November. The reply dated 13.11.2022 to the Saturday request
// of 12 November is stored under 13 November. The week of 20 November, with both of its requests
// unanswered, ends the update.
TEST_F(TForm1UpdateTest, ADrawIsStoredUnderTheDateItCarries) {
    // A rebuild started on a Monday: each request for the day before finds a Sunday draw.
    form.DateTimePicker1.date = dateFromCivil(2022, 10, 31);
    answer("20221106", 200, "06.11.2022,4,11,19,26,38,42,7;");
    answer("20221112", 200, "13.11.2022,1,2,3,4,5,6,7;");

    form.AustiaBitBtn1();

    EXPECT_EQ(client.dates(),
              (std::vector<std::string>{"20221106", "20221112", "20221119", "20221120"}));
    EXPECT_EQ(storedDraws(), (std::vector<DrawRecord>{
                                 draw(k06Nov2022, {4, 11, 19, 26, 38, 42, 7, 0}),
                                 draw(k13Nov2022, {1, 2, 3, 4, 5, 6, 7, 0}),
                             }));
    EXPECT_EQ(form.Label35, "So 13.11.22    1  2  3  4  5  6 Z:7");
    expectIdle();
}

// The reply lacks its semicolon, so it would be repeated after a 60 s pause. Pressing stop at the
// first event after a request must cut that wait short, leaving one request and an end well within
// 5 s.
TEST_F(TForm1UpdateTest, TheStopButtonEndsTheWaitBeforeARepetition) {
    writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})});
    answer("20221105", 200, "x,4,11,19,26,38,42,7");
    form.updateRepeatPause = 60s;
    ui.onProcessEvents = [this] {
        if (!client.urls.empty()) form.SpeedButton8Click();
    };
    const auto start = std::chrono::steady_clock::now();

    form.AustiaBitBtn1();

    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(client.urls.size(), 1u);
    expectIdle();
}

// A reply that is there before the stop button is seen: the week it answers is completed.
class AnsweredBeforeTheStop : public test::ImmediateHttpClient {
  public:
    // Answers at once and presses stop from inside the request, so the stop arrives while a good
    // reply is already in hand. While form is null it only answers.
    HttpReply answer(const HttpRequest& request) override {
        urls.push_back(request.url);
        if (form) form->SpeedButton8Click();
        HttpReply reply;
        reply.ok = true;
        reply.statusCode = 200;
        reply.body = "x,4,11,19,26,38,42,7;";
        return reply;
    }
    TForm1* form = nullptr;
    std::vector<std::string> urls;
};

// The stop pressed during the only request still lets that reply be stored and selected, and no
// further week is asked for.
TEST_F(TForm1UpdateTest, AReplyThatArrivedWhenStopWasPressedIsStored) {
    writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})});
    AnsweredBeforeTheStop answered;
    answered.form = &form;
    platform.network.target = &answered;

    form.AustiaBitBtn1();

    EXPECT_EQ(answered.urls.size(), 1u);
    EXPECT_EQ(storedDraws().back(), draw(k06Nov2022, {4, 11, 19, 26, 38, 42, 7, 0}));
    EXPECT_EQ(form.current.Datum1, k06Nov2022);
    expectIdle();
}

// Today is 21 November. A last draw 0, 1 or 6 days back puts the week after it beyond today, so
// nothing is requested. Label35 is cleared first, so the check shows it was filled again from the
// last draw, whose bonus number is 14.
TEST_F(TForm1UpdateTest, ALastDrawWithinSixDaysMakesNoRequest) {
    for (int daysAgo : {0, 1, 6}) {
        SCOPED_TRACE(daysAgo);
        const double last = dateFromCivil(2022, 11, 21) - daysAgo;
        writeHistory({draw(k13Nov2022, {1, 2, 3, 4, 5, 6, 7, 0}),
                      draw(last, {8, 9, 10, 11, 12, 13, 14, 0})});
        form.Label35.clear();

        form.AustiaBitBtn1();

        EXPECT_TRUE(client.urls.empty());
        // The last draw is still selected and shown.
        EXPECT_EQ(form.current.Datum1, last);
        EXPECT_EQ(form.Label35.substr(form.Label35.size() - 4), "Z:14");
        expectIdle();
    }
}

// With no history file and the picker at today there is no week to ask for, yet the update still
// creates varo.dat, empty.
TEST_F(TForm1UpdateTest, AnEmptyHistoryAtTodayMakesNoRequestAndCreatesTheFile) {
    ASSERT_FALSE(folder.exists("varo.dat"));
    form.DateTimePicker1.date = clock.today();

    form.AustiaBitBtn1();

    EXPECT_TRUE(client.urls.empty());
    ASSERT_TRUE(folder.exists("varo.dat"));
    EXPECT_TRUE(folder.readFile("varo.dat").empty());
    expectIdle();
}

// The port text is rejected before any request. The conversion error ends the update in status
// panel 1 without a message box, and Label35 is not refreshed.
TEST_F(TForm1UpdateTest, AProxyPortThatIsNoNumberEndsTheUpdateSayingWhy) {
    writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})});
    form.ProxyPortEdit = "8o";
    form.Label35 = "unchanged";

    form.AustiaBitBtn1();

    EXPECT_TRUE(client.urls.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(form.statusPanels[1], "'8o' ist kein gültiger Integerwert");
    EXPECT_EQ(form.Label35, "unchanged");
    expectIdle();
}

// At each event during the update: the update buttons are disabled and stop is shown, a rewrite
// and the import are refused with FileError before any dialog opens, and a nested start makes no
// request. At least two events must occur, and the one update still stores its draw.
TEST_F(TForm1UpdateTest, RewritesAndASecondUpdateAreRefusedWhileTheUpdateRuns) {
    writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})});
    answer("20221105", 200, "x,4,11,19,26,38,42,7;");
    int checks = 0;
    ui.onProcessEvents = [this, &checks] {
        ++checks;
        EXPECT_FALSE(form.BitBtn1Enabled);
        EXPECT_FALSE(form.SpeedButton10Enabled);
        EXPECT_TRUE(form.SpeedButton8Visible);
        try {
            form.refuseWhileUpdating();
            ADD_FAILURE() << "a rewrite was allowed during the update";
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Die Datenbank wird gerade aktualisiert. Bitte warten Sie, bis das "
                      "Einlesen beendet ist, oder stoppen Sie es.");
        }
        EXPECT_THROW(form.ImportButtonClick(), FileError);
        EXPECT_TRUE(ui.openDialogs.empty());
        const std::size_t before = client.urls.size();
        form.AustiaBitBtn1();  // nested: does nothing
        EXPECT_EQ(client.urls.size(), before);
        EXPECT_TRUE(form.SpeedButton8Visible);
    };

    form.AustiaBitBtn1();

    EXPECT_GE(checks, 2);
    EXPECT_EQ(storedDraws().size(), 2u);
    expectIdle();
}

TEST_F(TForm1UpdateTest, AFailedAppendEndsTheUpdateWithTheHistoryBeforeThatWeek) {
    writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})});
    answer("20221105", 200, "x,4,11,19,26,38,42,7;");
    answer("20221112", 200, "x,1,2,3,4,5,6,7;");
    answer("20221119", 200, "x,8,9,10,11,12,13,14;");
    const std::vector<unsigned char> before = folder.readFile("varo.dat");

    // Room for one more record only; running as root does not lift this limit.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 2 * DrawRecord::kSize;
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    form.AustiaBitBtn1();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    std::vector<unsigned char> expected = before;
    const std::vector<unsigned char> first =
        test::historyBytes({draw(k06Nov2022, {4, 11, 19, 26, 38, 42, 7, 0})});
    expected.insert(expected.end(), first.begin(), first.end());
    // The file is the old bytes plus exactly one record, with nothing of 13 November.
    EXPECT_EQ(folder.readFile("varo.dat"), expected);
    // The update went no further than the week it could not store.
    EXPECT_EQ(client.dates(), (std::vector<std::string>{"20221105", "20221112"}));
    EXPECT_EQ(form.statusPanels[0], "Fehler beim Speichern");
    EXPECT_NE(form.statusPanels[1].find("Die Ziehung vom 13.11.2022 wurde nicht gespeichert: "),
              std::string::npos);
    EXPECT_EQ(form.current.Datum1, k06Nov2022);
    expectIdle();
}

// tinyproxy is looked for where Debian puts it.
std::string tinyproxyBinary() {
    // Returns the first of the two paths the process may execute, or an empty string if neither
    // qualifies.
    for (const char* path : {"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy"})
        if (::access(path, X_OK) == 0) return path;
    return "";
}

// Starts tinyproxy on an unused loopback port and enters it in the proxy fields. The config keeps
// the Via header, so each request the scripted server sees must carry a Via value naming
// tinyproxy.
TEST_F(TForm1UpdateTest, TheRequestsGoThroughTheProxyOfTheOptions) {
    const std::string binary = tinyproxyBinary();
    if (binary.empty()) GTEST_SKIP() << "tinyproxy is not installed (scripts/install-deps.sh)";

    const int port = test::unusedPort();
    const std::string config = folder.path() + "tinyproxy.conf";
    {
        std::ofstream out(config);
        out << "Port " << port << "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 10\n"
            << "MaxClients 4\nLogLevel Critical\nDisableViaHeader No\n";
        // When the test runs as root, the config names nobody and nogroup as the proxy's user and
        // group.
        if (::geteuid() == 0) out << "User nobody\nGroup nogroup\n";
    }
    const pid_t proxy = ::fork();
    ASSERT_GE(proxy, 0);
    // The child becomes tinyproxy, running in the foreground with this config. If execl returns,
    // _exit leaves with 127 without running the parent's cleanup in the child.
    if (proxy == 0) {
        ::execl(binary.c_str(), binary.c_str(), "-d", "-c", config.c_str(), nullptr);
        ::_exit(127);
    }
    // Terminates and reaps the proxy on every way out of the test, ASSERT failures included.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    } reaper{proxy};
    // Wait until the proxy takes connections.
    for (int i = 0; i < 200; ++i) {
        // Up to 200 attempts 10 ms apart, about two seconds in all.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (up) break;
        std::this_thread::sleep_for(10ms);
    }

    writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})});
    answer("20221105", 200, "x,4,11,19,26,38,42,7;");
    answer("20221112", 200, "x,1,2,3,4,5,6,7;");
    form.ProxyHostEdit = "127.0.0.1";
    form.ProxyPortEdit = std::to_string(port);

    form.AustiaBitBtn1();

    EXPECT_EQ(storedDraws().size(), 3u);
    // Keeps the server thread from appending to proxyVia while it is read.
    const std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(proxyVia.empty());
    for (const std::string& via : proxyVia)
        EXPECT_NE(via.find("tinyproxy"), std::string::npos) << via;
}

// A RoutingClient for the club address lets requests to it reach the loopback server. Leaving the
// field trims the spaces and the trailing slash before the address is kept, and the first request
// goes to the club address.
TEST_F(TForm1UpdateTest, TheUpdateAsksTheServerOfTheOptionsOrOfTheCommandLine) {
    writeHistory({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})});
    answer("20221105", 200, "x,4,11,19,26,38,42,7;");
    const std::string club = "https://ergebnisse.verein.example/varo";
    test::RoutingClient toClub{curl, club, server.base()};
    platform.network.target = &toClub;

    form.ServerURLEdit = "  " + club + "/ ";
    form.ServerURLEditExit();
    EXPECT_EQ(form.ServerURL, club);
    EXPECT_EQ(form.ServerURLEdit, club);
    EXPECT_EQ(form.ServerURLMessage, "");
    form.AustiaBitBtn1();
    ASSERT_FALSE(toClub.urls.empty());
    EXPECT_EQ(toClub.urls[0], club + "/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221105");
    EXPECT_EQ(storedDraws().size(), 2u);

    // Anything else is refused at the field, and the server asked stays the same.
    form.ServerURLEdit = "ftp://ergebnisse.verein.example";
    form.ServerURLEditExit();
    EXPECT_EQ(form.ServerURL, club);
    EXPECT_EQ(form.ServerURLMessage, kServerAddressHint);

    // --server: this run asks another server; the stored one stays.
    form.setServerForThisRun("http://127.0.0.1:1");
    // resultsServer() is the address this run asks, which after --server differs from the stored
    // ServerURL.
    EXPECT_EQ(form.resultsServer(), "http://127.0.0.1:1");
    EXPECT_EQ(form.ServerURL, club);
    EXPECT_EQ(form.ServerURLMessage, "Dieser Start fragt http://127.0.0.1:1 (--server).");
}

// The update against servers that answer what no results server would, through the real
// client on a loopback port.
class HostileServerTest : public ::testing::Test {
  public:
    HostileServerTest() {
        folder.writeFile("varo.dat",
                         test::historyBytes({draw(k30Oct2022, {1, 2, 3, 4, 5, 6, 7, 0})}));
        form.FormCreate(466);
        form.updateRepeatPause = 1ms;
    }

    // Starts a RawServer whose callback decides what goes back on the socket, then routes requests
    // to it. Any earlier server and client are replaced.
    void serve(test::RawServer::Answer answer) {
        server = std::make_unique<test::RawServer>(std::move(answer));
        routeTo(server->base());
    }
    // Changing platform.network.target makes the form's next request use the new client.
    void routeTo(const std::string& base) {
        client = std::make_unique<test::RoutingClient>(curl, kResultsServer, base);
        platform.network.target = client.get();
    }
    std::size_t storedDraws() const { return DrawHistoryFile(folder.path()).scan().size(); }

    test::TempDir folder;
    test::FakePlatform platform{dateFromCivil(2022, 11, 21)};
    test::FakeUi& ui = platform.ui;
    test::FixedClock& clock = platform.clock;
    TForm1 form{platform.services(folder.path())};
    CurlHttpClient curl;
    std::unique_ptr<test::RawServer> server;
    std::unique_ptr<test::RoutingClient> client;
};

// In every case the first request ends without a usable reply: no server, no proxy, an oversized
// body, or a connection closed with nothing sent. The update then tries the Sunday of the same
// week and ends. Only the two cases without a connection add a message box with advice.
TEST_F(HostileServerTest, ARequestWithoutAReplyEndsTheUpdateSayingWhy) {
    const int deadPort = test::unusedPort();
    struct Case {
        const char* label;
        std::function<void(HostileServerTest&)> setUp;
        std::string reason;
        const char* advice;  // a word of the message the player gets, or nothing
    };
    const std::vector<Case> cases = {
        {"no server",
         [deadPort](HostileServerTest& t) {
             // The reason names localhost:8045, the configured server, not the dead loopback port
             // the request is routed to.
             t.routeTo("http://127.0.0.1:" + std::to_string(deadPort));
         },
         "Keine Verbindung zu localhost:8045 (Verbindung abgelehnt)", "varo-results-server"},
        {"proxy not there",
         [deadPort](HostileServerTest& t) {
             t.serve([](const std::string&) { return test::RawServer::reply("200 OK", "x"); });
             t.form.ProxyHostEdit = "127.0.0.1";
             t.form.ProxyPortEdit = std::to_string(deadPort);
         },
         "Keine Verbindung zum Proxy 127.0.0.1:" + std::to_string(deadPort) +
             " (Verbindung abgelehnt)",
         "Proxy-Einstellungen"},
        {"body too large",
         [](HostileServerTest& t) {
             t.serve([](const std::string&) {
                 return test::RawServer::reply("200 OK", std::string(5000, '7'));
             });
         },
         "Antwort von localhost:8045 zu groß (mehr als 4096 Bytes)", nullptr},
        {"closed without a word",
         [](HostileServerTest& t) { t.serve([](const std::string&) { return std::string(); }); },
         "Anfrage an localhost:8045 fehlgeschlagen (Verbindung ohne Antwort geschlossen)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Messages and proxy fields are reset for each case, because the proxy case leaves a proxy
        // set.
        ui.messages.clear();
        form.ProxyHostEdit.clear();
        form.ProxyPortEdit = "80";
        c.setUp(*this);

        form.AustiaBitBtn1();

        // Both requests of the first week, and no later week.
        EXPECT_EQ(client->dates(), (std::vector<std::string>{"20221105", "20221106"}));
        EXPECT_EQ(form.statusPanels[0], "Received 0 bytes");
        EXPECT_EQ(form.statusPanels[1], c.reason);
        EXPECT_EQ(storedDraws(), 1u);
        EXPECT_FALSE(form.SpeedButton8Visible);
        if (c.advice) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.messages[0].find(c.advice), std::string::npos) << ui.messages[0];
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

// A reason phrase holding markup appears in status panel 0 as plain text, unchanged.
TEST_F(HostileServerTest, AReasonTextIsShownAsItCameWithoutItsLineBreaks) {
    serve([](const std::string&) {
        return test::RawServer::reply("404 <b>x</b> <img src=\"file:///dev/zero\">", "");
    });

    form.AustiaBitBtn1();

    EXPECT_EQ(form.statusPanels[0], "Failed : 404 <b>x</b> <img src=\"file:///dev/zero\">");
    EXPECT_EQ(storedDraws(), 1u);
}

TEST_F(HostileServerTest, ASilentServerNeitherHoldsTheWindowNorOutlastsTheStop) {
    // The server never answers. After 500 ms of events, stop is pressed from an event. The update
    // must then end within 200 ms, keep events at most 100 ms apart the whole time, cancel its one
    // request and store nothing.
    serve([](const std::string&) { return std::nullopt; });
    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    std::vector<Steady::time_point> events;
    std::optional<Steady::time_point> stoppedAt;
    ui.onProcessEvents = [&] {
        events.push_back(Steady::now());
        if (!stoppedAt && events.back() - start > 500ms) {
            stoppedAt = events.back();
            form.SpeedButton8Click();
        }
    };

    form.AustiaBitBtn1();
    const Steady::time_point end = Steady::now();

    ASSERT_TRUE(stoppedAt);
    EXPECT_LT(end - *stoppedAt, 200ms);
    Steady::duration longestGap{};
    for (std::size_t i = 1; i < events.size(); ++i)
        longestGap = std::max(longestGap, events[i] - events[i - 1]);
    using Ms = std::chrono::duration<double, std::milli>;
    // The figures are only printed for the log; the bounds below decide the test.
    std::printf(
        "[ measured ] silent server: longest wait between events %.1f ms, stop took %.1f ms\n",
        Ms(longestGap).count(), Ms(end - *stoppedAt).count());
    EXPECT_LT(longestGap, 100ms);
    EXPECT_EQ(client->dates(), std::vector<std::string>{"20221105"});
    EXPECT_EQ(client->cancels, 1);
    EXPECT_EQ(form.statusPanels[0], "Einlesen gestoppt");
    EXPECT_EQ(storedDraws(), 1u);
    EXPECT_EQ(form.current.Datum1, k30Oct2022);
    EXPECT_TRUE(form.BitBtn1Enabled);
}

// Creating the form makes no request. The first FormShow runs the update, which gives up after
// three unreadable HTML replies, and a second FormShow runs nothing. A form started with no
// reachable server reports the refused connection in status panel 1 without the message box that a
// button-started update shows.
TEST_F(HostileServerTest, TheStartUpUpdateWaitsForTheShownWindowAndEndsByItself) {
    std::atomic<int> requests{0};
    serve([&requests](const std::string&) {
        ++requests;
        return test::RawServer::reply("200 OK", "<html><title>Proxy-Anmeldung</title></html>");
    });
    // A second creation, as at a start of the program with this server answering.
    TForm1 started{platform.services(folder.path())};
    platform.network.target = client.get();
    started.updateRepeatPause = 1ms;

    started.FormCreate(466);
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(started.SpeedButton8Visible);

    started.FormShow();
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(started.statusPanels[0], "Antwort für 06.11.2022 nicht lesbar");
    EXPECT_EQ(started.current.Datum1, k30Oct2022);
    EXPECT_TRUE(started.BitBtn1Enabled);
    // Once only.
    started.FormShow();
    EXPECT_EQ(requests, 3);

    // A start with no server at all says so in the status bar, without a message box.
    TForm1 alone{platform.services(folder.path())};
    routeTo("http://127.0.0.1:" + std::to_string(test::unusedPort()));
    platform.network.target = client.get();
    alone.FormCreate(466);
    alone.FormShow();
    EXPECT_EQ(alone.statusPanels[1], "Keine Verbindung zu localhost:8045 (Verbindung abgelehnt)");
    EXPECT_TRUE(ui.messages.empty());
}

// The results server's own handling behind the real client: a rebuild from the first draw
// date asks for about 3,300 weeks in a row.
//
TEST(TForm1UpdateSpeedTest, ARebuildFrom1962AgainstTheLocalServer) {
    const double today = dateFromCivil(2026, 12, 10);
    const test::TempDir folder;
    test::FakePlatform platform{today};
    TForm1 form{platform.services(folder.path())};
    form.FormCreate(466);

    const server::DrawTable draws = server::DrawTable::sample();
    // A sample DrawTable served with today fixed at 10 December 2026 and a log that drops
    // everything. Port 0 lets the server take a free port, read back through port().
    server::ResultsServer server{draws, [today] { return today; }, [](const std::string&) {}};
    std::string error;
    ASSERT_TRUE(server.start("127.0.0.1", 0, error)) << error;
    CurlHttpClient curl;
    test::RoutingClient client{curl, kResultsServer,
                               "http://127.0.0.1:" + std::to_string(server.port())};
    platform.network.target = &client;
    // From 14 October 1962 the first week asked for is the one of 21 October 1962.
    form.DateTimePicker1.date = dateFromCivil(1962, 10, 14);

    const auto start = std::chrono::steady_clock::now();
    form.AustiaBitBtn1();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::vector<DrawRecord> stored = DrawHistoryFile(folder.path()).scan();
    const double lastSunday = dateFromCivil(2026, 12, 6);
    // From 21 October 1962 to 6 December 2026 are 23422 days, or 3346 weeks, so 3347 Sundays are
    // expected.
    const auto weeks = static_cast<std::size_t>((lastSunday - dateFromCivil(1962, 10, 21)) / 7 + 1);
    std::printf("[ measured ] rebuild of %zu weeks: %.3f s, %zu requests\n", stored.size(), seconds,
                client.urls.size());
    ASSERT_EQ(stored.size(), weeks);
    // The week after the last Sunday lies after today.
    EXPECT_EQ(client.urls.size(), weeks);
    const server::ServedDraw newest = server::sampleDraw(lastSunday);
    EXPECT_EQ(stored.back().Datum, lastSunday);
    EXPECT_EQ(stored.back().Zahlen, newest.numbers);
    EXPECT_EQ(stored.back().Zusatzzahl, newest.bonus);
    EXPECT_EQ(form.current.Datum1, lastSunday);
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(seconds, 2.0);
#endif
}

}  // namespace
}  // namespace varo
