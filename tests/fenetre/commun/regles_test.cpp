// The window's rules without any toolkit: a stand-in records what they ask of one.
#include "window/commun/description.hpp"
#include "window/commun/formulaire.hpp"
#include "window/commun/icone_ico.hpp"
#include "window/commun/icone_motif.hpp"
#include "window/commun/titre.hpp"
#include "window/commun/touches.hpp"

#include "tests/outils.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {

using namespace fenetre;
namespace fs = std::filesystem;

// Records each request the rules make in these members instead of acting on a screen, so tests can
// read back what was written to which control.
struct outils_enregistres final : outils_fenetre {
    // Holds the last text written to each control. Reading it with operator[] creates an empty
    // entry, so a control never written reads as an empty string.
    std::map<id_controle, std::string> textes;
    std::map<id_controle, fs::path> chemins;
    std::vector<couleur_lien> couleurs;
    std::vector<std::string> adresses;
    std::vector<std::string> erreurs;
    // Counts the calls to terminer.
    int fins = 0;

    void ecrire_texte(id_controle c, std::string_view t) override { textes[c] = t; }
    void ecrire_chemin(id_controle c, const fs::path& p) override { chemins[c] = p; }
    void colorer_lien(couleur_lien c) override { couleurs.push_back(c); }
    void ouvrir_adresse(std::string_view a) override { adresses.emplace_back(a); }
    void terminer() override { ++fins; }
    void montrer_erreur(std::string_view t) override { erreurs.emplace_back(t); }
};

// Answers the dialogs in the user's place and notes the settings each was shown with.
struct utilisateur {
    // Settings of one shown dialog, copied at the moment it runs.
    struct vu {
        TFileDialog::genre genre;
        std::string titre, dossier, filtre;
        fs::path prerempli;
    };
    // One answer per dialog, in the order the dialogs are shown: a path confirms and nullopt
    // cancels. The queue must hold an answer for every dialog a test opens, since front() on an
    // empty deque is undefined.
    std::deque<std::optional<fs::path>> reponses;
    std::vector<vu> vus;

    // The returned executor keeps a pointer to this object, so the utilisateur must outlive every
    // dialog that uses it.
    TFileDialog::executeur executeur() {
        return [this](const TFileDialog& d) {
            vus.push_back({d.Genre(), d.Title, d.InitialDir, d.Filter, d.FileName});
            auto r = reponses.front();
            reponses.pop_front();
            return r;
        };
    }
};

// Members are built in declaration order, so choix, outils and user exist before form is
// constructed from them, and form is destroyed before any of them.
class Regles : public testing::Test {
protected:
    fenetre::selection choix;
    outils_enregistres outils;
    utilisateur user;
    formulaire form{choix, outils, user.executeur()};

    // Sends a click event to the control, as the toolkit would.
    void cliquer(id_controle c) { form.signaler(c, evenement::clic); }
};

TEST(Description, TablesDeLaFenetre) {
    // Tab order runs over the three buttons, then the two path boxes, then Quitter.
    EXPECT_EQ(ordre_tabulation(),
              (std::vector{id_controle::IGN_Rando, id_controle::PCX5, id_controle::Exporter,
                           id_controle::choix_IGN, id_controle::choix_PCX5, id_controle::Quitter}));
    std::string lettres;
    for (const controle& c : controles) {
        // controle_de must find each table entry by its id and return that very entry.
        EXPECT_EQ(&controle_de(c.id), &c);
        if (c.genre == genre_controle::bouton) {
            lettres += lettre_marquee(c.legende);
        } else {
            EXPECT_EQ(lettre_marquee(c.legende), 0) << c.nom;
        }
    }
    // Marked letters are gathered from the buttons in table order; every other control must have
    // none.
    EXPECT_EQ(lettres, "cdeq");
    EXPECT_EQ(texte_lien(), "Ostrelle - https://www.example.com/");
    // Filters are read as description|pattern pairs. Two pairs give two entries, and text with no
    // separator gives none.
    EXPECT_EQ(entrees_filtre("IGN Rando|*.rdn"),
              (std::vector<std::pair<std::string, std::string>>{{"IGN Rando", "*.rdn"}}));
    EXPECT_EQ(entrees_filtre("a|*.a|b|*.b").size(), 2u);
    EXPECT_TRUE(entrees_filtre("sans motif").empty());
}

