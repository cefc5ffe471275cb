#pragma once

#include <streambuf>

namespace conversion {

// What a run reads from: a route file, the standard input, bytes in memory.
class source_route {
public:
    virtual std::streambuf& flux() noexcept = 0;
    // Once the route has been read whole; a failure is an I/O failure.
    virtual void fermer() = 0;

protected:
    ~source_route() = default;
};

// What a run writes to. An output keeps its bytes until `tronquer`, which the run
// calls once the route has been read: a route that cannot be read leaves it whole.
class cible_sortie {
public:
    virtual std::streambuf& flux() noexcept = 0;
    virtual void tronquer() = 0;
    // Writes out what is still held, then releases the output.
    virtual void fermer() = 0;

protected:
    ~cible_sortie() = default;
};

} // namespace conversion
