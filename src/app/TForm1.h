#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/RulesBacktest.h"
#include "common/Controls.h"
#include "common/DateSerial.h"
#include "evaluation/Backtest.h"
#include "evaluation/CurrentDraw.h"
#include "generator/CandidateSearch.h"
#include "generator/HistoryMatch.h"
#include "generator/PreferredPool.h"
#include "generator/RandomSource.h"
#include "history/DrawHistoryFile.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/Ui.h"
#include "retrieval/ResultsReply.h"
#include "retrieval/ResultsRequest.h"
#include "statistics/StatSeries.h"
#include "tipsheet/TipSheet.h"

namespace varo {

class DrawEntryView;

// 14.10.1962, the first draw of the bet: design date and minimum of the statistics start.
inline const double kFirstDrawDate = dateFromCivil(1962, 10, 14);

struct GroupKind;
class SettingsStore;

// The pages of the main window in tab order. TabSheet2 exists with its tab hidden.
enum class Page {
    TabSheet1,  // "Lottotipp", the tip sheet; shown at start
    TabSheet2,  // "Zahlen der letzten Ziehung", never shown
    TabSheet6,  // "Berechnungs-Optionen", the generator's options
    TabSheet5,  // "Diagramm", the statistics chart
    TabSheet4,  // "Datenbank", the draw history
    TabSheet3,  // "Internet-Optionen", server and proxy
};

// Which part of the form a handler changed, so that the view refreshes just that part.
enum class FormPart { All, Chart, Page, Status, DrawLines, Options, TipSheet };

// What the form needs from the platform.
struct FormServices {
    Ui& ui;
    Shell& shell;
    Clock& clock;
    Sound& sound;
    // Home: the folder of the history and the printout (the program's own folder, or the
    // user's data folder for an installed program).
    std::string programDirectory;
    // Where the settings live between runs; null keeps the design values and stores nothing.
    SettingsStore* settings = nullptr;
    // Folders searched for the win sound before the current folder; empty searches Home.
    std::vector<std::string> soundFolders = {};
    // The results server's client; null: no update can reach a server.
    HttpClient* http = nullptr;
    // The draw entry dialog's view; null: every entry ends as cancelled.
    DrawEntryView* drawEntry = nullptr;
};

// The main window's state as the desktop shows it.
enum class WindowState { Normal, Minimized, Maximized };

// The main window as plain state and handlers. The Qt view shows these fields and turns
// widget events into calls of the handlers; everything the program decides happens here.
class TForm1 {
  public:
    explicit TForm1(FormServices services);

    // Tells the view which part changed.
    void setChangeListener(std::function<void(FormPart)> listener);

    // --- handlers -------------------------------------------------------------------
    // Runs once before the window is first shown; outerHeight is the window's height then.
    void FormCreate(int outerHeight);
    // Runs once when the window has first been shown: the start-up ends with the update from
    // the results server, with the window and its stop button on screen.
    void FormShow();
    // The window is closing (close button, title bar, desktop session, SIGTERM).
    void FormClose();
    // Every size change of the window.
    void FormResize(int outerHeight);
    // The three link labels pass their caption to the shell.
    void Label52Click(const std::string& caption);

    // Statistics, each publishing into Series2.
    void SpeedButton2Click();  // number frequency
    void Button2Click();       // pairs
    void Button3Click();       // triples
    void Button4Click();       // quadruples
    void Button5Click();       // overdue numbers
    void SpeedButton9Click();  // sum distribution
    void Button6Click();       // distribution of the tip sheet's numbers

    // Tip sheet.
    void Edit1Change(int tip, int position, const std::string& text);  // a cell's text changed
    void Edit1Exit();                                                  // a cell lost the focus
    void Label30Click(int tip);                                        // toggle a tip's mark
    void SpeedButton11Click();                                         // clear all tips

    // Current draw.
    void SpeedButton5Click();  // select the draw of the check date
    void SpeedButton6Click();  // one draw back
    void SpeedButton7Click();  // one draw forward

    // Checks every tip against Zahl; returns the best hit count of the complete rows.
    int Komplettcheck();

    // Tip generator.
    void Label28Click();        // "Tipps berechnen": compute the tips
    void SpeedButton13Click();  // lucky-number start
    void UpDown7Changing();     // the run limit or the number of tips changed
    // True when no draw since the statistics start date shares UpDown6 numbers with the tip.
    bool Secheroderfuenfer(const TipNumbers& tip);

    // "Auswertung" (TForm1Backtest.cpp): the sheet's tips against the draws from the
    // statistics start date on, and the generator's rules as set now against the last `draws`
    // draws, each set beside pure chance. Neither changes anything in the window; the rules
    // report is nothing when the progress callback cancels it.
    BacktestReport tipsReport();
    std::optional<BacktestReport> rulesReport(int draws, std::uint32_t seed,
                                              const BacktestProgress& progress);

