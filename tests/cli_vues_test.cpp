// The route reached through views that cannot vouch for a file's identity, as users
// meet them: sshfs (every name an inode of its own), a view that cannot be read
// back, a volume that ignores case. Each view is a small FUSE file system
// (vue_fuse.py); the tests skip themselves where none can be mounted.
#include "outils.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using outils::lancer;
using outils::lire_octets;
using outils::utf8;

const fs::path donnees = RDN2PCX5_DONNEES;
const std::string cli = RDN2PCX5_CLI;

// A view of `dossier` mounted on `point`, unmounted at the end.
class vue {
public:
    vue(const fs::path& dossier, const fs::path& point, std::vector<std::string> options = {}) {
        fs::create_directories(point);
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            raison_ = "pas de /dev/fuse";
            return;
        }
        std::vector<std::string> ligne{"/usr/bin/python3", RDN2PCX5_VUE_FUSE, utf8(dossier),
                                       utf8(point)};
        ligne.insert(ligne.end(), options.begin(), options.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (std::string& x : ligne) {
                argv.push_back(x.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Mounted once the point shows another device than its folder, or failed
        // once the view's process has ended; the test's own limit ends the rest.
        struct stat parent {};
        ::stat(point.parent_path().c_str(), &parent);
        for (;;) {
            struct stat ici {};
            if (::stat(point.c_str(), &ici) == 0 && ici.st_dev != parent.st_dev) {
                point_ = point;
                return;
            }
            int statut = 0;
            if (::waitpid(pid_, &statut, WNOHANG) == pid_) {
                pid_ = -1;
                raison_ = "la vue FUSE n'a pu être montée (python3-fusepy ?)";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~vue() {
        if (!point_.empty()) {
            // Unmounting ends the view's process.
            if (std::system(("fusermount -u '" + utf8(point_) + "' 2>/dev/null").c_str()) != 0) {
                ::kill(pid_, SIGTERM);
            }
        }
        if (pid_ > 0) {
            if (point_.empty()) {
                ::kill(pid_, SIGTERM);
            }
            ::waitpid(pid_, nullptr, 0);
        }
    }
    vue(const vue&) = delete;
    vue& operator=(const vue&) = delete;

    // Why no view could be had, or nothing.
    const std::string& raison() const { return raison_; }

private:
    pid_t pid_ = -1;
    fs::path point_;
    std::string raison_;
};

#define MONTER_OU_PASSER(v)                                                                        \
    if (!(v).raison().empty()) {                                                                   \
        GTEST_SKIP() << (v).raison();                                                              \
    }

class Vues : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(source);
        fs::copy_file(donnees / "boucle.rdn", route);
    }
    // Whatever a test did, the route keeps its bytes.
    void TearDown() override { EXPECT_EQ(lire_octets(route), octets_route); }

    outils::dossier_temporaire dossier;
    const fs::path source = dossier / "source";
    const fs::path route = source / "r.rdn";
    const std::string octets_route = lire_octets(donnees / "boucle.rdn");
};

const std::string route_elle_meme = "est le fichier de parcours lui-même : rien n'est écrit.\n";

// sshfs: a hard link of the route is another file to the system, on the same device.
TEST_F(Vues, LienDurSansNumerosDInodes) {
    fs::create_hard_link(route, source / "lien.rdn");
    fs::create_hard_link(route, source / "r.txt");
    const fs::path m = dossier / "m";
    const vue v(source, m);
    MONTER_OU_PASSER(v);
    auto r = lancer({cli, utf8(m / "r.rdn"), utf8(m / "lien.rdn")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, "rdn2pcx5-cli : « " + utf8(m / "lien.rdn") + " » : " + route_elle_meme);
    r = lancer({cli, "-d", utf8(m), utf8(m / "r.rdn")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.ends_with(route_elle_meme)) << r.erreurs;
    EXPECT_EQ(r.sortie, "");
}

// The window's run is the same run: the route through a view is refused with the
// text the window shows for the route itself.
TEST_F(Vues, LaFenetreRefuseLaRouteParUneVue) {
    fs::create_hard_link(route, source / "lien.rdn");
    const fs::path m = dossier / "m";
    const vue v(source, m);
    MONTER_OU_PASSER(v);
    const outils::issue_run issue = outils::convertir_fichiers(m / "r.rdn", m / "lien.rdn");
    EXPECT_EQ(issue.erreur, "La sortie est le fichier de parcours lui-même");
    EXPECT_TRUE(issue.etats.empty());
}

// The standard output opened by the shell onto the route through a view: appended
// to, or opened for reading and writing.
TEST_F(Vues, SortieStandardSurLaRouteParUneVue) {
    const fs::path vue_source = dossier / "vue";
    const vue v(source, vue_source);
    MONTER_OU_PASSER(v);
    for (const std::string& redirection :
         {"'" + utf8(route) + "' - >> '" + utf8(vue_source / "r.rdn") + "'",
          "'" + utf8(vue_source / "r.rdn") + "' - 1<> '" + utf8(route) + "'"}) {
        const auto r = lancer({"/bin/sh", "-c", "exec '" + cli + "' " + redirection});
        EXPECT_EQ(r.code, 1) << redirection;
        EXPECT_EQ(r.erreurs, "rdn2pcx5-cli : sortie standard : " + route_elle_meme) << redirection;
        EXPECT_EQ(lire_octets(route), octets_route) << redirection;
    }
}

// A view that cannot be read back: an output of the route's size there may be the
// route, and is left alone; another output is written.
TEST_F(Vues, VueQuiNeSeRelitPas) {
    const fs::path ecriture = dossier / "ecriture";
    const vue v(source, ecriture, {"--illisible"});
    MONTER_OU_PASSER(v);
    auto r = lancer({cli, utf8(route), utf8(ecriture / "r.rdn")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.starts_with("rdn2pcx5-cli : « " + utf8(ecriture / "r.rdn") +
                                      " » : a la taille du fichier de parcours"))
        << r.erreurs;
    EXPECT_NE(r.erreurs.find("ne se relit pas"), std::string::npos) << r.erreurs;
    r = lancer({cli, utf8(route), utf8(ecriture / "autre.txt")});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(lire_octets(source / "autre.txt"), lire_octets(donnees / "boucle.txt"));
}

// A batch into a view that cannot vouch for identities, whose far side may ignore
// case or compose accents (sshfs to a Mac): two routes whose outputs match there,
// "a.txt" and "A.txt", a composed and a decomposed "Écrins", are refused before
// anything is written, as Windows refuses them; an output already there keeps its
// bytes.
TEST_F(Vues, DossierSurUnVolumeSansCasse) {
    struct cas {
        std::string un, autre;
    };
    const std::vector<cas> table{
        {"a", "A"}, {"\u00c9crins", "E\u0301crins"}, {"\u00e9t\u00e9", "\u00c9T\u00c9"}};
    const fs::path sorties = dossier / "sorties", vue_sorties = dossier / "vue";
    fs::create_directory(sorties);
    const vue v(sorties, vue_sorties, {"--casse"});
    MONTER_OU_PASSER(v);
    for (const cas& c : table) {
        const fs::path un = source / (c.un + ".rdn"), autre = source / (c.autre + ".rdn");
        fs::copy_file(donnees / "boucle.rdn", un);
        fs::copy_file(donnees / "bordures.rdn", autre);
        outils::ecrire_octets(sorties / (c.un + ".txt"), "ancienne sortie");
        const auto r = lancer({cli, "-d", utf8(vue_sorties), utf8(un), utf8(autre)});
        EXPECT_EQ(r.code, 1) << c.un;
        EXPECT_EQ(r.sortie, "") << c.un;
        EXPECT_EQ(r.erreurs, "rdn2pcx5-cli : « " + utf8(vue_sorties / (c.autre + ".txt")) +
                                 " » : serait la sortie de « " + utf8(un) + " » et de « " +
                                 utf8(autre) + " » : rien n'est converti.\n")
            << c.un;
        EXPECT_EQ(lire_octets(sorties / (c.un + ".txt")), "ancienne sortie") << c.un;
        EXPECT_FALSE(fs::exists(sorties / (c.autre + ".txt"))) << c.un;
        EXPECT_EQ(lire_octets(autre), lire_octets(donnees / "bordures.rdn"));
        EXPECT_EQ(lire_octets(un), lire_octets(donnees / "boucle.rdn"));
    }
    // On a local folder, whose identities prove which file is which, the same names
    // are two outputs.
    const fs::path locales = dossier / "locales";
    fs::create_directory(locales);
    const auto r =
        lancer({cli, "-d", utf8(locales), utf8(source / "a.rdn"), utf8(source / "A.rdn")});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(lire_octets(locales / "a.txt"), lire_octets(donnees / "boucle.txt"));
}

// What a misbehaving file system does to each mode: a write that writes nothing
// (a full network volume), a close that fails (NFS's delayed write errors), a read
// that fails partway. Each ends within the test's limit with its French words and
// exit 1, a batch goes on past it, and the route keeps its bytes.
TEST_F(Vues, SystemesDeFichiersQuiEchouent) {
    const std::string disque_plein = "Erreur E/S " + std::to_string(ENOSPC) + " (disque plein).\n";
    const std::string mots_eio =
        "Erreur E/S " + std::to_string(EIO) +
        " (erreur du support ou du réseau, le fichier peut être incomplet).\n";
    const fs::path sorties = dossier / "sorties";
    fs::create_directory(sorties);
    fs::copy_file(donnees / "bordures.rdn", source / "b.rdn");
    struct cas {
        const char* nom;
        std::string option;
        // The command's line for the view mounted at `m`, its expected exit code and
        // what its error stream holds.
        std::string (*ligne)(const fs::path& m, const fs::path& source, const fs::path& sorties);
        std::vector<std::string> messages; // each `m`, `source` and `sorties` put in
    };
    const std::vector<cas> table{
        {"ecriture_nulle_fichier",
         "--ecriture-nulle",
         [](const fs::path& m, const fs::path& s, const fs::path&) {
             return "'" + utf8(s / "r.rdn") + "' '" + utf8(m / "x.txt") + "'";
         },
         {"« M/x.txt » : " + disque_plein}},
        {"ecriture_nulle_sortie_standard",
         "--ecriture-nulle",
         [](const fs::path& m, const fs::path& s, const fs::path&) {
             return "'" + utf8(s / "r.rdn") + "' - > '" + utf8(m / "x.txt") + "'";
         },
         {"sortie standard : " + disque_plein}},
        {"ecriture_nulle_lot",
         "--ecriture-nulle",
         [](const fs::path& m, const fs::path& s, const fs::path&) {
             return "-d '" + utf8(m) + "' '" + utf8(s / "r.rdn") + "' '" + utf8(s / "b.rdn") + "'";
         },
         {"« M/r.txt » : " + disque_plein, "« M/b.txt » : " + disque_plein}},
        {"fermeture_sortie_standard",
         "--fermeture-echoue",
         [](const fs::path& m, const fs::path& s, const fs::path&) {
             return "'" + utf8(s / "r.rdn") + "' - > '" + utf8(m / "x.txt") + "'";
         },
         {"sortie standard : " + mots_eio}},
        {"fermeture_rapport_du_lot",
         "--fermeture-echoue",
         [](const fs::path& m, const fs::path& s, const fs::path& d) {
             return "-d '" + utf8(d) + "' '" + utf8(s / "r.rdn") + "' > '" + utf8(m / "rapport") +
                    "'";
         },
         {"sortie standard : " + mots_eio}},
        {"lecture_echouee_nouvelle_sortie",
         "--lecture-echoue=100",
         [](const fs::path& m, const fs::path&, const fs::path& d) {
             return "'" + utf8(m / "b.rdn") + "' '" + utf8(d / "nouvelle.txt") + "'";
         },
         {"« M/b.rdn » : " + mots_eio}},
        {"lecture_echouee_lot",
         "--lecture-echoue=100",
         [](const fs::path& m, const fs::path&, const fs::path& d) {
             return "-d '" + utf8(d) + "' '" + utf8(m / "b.rdn") + "'";
         },
         {"« M/b.rdn » : " + mots_eio}},
        // A damaged disk, a server, a file open elsewhere, a link broken, a file
        // that stays unavailable: each number in words, EBUSY never taken for the
        // route used as its output, EAGAIN ended after a bounded wait.
        {"erreurs_par_nom_lot",
         "--erreur-par-nom",
         [](const fs::path& m, const fs::path&, const fs::path& d) {
             std::string ligne = "-d '" + utf8(d) + "'";
             for (const char* n : {"e74", "e117", "e104", "e121", "e16", "e32", "e11"}) {
                 ligne += " '" + utf8(m / n) + ".rdn'";
             }
             return ligne;
         },
         {"« M/e74.rdn » : Erreur E/S 74 (système de fichiers abîmé, à réparer ; le fichier peut "
          "être incomplet).\n",
          "« M/e117.rdn » : Erreur E/S 117 (système de fichiers abîmé",
          "« M/e104.rdn » : Erreur E/S 104 (connexion coupée par le serveur).\n",
          "« M/e121.rdn » : Erreur E/S 121 (erreur du serveur distant",
          "« M/e16.rdn » : Erreur E/S 16 (fichier ou support occupé, peut-être ouvert par un autre "
          "programme).\n",
          "« M/e32.rdn » : Erreur E/S 32 (la liaison avec le fichier a été rompue).\n",
          "« M/e11.rdn » : Erreur E/S " + std::to_string(ETIME) +
              " (fichier resté indisponible, l'attente est abandonnée).\n"}},
        {"erreur_par_nom_sortie",
         "--erreur-par-nom",
         [](const fs::path& m, const fs::path& s, const fs::path&) {
             return "'" + utf8(s / "r.rdn") + "' '" + utf8(m / "e104.txt") + "'";
         },
         {"« M/e104.txt » : Erreur E/S 104 (connexion coupée par le serveur).\n"}},
    };
    for (const char* n : {"e74", "e117", "e104", "e121", "e16", "e32", "e11"}) {
        fs::copy_file(donnees / "boucle.rdn", source / (std::string(n) + ".rdn"));
    }
    const std::string octets_b = lire_octets(source / "b.rdn");
    for (const cas& c : table) {
        const fs::path m = dossier / c.nom;
        const vue v(source, m, {c.option});
        MONTER_OU_PASSER(v);
        fs::remove_all(sorties);
        fs::create_directory(sorties);
        const auto r =
            lancer({"/bin/sh", "-c", "exec '" + cli + "' " + c.ligne(m, source, sorties)});
        EXPECT_EQ(r.code, 1) << c.nom;
        for (std::string attendu : c.messages) {
            if (const auto i = attendu.find("M/"); i != std::string::npos) {
                attendu.replace(i, 1, utf8(m));
            }
            EXPECT_NE(r.erreurs.find("rdn2pcx5-cli : " + attendu), std::string::npos)
                << c.nom << " : " << r.erreurs;
        }
        EXPECT_EQ(r.erreurs.find("Conversion terminée"), std::string::npos) << c.nom;
        // Nothing the run created and never wrote is left to look converted.
        EXPECT_FALSE(fs::exists(sorties / "nouvelle.txt")) << c.nom;
        EXPECT_FALSE(fs::exists(sorties / "b.txt")) << c.nom;
        EXPECT_EQ(lire_octets(source / "b.rdn"), octets_b) << c.nom;
        for (const char* n : {"e74", "e117", "e104", "e121", "e16", "e32", "e11"}) {
            EXPECT_EQ(lire_octets(source / (std::string(n) + ".rdn")), octets_route) << n;
            EXPECT_FALSE(fs::exists(sorties / (std::string(n) + ".txt"))) << n;
        }
    }
}

} // namespace
