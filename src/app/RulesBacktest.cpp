/*
 * Replays the generator's rules against past draws. backtestRules sorts a copy of the history by
 * date and picks, for each of the last draws, how many records carry an earlier date. It then
 * deals these trials round-robin to worker threads. Each worker (runTrials) writes the earlier
 * records into a history file in a folder of its own and builds a hidden TForm1 whose platform
 * shows, opens and plays nothing. For each trial it cuts the file short, resets the options and
 * runs "Tipps berechnen", counting the tips in the worker's own tally. The calling thread polls
 * the shared counter for progress and cancel, joins the workers, rethrows the first error in
 * worker order and merges the tallies.
 */
#include "app/RulesBacktest.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "app/TForm1.h"
#include "history/DrawHistoryFile.h"

namespace varo {
namespace {

// The platform of a form nobody sees: it answers every question with its default, shows
// nothing and plays nothing.
class SilentUi : public Ui {
  public:
    void showMessage(const std::string&) override {}
    bool showMessageOrCancel(const std::string&) override { return true; }
    bool askYesNo(const std::string&, const std::string&, Answer defaultAnswer) override {
        // Every question takes the answer its caller proposes as the default.
        return defaultAnswer == Answer::Yes;
    }
    std::string inputText(const std::string&, const std::string&,
                          const std::string& preset) override {
        return preset;
    }
    void repaint() override {}
    void setBusyCursor(bool) override {}
    void scalePages(double) override {}
    void resizeWindow(int, int) override {}
    // The file dialogs and the import preview answer as if cancelled.
    std::optional<std::string> openFileName(const FileDialogSettings&) override { return {}; }
    std::optional<std::string> saveFileName(const FileDialogSettings&) override { return {}; }
    std::optional<ImportChoice> previewImport(const ImportPreview&) override { return {}; }
};

class NoShell : public Shell {
  public:
    bool open(const std::string&) override { return false; }
};

class NoSound : public Sound {
  public:
    void playAsync(const std::string&) override {}
};

class StillClock : public Clock {
  public:
    // today stays at the date given here for the form's whole life, and the tick and performance
    // counters always answer 0.
    explicit StillClock(double today) : today_(today) {}
    double today() override { return today_; }
    std::uint32_t tickCount() override { return 0; }
    std::int64_t performanceCounter() override { return 0; }