TEST(Description, MiseALEchelle) {
    struct cas {
        int valeur, hauteur, attendu;
    };
    // The table fits value × height / 13 rounded to the nearest integer: 161 × 16 / 13 ≈ 198.2
    // gives 198, 33 × 16 / 13 ≈ 40.6 gives 41, and at height 13 the value is unchanged.
    for (const cas& c : {cas{585, 13, 585}, cas{161, 16, 198}, cas{33, 16, 41}, cas{8, 20, 12},
                         cas{0, 16, 0}, cas{176, 26, 352}}) {
        EXPECT_EQ(a_l_echelle(c.valeur, c.hauteur), c.attendu) << c.valeur << " " << c.hauteur;
    }
}

TEST(Titre, NomDeLExecutable) {
    struct cas {
        const char8_t* chemin;
        std::u16string attendu;
    };
    // Only the part of the file name before its first dot is kept. An all-capital name is recased
    // with an initial capital, beyond ASCII too, while a lower-case name is kept as it is. A name
    // starting with a dot leaves nothing.
    for (const cas& c :
         {cas{u8"rdn2pcx5", u"rdn2pcx5"}, cas{u8"/usr/bin/RDN2PCX5.EXE", u"Rdn2pcx5"},
          cas{u8"C:/x/Mon.Convertisseur.exe", u"Mon"}, cas{u8"/opt/ÉTÉŒ", u"Étéœ"},
          cas{u8".cache", u""}}) {
        EXPECT_EQ(titre_application(fs::path(c.chemin)), c.attendu);
    }
}

TEST(Touches, Table) {
    using g = frappe::genre;
    using a = effet_touche::action;
    using id = id_controle;
    struct cas {
        frappe f;
        std::optional<id> focus;
        effet_touche attendu;
    };
    // Each row gives a key, the focused control and the expected effect. With the first flag set,
    // a letter presses the button that marks it whatever has focus, even with no focus at all.
    // With that flag clear, the letter presses only while a button has focus, and setting the
    // second flag stops it. Enter presses a focused button and is swallowed elsewhere; Space
    // presses a focused button only; Escape is always swallowed; unmarked letters and other keys
    // are left to the control.
    const std::vector<cas> table{
        {{g::caractere, U'c', true}, id::choix_IGN, {a::presser, id::IGN_Rando}},
        {{g::caractere, U'D', true}, id::Quitter, {a::presser, id::PCX5}},
        {{g::caractere, U'e', true}, std::nullopt, {a::presser, id::Exporter}},
        {{g::caractere, U'q', true}, id::IGN_Rando, {a::presser, id::Quitter}},
        {{g::caractere, U'x', true}, id::IGN_Rando, {a::laisser, {}}},
        {{g::caractere, U'e'}, id::IGN_Rando, {a::presser, id::Exporter}},
        {{g::caractere, U'D'}, id::Exporter, {a::presser, id::PCX5}},
        {{g::caractere, U'e'}, id::choix_IGN, {a::laisser, {}}},
        {{g::caractere, U'Q'}, id::choix_PCX5, {a::laisser, {}}},
        {{g::caractere, U'x'}, id::Exporter, {a::laisser, {}}},
        {{g::caractere, U'\u00E9'}, id::PCX5, {a::laisser, {}}},
        {{g::caractere, U'c', false, true}, id::Exporter, {a::laisser, {}}},
        {{g::entree}, id::Exporter, {a::presser, id::Exporter}},
        {{g::entree}, id::choix_IGN, {a::avaler, {}}},
        {{g::espace}, id::PCX5, {a::presser, id::PCX5}},
        {{g::espace}, id::choix_PCX5, {a::laisser, {}}},
        {{g::echap}, id::Exporter, {a::avaler, {}}},
        {{g::echap}, id::choix_IGN, {a::avaler, {}}},
        {{g::autre}, id::Quitter, {a::laisser, {}}},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(regle_touche(table[i].f, table[i].focus), table[i].attendu) << "ligne " << i;
    }
}