    // Weekly update from the results server (TForm1Update.cpp).
    void AustiaBitBtn1();      // BitBtn1 "Datenbank aktualisieren" and SpeedButton10
    void SpeedButton8Click();  // "Stoppt das Einlesen": the update ends before its next week
    // Throws the file error that refuses a rewrite of the history while the update runs:
    // the update goes on appending to the file, and a replaced file would lose its draws.
    void refuseWhileUpdating() const;
    bool BitBtn1Enabled = true;
    bool SpeedButton10Enabled = true;
    bool SpeedButton8Visible = false;  // the stop button; the update runs while it is shown
    // The wait before a week whose reply could not be read is asked for again.
    std::chrono::milliseconds updateRepeatPause{1000};

    // --- fields of the main window --------------------------------------------------
    std::string SoundName;
    std::int32_t LaufMax = 0;
    // The run limit the spin box sets: its position in thousands.
    std::int32_t runLimit() const { return upDown[kRunLimitSpin].position * 1000; }
    bool sortieren = false;
    std::int32_t Groesse = 0;
    std::string Home;
    std::string ZahlenFile;
    double aktDatum = 0.0;

    Page activePage = Page::TabSheet1;

    // --- stored with the settings -------------------------------------------------
    // Restored and saved, used by no operation.
    std::int32_t Land = 0;
    std::int32_t TippTop = 0;
    std::int32_t TippLeft = 0;
    // The window's outer size in pixels (frame included) and its state; the view keeps them
    // up to date. The size is stored only from the normal state.
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
    WindowState windowState = WindowState::Normal;

    CheckBoxes checkBox{};  // CheckBox1..CheckBox18 by their number
    SpinBoxes upDown{};     // UpDown1..UpDown8 by their number

    DatePicker DateTimePicker1;  // check date (Datenbank page)
    DatePicker DateTimePicker2;  // start date of the statistics (Diagramm page)

    std::string Label35;  // draw line on the tip page
    std::string Label29;  // draw line on the Datenbank page
    std::string Label13;  // sum line of the current draw

    std::string FileNameEdit;
    std::string URLEdit;
    std::string ProxyHostEdit;
    std::string ProxyPortEdit;
    // "Ergebnis-Server": the field as typed, what is wrong with it, and the address the
    // field last accepted, which is stored. A start with --server asks another one for that
    // run only.
    std::string ServerURLEdit;
    std::string ServerURLMessage;
    std::string ServerURL = kResultsServer;
    void ServerURLEditExit();
    void setServerForThisRun(const std::string& address);
    // The server the update asks.
    const std::string& resultsServer() const {
        return serverForThisRun_.empty() ? ServerURL : serverForThisRun_;
    }
    std::string Memo1;

    // Panel 0: progress of the weekly update; panel 1: notices and the generator's progress.
    std::array<std::string, 2> statusPanels;
    // A panel's text as the window shows it. The candidate the running generator shows last
    // is formatted into panel 1 here, when a frame is painted, not once per candidate.
    const std::string& statusPanel(std::size_t index);

    StatSeries Series2;

    TipSheet tips;
    CurrentDraw current;

    RandomSource random;
    // The numbers of every tip the last run computed, zeros where it computed none.
    std::array<TipNumbers, kTipCount> GeneratedTips{};

    // The history file at Home + ZahlenFile, as FormCreate set them.
    DrawHistoryFile history() const { return DrawHistoryFile(Home, ZahlenFile); }

  private:
    void changed(FormPart part);

    // The settings (TForm1Settings.cpp).
    void applySettingDefaults();
    void loadSettings();
    // The error of a failed write, with the file; empty when the settings were written.
    std::string storeSettings();
    void saveSettingsAtClose();

    // Steps the statistics share (TForm1Statistics.cpp).
    std::vector<DrawRecord> beginHistoryStatistic();
    void emptyChart();
    void finishStatistic(bool showChartPage);
    void groupStatistic(const GroupKind& kind);  // pairs, triples or quadruples

    void playWinSound();
    // Stepping passes over draws on a weekday whose option is off.
    bool excludedDay(double date) const;
    // Makes the record the current draw: Zahl, Datum1, the draw lines and the check date.
    void showDraw(const DrawRecord& record, bool threeBlanks);
    // One draw back or forward, passing over excluded days.
    void stepDraw(bool forward);

