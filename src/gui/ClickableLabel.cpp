/*
 * Makes ClickableLabel emit clicked() on a left release inside the label, or on Space, Return or
 * Enter. VerticalLabel paints its text rotated to read upward on a mid-tone background.
 */
#include "gui/ClickableLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace varo {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the label, as with a button: dragging off before releasing does
    // not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
    // Keyboard users reach a focusable label with Tab and activate it like a button.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

VerticalLabel::VerticalLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setAccessibleName(text);
}

void VerticalLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    painter.setPen(palette().color(QPalette::BrightText));
    // Moving the origin to the bottom edge and turning by -90 degrees swaps the axes. The text box
    // therefore takes height as its width and width as its height.
    painter.translate(0, height());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text_);
}

}  // namespace varo
