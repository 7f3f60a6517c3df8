/*
 * Tests the main window as start() builds it: each test creates the form and window through the
 * fixture, then finds widgets by object name, clicks or edits them and checks the widgets, the
 * form's fields, the fake shell and the dialog texts and titles the fixture's timer recorded while
 * closing each modal dialog. Tests that need draw history write varo.dat into the fixture's temp
 * folder before start(), because form creation already reads it and complains when it is missing.
 * The second suite, StatisticButtonsTest, shares the fixture and checks that the statistic buttons
 * publish their captions and switch to the chart page.
 */
#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <csignal>
#include <stdexcept>
#include <vector>

#include "gui/BarChartView.h"
#include "gui/GuiFixture.h"
#include "gui/QtDates.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

// Adds nothing to the fixture; it only gives these tests their suite name.
class MainWindowTest : public test::GuiFixture {};

TEST_F(MainWindowTest, WindowHasItsCaptionSizeAndPagesInTabOrder) {
    start();
    EXPECT_EQ(window->windowTitle(),
              QString::fromUtf8("Morvelts Varo - Kenner für die Auswahlwette 6 aus 45"));
    EXPECT_EQ(window->size(), QSize(527, 440));
    EXPECT_EQ(QApplication::applicationDisplayName(), "Morvelts Lotto");

    QTabWidget* pages = window->pages();
    const char* expected[][2] = {{"TabSheet1", "Lottotipp"},
                                 {"TabSheet2", "Zahlen der letzten Ziehung"},
                                 {"TabSheet6", "Berechnungs-Optionen"},
                                 {"TabSheet5", "Diagramm"},
                                 {"TabSheet4", "Datenbank"},
                                 {"TabSheet3", "Internet-Optionen"}};
    // Asserted first so the fixed loop over six entries never asks for a page the tab widget
    // lacks.
    ASSERT_EQ(pages->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), expected[i][0]);
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(expected[i][1]));
        // Only index 1, TabSheet2 "Zahlen der letzten Ziehung", is hidden; each other tab must
        // stay visible.
        EXPECT_EQ(pages->isTabVisible(i), i != 1);
    }
    EXPECT_EQ(pages->currentIndex(), 0);
    // QApplication::font() is the process-wide font, so this checks the application setup rather
    // than the window itself.
    EXPECT_EQ(QApplication::font().pixelSize(), 13);
}

// Qt appends an explicitly set display name to every title it hands the window system; the
// display name must follow the application name, which means none was set.
bool displayNameIsAppended() {
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("probe");
    // With no explicit display name, Qt derives it from the application name, so it reads "probe"
    // here; any other value means one was set and would be appended to titles.
    const bool appended = QGuiApplication::applicationDisplayName() != "probe";
    // The original name is restored so later tests and titles see it unchanged.
    QCoreApplication::setApplicationName(name);
    return appended;
}

TEST_F(MainWindowTest, TitlesAreExactlyTheProgramsOwn) {
    start();
    // With nothing appended, the title handed to the window system must equal the caption
    // character for character.
    EXPECT_FALSE(displayNameIsAppended());
    EXPECT_EQ(QGuiApplication::desktopFileName(), "de.morvelt.Varo");
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->title(),
              QString::fromUtf8("Morvelts Varo - Kenner für die Auswahlwette 6 aus 45"));

    // start() without varo.dat has already recorded a dialog; clearing leaves only the dialogs
    // this click opens.
    dialogTitles.clear();
    find<QAbstractButton>("SpeedButton13")->click();  // the lucky-number input, then Yes/No
    QApplication::processEvents();
    // The fixture's timer closes the number input and then the question, so both titles arrive in
    // this order.
    EXPECT_EQ(dialogTitles, (QStringList{QString::fromUtf8("Ihre Glückszahl (1-99999999)?"),
                                         "Jetzt berechnen??"}));
}

TEST_F(MainWindowTest, CalendarsAreGerman) {
    start();
    auto* picker = find<QDateEdit>("DateTimePicker2");
    // Page 3 is TabSheet5 "Diagramm", which holds the picker; only on the current page does the
    // click reach it.
    window->pages()->setCurrentIndex(3);
    // Clicks 4 pixels in from the right edge at mid-height, where a popup date edit draws its
    // drop-down arrow.
    QTest::mouseClick(picker, Qt::LeftButton, {}, {picker->width() - 4, picker->height() / 2});
    QCalendarWidget* calendar = picker->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    // The popup opens on the picker's date, 14.10.1962, so the month button must read the German
    // name of October.
    EXPECT_EQ(month->text(), "Oktober");
    EXPECT_EQ(calendar->locale().language(), QLocale::German);
    calendar->window()->close();
    // Closing the popup without picking a day keeps the date, shown in the German day.month.year
    // form.
    EXPECT_EQ(picker->text(), "14.10.1962");
}

