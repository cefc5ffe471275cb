/*
 * Turns a QLabel's pointer enter, leave and release events into signals, calling the base handler
 * first so the label keeps its own behaviour.
 */
#include "lien.hpp"

#include <QMouseEvent>

namespace fenetre {

TLabelLien::TLabelLien(QWidget* parent) : QLabel(parent) {}

void TLabelLien::enterEvent(QEnterEvent* evenement) {
    QLabel::enterEvent(evenement);
    emit OnMouseEnter();
}

void TLabelLien::leaveEvent(QEvent* evenement) {
    QLabel::leaveEvent(evenement);
    emit OnMouseLeave();
}

void TLabelLien::mouseReleaseEvent(QMouseEvent* evenement) {
    QLabel::mouseReleaseEvent(evenement);
    // A click counts only for the left button released inside the label, so a press dragged off
    // and released outside emits nothing.
    if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint())) {
        emit OnClick();
    }
}

} // namespace fenetre
