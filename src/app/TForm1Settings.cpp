#include <exception>
#include <variant>

#include "app/SettingsTable.h"
#include "app/TForm1.h"

namespace varo {
namespace {

// Land, TippTop and TippLeft start at zero and take their design values only when group 1
// reaches them: "Land" when it is missing, the two others just before "TippTop" is read. A
// group that ends before them leaves them at zero, as the stored file has always had it.
bool designValueOnReach(const Setting& setting) {
    return setting.name == "Land" || setting.name == "TippTop" || setting.name == "TippLeft";
}

void reachDesignValue(TForm1& form, const Setting& setting, bool stored) {
    if (setting.name == "Land" && !stored) form.Land = std::get<std::int32_t>(setting.designValue);
    if (setting.name == "TippTop") {
        for (const Setting& pair : settingsTable())
            if (pair.name == "TippTop" || pair.name == "TippLeft")
                applyValue(form, pair, pair.designValue);
    }
}

// Applies the stored values of one group in the table's order. The first value that cannot
// be read (wrong type) ends the group: the values after it keep what the form shows. Without
// a store every value counts as missing.
void loadGroup(TForm1& form, SettingsStore* store, int group) {
    try {
        for (const Setting& setting : settingsTable()) {
            if (setting.group != group) continue;
            const bool stored = store && store->valueExists(setting.name);
            reachDesignValue(form, setting, stored);
            if (stored) applyValue(form, setting, readSetting(*store, setting));
        }
    } catch (const std::exception&) {
    }
}

}  // namespace

void TForm1::applySettingDefaults() {
    for (const Setting& setting : settingsTable())
        applyValue(
            *this, setting,
            designValueOnReach(setting) ? SettingValue(std::int32_t{0}) : setting.designValue);
}

void TForm1::loadSettings() {
    const std::int32_t widthBefore = windowWidth;
    const std::int32_t heightBefore = windowHeight;

    SettingsStore* store = services_.settings;
    if (store) {
        try {
            store->openKey(kSettingsKey);
        } catch (const std::exception&) {
            store = nullptr;  // no store this time: the design values stand
        }
    }
    // Settings that could not be read and start over are said once, not replaced in silence.
    if (store) {
        const std::string notice = store->openingNotice();
        if (!notice.empty()) services_.ui.showMessage(notice);
    }
    // The cells are restored while the sheet check is off, so restoring them checks nothing.
    loadGroup(*this, store, 1);
    sortieren = true;
    loadGroup(*this, store, 2);

    // Derived from what the controls show, also when a group ended early, so that the run
    // limit always matches its spin box.
    LaufMax = runLimit();
    if (FileNameEdit.empty()) FileNameEdit = kDefaultFileName;
    if (ProxyHostEdit.empty()) ProxyPortEdit = kDefaultProxyPort;
    // A stored address that is none (a file edited by hand) gives way to the default.
    ServerURL = resultsServerAddress(ServerURL).value_or(kResultsServer);
    ServerURLEdit = ServerURL;

    if (store) {
        try {
            store->closeKey();
        } catch (const std::exception&) {
        }
    }

    // A stored size other than the current one: the window takes it, and its pages are
    // rescaled once for the new height.
    if (windowWidth != widthBefore || windowHeight != heightBefore) {
        services_.ui.resizeWindow(windowWidth, windowHeight);
        FormResize(windowHeight);
    }
}

std::string TForm1::storeSettings() {
    SettingsStore* store = services_.settings;
    if (!store) return {};
    try {
        store->openKey(kSettingsKey);
        // Values written before a failure are kept, as each registry write is.
        try {
            for (const Setting& setting : settingsTable()) {
                if (storedInState(setting, windowState))
                    writeSetting(*store, setting, currentValue(*this, setting));
            }
        } catch (const std::exception&) {
        }
        store->closeKey();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

void TForm1::saveSettingsAtClose() {
    // The tips typed since the start live only in the settings: a failure is said, with
    // the reason and the file, and the user may try again (after freeing space, say).
    for (std::string error = storeSettings(); !error.empty(); error = storeSettings()) {
        if (!services_.ui.askYesNo("Die Einstellungen und die Tipps konnten nicht gespeichert "
                                   "werden:\n" +
                                       error +
                                       "\n\nErneut versuchen? Mit \"Nein\" wird das Programm "
                                       "ohne Speichern beendet.",
                                   "Einstellungen speichern", Ui::Answer::Yes))
            return;
    }
}

}  // namespace varo