TEST_F(MainWindowTest, ControlsCarryTheirCaptionsHintsAndVisibility) {
    start();
    struct Control {
        const char* name;
        const char* caption;  // nullptr: an image button
        const char* hint;     // nullptr: none
        bool visible;
    };
    const Control controls[] = {
        {"SpeedButton11", nullptr, "Löschen aller Tipps", true},
        {"SpeedButton15", nullptr, "Speichern des Tipps", true},
        {"SpeedButton16", nullptr, "Laden des Tipps", true},
        {"SpeedButton4", "Tipps in DB suchen",
         "Hier können Sie suchen ob dieser Tipp schon einmal gezagen würde", true},
        {"SpeedButton1", "Tippverteilung", nullptr, true},
        {"SpeedButton3", "Tipp drucken",
         "Der Tipp wurd als Textgespeichert und angezeigt. Kann natürlich auch gedrucktwerden und "
         "zur annahmestelle gebracht werden.",
         true},
        {"SpeedButton12", "auf Tippschein drucken", nullptr, false},
        {"BitBtn4", "Tipps berechnen",
         "Die eingestellt Anzahl von Tipps wird mit den vorgegebenen Parametern berechnet", true},
        {"SpeedButton13", nullptr,
         "Hier können Sie den Zufall etwas nachhelfen und wirklich Ihren Tipp generieren", true},
        {"BitBtn5", "&Schließen", nullptr, true},
        {"SpeedButton2", nullptr, "Häufigkeit der gezogenen Zahlen", true},
        {"SpeedButton9", "QS", "Verteilung der Quersumme der Ziehungen", true},
        {"SpeedButton19", "2er", nullptr, true},
        {"SpeedButton17", "3er", nullptr, true},
        {"SpeedButton18", "4er", nullptr, true},
        {"SpeedButton20", "Ausstehende", nullptr, true},
        {"BitBtn1", "Datenbank aktualisieren", nullptr, true},
        {"SpeedButton8", nullptr, "Stoppt das Einlesen", false},
        {"BitBtn2", "Datenbank neu anlegen",
         "Beim neu anlegen der Datenbank, wird mit dem Einlesen bei dem Eingestellten Datum "
         "begonnen. Ein Datum bis 1955 ist möglich.",
         true},
        {"SpeedButton5", nullptr, "Bewertung des Tipps für die Ziehung des gewählten Datums", true},
        {"BitBtn6", "Löschen", nullptr, true},
        {"BitBtn8", "Eingeben", nullptr, true},
        {"BitBtn3", "Export nach Text", nullptr, true},
        {"Button2", "Paare suchen", nullptr, true},
        {"Button3", "Dreier suchen", nullptr, true},
        {"Button4", "Vierer suchen", nullptr, true},
        {"Button5", "Ausstehende", nullptr, true},
    };
    // SCOPED_TRACE tags each failure with the control's name; ASSERT_NE ends the test at the first
    // missing one.
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* button = find<QAbstractButton>(c.name);
        ASSERT_NE(button, nullptr);
        // A null caption marks an image button, which must carry an icon instead of text.
        if (c.caption)
            EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        else
            EXPECT_FALSE(button->icon().isNull());
        // No hint compares against an empty QString, so an unexpected tooltip fails too.
        EXPECT_EQ(button->toolTip(), c.hint ? QString::fromUtf8(c.hint) : QString());
        // isHidden() reads the widget's own flag; isVisible() would also be false for buttons on
        // tabs that are not current.
        EXPECT_EQ(button->isHidden() == false, c.visible);
        // Every button, image buttons included, needs a name for assistive tools.
        EXPECT_FALSE(button->accessibleName().isEmpty());
    }
}

