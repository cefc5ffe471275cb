/*
 * Builds very large or degenerate routes on disk, runs the real converter on each in a child
 * process, and checks what it wrote and how much memory it took. Each cas_grand carries a writer
 * for its input and the number of track lines the output must have. The test writes the file,
 * closes it, converts, then counts the output lines starting with "T  N". Peak memory comes from
 * wait4's resource usage and is bounded only outside sanitizer builds.
 */
#include "outils.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct mesure {
    int code = -1;
    long pic_ko = 0;
};

// Runs the real converter and reads its peak memory from the system.
mesure convertir_et_mesurer(const fs::path& route, const fs::path& sortie) {
    // The child sends its stdout to /dev/null and runs the converter; if exec fails it exits 127,
    // which the ASSERT on code 0 then rejects.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nul = ::open("/dev/null", O_WRONLY);
        ::dup2(nul, 1);
        ::execl(RDN2PCX5_CLI, RDN2PCX5_CLI, route.c_str(), sortie.c_str(), nullptr);
        ::_exit(127);
    }
    int statut = 0;
    rusage usage{};
    ::wait4(pid, &statut, 0, &usage);
    // ru_maxrss is the child's peak resident size in kilobytes; a child killed by a signal gives
    // code -1.
    return {WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, usage.ru_maxrss};
}

std::size_t lignes_de_trace(const fs::path& sortie) {
    std::ifstream f(sortie, std::ios::binary);
    std::size_t lignes = 0;
    for (std::string ligne; std::getline(f, ligne);) {
        // Only lines beginning "T  N" count, the bool adding 1 or 0.
        lignes += ligne.starts_with("T  N");
    }
    return lignes;
}

struct cas_grand {
    const char* nom;
    std::function<void(std::ofstream&)> ecrire;
    std::size_t lignes_de_trace;
    friend void PrintTo(const cas_grand& c, std::ostream* os) { *os << c.nom; }
};

class GrandeEntree : public testing::TestWithParam<cas_grand> {};

// Generated here, never stored: each converts with the right number of track
// lines, and its peak memory stays within a small multiple of the route's size.
TEST_P(GrandeEntree, ConvertieEnMemoireProportionnelle) {
    outils::dossier_temporaire dossier;
    const fs::path route = dossier / "grande.rdn";
    {
        std::ofstream f(route, std::ios::binary);
        GetParam().ecrire(f);
    }
    const auto taille = static_cast<long>(fs::file_size(route));
    const mesure m = convertir_et_mesurer(route, dossier / "sortie.txt");
    ASSERT_EQ(m.code, 0);
    EXPECT_EQ(lignes_de_trace(dossier / "sortie.txt"), GetParam().lignes_de_trace);
    if (!outils::sous_sanitizer) {
        // Kilobytes become bytes and are set against twice the route plus 24 MiB: the 64 MiB line
        // makes a 67,108,878-byte route, so the peak may reach 159,383,580 bytes.
        EXPECT_LE(m.pic_ko * 1024, 2 * taille + (24 << 20)) << "pic " << m.pic_ko << " Kio";
    }
}

constexpr std::size_t million = 1'000'000;

INSTANTIATE_TEST_SUITE_P(
    Grandes, GrandeEntree,
    testing::Values(
        cas_grand{
            "ligne_de_64_mio",
            [](std::ofstream& f) { f << "\t\t<POSITION>" << std::string(64 << 20, '7') << "\r\n"; },
            1},
        cas_grand{"million_de_points",
                  [](std::ofstream& f) {
                      // Each step writes one POSITION, so a million steps expect a million track
                      // lines.
                      for (std::size_t k = 0; k < million; ++k) {
                          f << "\t<ETAPE>\r\n\t\t<POSITION>45.123456,-1.123456</POSITION>\r\n"
                               "\t\t<ALTITUDE>1234.567</ALTITUDE>\r\n\t</ETAPE>\r\n";
                      }
                  },
                  million},
        cas_grand{"million_de_lignes_vides",
                  [](std::ofstream& f) { f << std::string(million, '\n'); }, 0},
        cas_grand{"octets_nuls", [](std::ofstream& f) { f << std::string(8 << 20, '\0'); }, 0},
        cas_grand{"cr_seulement", [](std::ofstream& f) { f << std::string(8 << 20, '\r'); }, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

} // namespace