  private:
    double today_;
};

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varo-backtest-XXXXXX").string();
        // mkdtemp replaces the six X with a unique suffix and creates the folder; it gives null
        // when it fails.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("Kein temporärer Ordner für die Auswertung");
        // The trailing slash lets file names be appended directly, as runTrials does with
        // kZahlenFile.
        path_ = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error code keeps the destructor from throwing; a folder that cannot be removed is
        // left behind.
        std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, so one object alone removes the folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// One tried draw: its place in the sorted history, and how many draws come before it.
struct Trial {
    std::size_t draw;
    // Also the index of the first record with the trial's date, and the number of records the file
    // holds for this trial.
    std::size_t before;
};

// Runs the trials of one worker, latest first: each needs a shorter history than the one
// before, so the copy is written once and then only cut short.
void runTrials(const std::vector<DrawRecord>& sorted, const std::vector<Trial>& trials,
               const RulesBacktestOptions& options, BacktestTally& tally, std::atomic<int>& done,
               const std::atomic<bool>& cancelled) {
    // Without this check an empty share would index sorted through trials.front().
    if (trials.empty()) return;
    const ScratchFolder folder;
    const std::string file = folder.path() + kZahlenFile;
    {
        std::ofstream out(file, std::ios::binary);
        unsigned char bytes[DrawRecord::kSize];
        // Trials run latest first, so the first has the largest before and each later one only
        // truncates. Example: before 500 then 499 writes 500 records once and later resizes the
        // file to 499 records.
        for (std::size_t i = 0; i < trials.front().before; ++i) {
            sorted[i].toBytes(bytes);
            out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
        }
        // The throw reaches the thread's catch, which cancels every worker.
        if (!out.flush()) throw std::runtime_error("Die Kopie der Ziehungen ist nicht schreibbar");
    }
    SilentUi ui;
    NoShell shell;
    // One clock for the whole worker: every trial sees the date of this worker's latest trial as
    // today.
    StillClock clock(sorted[trials.front().draw].Datum);
    NoSound sound;
    TForm1 form({ui, shell, clock, sound, folder.path()});
    // 466 is kDesignOuterHeight (440 + 26). With no settings store the form keeps its design
    // values.
    form.FormCreate(466);

    // A tip count of 0 in the spin box still tries one tip.
    const int tips = std::clamp(options.upDown[kTipCountSpin].position, 1, kTipCount);
    for (const Trial& trial : trials) {
        // Read between trials only, so a cancel waits for the run in progress.
        if (cancelled) return;
        std::filesystem::resize_file(file, trial.before * DrawRecord::kSize);
        const DrawRecord& draw = sorted[trial.draw];
        // Options are copied back before each trial, so every run starts from the same settings
        // whatever the previous run left in the form.
        form.SpeedButton11Click();
        form.checkBox = options.checkBox;
        form.upDown = options.upDown;
        form.DateTimePicker2.date = options.statisticsStart;
        form.UpDown7Changing();
        // Example: seed 7 and a date serial of 45000 give state 45007, so a draw gets the same
        // tips whichever worker runs it.
        form.random.setState(options.seed + static_cast<std::uint32_t>(draw.Datum));
        form.Label28Click();
        // Counted even when no tip was made for it.
        tally.countDraw();
        std::vector<TipNumbers> made;
        for (int k = 1; k <= tips; ++k) {
            const TipNumbers& tip = form.GeneratedTips[static_cast<std::size_t>(k - 1)];
            // A first number of 0 marks a tip the run did not compute.
            if (tip[0] == 0) continue;
            tally.add(static_cast<std::size_t>(k - 1), tip, draw);
            made.push_back(tip);
        }
        // With more than one thread this is called from several workers at once.
        if (options.onTrial) options.onTrial(draw, made);
        ++done;
    }
}

}  // namespace

// The form reads the store in its FormCreate inside an empty scratch folder. Only the options,
// spin boxes and statistics start are taken over; seed, draws and threads keep their defaults (0,
// 520, 2).
RulesBacktestOptions rulesFromSettings(SettingsStore& store) {
    const ScratchFolder folder;
    SilentUi ui;
    NoShell shell;
    StillClock clock(0.0);
    NoSound sound;
    TForm1 form({ui, shell, clock, sound, folder.path(), &store});
    form.FormCreate(466);
    RulesBacktestOptions options;
    options.checkBox = form.checkBox;
    options.upDown = form.upDown;
    options.statisticsStart = form.DateTimePicker2.date;
    return options;
}

std::optional<BacktestReport> backtestRules(const std::vector<DrawRecord>& history,
                                            const RulesBacktestOptions& options,
                                            const BacktestProgress& progress) {
    std::vector<DrawRecord> sorted = history;
    // A stable sort keeps records of the same date in file order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DrawRecord& a, const DrawRecord& b) { return a.Datum < b.Datum; });

    // Only draws with two earlier ones: the generator keeps away from the last two draws.
    // Earlier means an earlier date: a second record of the same day is never seen.
    std::vector<Trial> all;
    // Records with fewer than two earlier-dated records are skipped and do not count toward
    // options.draws. Example: dates d1, d2, d2, d3 give a single trial, d3 with before 3. A draws
    // of 0 or less gives none.
    for (std::size_t i = sorted.size(); i-- > 0 && static_cast<int>(all.size()) < options.draws;) {
        const auto first =
            std::lower_bound(sorted.begin(), sorted.end(), sorted[i].Datum,
                             [](const DrawRecord& r, double date) { return r.Datum < date; });
        const auto before = static_cast<std::size_t>(first - sorted.begin());
        if (before >= 2) all.push_back({i, before});
    }

    // 0 threads still gives one worker; more than 16 gives 16.
    const unsigned workers = std::max(1u, std::min<unsigned>(options.threads, 16));
    std::vector<std::vector<Trial>> shares(workers);
    for (std::size_t t = 0; t < all.size(); ++t)
        shares[t % workers].push_back(all[t]);  // each share stays latest first
    const int tips = std::clamp(options.upDown[kTipCountSpin].position, 1, kTipCount);
    // One tally per worker needs no locking; they are merged only after the join.
    std::vector<BacktestTally> tallies(workers, BacktestTally(static_cast<std::size_t>(tips)));

    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};
    std::vector<std::exception_ptr> errors(workers);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            try {
                runTrials(sorted, shares[w], options, tallies[w], done, cancelled);
            } catch (...) {
                errors[w] = std::current_exception();
                // The other workers stop at their next trial.
                cancelled = true;
            }
        });
    const int total = static_cast<int>(all.size());
    // The caller hears of the progress on its own thread, often enough for a progress bar and
    // a cancel that answers at once.
    for (;;) {
        // finished is taken before the call, so the last call reports done equal to total. With no
        // trials, progress(0, 0) still runs once.
        const bool finished = done == total || cancelled;
        if (progress && !progress(done, total)) cancelled = true;
        if (finished || cancelled) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (std::thread& thread : threads)
        thread.join();
    // Rethrown before the cancel check, so a worker failure comes out as an exception, not as
    // nothing.
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
    if (cancelled) return std::nullopt;

    BacktestTally sum(static_cast<std::size_t>(tips));
    for (const BacktestTally& tally : tallies)
        sum.merge(tally);
    return sum.report();
}

}  // namespace varo
