// The weekly update: brings the history up to date from the results server, week by week.
#include <algorithm>
#include <exception>
#include <thread>

#include "app/TForm1.h"
#include "common/ConversionError.h"
#include "common/DateSerial.h"
#include "common/FileError.h"
#include "evaluation/DrawLine.h"
#include "retrieval/ResultsReply.h"
#include "retrieval/ResultsRequest.h"

namespace varo {
namespace {

// Windows' sharing violation: what replacing a file that another operation holds gives.
constexpr int kSharingViolation = 32;

// The longest the window waits for the network before it handles its events again.
constexpr int kNetworkSliceMs = 10;

// A server that answers a week again and again with what is no draw is not asked for ever.
constexpr int kUnreadableRepliesPerWeek = 3;

// How much of a reply from outside the status bar shows.
constexpr std::size_t kShownReasonBytes = 100;
constexpr std::size_t kShownBodyBytes = 40;

double wholeDay(double date) {
    return static_cast<double>(roundHalfEven(date));
}

}  // namespace

void TForm1::refuseWhileUpdating() const {
    if (updating_)
        throw FileError(kSharingViolation,
                        "Die Datenbank wird gerade aktualisiert. Bitte warten Sie, bis das "
                        "Einlesen beendet ist, oder stoppen Sie es.");
}

void TForm1::ServerURLEditExit() {
    // An address that is none leaves the one the update asks as it was.
    if (const std::optional<std::string> address = resultsServerAddress(ServerURLEdit)) {
        ServerURL = *address;
        ServerURLEdit = *address;
        ServerURLMessage = serverForThisRun_.empty()
                               ? std::string()
                               : "Dieser Start fragt " + serverForThisRun_ + " (--server).";
    } else {
        ServerURLMessage = kServerAddressHint;
    }
    changed(FormPart::Options);
}

void TForm1::setServerForThisRun(const std::string& address) {
    serverForThisRun_ = address;
    ServerURLMessage = "Dieser Start fragt " + address + " (--server).";
    changed(FormPart::Options);
}

void TForm1::SpeedButton8Click() {
    SpeedButton8Visible = false;
    changed(FormPart::All);
}

void TForm1::AustiaBitBtn1() {
    // The start buttons are disabled while the update runs; a call from elsewhere (the
    // rebuild, the start-up) must not start a second run over the same file either.
    if (updating_) return;

    BusyCursor busy(services_.ui);
    updating_ = true;
    BitBtn1Enabled = false;
    SpeedButton10Enabled = false;
    SpeedButton8Visible = true;
    unreachableAdvice_.clear();
    changed(FormPart::All);

    bool completed = false;
    try {
        completed = updateWeeks();
    } catch (const std::exception& error) {
        // Anything else (a proxy port that is no number) ends the update; the status bar
        // says why.
        statusPanels[1] = error.what();
        changed(FormPart::Status);
    }

    if (services_.http) services_.http->disconnect();
    updating_ = false;
    BitBtn1Enabled = true;
    SpeedButton10Enabled = true;
    SpeedButton8Visible = false;
    changed(FormPart::All);
    if (!completed) return;

    Label35 = Label29;
    changed(FormPart::DrawLines);
    SpeedButton5Click();
    Komplettcheck();
    // A player who asked for the update is told what to do about a server that is not
    // there; at the start the status bar says it.
    if (!unreachableAdvice_.empty() && !startingUp_) services_.ui.showMessage(unreachableAdvice_);
}

bool TForm1::updateWeeks() {
    if (!services_.http) return false;
    DrawHistoryFile file = history();
    DrawRecord record;
    // Held open for the whole update: a week costs one write, not an open and close.
    std::optional<HistoryAppender> appender;
    try {
        file.create();
        record = file.lastRecord();
        appender.emplace(file);
    } catch (const std::exception& error) {
        statusPanels[0] = "Fehler beim Lesen";
        statusPanels[1] = error.what();
        changed(FormPart::Status);
        return false;
    }

    // A history may reach back before the picker's earliest date: the week still follows it.
    if (record.Datum > 0) DateTimePicker1.date = record.Datum;
    aktDatum = wholeDay(DateTimePicker1.date);
    DateTimePicker1.date += 7;
    changed(FormPart::Options);

    try {
        appendWeeks(*appender, record);
    } catch (...) {
        // What was stored before the failure (a proxy port that is no number) is flushed too.
        syncAppendedWeeks(*appender);
        throw;
    }
    syncAppendedWeeks(*appender);
    return true;
}

void TForm1::appendWeeks(HistoryAppender& appender, DrawRecord& record) {
    double unreadableWeek = 0;
    int unreadableReplies = 0;
    while (DateTimePicker1.date <= services_.clock.today() && SpeedButton8Visible) {
        // Read after the events of the week before: a date the user has just picked is the
        // week asked for.
        const double week = DateTimePicker1.date;
        const std::int32_t proxyPort = toInteger(ProxyPortEdit);
        statusPanels[0] = "Loading";
        changed(FormPart::Status);
        services_.ui.repaint();

        const WeekResult result = updateWeek(week, proxyPort, appender, record);
        if (result == WeekResult::End) break;
        if (result == WeekResult::Unreadable) {
            if (week != unreadableWeek) unreadableReplies = 0;
            unreadableWeek = week;
            if (++unreadableReplies == kUnreadableRepliesPerWeek) {
                statusPanels[0] = "Antwort für " + formatShortDate(week) + " nicht lesbar";
                changed(FormPart::Status);
                break;
            }
            // The same week is asked for again: not at once, so that a server answering
            // nonsense is not flooded, and the stop button can end the repetition.
            pauseBeforeRepeat();
        }

        DateTimePicker1.date = aktDatum + 7;
        changed(FormPart::Options);
        services_.ui.repaint();
        // Once a week, after it has ended: a stop pressed meanwhile ends the update before
        // the next week is asked for.
        services_.ui.processEvents();
    }
}

TForm1::WeekResult TForm1::updateWeek(double week, int proxyPort, HistoryAppender& appender,
                                      DrawRecord& record) {
    HttpRequest asked;
    const std::optional<HttpReply> reply = fetchWeek(week, proxyPort, asked);
    if (!reply) {
        // Stopped while the server had not answered: nothing is stored for the week.
        statusPanels[0] = "Einlesen gestoppt";
        changed(FormPart::Status);
        return WeekResult::End;
    }
    reportReply(*reply, week, asked);

    // No draw for the week (yet): the next week is asked for.
    if (reply->statusCode > 200) {
        aktDatum = week;
        return WeekResult::Next;
    }
    // No reply at all: the server or the proxy cannot be reached, and no later week would
    // fare better. The update ends with the history as it is.
    if (!reply->ok || reply->statusCode != 200) {
        unreachableAdvice_ = unreachableAdvice(asked, *reply);
        return WeekResult::End;
    }

    Memo1 = reply->body;
    if (Memo1.empty()) {
        aktDatum = week;
        return WeekResult::Next;
    }
    const std::optional<FetchedDraw> fetched = parseResultsReply(Memo1);
    const std::optional<double> date =
        fetched ? storedDrawDate(*fetched, wholeDay(week), services_.clock.today()) : std::nullopt;
    if (!date) {
        statusPanels[1] = "Unerwartete Antwort von " + serverAddress(asked.url) + ": " +
                          plainExcerpt(Memo1, kShownBodyBytes);
        changed(FormPart::Status);
        return WeekResult::Unreadable;
    }
    return storeWeek(*fetched, *date, appender, record) ? WeekResult::Next : WeekResult::End;
}

std::optional<HttpReply> TForm1::fetchWeek(double week, int proxyPort, HttpRequest& asked) {
    asked = resultsRequest(week - 1, ProxyHostEdit, proxyPort, resultsServer());
    std::optional<HttpReply> reply = awaitReply(asked);
    if (!reply || reply->ok) return reply;
    asked = resultsRequest(week, ProxyHostEdit, proxyPort, resultsServer());
    return awaitReply(asked);
}

std::optional<HttpReply> TForm1::awaitReply(const HttpRequest& request) {
    services_.http->start(request);
    for (;;) {
        // A reply that has arrived is taken even when the stop button was pressed meanwhile.
        if (std::optional<HttpReply> reply = services_.http->poll(kNetworkSliceMs)) return reply;
        if (!SpeedButton8Visible) {
            services_.http->cancel();
            return std::nullopt;
        }
        services_.ui.processEvents();
    }
}

void TForm1::reportReply(const HttpReply& reply, double week, const HttpRequest& asked) {
    const bool received = reply.ok && reply.statusCode == 200;
    statusPanels[0] = "Received " + std::to_string(received ? reply.body.size() : 0) + " bytes";
    statusPanels[1] = "Keine Gewähr für die Richtigkeit der Zahlen!";
    if (reply.statusCode > 200) {
        statusPanels[0] = reply.statusCode == 500
                              ? formatShortDate(week) + " noch nicht da!"
                              : "Failed : " + std::to_string(reply.statusCode) + " " +
                                    plainExcerpt(reply.reason, kShownReasonBytes);
    } else if (!received) {
        statusPanels[1] = failureText(asked, reply);
    }
    changed(FormPart::Status);
}

bool TForm1::storeWeek(const FetchedDraw& fetched, double date, HistoryAppender& appender,
                       DrawRecord& record) {
    record.Datum = date;
    record.Zahlen = fetched.numbers;
    record.Zusatzzahl = fetched.bonus;
    CurrentDraw shown;
    shown.loadNumbers(record);
    Label29 = drawLine(date, shown);
    Label13 = sumLine(shown);
    changed(FormPart::DrawLines);

    if (wholeDay(aktDatum) < wholeDay(date)) {
        try {
            appender.append(record);
        } catch (const std::exception& error) {
            // The week is lost unless the user hears of it: the update ends here, with the
            // history as it was before this week.
            statusPanels[0] = "Fehler beim Speichern";
            statusPanels[1] = "Die Ziehung vom " + formatShortDate(date) +
                              " wurde nicht gespeichert: " + error.what();
            changed(FormPart::Status);
            DateTimePicker1.date = aktDatum + 7;
            changed(FormPart::Options);
            return false;
        }
        aktDatum = date;
    } else {
        aktDatum += 7;
    }
    return true;
}

// The weeks are appended without waiting for the disk each time (thousands of flushes would
// make a rebuild take many seconds); one flush at the end makes them durable. A crash before
// it can lose only weeks that the next update fetches again.
void TForm1::syncAppendedWeeks(HistoryAppender& appender) {
    try {
        appender.syncAndClose();
    } catch (const FileError& error) {
        statusPanels[0] = "Fehler beim Speichern";
        statusPanels[1] = error.what();
        changed(FormPart::Status);
    }
}

void TForm1::pauseBeforeRepeat() {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point end = Steady::now() + updateRepeatPause;
    while (SpeedButton8Visible) {
        services_.ui.processEvents();
        const Steady::time_point now = Steady::now();
        if (now >= end) break;
        std::this_thread::sleep_for(
            std::min<Steady::duration>(end - now, std::chrono::milliseconds(20)));
    }
}

}  // namespace varo
