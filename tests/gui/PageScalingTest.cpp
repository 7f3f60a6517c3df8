/*
 * Checks the scaler that resizes the widgets on the tab pages in step with the window's outer
 * height. The fixture's helpers resize the window and run the event loop, so the scaler has
 * reacted before anything is read back. The tests cover which widgets the scaler handles, a widget
 * added after the start, how style parts such as indicators and spin arrows grow with the fonts,
 * and that no control is cut off at any window size, down to the minimum.
 */
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "gui/GuiFixture.h"
#include "gui/PageScaler.h"

namespace varo {
namespace {

class PageScalingTest : public test::GuiFixture {
  protected:
    // The resize only takes effect through events, so the event loop runs before the caller reads
    // any geometry.
    void setHeight(int width, int height) {
        window->resize(width, height);
        QApplication::processEvents();
    }

    // The pages scale by the ratio of the outer heights, frame included.
    void setOuterHeight(int width, int outerHeight) {
        // The frame is the outer height minus the client height. With an outer height of 466 and a
        // client height of 440, the frame is 26, so asking for an outer height of 932 gives a
        // client height of 906.
        const int frame = window->outerSize().height() - window->height();
        setHeight(width, outerHeight - frame);
    }

    // Compares pointers in a linear search, so only the exact widget object counts, not a widget
    // with the same name.
    bool isScaled(const QWidget* widget) const {
        const auto widgets = window->scaler().scaledWidgets();
        return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
    }

    // Builds the option the way the spin box paints itself, with its own rect, the frame and all
    // sub-controls. The up-button rect then reflects the spin box's current size and style
    // metrics.
    int spinButtonWidth(QSpinBox* box) const {
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.rect = box->rect();
        option.subControls = QStyle::SC_All;
        option.frame = true;
        return box->style()
            ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box)
            .width();
    }
};

// For each widget the scaler lists, the test walks up its ancestors to a page. Any ancestor in
// between must be exactly a plain QWidget.
TEST_F(PageScalingTest, OnlyTheProgramsOwnWidgetsAreScaled) {
    start();
    QTabWidget* pages = window->pages();
    for (const char* name : {"BitBtn4", "UpDown8", "Label46", "Edit65", "ToolBar1", "SpeedButton9",
                             "DateTimePicker2", "Chart1", "Label54", "CheckBox13"}) {
        EXPECT_TRUE(isScaled(find<QWidget>(name))) << name;
    }
    for (QWidget* widget : window->scaler().scaledWidgets()) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_FALSE(widget->objectName().startsWith("qt_"));
        // The tab widget and the pages themselves are listed but need no page above them.
        if (widget == pages || pages->indexOf(widget) >= 0) continue;
        // Every widget sits on a page, and only pages and plain containers hold others.
        QWidget* parent = widget->parentWidget();
        bool onPage = false;
        // The walk stops at the first page or at the top. If onPage is still false there, the
        // widget lies outside the pages.
        for (; parent && !onPage; parent = parent->parentWidget()) {
            onPage = pages->indexOf(parent) >= 0;
            if (!onPage) {
                // Comparing meta-object pointers lets only QWidget itself pass; any subclass
                // fails.
                EXPECT_EQ(parent->metaObject(), &QWidget::staticMetaObject);
            }
        }
        EXPECT_TRUE(onPage);
    }
    EXPECT_FALSE(isScaled(find<QWidget>("Edit80")));  // the spin box's own edit field
    EXPECT_FALSE(isScaled(pages->tabBar()));
}

// Doubling the outer height sets the factor to 2. The late button's design geometry (10, 300, 60,
// 20) becomes (20, 600, 120, 40), and its font goes from 13 to 26 pixels. Going back to the design
// height must give the design values exactly, so scaling starts from the stored design values and
// not from already scaled ones.
TEST_F(PageScalingTest, AWidgetAddedLaterIsScaledLikeTheOthers) {
    start();
    const int designOuter = window->outerSize().height();
    setOuterHeight(527, 2 * designOuter);
    auto* late = new QPushButton("Neu", find<QWidget>("TabSheet4"));
    late->setGeometry(10, 300, 60, 20);
    late->show();

    // The button's child and show events must be handled before the scaler can pick it up.
    QApplication::processEvents();
    EXPECT_EQ(late->geometry(), QRect(20, 600, 120, 40));
    EXPECT_EQ(late->font().pixelSize(), 26);

    // Only the height drives the factor, so the width is kept.
    setOuterHeight(window->width(), designOuter);
    EXPECT_EQ(late->geometry(), QRect(10, 300, 60, 20));
    EXPECT_EQ(late->font().pixelSize(), 13);
}

