#include "gui/ScaledStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace varo {

ScaledStyle::ScaledStyle(QStyle* base)
    : QProxyStyle(base ? base : QStyleFactory::create("Fusion")) {}

double ScaledStyle::scaleOf(const QWidget* widget) {
    if (!widget) return 1.0;
    bool ok = false;
    const double scale = widget->property(kScaleProperty).toDouble(&ok);
    return ok && scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
            return static_cast<int>(std::lround(base * scaleOf(widget)));
        default:
            return base;
    }
}

QRect ScaledStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl sub, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    const double scale = scaleOf(widget);
    if (control != CC_SpinBox || scale == 1.0) return rect;
    // The buttons grow to the left by what their width grows; the edit field gives way.
    const QRect up = QProxyStyle::subControlRect(control, option, SC_SpinBoxUp, widget);
    if (!up.isValid()) return rect;
    const int grow = static_cast<int>(std::lround(up.width() * scale)) - up.width();
    switch (sub) {
        case SC_SpinBoxUp:
        case SC_SpinBoxDown:
            rect.setLeft(rect.left() - grow);
            break;
        case SC_SpinBoxEditField:
            rect.setRight(rect.right() - grow);
            break;
        default:
            break;
    }
    return rect;
}

void ScaledStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace varo
