#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "gui/GuiFixture.h"
#include "gui/QtDates.h"
#include "history/DrawHistoryFile.h"
#include "support/HistoryFixture.h"
#include "support/ImmediateHttpClient.h"
#include "tipsheet/TipSheetNames.h"

namespace varo {
namespace {
using test::kToday;

// A case that does not end in time ends the whole test program, naming the case, instead of
// leaving the run waiting for ever.
class Watchdog {
  public:
    Watchdog(std::string what, std::chrono::seconds limit)
        : what_(std::move(what)), thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fprintf(stderr, "Hangs: %s\n", what_.c_str());
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// What a person might type or paste, and the whole number it is when it is one.
struct Input {
    const char* label;
    QString text;
    std::optional<std::int32_t> number;
    bool typeable;  // sent key by key as well
};

std::vector<Input> badInputs() {
    return {
        {"empty", "", std::nullopt, false},
        {"huge digits", QString(100000, '7'), std::nullopt, false},
        {"huge letters", QString(100000, 'x'), std::nullopt, false},
        {"negative", "-5", -5, true},
        {"non-numeric", "abc", std::nullopt, true},
        {"non-ASCII", QString::fromUtf8("ä€😀"), std::nullopt, false},
        {"right-to-left", QString::fromUtf8("\u202e\u05e9\u05dc\u05d5\u05dd 12"), std::nullopt,
         false},
        {"control characters", QString::fromUtf8("1\t2\n\x01\x1b"), std::nullopt, false},
        {"leading blanks", "  12", 12, true},
        {"trailing blank", " 12 ", std::nullopt, true},
        {"largest int32", "2147483647", 2147483647, true},
        {"beyond int32", "2147483648", std::nullopt, true},
        {"below int32", "-2147483649", std::nullopt, true},
    };
}

// A results server that refuses every connection.
class RefusingClient : public test::ImmediateHttpClient {
  public:
    HttpReply answer(const HttpRequest& request) override {
        requests.push_back(request);
        HttpReply reply;
        reply.failure = request.proxyHost.empty() ? HttpFailure::Connect : HttpFailure::Proxy;
        reply.error = "Verbindung abgelehnt";
        return reply;
    }
    std::vector<HttpRequest> requests;
};

// A results server with a draw for every week; the window's events run during each request,
// as they do while the real client waits for the network.
class SlowServer : public test::ImmediateHttpClient {
  public:
    HttpReply answer(const HttpRequest&) override {
        ++requests;
        if (onRequest) onRequest(requests);
        QApplication::processEvents();
        HttpReply reply;
        reply.ok = true;
        reply.statusCode = 200;
        reply.body = "x,4,11,19,26,38,42,7;";
        return reply;
    }
    int requests = 0;
    std::function<void(int)> onRequest;
};

class BadInputTest : public test::GuiFixture {
  protected:
    BadInputTest() {
        holdDialogs();
        answerer_.setInterval(5);
        QObject::connect(&answerer_, &QTimer::timeout, [this] { answerDialog(); });
        answerer_.start();
    }

    ~BadInputTest() override {
        window.reset();
        form.reset();
    }

    // Thirty weekly draws, the last two weeks before today.
    static std::vector<DrawRecord> recentDraws(int count = 30) {
        std::vector<DrawRecord> draws = test::weeklyDraws(count);
        for (int i = 0; i < count; ++i)
            draws[static_cast<std::size_t>(i)].Datum = kToday - 14 - 7.0 * (count - 1 - i);
        return draws;
    }

    void startWithHistory(SettingsStore* settings = nullptr) {
        folder.writeFile("varo.dat", test::historyBytes(recentDraws()));
        start(settings);
        errors.clear();
    }

