// limiter_memoire OCTETS PROGRAMME ARGUMENT...: runs the program with its address
// space bounded to OCTETS, so that it runs out of memory where a small machine would.
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage : limiter_memoire OCTETS PROGRAMME ARGUMENT...\n");
        return 2;
    }
    const rlim_t octets = std::strtoull(argv[1], nullptr, 10);
    const rlimit limite{octets, octets};
    if (::setrlimit(RLIMIT_AS, &limite) != 0) {
        std::perror("setrlimit");
        return 1;
    }
    ::execv(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