    // The phases of a generator run (TForm1Generator.cpp).
    struct RunDraws {
        DrawNumbers last{};    // the current draw
        DrawNumbers before{};  // the draw one step back from it
    };
    RunDraws takeLastTwoDraws();
    PreferredPool buildRunPool();
    // Searches the tips to compute and writes them into the sheet. False when a tip was to
    // be searched and the pool holds no number to draw.
    bool searchTips(const PreferredPool& pool, const RunDraws& draws, std::int32_t& runCounter);

    void setStatus(const std::string& text);  // panel 1, painted at once
    void reseedFromClock();
    // The history as the running generator compares candidates with it: read on first use.
    std::optional<HistoryMatch> runHistory_;
    bool generatorRunning_ = false;
    // What a run defers to its end: the chart is emptied at its first history test only, and
    // the current draw is left as the last history test leaves it.
    bool runChartEmptied_ = false;
    struct LastHistoryTest {
        HistoryMatch::Outcome outcome;
        TipNumbers tip{};
    };
    std::optional<LastHistoryTest> lastHistoryTest_;
    // The candidate shown last, until a frame formats it.
    struct ShownCandidate {
        int k = 0;
        TipNumbers sorted{};
        std::int32_t sum = 0;
    };
    std::optional<ShownCandidate> shownCandidate_;
    void finishRunHistory();

    FormServices services_;
    std::function<void(FormPart)> listener_;

    // Weekly update (TForm1Update.cpp).
    enum class WeekResult { Next, Unreadable, End };
    bool updateWeeks();  // false when a failure ended the update early
    // Asks for one week after the other, from the one after record, until today or the stop.
    void appendWeeks(HistoryAppender& appender, DrawRecord& record);
    WeekResult updateWeek(double week, int proxyPort, HistoryAppender& appender,
                          DrawRecord& record);
    // The reply for the week: first asked with the day before it, then with the week itself.
    // Nothing when the stop button ended the wait; asked is the request answered last.
    std::optional<HttpReply> fetchWeek(double week, int proxyPort, HttpRequest& asked);
    // Runs one request while the window goes on handling its events; nothing when the stop
    // button was pressed before the reply came.
    std::optional<HttpReply> awaitReply(const HttpRequest& request);
    void reportReply(const HttpReply& reply, double week, const HttpRequest& asked);
    // Stores the fetched draw under its date; false when it could not be written.
    bool storeWeek(const FetchedDraw& fetched, double date, HistoryAppender& appender,
                   DrawRecord& record);
    void pauseBeforeRepeat();
    void syncAppendedWeeks(HistoryAppender& appender);
    bool updating_ = false;
    // The start-up statistic worked: the update runs once the window is shown.
    bool startupUpdateDue_ = false;
    bool startingUp_ = false;
    std::string serverForThisRun_;
    // Why the last update could not reach the server, in words for a message; empty when it did.
    std::string unreachableAdvice_;

    // --- history search, tip files, printout, draw entry, history maintenance ----------
  public:
    void SpeedButton4Click();   // "Tipps in DB suchen": the first eight tips in the history
    void SpeedButton15Click();  // "Speichern des Tipps": save the tips to a tip file
    void SpeedButton16Click();  // "Laden des Tipps": load the tips from a tip file
    void BitBtn7Click();        // "Tipp drucken": write Tipp.txt and open it
    void BitBtn8Click();        // "Eingeben": enter a draw by hand
    void BitBtn2Click();        // "Datenbank neu anlegen": rebuild the history
    void BitBtn4Click();        // "Löschen" (the button BitBtn6): delete the draw of Datum1
    void BitBtn3Click();        // "Export nach Text"
    void ImportButtonClick();   // "Ziehungen importieren": draws from a file, after a preview

    // The window's standard file dialogs with what they remember between uses.
    FileDialogSettings SaveDialog1{"", "Textdatei|*.txt", "txt", "", ""};
    FileDialogSettings OpenDialog1;
    FileDialogSettings ImportDialog{"Ziehungen importieren",
                                    "Ziehungsdateien|*.txt *.csv|Alle Dateien|*", "", "", ""};

  private:
    // Sets the check date, or its earliest date when the day lies before it.
    void setCheckDate(double date);
    // An empty or missing history beside a backup with draws: a rebuild was interrupted
    // (the program ended right after setting the history aside). Offers to restore it.
    void offerBackupOfInterruptedRebuild();
};

// The design values of the window.
inline constexpr int kDesignClientWidth = 527;
inline constexpr int kDesignClientHeight = 440;
// The window's outer design size: the client area with the frame and title bar of the
// desktop the window was designed on.
inline constexpr int kDesignOuterWidth = kDesignClientWidth + 8;
inline constexpr int kDesignOuterHeight = kDesignClientHeight + 26;

}  // namespace varo