    // The text input dialog takes the next queued text; a Yes/No box the next queued answer;
    // any other box (the error box) is recorded and confirmed.
    void answerDialog() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            if (inputAnswers.empty()) {
                input->reject();
                return;
            }
            input->setTextValue(inputAnswers.front());
            inputAnswers.pop_front();
            answeredInputs.push_back(input->textValue());
            input->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                questions.push_back(box->text());
                const bool answer = !yesNoAnswers.empty() && yesNoAnswers.front();
                if (!yesNoAnswers.empty()) yesNoAnswers.pop_front();
                (answer ? yes : box->button(QMessageBox::No))->click();
            } else {
                errors.push_back(box->text());
                box->accept();
            }
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    }

    void click(const char* name) {
        QAbstractButton* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // Steps back and forward and runs a statistic: the window still does its work.
    void expectFormStillWorks() {
        const QStringList errorsBefore = errors;
        click("SpeedButton5");
        const QString shown = find<QLabel>("Label35")->text();
        EXPECT_FALSE(shown.isEmpty());
        click("SpeedButton6");
        EXPECT_NE(find<QLabel>("Label35")->text(), shown);
        click("SpeedButton7");
        EXPECT_EQ(find<QLabel>("Label35")->text(), shown);
        click("Button5");  // overdue numbers: one bar per number
        EXPECT_EQ(form->Series2.count(), 45);
        EXPECT_EQ(errors, errorsBefore);
        EXPECT_TRUE(window->isVisible());
    }

    static QString conversionError(const QString& text) {
        return QString::fromUtf8("'%1' ist kein gültiger Integerwert").arg(text);
    }

    std::deque<QString> inputAnswers;
    std::deque<bool> yesNoAnswers;
    QStringList answeredInputs;  // as the dialogs returned them
    QStringList questions;
    QStringList errors;

  private:
    QTimer answerer_;
};

// How the text reaches a one-line field.
enum class Entry { Typed, Pasted, Inserted };

void enter(QLineEdit* edit, const QString& text, Entry how) {
    // The person first erases what the field holds.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    switch (how) {
        case Entry::Typed:
            QTest::keyClicks(edit, text);
            break;
        case Entry::Pasted:
            QApplication::clipboard()->setText(text);
            edit->paste();
            break;
        case Entry::Inserted:
            edit->insert(text);
            break;
    }
}

const char* entryName(Entry how) {
    return how == Entry::Typed ? "typed" : how == Entry::Pasted ? "pasted" : "inserted";
}

bool isCellText(const QString& text) {
    if (text.isEmpty()) return true;
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok && number >= 1 && number <= 45 && QString::number(number) == text;
}

// One test for each input: all 72 cells take it three ways.
// One test per input and tip row keeps each well within the time limit under the sanitizers,
// where a 100,000-character text costs a few hundred milliseconds per cell.
class TipCellInputTest : public BadInputTest,
                         public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TipCellInputTest, EveryTipCellEmptiesOnInputThatIsNoNumberOfTheBet) {
    startWithHistory();
    {
        const Input input = badInputs()[static_cast<std::size_t>(std::get<0>(GetParam()))];
        const int tip = std::get<1>(GetParam());
        SCOPED_TRACE(input.label + std::string(", tip ") + std::to_string(tip));
        const Watchdog watchdog(std::string("tip cells, ") + input.label,
                                std::chrono::seconds(110));
        for (int position = 1; position <= kCellsPerTip; ++position) {
            QLineEdit* cell = find<QLineEdit>(tipCellName(tip, position).c_str());
            ASSERT_NE(cell, nullptr);
            for (const Entry how : {Entry::Typed, Entry::Pasted, Entry::Inserted}) {
                if (how == Entry::Typed && !input.typeable) continue;
                SCOPED_TRACE(entryName(how));
                cell->clear();
                form->Edit1Change(tip, position, "");
                enter(cell, input.text, how);
                const std::string& stored = form->tips.cell(tip, position);
                // Key by key the cell is validated after every key; as a whole it is one
                // number of the bet or empty.
                if (how != Entry::Typed) {
                    const bool ofTheBet = input.number && *input.number >= 1 && *input.number <= 45;
                    EXPECT_EQ(stored, ofTheBet ? std::to_string(*input.number) : "");
                }
                EXPECT_TRUE(isCellText(cell->text())) << cell->text().toStdString();
                EXPECT_EQ(cell->text().toStdString(), stored);
                if (::testing::Test::HasFailure()) return;
            }
        }
        // The cell's exit runs the full check over whatever the sheet now holds.
        find<QLineEdit>("Edit1")->setFocus();
        find<QLineEdit>("Edit2")->setFocus();
        expectFormStillWorks();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').left(200).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TipCellInputTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(badInputs().size())),
                       ::testing::Range(1, kTipCount + 1)),
    [](const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
        std::string name = badInputs()[static_cast<std::size_t>(std::get<0>(param.param))].label;
        for (char& c : name)
            if (c == ' ' || c == '-') c = '_';
        return name + "_tip" + std::to_string(std::get<1>(param.param));
    });

