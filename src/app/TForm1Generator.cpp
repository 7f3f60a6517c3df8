// The tip generator: the run behind "Tipps berechnen" and the lucky-number start.
#include <utility>

#include "app/TForm1.h"
#include "common/NumberText.h"
#include "common/Numbers.h"
#include "generator/CandidateSearch.h"
#include "generator/PreferredPool.h"

namespace varo {
namespace {

const char* const kRunStarts = "Beginn der Tippberechnung";
const char* const kRunDone = "Tipps wurden neu berechnet";
const char* const kRunOutOfBudget = "Ändern Sie die Parameter um 12 Tipps zuberechnen";
// With only preferred numbers allowed and none preferred there is nothing to draw from.
const char* const kNoPreferredNumbers =
    "Keine bevorzugten Zahlen gefunden - ändern Sie die Parameter";

// Runs its action when it goes out of scope, unless runNow has run it already.
template <typename Action>
class ScopeGuard {
  public:
    explicit ScopeGuard(Action action) : action_(std::move(action)) {}
    ~ScopeGuard() { runNow(); }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    void runNow() {
        if (!pending_) return;
        pending_ = false;
        action_();
    }

  private:
    Action action_;
    bool pending_ = true;
};

DrawNumbers firstSeven(const CurrentDraw& draw) {
    DrawNumbers numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = draw.Zahl[i + 1];
    return numbers;
}

}  // namespace

const std::string& TForm1::statusPanel(std::size_t index) {
    if (index == 1 && shownCandidate_) {
        statusPanels[1] =
            candidateLine(shownCandidate_->k, shownCandidate_->sorted, shownCandidate_->sum);
        shownCandidate_.reset();
    }
    return statusPanels[index];
}

void TForm1::setStatus(const std::string& text) {
    shownCandidate_.reset();
    statusPanels[1] = text;
    changed(FormPart::Status);
    services_.ui.repaint();
}

void TForm1::reseedFromClock() {
    random.setState(static_cast<std::uint32_t>(services_.clock.performanceCounter()));
}

void TForm1::UpDown7Changing() {
    LaufMax = runLimit();
}

bool TForm1::Secheroderfuenfer(const TipNumbers& tip) {
    const int atLeast = upDown[kHistoryMatchSpin].position;
    // A run compares many candidates with the same history; it reads the file once.
    std::optional<HistoryMatch> ownCopy;
    if (!generatorRunning_ || !runHistory_) ownCopy.emplace(history().scan());
    if (generatorRunning_ && !runHistory_) runHistory_ = std::move(ownCopy);
    const HistoryMatch& match = runHistory_ ? *runHistory_ : *ownCopy;

    aktDatum = DateTimePicker2.date;
    if (!generatorRunning_) {
        emptyChart();
        changed(FormPart::Chart);
        return match.noMatch(tip, aktDatum, atLeast, current);
    }
    // A run tests up to millions of candidates: what each test would leave behind is left
    // once, by the last one, when the run ends (finishRunHistory).
    if (!runChartEmptied_) {
        emptyChart();
        changed(FormPart::Chart);
        runChartEmptied_ = true;
    }
    const HistoryMatch::Outcome outcome = match.compare(tip, aktDatum, atLeast);
    lastHistoryTest_ = LastHistoryTest{outcome, tip};
    return outcome.noMatch;
}

void TForm1::finishRunHistory() {
    if (lastHistoryTest_ && runHistory_)
        runHistory_->leaveBehind(lastHistoryTest_->outcome, lastHistoryTest_->tip, current);
    lastHistoryTest_.reset();
    runChartEmptied_ = false;
    runHistory_.reset();
    statusPanel(1);  // the last candidate's line, as the run leaves it
}

void TForm1::Label28Click() {
    // The options the search relaxes are put back however the run ends; an error ends it
    // with the sheet check switched on again and the error reported.
    ScopeGuard restore([this, before = SearchOptions::fromControls(checkBox, upDown)] {
        sortieren = true;
        generatorRunning_ = false;
        finishRunHistory();
        before.storeRelaxed(checkBox, upDown);
        changed(FormPart::Options);
    });

    sortieren = false;
    std::optional<BusyCursor> busy(std::in_place, services_.ui);
    generatorRunning_ = true;

    const RunDraws draws = takeLastTwoDraws();
    SpeedButton11Click();
    GeneratedTips = {};
    const PreferredPool pool = buildRunPool();

    setStatus(kRunStarts);
    std::int32_t runCounter = 0;
    const bool nothingToDraw = !searchTips(pool, draws, runCounter);

    restore.runNow();
    busy.reset();
    statusPanels[1] = nothingToDraw          ? kNoPreferredNumbers
                      : runCounter < LaufMax ? kRunDone
                                             : kRunOutOfBudget;
    changed(FormPart::Status);
    services_.ui.repaint();
    SpeedButton5Click();
    Komplettcheck();
}

TForm1::RunDraws TForm1::takeLastTwoDraws() {
    RunDraws draws;
    SpeedButton5Click();
    draws.last = firstSeven(current);
    SpeedButton6Click();
    draws.before = firstSeven(current);
    SpeedButton7Click();
    return draws;
}

PreferredPool TForm1::buildRunPool() {
    // Each statistic runs through its handler, so the chart shows it as the pool reads it.
    class FormPoolHost : public PoolHost {
      public:
        explicit FormPoolHost(TForm1& form) : form_(form) {}
        const StatSeries& runStatistic(PoolStatistic statistic) override {
            switch (statistic) {
                case PoolStatistic::Overdue:
                    form_.Button5Click();
                    break;
                case PoolStatistic::Pairs:
                    form_.Button2Click();
                    break;
                case PoolStatistic::Triples:
                    form_.Button3Click();
                    break;
                case PoolStatistic::Quadruples:
                    form_.Button4Click();
                    break;
                case PoolStatistic::Frequency:
                    form_.SpeedButton2Click();
                    break;
            }
            form_.activePage = Page::TabSheet5;
            form_.changed(FormPart::Page);
            form_.services_.ui.repaint();
            return form_.Series2;
        }
        const StatSeries& shownSeries() override { return form_.Series2; }
        void status(const std::string& text) override { form_.setStatus(text); }

      private:
        TForm1& form_;
    };
    FormPoolHost host(*this);
    const PoolOptions options{
        .pairs = checkBox[kPreferPairsCheck],
        .rarestPairs = checkBox[kRarestPairsCheck],
        .triples = checkBox[kPreferTriplesCheck],
        .rarestTriples = checkBox[kRarestTriplesCheck],
        .quadruples = checkBox[kPreferQuadruplesCheck],
        .rarestQuadruples = checkBox[kRarestQuadruplesCheck],
        .frequent = checkBox[kPreferFrequentCheck],
        .rare = checkBox[kPreferOverdueCheck],
        .onlyPreferred = checkBox[kOnlyPreferredCheck],
    };
    return buildPreferredPool(options, host);
}

bool TForm1::searchTips(const PreferredPool& pool, const RunDraws& draws,
                        std::int32_t& runCounter) {
    SearchOptions options = SearchOptions::fromControls(checkBox, upDown);
    SearchContext search{
        .pool = pool,
        .random = random,
        .runCounter = runCounter,
        .laufMax = LaufMax,
        .generated = GeneratedTips,
        .lastDraw = draws.last,
        .drawBefore = draws.before,
        .options = options,
        .showCandidate =
            [this](int k, const TipNumbers& sorted, std::int32_t sum, bool repaint) {
                shownCandidate_ = ShownCandidate{k, sorted, sum};
                changed(FormPart::Status);
                if (repaint) services_.ui.repaint();
            },
        .optionsChanged =
            [this](const SearchOptions& relaxed) {
                relaxed.storeRelaxed(checkBox, upDown);
                changed(FormPart::Options);
            },
        .historyTest = [this](const TipNumbers& t) { return Secheroderfuenfer(t); },
    };

    for (int k = 1; k <= kTipCount; ++k) {
        const bool searched =
            tips.cell(k, 1).empty() &&
            (k == 1 || (runCounter < LaufMax && upDown[kTipCountSpin].position >= k));
        // An empty pool only ends the run when there is a tip to search: kept tips need none.
        if (searched && pool.pickRange <= 0) return false;
        TipNumbers result{};
        if (searched) {
            result = searchTip(k, search);
            tips.row(k).sum = std::to_string(sumOfSix(result));
            if (k == 1) {
                activePage = Page::TabSheet1;
                changed(FormPart::Page);
            }
            for (int p = 1; p <= kCellsPerTip; ++p)
                tips.setCell(k, p, std::to_string(result[static_cast<std::size_t>(p - 1)]));
            changed(FormPart::TipSheet);
        }
        GeneratedTips[static_cast<std::size_t>(k - 1)] = result;
        services_.ui.repaint();
    }
    return true;
}

void TForm1::SpeedButton13Click() {
    const std::string suggestion = std::to_string(random.nextBelow(99999));
    const std::string text = services_.ui.inputText(
        "Ihre Glückszahl (1-99999999)?", "Geben Sie Ihre Glückszahl für den Zufallsgenerator ein!",
        suggestion);
    // Whatever fails from here on, the run included and not only a file error, ends the start
    // quietly with a fresh seed.
    try {
        const auto lucky = parseInteger(text);
        if (!lucky) {
            reseedFromClock();
            return;
        }
        random.setState(static_cast<std::uint32_t>(*lucky));
        setStatus("Glückszahl " + std::to_string(*lucky) + " gesetzt");
        if (services_.ui.askYesNo("Soll der Tipp jetzt berechnet werden?", "Jetzt berechnen??",
                                  Ui::Answer::Yes))
            Label28Click();
    } catch (const std::exception&) {
        reseedFromClock();
    }
}

}  // namespace varo