// The style values are read at design size first, then compared after doubling. The ±1 allows for
// rounding, while the icon size must double exactly.
TEST_F(PageScalingTest, IndicatorsArrowsAndIconsGrowWithTheTexts) {
    start();
    auto* box = find<QCheckBox>("CheckBox2");
    auto* spin = find<QSpinBox>("UpDown3");
    auto* image = find<QAbstractButton>("SpeedButton11");
    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box);
    const int arrows = spinButtonWidth(spin);
    const QSize icon = image->iconSize();

    setOuterHeight(527, 2 * window->outerSize().height());
    EXPECT_NEAR(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box), 2 * indicator,
                1);
    EXPECT_NEAR(spinButtonWidth(spin), 2 * arrows, 1);
    EXPECT_EQ(image->iconSize(), icon * 2);
    // Qt's inner parts follow their owner's font: the spin box's number, the tabs.
    EXPECT_EQ(spin->findChild<QLineEdit*>("Edit39")->font().pixelSize(), 26);
    EXPECT_EQ(window->pages()->tabBar()->font().pixelSize(), 26);
    // Outside the pages the style is left as it is.
    EXPECT_EQ(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, nullptr), indicator);
}

// Each height is set with the narrowest width, so the window clamps to its minimum width. Every
// visible tab and every visible scaled control must still lie inside its parent.
TEST_F(PageScalingTest, NoControlIsCutOffAtAnySizeTheWindowAllows) {
    start();
    QTabWidget* pages = window->pages();
    QTabBar* tabs = pages->tabBar();
    const int heights[] = {1, 440, 700, 1000};  // 1: as small as the window lets itself be
    for (int height : heights) {
        SCOPED_TRACE(height);
        setHeight(1, height);  // as narrow as allowed
        // Resizing again at the height the window actually took clamps the width against the
        // minimum width that holds at the new scale.
        setHeight(1, window->height());
        EXPECT_EQ(window->width(), window->minimumWidth());
        // Heights below the minimum are clamped: asking for 1 gives minimumHeight, which must be
        // at least 300.
        EXPECT_EQ(window->height(), std::max(height, window->minimumHeight()));
        EXPECT_GE(window->minimumHeight(), 300);

        // Only visible tabs count; each must fit inside the tab bar, and the tab bar must end
        // within the tab widget.
        for (int t = 0; t < pages->count(); ++t) {
            if (!pages->isTabVisible(t)) continue;
            EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(t))) << t;
            EXPECT_LE(tabs->geometry().right(), pages->width());
        }
        for (int p = 0; p < pages->count(); ++p) {
            if (!pages->isTabVisible(p)) continue;
            // The page is made current and events are handled, so it is laid out at the present
            // size before its position is mapped.
            pages->setCurrentIndex(p);
            QApplication::processEvents();
            QWidget* page = pages->widget(p);
            const QRect pageInWindow(page->mapTo(window.get(), QPoint(0, 0)), page->size());
            EXPECT_TRUE(window->rect().contains(pageInWindow));
            for (QWidget* widget : window->scaler().scaledWidgets()) {
                // Widgets on other pages, or hidden relative to this page, are skipped.
                if (!page->isAncestorOf(widget) || !widget->isVisibleTo(page)) continue;
                const QRect area(widget->mapTo(page, QPoint(0, 0)), widget->size());
                EXPECT_TRUE(page->rect().contains(area))
                    << widget->objectName().toStdString() << " at height " << height;
            }
        }
    }
}

}  // namespace
}  // namespace varo
