// The real CLI stopped by real signals while it waits, under a file size limit, and
// with each error number a file call can give: what was done is said and kept, an
// output the run made and never wrote goes, the program ends as the signal asks, and
// no failure is a bare number. POSIX only.
#include "outils.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using outils::lire_octets;
using outils::utf8;

const fs::path donnees = RDN2PCX5_DONNEES;
const std::string cli = RDN2PCX5_CLI;

// The CLI started in the background, its standard output and error into files, its
// file size bounded when `taille_max` is given.
struct enfant {
    pid_t pid = -1;

    enfant(const std::vector<std::string>& arguments, const fs::path& sortie,
           const fs::path& erreurs, rlim_t taille_max = RLIM_INFINITY) {
        // Emptied before it starts: what an earlier run left never passes for its own.
        const int out = ::open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = ::open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        pid = ::fork();
        if (pid == 0) {
            const int in = ::open("/dev/null", O_RDONLY);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            const rlimit limite{taille_max, taille_max};
            ::setrlimit(RLIMIT_FSIZE, &limite);
            // As a user's shell starts it, whatever the test runner left ignored.
            for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
                std::signal(s, SIG_DFL);
            }
            outils::devenir(arguments);
        }
        ::close(out);
        ::close(err);
    }
    enfant(const enfant&) = delete;
    enfant& operator=(const enfant&) = delete;
    ~enfant() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Its status once it has ended, however long that takes: the test's own limit
    // bounds the wait.
    int statut() {
        int s = 0;
        ::waitpid(pid, &s, 0);
        pid = -1;
        return s;
    }
};

// Until `fait` holds, however long the machine takes.
void attendre(const std::function<bool()>& fait) {
    while (!fait()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::size_t lignes(const fs::path& p) {
    std::error_code e;
    if (!fs::exists(p, e)) {
        return 0;
    }
    const std::string t = lire_octets(p);
    return static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
}

class Signaux : public testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"a.rdn", "c.rdn"}) {
            fs::copy_file(donnees / "boucle.rdn", dossier / n);
        }
        fs::create_directory(dossier / "o");
    }
    void TearDown() override {
        for (const char* n : {"a.rdn", "c.rdn"}) {
            EXPECT_EQ(lire_octets(dossier / n), lire_octets(donnees / "boucle.rdn"));
        }
    }
    outils::dossier_temporaire dossier;
};

// A batch waits on a pipe nobody writes: SIGINT, SIGTERM or SIGHUP stops it; the
// lines of the routes done are in its report file, their rows in its table, what
// stopped it is said, and it ends by that signal.
TEST_F(Signaux, LeLotArreteGardeSonCompteRendu) {
    const fs::path tube = dossier / "b.rdn";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        const fs::path rapport = dossier / "rapport.txt", erreurs = dossier / "erreurs.txt",
                       table = dossier / "t.csv";
        fs::remove(table);
        enfant e({cli, "-d", utf8(dossier / "o"), "--tableau", utf8(table), utf8(dossier / "a.rdn"),
                  utf8(dossier / "c.rdn"), utf8(tube)},
                 rapport, erreurs);
        attendre([&] { return lignes(rapport) == 2 && lignes(table) == 3; });
        ::kill(e.pid, sig);
        const int s = e.statut();
        ASSERT_TRUE(WIFSIGNALED(s)) << s;
        EXPECT_EQ(WTERMSIG(s), sig);
        EXPECT_EQ(lignes(rapport), 2u);
        const std::string messages = lire_octets(erreurs);
        EXPECT_NE(messages.find("rdn2pcx5-cli : « " + utf8(tube) + " » : Erreur E/S " +
                                std::to_string(EINTR) + " (interrompu).\n"),
                  std::string::npos)
            << messages;
        EXPECT_TRUE(messages.ends_with(
            "rdn2pcx5-cli : arrêté par un signal à la route 3 sur 3 : les lignes ci-dessus "
            "disent ce qui a été fait.\n"))
            << messages;
        const std::string rangees = lire_octets(table);
        EXPECT_NE(rangees.find("\r\na.rdn;"), std::string::npos);
        EXPECT_NE(rangees.find("\r\nc.rdn;"), std::string::npos);
        EXPECT_EQ(lire_octets(dossier / "o" / "a.txt"), lire_octets(donnees / "boucle.txt"));
    }
}

