// The results server's reply body: first through the parser alone, then as the body of every
// reply during a weekly update of a one-draw history.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "ScratchFolder.h"
#include "app/TForm1.h"
#include "history/DrawHistoryFile.h"
#include "retrieval/ResultsReply.h"
#include "support/FakePlatform.h"
#include "support/ImmediateHttpClient.h"

namespace {

using namespace varo;
using test::kToday;

// Every request gets the same reply.
class ReplayClient : public test::ImmediateHttpClient {
  public:
    explicit ReplayClient(std::string body) : body_(std::move(body)) {}
    HttpReply answer(const HttpRequest& request) override {
        ++requests;
        HttpReply reply;
        reply.statusCode = 200;
        reply.reason = "OK";
        // The real client keeps no body beyond its cap and reports the request as failed.
        reply.ok = body_.size() <= request.maxBodyBytes;
        if (reply.ok) reply.body = body_;
        return reply;
    }
    int requests = 0;

  private:
    std::string body_;
};

void checkParser(const std::string& body) {
    const std::optional<FetchedDraw> draw = parseResultsReply(body);
    if (!draw) return;
    for (std::uint8_t n : draw->numbers)
        FUZZ_CHECK(n >= 1 && n <= 45);
    FUZZ_CHECK(draw->bonus >= 1 && draw->bonus <= 45);
    std::uint64_t seen = 1ull << draw->bonus;
    for (std::uint8_t n : draw->numbers) {
        FUZZ_CHECK((seen & (1ull << n)) == 0);
        seen |= 1ull << n;
    }

    // The draw written as the server writes it reads back the same, whatever follows it.
    std::string again = "x";
    for (std::uint8_t n : draw->numbers)
        again += "," + std::to_string(n);
    again += "," + std::to_string(draw->bonus) + ";" + body;
    const std::optional<FetchedDraw> reread = parseResultsReply(again);
    FUZZ_CHECK(reread && reread->numbers == draw->numbers && reread->bonus == draw->bonus);
}

void checkUpdate(const std::string& body) {
    static const fuzz::ScratchFolder folder;
    folder.clear();
    // One draw 11 days ago: the update asks for the week after it and then stops at today.
    DrawRecord last;
    last.Datum = kToday - 11;
    last.Zahlen = {3, 9, 17, 22, 31, 40};
    last.Zusatzzahl = 7;
    last.Superzahl = 5;
    unsigned char bytes[DrawRecord::kSize];
    last.toBytes(bytes);
    folder.write(kZahlenFile, bytes, sizeof bytes);

    test::FakePlatform platform{kToday};
    TForm1 form(platform.services(folder.path()));
    ReplayClient client(body);
    platform.network.target = &client;
    form.updateRepeatPause = std::chrono::milliseconds(0);
    // A reply that cannot be read is asked for three times at most: the update ends by itself.
    try {
        form.FormCreate(kDesignOuterHeight);
        form.FormShow();
    } catch (const std::exception&) {
    }
    FUZZ_CHECK(!form.SpeedButton8Visible && form.BitBtn1Enabled);
    FUZZ_CHECK(client.requests <= 2 * 3);

    const std::vector<DrawRecord> records = DrawHistoryFile(folder.path()).scan();
    FUZZ_CHECK(!records.empty() && records.size() <= 3 && records.front() == last);
    for (std::size_t i = 1; i < records.size(); ++i) {
        FUZZ_CHECK(records[i].Datum > records[i - 1].Datum && records[i].Datum <= kToday);
        std::uint64_t seen = 0;
        for (int k = 1; k <= 7; ++k) {
            const int n = records[i].numberByte(k);
            FUZZ_CHECK(n >= 1 && n <= 45 && (seen & (1ull << n)) == 0);
            seen |= 1ull << n;
        }
        FUZZ_CHECK(records[i].Superzahl == last.Superzahl);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    checkParser(body);
    checkUpdate(body);
    return 0;
}