TEST(Icone, FichierIco) {
    const std::string ico = octets_ico();
    // Expected size: a 6-byte header, one 16-byte directory entry, a 40-byte bitmap header, 16 ×
    // 16 pixels of 3 bytes each, and 16 rows of 4 mask bytes.
    ASSERT_EQ(ico.size(), 6u + 16 + 40 + 16 * 16 * 3 + 16 * 4);
    EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    EXPECT_EQ(static_cast<unsigned char>(ico[6 + 6]), 24); // bits per pixel
    // Rows are stored bottom-up: the top-left pixel is the first of the last row.
    const std::size_t couleurs = 6 + 16 + 40;
    const auto pixel = [&](int x, int y) {
        // Row y of the picture is stored at row 15 - y, and the first of each pixel's three bytes
        // is the one read.
        return static_cast<unsigned char>(ico[couleurs + ((15 - y) * 16 + x) * 3]);
    };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Each pixel must be the grey that gris_icone gives for the motif cell at the same
            // place.
            ASSERT_EQ(pixel(x, y), gris_icone(motif_icone[y][x])) << x << "," << y;
        }
    }
    // The last 64 bytes, the mask, are all zero.
    EXPECT_EQ(ico.substr(ico.size() - 64), std::string(64, '\0'));
}

TEST_F(Regles, ChoixDesFichiers) {
    // With nothing chosen, exporting shows the problem text.
    cliquer(id_controle::Exporter);
    EXPECT_EQ(outils.textes[id_controle::termine], fenetre::texte_probleme);

    // Eight answers for the eight dialogs below: cancel, cancel, a route, cancel, cancel, an
    // output name, cancel, another output name.
    user.reponses = {std::nullopt,
                     std::nullopt,
                     fs::path("/rando/a.rdn"),
                     std::nullopt,
                     std::nullopt,
                     fs::path("/rando/sortie"),
                     std::nullopt,
                     fs::path("/rando/b.txt")};
    cliquer(id_controle::IGN_Rando); // cancelled, nothing before
    // Opening the picker clears the status text even when the dialog is cancelled.
    EXPECT_EQ(outils.textes[id_controle::termine], "");
    EXPECT_EQ(outils.chemins[id_controle::choix_IGN], fs::path());
    EXPECT_EQ(choix.IGN_choisi, 0);

    cliquer(id_controle::PCX5); // cancelled, nothing before
    // A cancelled save with no earlier choice still sets the name to the bare .txt extension, but
    // the flag stays 0.
    EXPECT_EQ(outils.chemins[id_controle::choix_PCX5], fs::path(".txt"));
    EXPECT_EQ(choix.fichier_PCX5, fs::path(".txt"));
    EXPECT_EQ(choix.PCX5_choisi, 0);

    cliquer(id_controle::IGN_Rando);
    EXPECT_EQ(choix.fichier_IGN, fs::path("/rando/a.rdn"));
    EXPECT_EQ(outils.chemins[id_controle::choix_IGN], fs::path("/rando/a.rdn"));
    EXPECT_EQ(choix.IGN_choisi, 1);

    outils.textes[id_controle::termine] = "Conversion terminée";
    cliquer(id_controle::IGN_Rando); // cancelled: the name stays
    EXPECT_EQ(outils.textes[id_controle::termine], "");
    EXPECT_EQ(choix.fichier_IGN, fs::path("/rando/a.rdn"));
    EXPECT_EQ(choix.IGN_choisi, 1);

    cliquer(id_controle::PCX5); // cancelled, still none
    EXPECT_EQ(choix.PCX5_choisi, 0);
    cliquer(id_controle::PCX5);
    EXPECT_EQ(choix.fichier_PCX5, fs::path("/rando/sortie.txt"));
    EXPECT_EQ(outils.chemins[id_controle::choix_PCX5], fs::path("/rando/sortie.txt"));
    EXPECT_EQ(choix.PCX5_choisi, 1);
    cliquer(id_controle::PCX5); // cancelled: kept
    EXPECT_EQ(choix.fichier_PCX5, fs::path("/rando/sortie.txt"));
    EXPECT_EQ(choix.PCX5_choisi, 1);
    cliquer(id_controle::PCX5);
    // The extension is appended whatever the name ends with, while the dialog keeps the name as it
    // was answered.
    EXPECT_EQ(choix.fichier_PCX5, fs::path("/rando/b.txt.txt"));
    EXPECT_EQ(form.SaveDialog1.FileName, fs::path("/rando/b.txt"));

    using o = TFileDialog::genre;
    const std::string ouvrir_dir = "C:\\Program Files\\IGN Rando", enr_dir = "C:\\Mes documents";
    const std::string f_ign = "IGN Rando|*.rdn", f_pcx5 = "PCX5 txt|*.txt";
    // Prefill follows the last confirmed answer of the same dialog, not choix. The fourth dialog
    // shows /rando/a.rdn, the fifth is empty although choix already held .txt, and both dialogs
    // after /rando/sortie show that name without the extension.
    const std::vector<utilisateur::vu> attendus{
        {o::ouvrir, "Choix IGN Rando", ouvrir_dir, f_ign, ""},
        {o::enregistrer, "Fichier PCX5", enr_dir, f_pcx5, ""},
        {o::ouvrir, "Choix IGN Rando", ouvrir_dir, f_ign, ""},
        {o::ouvrir, "Choix IGN Rando", ouvrir_dir, f_ign, "/rando/a.rdn"},
        {o::enregistrer, "Fichier PCX5", enr_dir, f_pcx5, ""},
        {o::enregistrer, "Fichier PCX5", enr_dir, f_pcx5, ""},
        {o::enregistrer, "Fichier PCX5", enr_dir, f_pcx5, "/rando/sortie"},
        {o::enregistrer, "Fichier PCX5", enr_dir, f_pcx5, "/rando/sortie"},
    };
    ASSERT_EQ(user.vus.size(), attendus.size());
    for (std::size_t i = 0; i < attendus.size(); ++i) {
        EXPECT_EQ(user.vus[i].genre, attendus[i].genre) << i;
        EXPECT_EQ(user.vus[i].titre, attendus[i].titre) << i;
        EXPECT_EQ(user.vus[i].dossier, attendus[i].dossier) << i;
        EXPECT_EQ(user.vus[i].filtre, attendus[i].filtre) << i;
        EXPECT_EQ(user.vus[i].prerempli, attendus[i].prerempli) << i;
    }
    // No step raised an error box.
    EXPECT_TRUE(outils.erreurs.empty());
}

