#pragma once

#include <QLabel>

namespace fenetre {

// A label that tells when the pointer enters or leaves it and when it is clicked.
class TLabelLien final : public QLabel {
    Q_OBJECT
public:
    explicit TLabelLien(QWidget* parent);

signals:
    void OnClick();
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
};

} // namespace fenetre
