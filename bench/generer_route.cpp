// Writes a synthetic route in the layout IGN Rando writes: CR LF lines,
// tab-indented <ETAPE> blocks, six decimals; with "inexacts", latitudes under 10
// degrees, which the PCX5 columns do not keep whole.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage : generer_route NB_POINTS FICHIER [inexacts]\n");
        return 2;
    }
    const long nb_points = std::strtol(argv[1], nullptr, 10);
    std::FILE* f = std::fopen(argv[2], "wb");
    if (f == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    std::fputs("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<RANDO>\r\n", f);
    double lat = argc == 4 ? 5.0 : 45.0, lon = -0.5, alt = 250.0;
    for (long k = 0; k < nb_points; ++k) {
        // A slow wander eastwards across the prime meridian, so both hemispheres appear.
        lat += 0.000013 * ((k % 17) - 8);
        lon += 0.0000011;
        alt += 0.37 * ((k % 29) - 14);
        std::fprintf(f,
                     "\t<ETAPE>\r\n\t\t<POSITION>%.6f,%.6f</POSITION>\r\n"
                     "\t\t<ALTITUDE>%8.3f</ALTITUDE>\r\n\t</ETAPE>\r\n",
                     lat, lon, alt);
    }
    std::fputs("</RANDO>\r\n", f);
    return std::fclose(f) == 0 ? 0 : 1;
}