TEST_F(MainWindowTest, OptionControlsShowTheirCaptionsAndDesignValues) {
    start();
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Quersummer von                  bis                     im Tipp zulassen"},
        {"Label57", "Max.Berechnungsläufe"},
        {"Label58", "Tausend"},
        {"Label12", "Temp-Datei für Internetabruf"},
        {"Label10", "Proxy-Server"},
        {"Label11", "Porxy-Port"},
        {"Label51", "Updates und die neueste Version gibt es bei:"},
        {"Label53", "Die aktuellen Ziehungen und Quoten finden unter:"},
    };
    // Captions are compared verbatim, runs of spaces and spellings included.
    for (const auto& [name, text] : labels) {
        auto* label = find<QLabel>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
    }

    struct Box {
        const char* name;
        const char* caption;
        bool checked;
        bool visible;
    };
    const Box boxes[] = {
        {"CheckBox2", "Zahlen die besonders oft gezogen wurden bevorzugen", true, true},
        {"CheckBox10", "Zahlen die am längsten überfällig, als nicht gezogen wurden bevorzugen",
         true, true},
        {"CheckBox14", "Zahlen die besonders selten gezogen wurden bevorzugen", true, true},
        {"CheckBox3", "maximal                    Übereinstimmungen mit anderen Tipps", true, true},
        {"CheckBox4", "maximal                    Zahl der letzten Ziehung zulassen", true, true},
        {"CheckBox5", "maximal                    Zahl der vorletzten Ziehung zulassen", true,
         true},
        {"CheckBox18", "keine Dreie, Vierer... Paare", true, true},
        {"CheckBox8", "eine Paarbildung pro Tipp erzwingen", true, true},
        {"CheckBox1", "Zahlen mit einer häufigen Paarebildung bevorzugen", false, true},
        {"CheckBox11", "seltensten", false, true},
        {"CheckBox6", "Zahlen mit einer häufigen Dreiergruppenbildung bevorzugen", false, true},
        {"CheckBox12", "seltensten", false, true},
        {"CheckBox7", "Zahlen mit einer häufigen Viergruppenbildung bevorzugen", false, true},
        {"CheckBox13", "seltensten", false, true},
        {"CheckBox9", "Tipp darf noch keinen              er aus der Datenbank entsprechen", true,
         true},
        {"CheckBox15", "für den Tipp nur bevorzugte Zahlen verwenden!", false, true},
        {"CheckBox16", "Sonntag Ziehungen", true, false},
        {"CheckBox17", "Mittwoch Ziehungen", false, false},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        auto* box = find<QCheckBox>(b.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(b.caption));
        // The checked states are the values at start, before any test input.
        EXPECT_EQ(box->isChecked(), b.checked);
        EXPECT_EQ(box->isHidden() == false, b.visible);
    }

    struct Spin {
        const char* upDown;
        const char* edit;
        int value, minimum, maximum;
    };
    // Each entry pairs an UpDown spin box with its Edit name and gives its start value and range,
    // for example UpDown1 starting at 100 within 21 to 279.
    const Spin spins[] = {{"UpDown1", "Edit37", 100, 21, 279},  {"UpDown2", "Edit38", 180, 21, 279},
                          {"UpDown3", "Edit39", 3, 0, 5},       {"UpDown4", "Edit40", 0, 0, 5},
                          {"UpDown5", "Edit41", 0, 0, 5},       {"UpDown6", "Edit42", 5, 3, 6},
                          {"UpDown7", "Edit55", 100, 1, 10000}, {"UpDown8", "Edit80", 12, 1, 12}};
    for (const Spin& s : spins) {
        SCOPED_TRACE(s.upDown);
        auto* spin = find<QSpinBox>(s.upDown);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->value(), s.value);
        EXPECT_EQ(spin->minimum(), s.minimum);
        EXPECT_EQ(spin->maximum(), s.maximum);
        // The Edit name sits on the spin box's own line edit, so it is searched among that spin
        // box's children only.
        EXPECT_NE(spin->findChild<QLineEdit*>(s.edit), nullptr);
    }

    EXPECT_EQ(find<QLineEdit>("FileNameEdit")->text(), "Lotto.html");
    EXPECT_EQ(find<QLineEdit>("ProxyPortEdit")->text(), "80");
    // URLEdit must be hidden as well as disabled.
    EXPECT_FALSE(find<QLineEdit>("URLEdit")->isHidden() == false);
    EXPECT_FALSE(find<QLineEdit>("URLEdit")->isEnabled());
    EXPECT_EQ(find<QDateEdit>("DateTimePicker2")->date(), QDate(1962, 10, 14));
    // Minimum equal to the start date: nothing earlier than 14.10.1962 can be chosen.
    EXPECT_EQ(find<QDateEdit>("DateTimePicker2")->minimumDate(), QDate(1962, 10, 14));
    EXPECT_EQ(find<QDateEdit>("DateTimePicker1")->date(), QDate(2026, 12, 10));
    EXPECT_EQ(find<QDateEdit>("DateTimePicker1")->minimumDate(), QDate(1962, 10, 7));
    // Accessible names of the tip fields name the tip and the position, such as the fourth number
    // of the tenth tip.
    EXPECT_EQ(find<QLineEdit>("Edit65")->accessibleName(), "10. Tipp, Zahl 4");
}

