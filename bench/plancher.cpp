// The byte-traffic floor of a conversion: reads the whole route and writes as many
// bytes as its PCX5 file holds, with no parsing at all, in blocks as dd does.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage : plancher ROUTE SORTIE OCTETS\n");
        return 2;
    }
    constexpr std::size_t bloc = std::size_t{1} << 20;
    std::unique_ptr<char[]> tampon(new char[bloc]); // left unset, as dd leaves its own
    const int route = ::open(argv[1], O_RDONLY);
    const int sortie = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (route < 0 || sortie < 0) {
        std::perror("open");
        return 1;
    }
    while (::read(route, tampon.get(), bloc) > 0) {
    }
    for (long long reste = std::atoll(argv[3]); reste > 0;) {
        const ssize_t n =
            ::write(sortie, tampon.get(),
                    reste < static_cast<long long>(bloc) ? static_cast<std::size_t>(reste) : bloc);
        if (n <= 0) {
            std::perror("write");
            return 1;
        }
        reste -= n;
    }
    return ::close(sortie) == 0 && ::close(route) == 0 ? 0 : 1;
}