TEST_F(Regles, ConversionPuisErreur) {
    outils::dossier_temporaire dossier;
    // A non-ASCII name with a space checks that the path reaches the file intact.
    const fs::path route = dossier / fs::path(u8"parcours été.rdn");
    const std::string octets = outils::lire_octets(fs::path(RDN2PCX5_DONNEES) / "boucle.rdn");
    outils::ecrire_octets(route, octets);
    // Three answers: the route, an output in the temporary folder, then an output in a folder that
    // does not exist.
    user.reponses = {route, dossier / "trace", dossier / "absent" / "trace"};
    cliquer(id_controle::IGN_Rando);
    cliquer(id_controle::PCX5);
    cliquer(id_controle::Exporter);
    EXPECT_EQ(outils.textes[id_controle::termine], "Conversion terminée");
    // The output must match the reference conversion byte for byte.
    EXPECT_EQ(outils::lire_octets(dossier / "trace.txt"),
              outils::lire_octets(fs::path(RDN2PCX5_DONNEES) / "boucle.txt"));

    cliquer(id_controle::PCX5);
    outils.textes[id_controle::termine] = "avant";
    cliquer(id_controle::Exporter); // caught by the guard: one error box, the run left as it was
    EXPECT_EQ(outils.erreurs, std::vector<std::string>{"Nom de fichier incorrect."});
    EXPECT_EQ(outils.textes[id_controle::termine], "avant");
    // The failed run must not touch the source route.
    EXPECT_EQ(outils::lire_octets(route), octets);
    // An error does not end the program.
    EXPECT_EQ(outils.fins, 0);
}