TEST_F(MainWindowTest, UserChangesReachTheForm) {
    start();
    // Each change is checked right after it, so the form must be updated synchronously by the
    // widget's signal.
    find<QCheckBox>("CheckBox15")->click();
    // The form's checkBox array is indexed by the number in the widget's name.
    EXPECT_TRUE(form->checkBox[15]);
    find<QSpinBox>("UpDown3")->setValue(5);
    EXPECT_EQ(form->upDown[3].position, 5);
    find<QDateEdit>("DateTimePicker2")->setDate(QDate(2000, 1, 2));
    // The form holds dates as serial numbers; serialFromDate gives the value the picker must have
    // stored.
    EXPECT_EQ(form->DateTimePicker2.date, serialFromDate(QDate(2000, 1, 2)));
    // keyClicks types one key at a time, so the form has to follow edits made by typing.
    QTest::keyClicks(find<QLineEdit>("ProxyHostEdit"), "proxy.local");
    EXPECT_EQ(form->ProxyHostEdit, "proxy.local");
}

TEST_F(MainWindowTest, NumberFrequencyButtonDrawsTheChart) {
    // Two draws, each given as a serial date and eight numbers, written before start() so form
    // creation loads them.
    folder.writeFile("varo.dat", test::historyBytes({test::draw(22933, {1, 2, 3, 4, 5, 6, 7, 0}),
                                                     test::draw(22940, {1, 9, 3, 4, 5, 6, 8, 0})}));
    start();
    // Emptying the series first shows that the click, not form creation, fills it.
    form->Series2.clear();
    find<QAbstractButton>("SpeedButton2")->click();
    // One bar per number of the 45.
    EXPECT_EQ(form->Series2.count(), 45);

    window->pages()->setCurrentIndex(3);
    auto* chart = find<BarChartView>("Chart1");
    ASSERT_NE(chart, nullptr);
    // grab() renders the chart offscreen; counting pixels of exactly RGB(0,160,0) shows that bars
    // were drawn.
    const QImage image = chart->grab().toImage();
    int green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0, 160, 0)) ++green;
    EXPECT_GT(green, 100);
}

TEST_F(MainWindowTest, AnErrorIsShownInTheBoxAndTheWindowStaysUsable) {
    start();  // no history file
    // Without varo.dat, start() shows exactly one message, recorded by the fixture's timer.
    EXPECT_EQ(dialogTexts, QStringList{"Lesen Sie zuerst die Daten der Ziehungen ein"});
    find<QAbstractButton>("SpeedButton2")->click();
    // Asserted so the index 1 below exists.
    ASSERT_EQ(dialogTexts.size(), 2);
    EXPECT_EQ(dialogTexts[1], "Datei nicht gefunden");
    EXPECT_TRUE(window->isVisible());
    // The busy cursor must not remain set after the failed operation.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, LinkLabelOpensItsCaption) {
    start();
    auto* link = find<QLabel>("Label54");
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1u);
    // The fake shell records what it was asked to open; it must be the label's own text.
    EXPECT_EQ(QString::fromStdString(shell.opened[0]), link->text());
}

TEST_F(MainWindowTest, HeightChangeScalesControlsAndWidthChangeDoesNot) {
    start();
    auto* button = find<QAbstractButton>("BitBtn4");
    // Geometry and font at the design size 527 by 440.
    const QRect design = button->geometry();
    const int designFont = button->font().pixelSize();

    // A wider window alone must leave position, size and font untouched.
    window->resize(700, 440);
    QApplication::processEvents();
    EXPECT_EQ(button->geometry(), design);
    EXPECT_EQ(button->font().pixelSize(), designFont);

    // Twice the outer height, frame included.
    const int frame = window->outerSize().height() - window->height();
    // With a frame of 30, the inner height becomes 910 and the outer 940, exactly twice 470.
    window->resize(527, 2 * (440 + frame) - frame);
    QApplication::processEvents();
    // Position and size each double exactly, with no rounding off by one.
    EXPECT_EQ(button->geometry(),
              QRect(design.x() * 2, design.y() * 2, design.width() * 2, design.height() * 2));
    EXPECT_EQ(button->font().pixelSize(), designFont * 2);

    window->resize(527, 440);
    QApplication::processEvents();
    // Back at the design size the geometry returns exactly, so scaling starts from the design
    // values each time.
    EXPECT_EQ(button->geometry(), design);
}