// A route that never ends (/dev/zero): stopped, the output it made and never wrote
// goes, one that was there keeps its bytes.
TEST_F(Signaux, LaSortieFaiteEtJamaisEcriteSEnVa) {
    const fs::path rapport = dossier / "rapport.txt", erreurs = dossier / "erreurs.txt";
    const fs::path neuve = dossier / "z.txt", ancienne = dossier / "ancienne.txt";
    outils::ecrire_octets(ancienne, "ancien");
    for (const fs::path& sortie : {neuve, ancienne}) {
        enfant e({cli, "/dev/zero", utf8(sortie)}, rapport, erreurs);
        attendre([&] { return fs::exists(sortie); });
        // The reading has begun once the output is open; the signal may come at any
        // moment of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(e.pid, SIGTERM);
        const int s = e.statut();
        ASSERT_TRUE(WIFSIGNALED(s)) << s;
        EXPECT_EQ(WTERMSIG(s), SIGTERM);
    }
    EXPECT_FALSE(fs::exists(neuve));
    EXPECT_EQ(lire_octets(ancienne), "ancien");
}

// A file size limit (ulimit -f) gives the program's own failure, not the end that
// SIGXFSZ would bring: said, and the batch goes on to its next route.
TEST_F(Signaux, LimiteDeTailleDite) {
    const fs::path rapport = dossier / "rapport.txt", erreurs = dossier / "erreurs.txt";
    const std::string grande = "Erreur E/S " + std::to_string(EFBIG) +
                               " (fichier trop grand pour ce système ou cette limite).\n";
    {
        enfant e({cli, utf8(dossier / "a.rdn"), utf8(dossier / "o" / "a.txt")}, rapport, erreurs,
                 200);
        const int s = e.statut();
        ASSERT_TRUE(WIFEXITED(s)) << s;
        EXPECT_EQ(WEXITSTATUS(s), 1);
        EXPECT_EQ(lire_octets(erreurs),
                  "rdn2pcx5-cli : « " + utf8(dossier / "o" / "a.txt") + " » : " + grande);
    }
    fs::remove(dossier / "o" / "a.txt");
    outils::ecrire_octets(dossier / "petite.rdn", "");
    enfant e(
        {cli, "-d", utf8(dossier / "o"), utf8(dossier / "a.rdn"), utf8(dossier / "petite.rdn")},
        rapport, erreurs, 500);
    const int s = e.statut();
    ASSERT_TRUE(WIFEXITED(s)) << s;
    EXPECT_EQ(WEXITSTATUS(s), 1);
    EXPECT_NE(lire_octets(erreurs).find(grande), std::string::npos);
    EXPECT_NE(lire_octets(rapport).find("petite.rdn -> "), std::string::npos)
        << lire_octets(rapport);
}

// Every number a read can fail with has words, the program's own or the system's,
// never a bare "Erreur E/S N."; a read that keeps answering EAGAIN or EINTR ends in
// a failure after a bounded wait.
TEST_F(Signaux, ChaqueNumeroASesMots) {
    const std::regex forme("rdn2pcx5-cli : « .* » : (Fichier introuvable|Nom de fichier incorrect|"
                           "Trop de fichiers ouverts|Accès au fichier refusé)\\.\n|"
                           "rdn2pcx5-cli : « .* » : Erreur E/S [0-9]+ \\([^)]+\\)\\.\n");
    const std::string route = utf8(dossier / "a.rdn"), sortie = utf8(dossier / "o" / "s.txt");
    const char* asan = std::getenv("ASAN_OPTIONS");
    for (int code = 1; code <= 133; ++code) {
        outils::lancement comment;
        comment.environnement = {"LD_PRELOAD=" RDN2PCX5_APPELS_REFUSES,
                                 "RDN2PCX5_ERREUR_LECTURE=" + std::to_string(code),
                                 std::string("ASAN_OPTIONS=verify_asan_link_order=0:") +
                                     (asan != nullptr ? asan : "")};
        const auto r = outils::lancer({cli, route, sortie}, comment);
        EXPECT_EQ(r.code, 1) << code;
        EXPECT_TRUE(std::regex_match(r.erreurs, forme)) << code << " : " << r.erreurs;
        EXPECT_EQ(r.erreurs.find(" " + std::to_string(code) + ".\n"), std::string::npos)
            << r.erreurs;
    }
}

} // namespace