TEST_F(BadInputTest, SpinBoxesAndDatePickersKeepToTheirRange) {
    startWithHistory();
    const char* spinBoxes[] = {"UpDown1", "UpDown2", "UpDown3", "UpDown4",
                               "UpDown5", "UpDown6", "UpDown7", "UpDown8"};
    for (const Input& input : badInputs()) {
        SCOPED_TRACE(input.label);
        const Watchdog watchdog(std::string("spin boxes, ") + input.label,
                                std::chrono::seconds(60));
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE(spinBoxes[n - 1]);
            auto* box = find<QSpinBox>(spinBoxes[n - 1]);
            ASSERT_NE(box, nullptr);
            const SpinBox& field = form->upDown[static_cast<std::size_t>(n)];
            for (const Entry how : {Entry::Typed, Entry::Pasted, Entry::Inserted}) {
                if (how == Entry::Typed && !input.typeable) continue;
                enter(box->findChild<QLineEdit*>(), input.text, how);
                QTest::keyClick(box, Qt::Key_Return);
                box->clearFocus();
                EXPECT_GE(box->value(), field.minimum);
                EXPECT_LE(box->value(), field.maximum);
                EXPECT_EQ(box->value(), field.position);
            }
            // A number given to the control beyond its range is brought to the nearest bound.
            if (input.number) {
                box->setValue(*input.number);
                EXPECT_EQ(field.position, std::clamp(*input.number, field.minimum, field.maximum));
            }
            EXPECT_EQ(form->LaufMax, form->upDown[7].position * 1000);
        }

        for (const char* name : {"DateTimePicker1", "DateTimePicker2"}) {
            SCOPED_TRACE(name);
            auto* picker = find<QDateEdit>(name);
            ASSERT_NE(picker, nullptr);
            const DatePicker& field =
                name[14] == '1' ? form->DateTimePicker1 : form->DateTimePicker2;
            for (const Entry how : {Entry::Typed, Entry::Pasted, Entry::Inserted}) {
                if (how == Entry::Typed && !input.typeable) continue;
                enter(picker->findChild<QLineEdit*>(), input.text, how);
                QTest::keyClick(picker, Qt::Key_Return);
                picker->clearFocus();
                EXPECT_TRUE(picker->date().isValid());
                EXPECT_GE(picker->date(), picker->minimumDate());
                EXPECT_GE(field.date, field.minDate);
                EXPECT_EQ(field.date, serialFromDate(picker->date()));
            }
        }
        // Back to dates that select a draw of the history.
        form->DateTimePicker1.date = kToday;
        form->DateTimePicker2.date = kToday - 7 * 400;
        expectFormStillWorks();
    }
}

