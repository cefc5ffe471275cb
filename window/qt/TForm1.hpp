#pragma once

#include "lien.hpp"

#include "window/commun/formulaire.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <array>
#include <memory>

namespace fenetre {

// The one window of the program, drawn with Qt Widgets from the window's tables;
// its behaviour is `regles`.
class TForm1 final : public QWidget {
public:
    explicit TForm1(fenetre::selection& choix);
    ~TForm1() override;

    QPushButton* IGN_Rando;
    QPushButton* PCX5;
    QPushButton* Exporter;
    TLabelLien* Ostrelle;
    QLabel* termine;
    QLineEdit* choix_IGN;
    QLineEdit* choix_PCX5;
    QPushButton* Quitter;

private:
    class outils; // what the rules ask of Qt
    std::unique_ptr<outils> outils_;

public:
    formulaire regles;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    // Places the window and sizes it so that its outer size, frame included, is the
    // designed one.
    void ajuster_au_cadre();
    QWidget* widget(id_controle c) const { return widgets_[static_cast<std::size_t>(c)]; }

    std::array<QWidget*, controles.size()> widgets_{};
    QScrollArea* defilement_;
    QWidget* surface_;
    bool cadre_attendu_ = false;
};

// The window from the start of its creation until it is destroyed.
extern TForm1* Form1;

} // namespace fenetre
