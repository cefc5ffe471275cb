#pragma once

#include "description.hpp"
#include "dialogues.hpp"

#include "selection.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace fenetre {

// What the window's handlers ask of a toolkit.
class outils_fenetre {
public:
    virtual ~outils_fenetre() = default;
    virtual void ecrire_texte(id_controle c, std::string_view texte) = 0; // UTF-8
    virtual void ecrire_chemin(id_controle c, const std::filesystem::path& chemin) = 0;
    virtual void colorer_lien(couleur_lien couleur) = 0;
    // With the desktop's default program; nothing is reported when it fails.
    virtual void ouvrir_adresse(std::string_view adresse) = 0;
    // The terminate request: the event loop ends, then the window is destroyed.
    virtual void terminer() = 0;
    // The modal error box: the text, the application title, an error icon, OK.
    virtual void montrer_erreur(std::string_view texte) = 0;
};

enum class evenement { clic, entree_pointeur, sortie_pointeur };

// The window's behaviour, whatever draws it: its two dialogs, its seven handlers
// and the guard they run under. The selection state is not part of it: it lives
// beside the window for the whole run and only the pickers write it.
class formulaire {
public:
    // `dialogue_systeme` shows the toolkit's own file dialogs.
    formulaire(selection& choix, outils_fenetre& outils, TFileDialog::executeur dialogue_systeme);

    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;

    void IGN_RandoClick(id_controle Sender);
    void ExporterClick(id_controle Sender);
    void PCX5Click(id_controle Sender);
    void QuitterClick(id_controle Sender);
    void OstrelleClick(id_controle Sender);
    void OstrelleEnter(id_controle Sender);
    void OstrelleLeave(id_controle Sender);

    // Runs, under the guard, the handler wired to that event of that control, if any.
    void signaler(id_controle c, evenement e);

    // An exception escaping the handler ends that event only and is shown in the
    // error box; nothing else in the window catches, and nothing reaches the loop.
    void sous_garde(const std::function<void()>& gestionnaire);

private:
    void montrer(TFileDialog& dialogue, const reglages_dialogue& reglages, std::uint8_t& choisi);

    selection& choix_;
    outils_fenetre& outils_;
};

} // namespace fenetre