TEST_F(BadInputTest, TheLuckyNumberTakesAnyAnswerQuietly) {
    startWithHistory();
    for (const Input& input : badInputs()) {
        SCOPED_TRACE(input.label);
        const Watchdog watchdog(std::string("lucky number, ") + input.label,
                                std::chrono::seconds(60));
        inputAnswers = {input.text};
        yesNoAnswers = {false};
        questions.clear();
        answeredInputs.clear();
        click("SpeedButton13");
        ASSERT_EQ(answeredInputs.size(), 1);
        // A whole number seeds the random source and is offered for a run; anything else
        // gives a fresh seed without a word.
        EXPECT_EQ(questions.size(), input.number ? 1 : 0);
        if (input.number) {
            EXPECT_EQ(form->random.state(), static_cast<std::uint32_t>(*input.number));
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').left(200).toStdString();
        expectFormStillWorks();
    }

    // Answered Yes, a number as large as the dialog asks for starts a run.
    const Watchdog watchdog("lucky number with a run", std::chrono::seconds(120));
    form->upDown[7].position = 1;
    form->UpDown7Changing();
    inputAnswers = {"99999999"};
    yesNoAnswers = {true};
    click("SpeedButton13");
    EXPECT_FALSE(form->tips.cell(1, 1).empty());
    EXPECT_TRUE(errors.isEmpty());
    expectFormStillWorks();
}

TEST_F(BadInputTest, ASearchThresholdThatIsNoNumberIsReported) {
    startWithHistory();
    for (const Input& input : badInputs()) {
        SCOPED_TRACE(input.label);
        const Watchdog watchdog(std::string("search threshold, ") + input.label,
                                std::chrono::seconds(60));
        inputAnswers = {input.text};
        answeredInputs.clear();
        errors.clear();
        click("SpeedButton4");
        ASSERT_EQ(answeredInputs.size(), 1);
        if (input.number) {
            // A threshold no draw can reach finds nothing; one every draw reaches finds each.
            // Either way the search ends saying how many it found.
            ASSERT_FALSE(errors.isEmpty());
            EXPECT_TRUE(errors.back().endsWith("reffer gefunden.")) << errors.back().toStdString();
            for (qsizetype i = 0; i + 1 < errors.size(); ++i)
                EXPECT_TRUE(errors[i].startsWith("Ein Treffer am: "));
        } else {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_EQ(errors.front(), conversionError(answeredInputs.front()));
        }
        errors.clear();
        expectFormStillWorks();
    }
}

TEST_F(BadInputTest, AnUpdateWithAnyProxyEndsQuickly) {
    startWithHistory();
    RefusingClient refusing;
    network.target = &refusing;
    for (const Input& input : badInputs()) {
        SCOPED_TRACE(input.label);
        const Watchdog watchdog(std::string("proxy, ") + input.label, std::chrono::seconds(60));
        for (const char* name : {"ProxyHostEdit", "ProxyPortEdit"}) {
            QLineEdit* edit = find<QLineEdit>(name);
            ASSERT_NE(edit, nullptr);
            enter(edit, input.text, Entry::Pasted);
        }
        const std::string host = find<QLineEdit>("ProxyHostEdit")->text().toStdString();
        const QString port = find<QLineEdit>("ProxyPortEdit")->text();
        EXPECT_EQ(form->ProxyHostEdit, host);
        EXPECT_EQ(form->ProxyPortEdit, port.toStdString());

        refusing.requests.clear();
        const std::vector<unsigned char> before = folder.readFile("varo.dat");
        QElapsedTimer took;
        took.start();
        click("BitBtn1");
        EXPECT_LT(took.elapsed(), 10000);
        EXPECT_TRUE(find<QAbstractButton>("BitBtn1")->isEnabled());
        EXPECT_FALSE(find<QAbstractButton>("SpeedButton8")->isVisible());
        EXPECT_EQ(folder.readFile("varo.dat"), before);
        // A port that is no number ends the update without a message box (the status bar
        // says why); a server or proxy that refuses gets the one message that says what
        // to do.
        if (input.number) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.front().contains(host.empty() ? "varo-results-server"
                                                             : "Proxy-Einstellungen"))
                << errors.front().toStdString();
        } else {
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').left(200).toStdString();
        }
        errors.clear();
        if (input.number) {
            ASSERT_FALSE(refusing.requests.empty());
            EXPECT_EQ(refusing.requests.front().proxyHost, host);
            EXPECT_EQ(refusing.requests.front().proxyPort, *input.number);
        }
        if (!input.number) {
            EXPECT_TRUE(refusing.requests.empty());
        }
        expectFormStillWorks();
    }
}

