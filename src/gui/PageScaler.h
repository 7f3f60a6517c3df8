#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QWidget>

#include <vector>

class QTabWidget;

namespace varo {

// Scales the pages proportionally: positions and sizes of the freely placed widgets, fonts,
// icons and the style's indicators of all of them. Only widgets the program placed are
// recorded, never the inner parts Qt builds into its compound widgets; widgets added to a
// page later are taken up as they come. Every scaling works from the design values and the
// product of all ratios so far, so repeated resizing does not drift through rounding.
class PageScaler : public QObject {
  public:
    explicit PageScaler(QTabWidget* pages);

    void scaleBy(double ratio);
    double factor() const { return factor_; }

    // The widgets being scaled, in the order they were taken up.
    std::vector<QWidget*> scaledWidgets() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Design {
        QPointer<QWidget> widget;
        QRect geometry;
        bool placed;  // not managed by a layout
        int fontPixels;
        QSize iconSize;  // image buttons only
    };
    void takeUp(QWidget* widget, bool placed);
    void takeUpChildren(QWidget* container);
    int designFontPixels(const QWidget* widget) const;
    void takeUpNewcomers();
    void apply(const Design& design) const;
    bool known(const QWidget* widget) const;

    QTabWidget* pages_;
    std::vector<Design> designs_;
    QSet<const QWidget*> knownWidgets_;
    double factor_ = 1.0;
    bool newcomersPending_ = false;
};

}  // namespace varo
