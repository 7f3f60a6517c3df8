/*
 * Feeds argument lists to serverFromArguments and compares the returned success, the server
 * address and the error text. The server is preset to "vorher", so a successful call with no
 * --server must clear it to empty. A trailing slash is dropped, as in the first address.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

#include "gui/Application.h"

namespace varo {
namespace {

TEST(CommandLineTest, ServerNamesTheResultsServerForOneRun) {
    struct Case {
        QStringList arguments;
        bool ok;
        std::string server;
        std::string error;
    };
    const Case cases[] = {
        {{"varo"}, true, "", ""},
        {{"varo", "--server", "http://verein.example:8045/"},
         true,
         "http://verein.example:8045",
         ""},
        {{"varo", "--server=https://verein.example"}, true, "https://verein.example", ""},
        {{"varo", "--server"}, false, "", "--server: es fehlt die Adresse des Ergebnis-Servers"},
        {{"varo", "--server", "verein.example"},
         false,
         "",
         "--server verein.example: Bitte http:// oder https:// mit einem Rechnernamen angeben, "
         "etwa http://localhost:8045"},
        {{"varo", "--verbose"},
         false,
         "",
         "unbekannte Angabe: --verbose (möglich ist --server ADRESSE)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Case one expects "" here, so this value shows the call overwrites the server even
        // without --server.
        std::string server = "vorher";
        std::string error;
        EXPECT_EQ(serverFromArguments(c.arguments, server, error), c.ok);
        // On failure only the error text is compared; the server may keep any value.
        if (c.ok) {
            EXPECT_EQ(server, c.server);
        }
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace varo
