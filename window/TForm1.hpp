#pragma once

#include "dialogues.hpp"
#include "lien.hpp"

#include "conversion/convertir.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

namespace fenetre {

// The one window of the program. The selection state is not part of it: it lives
// beside the window for the whole run and only the pickers write it.
class TForm1 final : public QWidget {
public:
    explicit TForm1(conversion::selection& choix);
    ~TForm1() override;

    QPushButton* IGN_Rando;
    TOpenDialog* OpenDialog1;
    QPushButton* PCX5;
    QPushButton* Exporter;
    TSaveDialog* SaveDialog1;
    TLabelLien* Ostrelle;
    QLabel* termine;
    QLineEdit* choix_IGN;
    QLineEdit* choix_PCX5;
    QPushButton* Quitter;

    void IGN_RandoClick(QObject* Sender);
    void ExporterClick(QObject* Sender);
    void PCX5Click(QObject* Sender);
    void QuitterClick(QObject* Sender);
    void OstrelleClick(QObject* Sender);
    void OstrelleEnter(QObject* Sender);
    void OstrelleLeave(QObject* Sender);

    // Sizes the window so that its outer size, frame included, is the designed one.
    void ajuster_au_cadre();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    conversion::selection& choix_;
    QScrollArea* defilement_;
    QWidget* surface_;
};

// The window from the start of its creation until it is destroyed.
extern TForm1* Form1;

} // namespace fenetre
