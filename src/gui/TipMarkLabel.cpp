/*
 * Makes the tip's row label a checkable button that paints only its text, plus a focus frame while
 * it has focus. An accessibility factory presents it to assistive technology as a check box. The
 * factory is registered once, on the first construction, through a function-local static. Mouse,
 * Enter, Space and the accessible press and toggle actions all end in click(), so each path
 * toggles the checked state and emits the same signals.
 */
#include "gui/TipMarkLabel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace varo {
namespace {

// A check button to assistive technology: its caption as name, whether the tip is marked as
// its checked state, and press and toggle both switching the mark.
class AccessibleTipMark : public QAccessibleWidget {
  public:
    explicit AccessibleTipMark(TipMarkLabel* label)
        : QAccessibleWidget(label, QAccessible::CheckBox) {}

    QString text(QAccessible::Text kind) const override {
        // The name follows the current caption, not the one given at construction.
        if (kind == QAccessible::Name) return label()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = label()->isChecked();
        return state;
    }

    QStringList actionNames() const override {
        // A disabled label offers no actions, and doAction below ignores them as well.
        if (!label()->isEnabled()) return {};
        return {pressAction(), toggleAction()};
    }

    void doAction(const QString& action) override {
        if (label()->isEnabled() && (action == pressAction() || action == toggleAction()))
            label()->click();
    }

  private:
    TipMarkLabel* label() const { return static_cast<TipMarkLabel*>(widget()); }
};

QAccessibleInterface* tipMarkFactory(const QString& className, QObject* object) {
    // Only objects whose class name is exactly this qualified name get the check-box interface;
    // any other class returns null, leaving it to other factories and the default.
    if (className == QLatin1String("varo::TipMarkLabel") && object && object->isWidgetType())
        return new AccessibleTipMark(static_cast<TipMarkLabel*>(object));
    return nullptr;
}

}  // namespace

void TipMarkLabel::installAccessibility() {
    // Static initialisation runs the lambda once per program, however many labels are made.
    static const bool installed = [] {
        QAccessible::installFactory(tipMarkFactory);
        return true;
    }();
    (void)installed;
}

TipMarkLabel::TipMarkLabel(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    installAccessibility();
}

QSize TipMarkLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    // The 4 extra pixels give the focus frame, which is drawn over the whole rectangle, room
    // around the text.
    return {metrics.horizontalAdvance(text()) + 4, metrics.height() + 4};
}

void TipMarkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // WindowText is the role TipPage colours to show the mark, so the text follows it.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TipMarkLabel::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own key; Enter marks as well, as on a label nothing else uses it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace varo