// --- a termination signal while a long operation runs ------------------------------------

class TerminationTest : public BadInputTest {
  protected:
    std::string storeText() const {
        std::ifstream in(store.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the window's event loop as the program does; a program that does not end fails.
    int runUntilEnd() {
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] { QApplication::exit(1); });
        giveUp.start(30000);
        return QApplication::exec();
    }

    test::TempDir config;
    RegistryFileStore store{config.path() + "Varo.reg"};
};

TEST_F(TerminationTest, DuringTheUpdateStopsItAndKeepsEveryRecordWhole) {
    // Ten weeks to fetch.
    std::vector<DrawRecord> draws = recentDraws();
    for (DrawRecord& d : draws)
        d.Datum -= 7 * 8;
    folder.writeFile("varo.dat", test::historyBytes(draws));
    start(&store);
    errors.clear();
    closeOnTerminationSignals(window.get());
    SlowServer server;
    server.onRequest = [](int request) {
        if (request == 3) std::raise(SIGTERM);
    };
    network.target = &server;
    find<QLineEdit>("ProxyHostEdit")->clear();
    QTimer::singleShot(0, [this] { click("BitBtn1"); });
    EXPECT_EQ(runUntilEnd(), 0);

    EXPECT_TRUE(window->formClosed());
    EXPECT_FALSE(window->isVisible());
    // The week asked for when the signal came is the last one, as with the stop button.
    EXPECT_EQ(server.requests, 3);
    EXPECT_FALSE(form->SpeedButton8Visible);
    EXPECT_TRUE(form->BitBtn1Enabled);
    EXPECT_NE(storeText().find("\"Chekcbox2\"=dword:00000001"), std::string::npos);

    const std::vector<unsigned char> bytes = folder.readFile("varo.dat");
    ASSERT_EQ(bytes.size() % 16, 0u);
    const std::vector<DrawRecord> kept = form->history().scan();
    ASSERT_GE(kept.size(), draws.size());
    ASSERT_LE(kept.size(), draws.size() + 3);
    for (std::size_t i = 0; i < draws.size(); ++i)
        EXPECT_EQ(kept[i].Datum, draws[i].Datum);
    for (std::size_t i = draws.size(); i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].Datum, kept[i - 1].Datum + 7);
        EXPECT_EQ(kept[i].Zahlen[0], 4);
        EXPECT_EQ(kept[i].Zusatzzahl, 7);
    }
}

TEST_F(TerminationTest, DuringAGeneratorRunEndsTheProgramWhenTheRunIsDone) {
    startWithHistory(&store);
    closeOnTerminationSignals(window.get());
    find<QSpinBox>("UpDown7")->setValue(200);  // up to 200,000 candidates
    ASSERT_EQ(form->LaufMax, 200000);
    bool ranToItsEnd = false;
    QTimer::singleShot(0, [this, &ranToItsEnd] {
        // The run reads no events: the signal waits for its end.
        std::raise(SIGTERM);
        click("BitBtn4");
        ranToItsEnd = !window->formClosed() && !form->tips.cell(1, 1).empty();
    });
    EXPECT_EQ(runUntilEnd(), 0);

    EXPECT_TRUE(ranToItsEnd);
    EXPECT_TRUE(window->formClosed());
    EXPECT_FALSE(window->isVisible());
    const std::string stored = storeText();
    const std::string firstCell = "\"Edit1\"=\"" + form->tips.cell(1, 1) + "\"";
    EXPECT_NE(stored.find(firstCell), std::string::npos) << stored;
}

}  // namespace
}  // namespace varo
