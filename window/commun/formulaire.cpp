/*
 * Runs the window's behaviour through an outils_fenetre, whatever toolkit draws it. The toolkit
 * reports each control event to signaler, which finds it in the liaisons table and calls the
 * matching handler under sous_garde. The pickers run a file dialog with fixed settings and write
 * the shared selection and the path fields. ExporterClick passes that selection to convertir with
 * a status line that writes into termine.
 */
#include "formulaire.hpp"

#include "conversion/erreur_es.hpp"

#include <exception>

namespace fenetre {

namespace {

class etat_termine final : public ligne_etat {
public:
    explicit etat_termine(outils_fenetre& outils) : outils_(outils) {}
    void afficher(std::string_view texte) override {
        outils_.ecrire_texte(id_controle::termine, texte);
    }

private:
    outils_fenetre& outils_;
};

struct liaison {
    id_controle controle;
    evenement quand;
    void (formulaire::*gestionnaire)(id_controle);
};

// Each control and event pair appears once, so signaler runs at most one handler per event; an
// event with no entry does nothing.
constexpr liaison liaisons[] = {
    {id_controle::IGN_Rando, evenement::clic, &formulaire::IGN_RandoClick},
    {id_controle::PCX5, evenement::clic, &formulaire::PCX5Click},
    {id_controle::Exporter, evenement::clic, &formulaire::ExporterClick},
    {id_controle::Quitter, evenement::clic, &formulaire::QuitterClick},
    {id_controle::Ostrelle, evenement::clic, &formulaire::OstrelleClick},
    {id_controle::Ostrelle, evenement::entree_pointeur, &formulaire::OstrelleEnter},
    {id_controle::Ostrelle, evenement::sortie_pointeur, &formulaire::OstrelleLeave},
};

} // namespace

formulaire::formulaire(selection& choix, outils_fenetre& outils,
                       TFileDialog::executeur dialogue_systeme)
    : choix_(choix), outils_(outils) {
    // The executeur is copied into the open dialog before it is moved into the save dialog, so
    // both show the same system dialogs.
    OpenDialog1.Filter = reglages_ouverture.filtre;
    SaveDialog1.Filter = reglages_enregistrement.filtre;
    OpenDialog1.Executeur = dialogue_systeme;
    SaveDialog1.Executeur = std::move(dialogue_systeme);
}

void formulaire::signaler(id_controle c, evenement e) {
    for (const liaison& l : liaisons) {
        if (l.controle == c && l.quand == e) {
            sous_garde([&] { (this->*l.gestionnaire)(c); });
        }
    }
}

void formulaire::sous_garde(const std::function<void()>& gestionnaire) {
    try {
        gestionnaire();
    } catch (const std::exception& e) {
        outils_.montrer_erreur(conversion::texte_affiche(e.what()));
    }
}

// The steps both pickers begin with: the side not chosen while its dialog runs, the
// status line emptied, the dialog shown with its settings (its result unused).
void formulaire::montrer(TFileDialog& dialogue, const reglages_dialogue& reglages,
                         std::uint8_t& choisi) {
    choisi = 0;
    outils_.ecrire_texte(id_controle::termine, "");
    dialogue.InitialDir = reglages.dossier_initial;
    dialogue.Title = reglages.titre;
    // Execute leaves FileName unchanged on cancel, so the handlers then read the previous pick
    // again.
    dialogue.Execute();
}

void formulaire::IGN_RandoClick(id_controle) {
    montrer(OpenDialog1, reglages_ouverture, choix_.IGN_choisi);
    choix_.fichier_IGN = OpenDialog1.FileName;
    outils_.ecrire_chemin(id_controle::choix_IGN, choix_.fichier_IGN);
    // The flag follows the path itself, so cancelling before any pick leaves it at 0.
    choix_.IGN_choisi = choix_.fichier_IGN.empty() ? 0 : 1;
}

void formulaire::PCX5Click(id_controle) {
    montrer(SaveDialog1, reglages_enregistrement, choix_.PCX5_choisi);
    // Added in every case, also to an empty name or one that ends in .txt already.
    choix_.fichier_PCX5 = SaveDialog1.FileName;
    choix_.fichier_PCX5 += ".txt";
    outils_.ecrire_chemin(id_controle::choix_PCX5, choix_.fichier_PCX5);
    // The flag is taken from the name before the suffix, because fichier_PCX5 always holds at
    // least ".txt".
    choix_.PCX5_choisi = SaveDialog1.FileName.empty() ? 0 : 1;
}

void formulaire::ExporterClick(id_controle) {
    // etat lives for the whole convertir call and sends each status text to termine through
    // outils_.
    etat_termine etat(outils_);
    convertir(choix_, etat);
}

void formulaire::QuitterClick(id_controle) {
    outils_.terminer();
}

void formulaire::OstrelleClick(id_controle) {
    outils_.ouvrir_adresse(adresse_site());
}

void formulaire::OstrelleEnter(id_controle) {
    outils_.colorer_lien(couleur_lien::blanc);
}

void formulaire::OstrelleLeave(id_controle) {
    outils_.colorer_lien(couleur_lien::texte_fenetre);
}

} // namespace fenetre