TEST_F(MainWindowTest, TerminationSignalClosesTheWindow) {
    start();
    closeOnTerminationSignals(window.get());
    ASSERT_TRUE(window->isVisible());
    // raise() delivers SIGTERM to this process synchronously; the window closes only once the
    // event loop runs.
    std::raise(SIGTERM);
    // At most 50 rounds of 20 ms, about a second, before giving up.
    for (int i = 0; i < 50 && window->isVisible(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, QtTextsAreGerman) {
    // No window is created; the German Qt texts come from the application setup in main.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
}

}  // namespace
}  // namespace varo

namespace varo {
namespace {

// A separate suite on the same fixture, for the statistic buttons.
class StatisticButtonsTest : public test::GuiFixture {};

TEST_F(StatisticButtonsTest, EachButtonPublishesItsStatisticAndShowsTheChartWhereDue) {
    folder.writeFile("varo.dat", test::historyBytes({test::draw(22933, {1, 2, 3, 4, 5, 6, 7, 0}),
                                                     test::draw(22940, {1, 9, 3, 4, 5, 6, 8, 0})}));
    start();
    struct Case {
        const char* button;
        const char* captionStart;
        bool showsChart;
    };
    const Case cases[] = {
        {"SpeedButton19", "Bei 2 Ziehungen wurden", true},
        {"SpeedButton17", "Bei 2 Ziehungen wurden", true},
        {"SpeedButton18", "Bei 2 Ziehungen wurden", true},
        {"SpeedButton20", "Welche Zahl ist überfällig", true},
        {"SpeedButton9", "Quersummenverteilung", false},
        {"Button2", "Bei 2 Ziehungen wurden 8 Paare gefunden!", true},
        {"Button3", "Bei 2 Ziehungen wurden 6 Dreier gefunden!", true},
        {"Button4", "Bei 2 Ziehungen wurden 4 Vierer gefunden!", true},
        {"Button5", "Welche Zahl ist überfällig", true},
        {"SpeedButton1", "Zahlenverteilung des Tippes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Reset to page 0 before each click, so a switch to the chart page can be seen.
        window->pages()->setCurrentIndex(0);
        find<QAbstractButton>(c.button)->click();
        // Each button leaves its statistic's caption on Series2; only the start of the caption is
        // compared.
        EXPECT_TRUE(QString::fromStdString(form->Series2.caption())
                        .startsWith(QString::fromUtf8(c.captionStart)));
        // Buttons that show a chart switch to page 3; the QS button stays on page 0.
        EXPECT_EQ(window->pages()->currentIndex(), c.showsChart ? 3 : 0);
    }
    // With history loaded, none of these buttons may open a message.
    EXPECT_TRUE(dialogTexts.isEmpty());
}

// Labels and message boxes show file names, typed text and what a server said: as text,
// never as markup (an image tag naming /dev/zero would be read until memory runs out).
TEST_F(MainWindowTest, EveryLabelAndMessageBoxShowsItsTextAsPlainText) {
    start();
    // Every label in the window, including those on hidden tabs, must use plain text.
    for (const QLabel* label : window->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();

    // The fixture's timer is stopped so this test's own timer sees every box and records its
    // format.
    holdDialogs();
    std::vector<Qt::TextFormat> formats;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Only message boxes are handled; each one's text format is recorded before it is closed.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            formats.push_back(box->textFormat());
            // Rendering the box must finish and give an image, which it cannot do if the image tag
            // were followed.
            EXPECT_FALSE(box->grab().isNull());
            box->close();
        }
    });
    closer.start();
    const std::string markup = "<img src=\"file:///dev/zero\"> <b>x</b>";
    // Three routes to a box: a plain message, a yes/no question and an exception caught by
    // window->run.
    ui.showMessage(markup);
    ui.askYesNo(markup, "Frage", Ui::Answer::Yes);
    window->run([&] { throw std::runtime_error(markup); });
    // Exactly three boxes, each showing the markup as plain text.
    EXPECT_EQ(formats, std::vector<Qt::TextFormat>(3, Qt::PlainText));
}

}  // namespace
}  // namespace varo
