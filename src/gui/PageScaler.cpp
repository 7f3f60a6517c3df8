#include "gui/PageScaler.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLayout>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "gui/ScaledStyle.h"

namespace varo {
namespace {

int scaled(int value, double factor) {
    return static_cast<int>(std::lround(value * factor));
}

bool managedByLayout(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent != nullptr && parent->layout() != nullptr &&
           parent->layout()->indexOf(const_cast<QWidget*>(widget)) >= 0;
}

int pixelSizeOf(const QFont& font) {
    if (font.pixelSize() > 0) return font.pixelSize();
    return static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
}

// A plain container the program fills itself (a page, a tool bar). Qt's own widgets keep
// their inner parts to themselves: those follow their owner's font and size.
bool isPlainContainer(const QWidget* widget) {
    return widget->metaObject() == &QWidget::staticMetaObject;
}

}  // namespace

PageScaler::PageScaler(QTabWidget* pages) : QObject(pages), pages_(pages) {
    // The page control's own font carries the tabs along.
    takeUp(pages_, false);
    for (int i = 0; i < pages_->count(); ++i) {
        QWidget* page = pages_->widget(i);
        takeUp(page, false);
        takeUpChildren(page);
    }
}

void PageScaler::takeUp(QWidget* widget, bool placed) {
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    knownWidgets_.insert(widget);
    connect(widget, &QObject::destroyed, this, [this, widget] { knownWidgets_.remove(widget); });
    designs_.push_back({widget, widget->geometry(), placed, designFontPixels(widget),
                        button && !button->icon().isNull() ? button->iconSize() : QSize()});
}

int PageScaler::designFontPixels(const QWidget* widget) const {
    // A widget added after a scaling may already show the scaled font of its parent; any
    // other font it has is its design font.
    const int pixels = pixelSizeOf(widget->font());
    const QWidget* parent = widget->parentWidget();
    for (const Design& design : designs_) {
        if (design.widget == parent && pixels == scaled(design.fontPixels, factor_))
            return design.fontPixels;
    }
    return pixels;
}

void PageScaler::takeUpChildren(QWidget* container) {
    container->installEventFilter(this);
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || known(widget)) continue;
        takeUp(widget, !managedByLayout(widget));
        if (isPlainContainer(widget)) takeUpChildren(widget);
    }
}

bool PageScaler::known(const QWidget* widget) const {
    return knownWidgets_.contains(widget);
}

bool PageScaler::eventFilter(QObject* watched, QEvent* event) {
    // A child is announced before it is fully built: take it up once the program is done.
    if (event->type() == QEvent::ChildAdded && !newcomersPending_) {
        newcomersPending_ = true;
        QTimer::singleShot(0, this, [this] { takeUpNewcomers(); });
    }
    return QObject::eventFilter(watched, event);
}

void PageScaler::takeUpNewcomers() {
    newcomersPending_ = false;
    const std::size_t before = designs_.size();
    for (int i = 0; i < pages_->count(); ++i)
        takeUpChildren(pages_->widget(i));
    for (std::size_t i = before; i < designs_.size(); ++i)
        apply(designs_[i]);
}

void PageScaler::scaleBy(double ratio) {
    if (!(ratio > 0.0) || !std::isfinite(ratio)) return;
    takeUpNewcomers();
    factor_ *= ratio;
    for (const Design& design : designs_)
        apply(design);
}

void PageScaler::apply(const Design& design) const {
    QWidget* widget = design.widget;
    if (!widget) return;
    widget->setProperty(ScaledStyle::kScaleProperty, factor_);
    QFont font = widget->font();
    font.setPixelSize(std::max(1, scaled(design.fontPixels, factor_)));
    widget->setFont(font);
    // Qt's inner parts of a compound widget (the edit field of a spin box, the tab bar) show
    // their owner's font; under a style sheet they do not inherit it by themselves.
    for (QWidget* inner : widget->findChildren<QWidget*>()) {
        if (!inner->isWindow() && !known(inner)) inner->setFont(font);
    }
    if (design.iconSize.isValid())
        static_cast<QAbstractButton*>(widget)->setIconSize(design.iconSize * factor_);
    if (design.placed) {
        const QRect& g = design.geometry;
        widget->setGeometry(scaled(g.x(), factor_), scaled(g.y(), factor_),
                            scaled(g.width(), factor_), scaled(g.height(), factor_));
    }
    widget->updateGeometry();
}

std::vector<QWidget*> PageScaler::scaledWidgets() const {
    std::vector<QWidget*> widgets;
    for (const Design& design : designs_)
        if (design.widget) widgets.push_back(design.widget);
    return widgets;
}

}  // namespace varo