TEST_F(Regles, GardeLienEtQuitter) {
    form.sous_garde([] { throw std::runtime_error("Erreur E/S 32"); });
    form.sous_garde([] { throw std::runtime_error("fini."); });
    form.sous_garde([] {});
    // The guard adds a final full stop to a message that lacks one, keeps a message that already
    // ends with one, and shows nothing when the action does not throw.
    EXPECT_EQ(outils.erreurs, (std::vector<std::string>{"Erreur E/S 32.", "fini."}));

    form.signaler(id_controle::Ostrelle, evenement::entree_pointeur);
    form.signaler(id_controle::Ostrelle, evenement::sortie_pointeur);
    // Pointer entry colours the link white, and leaving restores the window text colour.
    EXPECT_EQ(outils.couleurs, (std::vector{couleur_lien::blanc, couleur_lien::texte_fenetre}));
    cliquer(id_controle::Ostrelle);
    EXPECT_EQ(outils.adresses, std::vector<std::string>{"https://www.example.com/"});

    cliquer(id_controle::termine); // no handler: nothing happens
    // Only clicks open dialogs; pointer entry on a button asks nothing of the user.
    form.signaler(id_controle::IGN_Rando, evenement::entree_pointeur);
    EXPECT_TRUE(user.vus.empty());
    cliquer(id_controle::Quitter);
    EXPECT_EQ(outils.fins, 1);
    // No text was written to any control during this test.
    EXPECT_TRUE(outils.textes.empty());
}

// The status texts a run has shown, in order.
struct etat_memoire final : ligne_etat {
    // Keeps every status text in the order convertir shows them.
    void afficher(std::string_view texte) override { textes.emplace_back(texte); }
    std::vector<std::string> textes;
};

// A flag other than exactly 1 stops the window's run before any file is touched; both
// at 1, it converts and says so.
TEST(Selection, LeRunAttendLesDeuxDrapeauxA1) {
    outils::dossier_temporaire dossier;
    const fs::path route = dossier / "r.rdn", sortie = dossier / "s.txt",
                   absente = dossier / "absente.txt";
    const std::string octets = "\t\t<POSITION>45.123456,6.123456</POSITION>\r\n"
                               "\t\t<ALTITUDE>1234.567</ALTITUDE>\r\n";
    outils::ecrire_octets(route, octets);
    outils::ecrire_octets(sortie, "ancien");
    // Five flag pairs, each with at least one value other than 1, are each tried on an existing
    // output and on a missing one. That makes ten runs, and each must show only the problem text.
    for (auto [ign, pcx5] : {std::pair{0, 0}, {1, 0}, {0, 1}, {2, 1}, {1, 255}}) {
        for (const fs::path& cible : {sortie, absente}) {
            etat_memoire etat;
            convertir(
                {route, cible, static_cast<std::uint8_t>(ign), static_cast<std::uint8_t>(pcx5)},
                etat);
            EXPECT_EQ(etat.textes, std::vector<std::string>{std::string(texte_probleme)});
        }
    }
    // None of the refused runs wrote anything: the old output is intact and the missing one was
    // not created.
    EXPECT_EQ(outils::lire_octets(sortie), "ancien");
    EXPECT_FALSE(fs::exists(absente));
    etat_memoire etat;
    // With both flags at 1, the run converts and reports completion once.
    convertir({route, sortie, 1, 1}, etat);
    EXPECT_EQ(etat.textes, std::vector<std::string>{std::string(texte_termine)});
    // The output ends with the track line of the single position, its altitude taken from the
    // ALTITUDE line.
    EXPECT_TRUE(outils::lire_octets(sortie).ends_with(
        "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 1234.567\r\n"));
    // The source is read but never rewritten.
    EXPECT_EQ(outils::lire_octets(route), octets);
}

} // namespace
