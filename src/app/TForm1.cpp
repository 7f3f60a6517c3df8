#include "app/TForm1.h"

#include <utility>

#include "common/DateSerial.h"
#include "common/Paths.h"

namespace varo {
namespace {

// The check date's picker accepts one week earlier.
const double kCheckDateMinimum = dateFromCivil(1962, 10, 7);

}  // namespace

TForm1::TForm1(FormServices services) : services_(std::move(services)) {
    checkBox = designCheckBoxes();
    upDown = designSpinBoxes();

    DateTimePicker1 = {kFirstDrawDate, kCheckDateMinimum};
    DateTimePicker2 = {kFirstDrawDate, kFirstDrawDate};

    Label13 = "Quersumme";
    Memo1 = "Memo1";
    // Every stored value starts at its design value, the window size too.
    applySettingDefaults();
}

void TForm1::setChangeListener(std::function<void(FormPart)> listener) {
    listener_ = std::move(listener);
}

void TForm1::changed(FormPart part) {
    if (listener_) listener_(part);
}

void TForm1::FormCreate(int outerHeight) {
    SoundName = "yippee.wav";
    LaufMax = runLimit();  // the spin box's design value before the settings: 100000
    sortieren = false;
    Groesse = outerHeight;
    windowHeight = outerHeight;

    // Turns the sheet check on between its two groups; a stored window height rescales
    // the pages once.
    loadSettings();

    ZahlenFile = kZahlenFile;
    Home = withTrailingSlash(services_.programDirectory);

    offerBackupOfInterruptedRebuild();
    reseedFromClock();

    DateTimePicker1.setDate(services_.clock.today());
    changed(FormPart::All);

    // The latest draw and the restored tips checked against it. A damaged history ends the
    // start-up here with the error box; the window still opens.
    SpeedButton5Click();

    // The start-up statistic and update are best effort: without a history the chart stays
    // empty and no update runs. The guard takes every failure, not only a file error, because
    // nothing may keep the window from opening. The update waits until the window is shown, so
    // that no server can keep it away.
    try {
        SpeedButton2Click();
        startupUpdateDue_ = true;
    } catch (const std::exception&) {
    }
}

void TForm1::FormShow() {
    if (!std::exchange(startupUpdateDue_, false)) return;
    startingUp_ = true;
    try {
        AustiaBitBtn1();
    } catch (const std::exception&) {
    }
    startingUp_ = false;
}

void TForm1::FormClose() {
    // A closing that comes while the update waits for the server (a termination signal)
    // ends the update as its stop button would: the program ends after the current week.
    if (updating_) SpeedButton8Click();
    saveSettingsAtClose();
}

void TForm1::FormResize(int outerHeight) {
    if (outerHeight == Groesse || Groesse <= 0) return;
    try {
        services_.ui.scalePages(static_cast<double>(outerHeight) / Groesse);
    } catch (const std::exception&) {
        // Whatever makes the scaling fail, the pages stay as they were and the window usable.
    }
    Groesse = outerHeight;
}

void TForm1::Label52Click(const std::string& caption) {
    services_.shell.open(caption);
}

}  // namespace varo
